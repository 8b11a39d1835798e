/*
 * Checks DecodeTraceLine, which finds the colon-led hexadecimal records anywhere in a logged
 * serial line and decodes each into a TraceRecord, and TraceText, which turns the decoded records
 * into a translated summary. Time stamps, quoted colons and other text around the records must be
 * skipped. A record whose digits or length are wrong is kept and marked malformed, not dropped.
 * The text cases use the views fixture's catalogue, whose texts show in the expected strings as
 * the language code followed by the token name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewsFixture.hpp"
#include "views/SerTrace.hpp"

namespace Velmara {
namespace {

using K = TraceKind;
using C = TraceCheck;

// offset, size, address field, instrument, type, kind, settings, block, length, check
TraceRecord Rec(std::size_t offset, std::size_t size, int field, int instrument, int type, TraceKind kind,
                bool settings, std::optional<int> block, int length, TraceCheck check) {
  // Builds a record in the field order listed above, so each table entry fits on one line.
  return {offset, size, field, instrument, type, kind, settings, block, length, check};
}

struct TraceCase {
  const wchar_t* line;
  std::vector<TraceRecord> expected;
};

class SerTraceTable : public ::testing::TestWithParam<TraceCase> {};

TEST_P(SerTraceTable, DecodesEveryRecordOfTheLine) {
  // Record lists compare whole, so an extra or a missing record fails the case; the line is
  // printed on failure.
  EXPECT_EQ(DecodeTraceLine(GetParam().line), GetParam().expected) << GetParam().line;
}

// Offsets count characters from the start of the line to the record's colon, and sizes include the
// colon. In the first case, nine characters of time stamp and two spaces put the colon at 11. As
// expected here, fields 0x1801 to 0x18FE give instruments 1 to 254 and 0x2001 gives -1. The two
// 0x8B cases differ only in their last byte, which turns the check from Ok to Bad.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerTraceTable,
    ::testing::Values(
        // a request of readings block 0, 15 bytes, as the exchange logs it
        TraceCase{L"09:05:03_  :02180184000F52 to be sent by PC ... ",
                  {Rec(11, 15, 0x1801, 1, 0x84, K::Read, false, 0, 2, C::Ok)}},
        TraceCase{L":0018018265", {Rec(0, 11, 0x1801, 1, 0x82, K::End, false, std::nullopt, 0, C::Ok)}},
        TraceCase{L":0018058B58", {Rec(0, 11, 0x1805, 5, 0x8B, K::Broadcast, false, std::nullopt, 0, C::Ok)}},
        TraceCase{L":0018058B59", {Rec(0, 11, 0x1805, 5, 0x8B, K::Broadcast, false, std::nullopt, 0, C::Bad)}},
        TraceCase{L":0218038101AAB7", {Rec(0, 15, 0x1803, 3, 0x81, K::Write, false, 1, 2, C::Ok)}},
        TraceCase{L":1018FE81025A5A5A5A5A5A5A5A5A5A5A5A5A5A5A11",
                  {Rec(0, 43, 0x18FE, 254, 0x81, K::Write, false, 2, 16, C::Ok)}},
        TraceCase{L":0418078301112233F3", {Rec(0, 19, 0x1807, 7, 0x83, K::Read, true, 1, 4, C::Ok)}},
        TraceCase{L":002001825D", {Rec(0, 11, 0x2001, -1, 0x82, K::End, false, std::nullopt, 0, C::Ok)}},
        TraceCase{L":0018017F68", {Rec(0, 11, 0x1801, 1, 0x7F, K::Other, false, std::nullopt, 0, C::Ok)}},
        // one digit short: cut
        TraceCase{L":02180184000F5 ack ok!", {Rec(0, 13, 0x1801, 1, 0x84, K::Read, false, 0, 2, C::Malformed)}},
        // lower case is not the line's hexadecimal
        TraceCase{L":02180184000f52", {Rec(0, 11, 0x1801, 1, 0x84, K::Read, false, 0, 2, C::Malformed)}},
        // a length over 16
        TraceCase{L":11180184000102030405060708090A0B0C0D0E0F10CA",
                  {Rec(0, 45, 0x1801, 1, 0x84, K::Read, false, 0, 17, C::Malformed)}},
        // digits after the record's own length are not part of it
        TraceCase{L":0018018265ABC", {Rec(0, 11, 0x1801, 1, 0x82, K::End, false, std::nullopt, 0, C::Ok)}},
        // a request and its answer in one line
        TraceCase{L" :02180184000F52 to be sent by PC ... sent, now waiting for \":\" ... received ok ... "
                  L":10180184000102030405060708090A0B0C0D0E0FDB ack ok!",
                  {Rec(1, 15, 0x1801, 1, 0x84, K::Read, false, 0, 2, C::Ok),
                   Rec(84, 43, 0x1801, 1, 0x84, K::Read, false, 0, 16, C::Ok)}},
        // time stamps, quoted colons and short runs are no records
        TraceCase{L"09:05:03_ Going to receive readings for instrument nr. 1 ...", {}},
        TraceCase{L"sent, now waiting for \":\" ... :0018 not received", {}},
        TraceCase{L"", {}}));

struct TraceTextCase {
  const wchar_t* line;
  const wchar_t* text;
};

// The fixture supplies the catalogue that TraceText looks its texts up in.
class TraceTextTable : public Test::ViewsCatalogue, public ::testing::WithParamInterface<TraceTextCase> {};

TEST_P(TraceTextTable, SaysWhatTheRecordsMeanInTheCurrentLanguage) {
  // A record reads as #instrument, or as its hexadecimal field when it has no instrument, then its
  // kind, its block when it has one, its length and its check. Records are joined by a bar, and a
  // line without records gives an empty text.
  EXPECT_EQ(TraceText(DecodeTraceLine(GetParam().line)), GetParam().text) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceTextTable,
    ::testing::Values(
        TraceTextCase{L":02180184000F52", L"#1 EN CTW_Trace_Read blk 0 len 2 EN CTW_Trace_Sum_Ok"},
        TraceTextCase{L":0018058B59", L"#5 EN CTW_Trace_Broadcast len 0 EN CTW_Trace_Sum_Bad"},
        TraceTextCase{L":002001825D", L"0x2001 EN CTW_Trace_End len 0 EN CTW_Trace_Sum_Ok"},
        TraceTextCase{L":02180184000f52", L"#1 EN CTW_Trace_Read blk 0 len 2 EN CTW_Trace_Malformed"},
        TraceTextCase{L":0018018265 :0018017F68",
                      L"#1 EN CTW_Trace_End len 0 EN CTW_Trace_Sum_Ok | #1 EN CTW_Trace_Other len 0 EN CTW_Trace_Sum_Ok"},
        TraceTextCase{L"09:05:03_ Going to receive readings", L""}));

}  // namespace
}  // namespace Velmara
