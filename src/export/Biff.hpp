#pragma once
// Record types of the Excel 97-2003 stream that more than one writer part uses.

#include <cstdint>

namespace Velmara::YExcel::Biff {

constexpr std::uint16_t Row = 0x0208;
constexpr std::uint16_t DbCell = 0x00D7;
constexpr std::uint16_t Index = 0x020B;
constexpr std::uint16_t LabelSst = 0x00FD;
constexpr std::uint16_t Number = 0x0203;
constexpr std::uint16_t Rk = 0x027E;
constexpr std::uint16_t MulRk = 0x00BD;
constexpr std::uint16_t BoolErr = 0x0205;
constexpr std::uint16_t Blank = 0x0201;
constexpr std::uint8_t ErrorNum = 0x24;  // #NUM!

}  // namespace Velmara::YExcel::Biff

namespace Velmara::YExcel {

// The RK form of a number when one gives it back exactly.
bool ToRk(double value, std::uint32_t& rk);

}  // namespace Velmara::YExcel
