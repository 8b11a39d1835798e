/*
 * Carries out the instrument operations as exchanges of HEX records on the serial line. Each
 * public operation opens the port through a PortSession, which closes it when the function
 * returns, and PortOpened reports an open failure. Records are addressed to kAddressBase plus the
 * instrument address. Images move in blocks of up to kBlockSize bytes, each tagged with a one-byte
 * block index, with a pause after every block. The ParList overloads only convert between
 * parameter values and a byte image and then call the image overloads, which wrap the transfer in
 * "Going to" and outcome log lines.
 */
#include "serial/Operations.hpp"

#include <thread>

#include "base/Assert.hpp"
#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/ParamLists.hpp"
#include "serial/HexExchange.hpp"
#include "serial/PortSession.hpp"

namespace Velmara::SerComm {

using IntelHex::HexRec;

namespace {

// Applied after every block, both when reading and when writing.
constexpr auto kBlockPause = std::chrono::milliseconds(20);

// The common frame: false (with its lines) when the port did not open. A revoked port
// belongs to an executor that was given up on: its failure is no news to anyone.
bool PortOpened(const PortSession& session, const CommSetWithHandle& port, const SerialLogSink& sink) {
  if (session.IsOpen()) return true;
  // No line is emitted or logged for a revoked port.
  if (port.Revoked()) return false;
  const std::wstring line = TimeStampText() + L" Impossible to open serial port.\n";
  Emit(sink, ActionType::Failure, line);
  ActivityLog() << line;
  return false;
}

// One write record's data: the block index, then n image bytes from offset. The record length is n
// + 1, so at most 16 (kMaxRecordData) when n is 15.
std::vector<std::uint8_t> Block(std::uint8_t index, const VUC& image, std::size_t offset, std::size_t n) {
  std::vector<std::uint8_t> data(n + 1);
  data[0] = index;
  for (std::size_t i = 0; i < n; ++i) data[i + 1] = image[offset + i];
  return data;
}

bool Receive(int address, std::size_t imageSize, int requestType, const ImageDecoder& decode,
             const SerialLogSink& sink, CommSetWithHandle& port, const wchar_t* goingTo,
             const wchar_t* outcome, ActionType outcomeKind) {
  Emit(sink, ActionType::Step,
       L"\n" + TimeStampText() + goingTo + std::to_wstring(address) + L" ...\n");
  VUC image;
  // image stays empty unless every block arrived, so decode only ever sees a whole image.
  const bool ok = ReadBlocks(address, imageSize, requestType, image, sink, port);
  Emit(sink, outcomeKind,
       TimeStampText() + outcome + std::to_wstring(address) + (ok ? L" completed ok\n" : L" failed ko\n"));
  // decode runs after the outcome line has been emitted, so an exception from it leaves the log
  // saying "completed ok".
  if (ok && decode) decode(image);
  return ok;
}

}  // namespace

bool ReadBlocks(int address, std::size_t size, int requestType, VUC& image, const SerialLogSink& sink,
                CommSetWithHandle& port) {
  // 256 blocks of 15 bytes allow at most 3840 bytes, so the last block index, 255, still fits in a
  // byte.
  VL_ASSERT(size <= kMaxImageSize, "Image too large for one-byte block indexes");
  PortSession session(port, sink);
  if (!PortOpened(session, port, sink)) return false;
  // The session opened above stays open until this call returns.
  return ReadBlocksOn(*port.Handle(), address, size, requestType, image, sink);
}

bool ReadBlocksOn(PosixPort& port, int address, std::size_t size, int requestType, VUC& image,
                  const SerialLogSink& sink) {
  VL_ASSERT(size <= kMaxImageSize, "Image too large for one-byte block indexes");
  // Blocks are gathered here so that image is left untouched when any block fails.
  VUC received(size);
  for (std::size_t offset = 0; offset < size; offset += kBlockSize) {
    // Example: a size of 40 gives blocks of 15, 15 and 10 bytes at offsets 0, 15 and 30, with
    // indexes 0, 1 and 2.
    const std::size_t n = std::min(kBlockSize, size - offset);
    const auto k = static_cast<std::uint8_t>(offset / kBlockSize);
    // The request's two data bytes are the block index and the number of bytes wanted.
    const HexRec request(2, kAddressBase + address, requestType, {k, static_cast<std::uint8_t>(n)});
    const HexRec answer = HexSendGet(port, request, 3, sink);
    // The answer's address field is not checked: instruments fill it in differently.
    if (!answer.valid() || answer.type() != requestType || answer.length() != static_cast<int>(n) + 1 ||
        answer.data()[0] != k)
      return false;
    for (std::size_t i = 0; i < n; ++i) received[offset + i] = answer.data()[i + 1];
    std::this_thread::sleep_for(kBlockPause);
  }
  // The caller's image is replaced only here, after the last block.
  image.swap(received);
  return true;
}

bool WriteBlocks(int address, const VUC& image, const SerialLogSink& sink, CommSetWithHandle& port) {
  VL_ASSERT(image.size() <= kMaxImageSize, "Image too large for one-byte block indexes");
  PortSession session(port, sink);
  if (!PortOpened(session, port, sink)) return false;
  // One handle serves every block and the end record.
  const PortHandle handle = port.Handle();
  for (std::size_t offset = 0; offset < image.size(); offset += kBlockSize) {
    const std::size_t n = std::min(kBlockSize, image.size() - offset);
    const auto k = static_cast<std::uint8_t>(offset / kBlockSize);
    const HexRec block(static_cast<int>(n) + 1, kAddressBase + address, kWriteSettingsBlock,
                       Block(k, image, offset, n));
    // Returning here skips the end record, so the instrument never receives an end after a partial
    // write.
    if (!HexSend(*handle, block, 6, HexRec(), sink)) return false;
    std::this_thread::sleep_for(kBlockPause);
  }
  // For an empty image the loop does not run, and only the end record is sent.
  return HexSend(*handle, HexRec(0, kAddressBase + address, kWriteSettingsEnd, {}), 9, HexRec(), sink);
}

bool AskPressureBroadcast(int address, const SerialLogSink& sink, CommSetWithHandle& port) {
  PortSession session(port, sink);
  if (!PortOpened(session, port, sink)) return false;
  // The echo is a courtesy: the broadcast that follows is what matters.
  HexSend(*port.Handle(), HexRec(0, kAddressBase + address, kAskPressure, {}), 1, HexRec(), sink);
  return true;
}

bool ReceiveReadings(int address, std::size_t imageSize, const ImageDecoder& decode, const SerialLogSink& sink,
                     CommSetWithHandle& port) {
  // Readings report their outcome as ActionType::Outcome; settings, below, use ActionType::Step.
  return Receive(address, imageSize, kRequestReadings, decode, sink, port, L" Going to receive readings for instrument nr. ",
                 L" Reading reception for instrument nr. ", ActionType::Outcome);
}

bool ReceiveSettings(int address, std::size_t imageSize, const ImageDecoder& decode, const SerialLogSink& sink,
                     CommSetWithHandle& port) {
  return Receive(address, imageSize, kRequestSettings, decode, sink, port, L" Going to receive settings for instrument nr. ",
                 L" Setting reception for instrument nr. ", ActionType::Step);
}

bool SendSettings(int address, const VUC& image, const SerialLogSink& sink, CommSetWithHandle& port) {
  Emit(sink, ActionType::Step,
       L"\n" + TimeStampText() + L" Going to send settings for instrument nr. " + std::to_wstring(address) + L" ...\n");
  const bool ok = WriteBlocks(address, image, sink, port);
  Emit(sink, ActionType::Step,
       TimeStampText() + L" Setting sending for instrument nr. " + std::to_wstring(address) +
           (ok ? L" completed ok\n" : L" failed ko\n"));
  return ok;
}

bool ReceiveReadings(int address, const ParList& readings, InstrPars& values, const SerialLogSink& sink,
                     CommSetWithHandle& port) {
  return ReceiveReadings(
      address, ImageSize(readings), [&](const VUC& image) { FromVUC(readings, values, image); }, sink, port);
}

bool ReceiveSettings(int address, const ParList& settings, InstrPars& values, const SerialLogSink& sink,
                     CommSetWithHandle& port) {
  return ReceiveSettings(
      address, ImageSize(settings), [&](const VUC& image) { FromVUC(settings, values, image); }, sink, port);
}

bool SendSettings(int address, const ParList& settings, const InstrPars& values, const SerialLogSink& sink,
                  CommSetWithHandle& port) {
  // ToVUC runs before anything else, so an encoding exception comes before any log line or port
  // open.
  return SendSettings(address, ToVUC(settings, values), sink, port);
}

void RequestPressureBroadcasts(const PressureSlots& slots, PressureDueTimes& nextDue, const SerialLogSink& sink,
                               CommSetWithHandle& port, std::chrono::milliseconds pause) {
  // The loop works on a copy, so nextDue changes only when every slot has been handled. An
  // exception partway leaves it as it was.
  PressureDueTimes due = nextDue;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const PressureSlot& slot = slots[i];
    // The time is read per slot because each request is followed by a pause. The second slot is
    // judged after the first slot's pause.
    const std::time_t now = NowSeconds();
    // The comparison is strict: a due time equal to now waits for a later call.
    if (!slot.enabled || !(due[i] < now)) continue;
    // The next due time counts from when the request was made, not from the old due time, so
    // missed periods are not made up.
    due[i] = now + slot.periodSeconds;
    const std::wstring addr = std::to_wstring(slot.address);
    Emit(sink, ActionType::Outcome,
         L"\n" + TimeStampText() + L" Going to ask broadcasting pressure from instrument nr. " + addr + L" ...\n");
    // The due time has already advanced, even when the port does not open.
    AskPressureBroadcast(slot.address, sink, port);
    Emit(sink, ActionType::Outcome,
         TimeStampText() + L" Request for pressure broadcast from instrument nr. " + addr + L" completed.\n");
    std::this_thread::sleep_for(pause);
  }
  nextDue = due;
}

}  // namespace Velmara::SerComm
