#pragma once
// Every value class of the parameter types, for code that handles them all.

#include "values/CharOne.hpp"
#include "values/Delay3.hpp"
#include "values/Dy3.hpp"
#include "values/Ethylene.hpp"
#include "values/EthyleneDiff.hpp"
#include "values/Humidity.hpp"
#include "values/HumidityDiff.hpp"
#include "values/Pressure.hpp"
#include "values/PressureDiff.hpp"
#include "values/Temper.hpp"
#include "values/TemperDiff.hpp"
#include "values/UInt16Measure.hpp"
