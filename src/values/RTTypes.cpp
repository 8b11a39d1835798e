// The single instantiation of every value type and range type.
#include "values/RTTRXML.hpp"

namespace Velmara {

// These explicit instantiations pair with the extern declarations in RTP.hpp. A new value class
// needs a line in both lists, or its uses elsewhere can fail to link.
template class RTP<Temper>;
template class RTP<TemperDiff>;
template class RTP<Humidity>;
template class RTP<HumidityDiff>;
template class RTP<Pressure>;
template class RTP<PressureDiff>;
template class RTP<Ethylene>;
template class RTP<EthyleneDiff>;
template class RTP<CharOne>;
template class RTP<Delay3>;
template class RTP<Dy3>;
template class RTP<UInt16Measure>;
template class RTP<bool>;
template class RTP<int>;

// RTTRXML<T> holds an RTP<T>, so every class listed here also needs its RTP line above.
template class RTTRXML<Temper>;
template class RTTRXML<TemperDiff>;
template class RTTRXML<Humidity>;
template class RTTRXML<HumidityDiff>;
template class RTTRXML<Pressure>;
template class RTTRXML<PressureDiff>;
template class RTTRXML<Ethylene>;
template class RTTRXML<EthyleneDiff>;
template class RTTRXML<CharOne>;
template class RTTRXML<Delay3>;
template class RTTRXML<Dy3>;
template class RTTRXML<UInt16Measure>;
template class RTTRXML<bool>;
template class RTTRXML<int>;

}  // namespace Velmara
