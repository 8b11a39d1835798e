/*
 * Carries out single-record exchanges with an instrument on an open port. Outgoing text gets
 * parity added. WaitForColon finds the ':' that starts each answer, and the rest of the answer is
 * read into a buffer, stripped of parity and given back its ':' before it is compared or parsed.
 * Progress goes to the serial log sink as steps, receptions and failures, while dots and abort
 * lines also reach the activity log. A missing ':' costs one attempt, but a failed write or a
 * failed or cancelled read ends the exchange at once.
 */
#include "serial/HexExchange.hpp"

#include <ctime>
#include <string>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "serial/Parity.hpp"

namespace Velmara::SerComm {

using IntelHex::HexRec;

namespace {

// The number of characters after the ':' in the longest record. HexSendGet and HexGet size their
// answer buffers with it.
constexpr std::size_t kAnswerRest = HexRec::TextSize(IntelHex::kMaxRecordData) - 1;  // 42

// Widens byte by byte, taking each char as unsigned, so bytes above 127 become code points
// 128..255 rather than negative values.
std::wstring Wide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return out;
}

bool WriteWithParity(PosixPort& port, const std::string& text) {
  const std::string wire = IntelHex::AddParity(text);
  const auto res = port.Write(reinterpret_cast<const std::uint8_t*>(wire.data()), wire.size());
  // A short write counts as a failure, not only an error status.
  return res.status == PosixPort::Status::Ok && res.count == wire.size();
}

bool ReadFailed(const PosixPort::Result& res) {
  // Only Failed and Cancelled count as failures. A read with any other status keeps whatever
  // arrived, and the caller judges it by its content.
  return res.status == PosixPort::Status::Failed || res.status == PosixPort::Status::Cancelled;
}

int HexDigit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The rest of a record is complete once as many characters arrived as its length field
// announces; without this a short answer would wait out the whole interval time-out.
bool AnnouncedRecordComplete(std::span<const std::uint8_t> rest) {
  // The two length characters must arrive first. With fewer of them, or with characters that are
  // not upper-case hex, the read goes on to its full size or its time-out.
  if (rest.size() < 2) return false;
  const int hi = HexDigit(IntelHex::StripParity(rest[0]));
  const int lo = HexDigit(IntelHex::StripParity(rest[1]));
  if (hi < 0 || lo < 0) return false;
  const int length = hi * 16 + lo;
  if (length > IntelHex::kMaxRecordData) return false;
  // Example: a length field "03" gives length 3, and the read stops once the TextSize(3) - 1
  // characters after the ':' have arrived.
  return rest.size() >= HexRec::TextSize(length) - 1;
}

std::string ReceivedText(const std::uint8_t* rest, std::size_t count) {
  // WaitForColon consumed the ':', so it is put back here to give the whole record text.
  return ":" + IntelHex::StripParity(std::string_view(reinterpret_cast<const char*>(rest), count));
}

void ToOutput(const std::string& text) { ActivityLog() << text; }

}  // namespace

std::uint8_t WaitForColon(PosixPort& port, const SerialLogSink& sink) {
  // The loop keeps reading past the deadline; on the fourth pass after it, the function returns
  // before reading, so at most three more bytes are taken.
  const std::time_t deadline = NowSeconds() + 2;
  int passesAfterDeadline = 0;
  std::uint8_t last = 0;
  for (;;) {
    if (NowSeconds() > deadline && ++passesAfterDeadline == 4) return last;
    std::uint8_t byte = 0;
    const auto res = port.Read(&byte, 1);
    // When no byte arrives within the read's time-out, the line counts as silent: a dot is logged
    // and the last byte is returned, which here is never ':'.
    if (res.count == 0) {
      Emit(sink, ActionType::Step, L".");
      return last;
    }
    last = byte;
    Emit(sink, ActionType::Step, std::wstring(1, static_cast<wchar_t>(byte)));
    if (byte == ':') return last;
  }
}

bool HexSend(PosixPort& port, const HexRec& record, int attempts, const HexRec& expected,
             const SerialLogSink& sink) {
  // An invalid expected record means the instrument should echo the record that was sent.
  const HexRec& wanted = expected.valid() ? expected : record;
  const std::size_t rest = HexRec::TextSize(record.length()) - 1;
  for (int i = 1; i <= attempts; ++i) {
    Emit(sink, ActionType::Step, L" " + Wide(record.text()) + L" to be sent by PC ... ");
    if (!WriteWithParity(port, record.text())) {
      Emit(sink, ActionType::Failure, L" Error writing on serial port. Aborting ...\n");
      ToOutput(" Error writing on serial port. Aborting ...\n");
      return false;
    }
    Emit(sink, ActionType::Step, L"sent, now waiting for \":\" ... ");
    if (WaitForColon(port, sink) != ':') {
      Emit(sink, ActionType::Reception, L" not received\n");
      ToOutput(".");
      continue;
    }
    Emit(sink, ActionType::Reception, L"received ok ... ");
    std::vector<std::uint8_t> buf(rest);
    const auto res = port.Read(buf.data(), buf.size());
    if (ReadFailed(res)) {
      Emit(sink, ActionType::Failure, L" Error reading on serial port. Aborting ...\n");
      ToOutput(" Error reading on serial port. Aborting ...\n");
      return false;
    }
    const std::string received = ReceivedText(buf.data(), res.count);
    if (received == wanted.text()) {
      Emit(sink, ActionType::Step, Wide(received) + L" ack ok!\n");
      return true;
    }
    // A mismatch is written to both the sink and the error log and uses up this attempt. After the
    // last attempt the function returns false.
    const std::wstring line = L" " + Wide(wanted.text()) + L" wanted by PC " + Wide(received) +
                              L" received by micro. Operation failed: retry nr. " + std::to_wstring(i) + L"\n";
    Emit(sink, ActionType::Failure, line);
    ErrorLog() << line;
  }
  return false;
}

HexRec HexSendGet(PosixPort& port, const HexRec& record, int attempts, const SerialLogSink& sink) {
  try {
    for (int i = 1; i <= attempts; ++i) {
      Emit(sink, ActionType::Step, L" " + Wide(record.text()) + L" to be sent by PC ... ");
      // The line settings are read again before each attempt. If that fails, the exchange ends
      // with an invalid record.
      if (!port.ReadLineSettings()) {
        Emit(sink, ActionType::Failure,
             L"impossible to get the communication status before sending! Error nr " +
                 std::to_wstring(port.error()) + L". Trasmission aborted!\n");
        return {};
      }
      Emit(sink, ActionType::Step, L"communication status get ok ... ");
      if (!WriteWithParity(port, record.text())) {
        Emit(sink, ActionType::Failure, L"Error writing on serial port. Aborting ...\n");
        ToOutput("Error writing on serial port. Aborting ...\n");
        return {};
      }
      Emit(sink, ActionType::Step, L"sent, now waiting for \":\" ... ");
      if (WaitForColon(port, sink) != ':') {
        Emit(sink, ActionType::Reception, L" not received\n");
        ToOutput(".");
        continue;
      }
      Emit(sink, ActionType::Reception, L"received ok ... ");
      std::uint8_t buf[kAnswerRest];
      const auto res = port.Read(buf, kAnswerRest, AnnouncedRecordComplete);
      if (ReadFailed(res)) {
        Emit(sink, ActionType::Failure, L"Error reading on serial port. Aborting ...\n");
        ToOutput("Error reading on serial port. Aborting ...\n");
        return {};
      }
      const std::string received = ReceivedText(buf, res.count);
      Emit(sink, ActionType::Step, Wide(received) + L" ack ok!\n");
      // The "ack ok" line is logged before parsing, so the returned record may still be invalid
      // and the caller must check valid().
      return HexRec::Parse(received);
    }
    return {};
  } catch (...) {
    Emit(sink, ActionType::Failure, L"Exception occurred during HexSendGet()\n");
    return {};
  }
}

HexRec HexGet(PosixPort& port, int attempts, const SerialLogSink& sink) {
  for (int i = 1; i <= attempts; ++i) {
    Emit(sink, ActionType::Step, L" waiting for \":\" ... ");
    if (WaitForColon(port, sink) != ':') {
      Emit(sink, ActionType::Reception, L" not received\n");
      ToOutput(".");
      continue;
    }
    Emit(sink, ActionType::Reception, L"received ok ... ");
    std::uint8_t buf[kAnswerRest];
    const auto res = port.Read(buf, kAnswerRest, AnnouncedRecordComplete);
    // The text is built before the failure check so that the failure line can show what did
    // arrive.
    const std::string received = ReceivedText(buf, res.count);
    if (ReadFailed(res)) {
      Emit(sink, ActionType::Failure, L"error on serial: " + Wide(received) + L"\n");
      ToOutput("error on serial: " + received + "\n");
      return {};
    }
    HexRec rec = HexRec::Parse(received);
    // A malformed record costs one attempt here, whereas HexSendGet returns it as it is.
    if (!rec.valid()) {
      Emit(sink, ActionType::Failure, L"bad hex: " + Wide(received) + L"\n");
      ToOutput("bad hex: " + received + "\n");
      continue;
    }
    Emit(sink, ActionType::Step, Wide(received) + L" ack ok!\n");
    return rec;
  }
  Emit(sink, ActionType::Failure, L" Hex Get failed\n");
  ToOutput(" Hex Get failed\n");
  return {};
}

}  // namespace Velmara::SerComm
