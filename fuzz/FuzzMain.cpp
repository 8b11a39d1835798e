// The libFuzzer entry of one target, chosen by NV_FUZZ_TARGET at compile time.

#include "FuzzTargets.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Velmara::Fuzz::Prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return Velmara::Fuzz::NV_FUZZ_TARGET(data, size);
}
