#pragma once
// The operations on one instrument: each opens the port, moves blocks, closes the port.

#include <chrono>
#include <cstddef>
#include <functional>

#include "catalogue/InstrParPure.hpp"
#include "serial/CommSetSimple.hpp"
#include "serial/PressureSlot.hpp"
#include "serial/SerialLogSink.hpp"
#include "values/RTType.hpp"

namespace Velmara::SerComm {

inline constexpr std::size_t kBlockSize = 15;
// Address field of every record sent to an instrument: this base plus its network address.
inline constexpr int kAddressBase = 0x1800;

inline constexpr int kWriteSettingsBlock = 0x81;
inline constexpr int kWriteSettingsEnd = 0x82;
inline constexpr int kRequestSettings = 0x83;
inline constexpr int kRequestReadings = 0x84;
inline constexpr int kAskPressure = 0x8B;

// Largest image the one-byte block index can address.
inline constexpr std::size_t kMaxImageSize = 256 * kBlockSize;

// Reads a size-byte image block by block with requestType (readings or settings).
// image is replaced only when every block arrived; on failure it is left as it was.
bool ReadBlocks(int address, std::size_t size, int requestType, VUC& image, const SerialLogSink& sink,
                CommSetWithHandle& port = TheCommSet());
// The same exchanges on a port that the caller already opened (and keeps open).
bool ReadBlocksOn(PosixPort& port, int address, std::size_t size, int requestType, VUC& image,
                  const SerialLogSink& sink);

// Writes a settings image block by block, then the end record; a failure midway never
// sends the end record.
bool WriteBlocks(int address, const VUC& image, const SerialLogSink& sink, CommSetWithHandle& port = TheCommSet());

// Asks the instrument to broadcast its pressure; true whenever the port could be opened.
bool AskPressureBroadcast(int address, const SerialLogSink& sink, CommSetWithHandle& port = TheCommSet());

// Turns a complete image into the caller's values (FromVUC over a parameter list).
using ImageDecoder = std::function<void(const VUC& image)>;

// Readings and settings reception with their "Going to" and outcome lines; decode runs
// only when the whole image arrived. Its errors propagate to the caller.
bool ReceiveReadings(int address, std::size_t imageSize, const ImageDecoder& decode, const SerialLogSink& sink,
                     CommSetWithHandle& port = TheCommSet());
bool ReceiveSettings(int address, std::size_t imageSize, const ImageDecoder& decode, const SerialLogSink& sink,
                     CommSetWithHandle& port = TheCommSet());
// Sends an image already encoded from the values (ToVUC over a parameter list).
bool SendSettings(int address, const VUC& image, const SerialLogSink& sink, CommSetWithHandle& port = TheCommSet());

// The same over a node's readings or settings list. values is replaced only when the whole
// image arrived; the image size comes from the list.
bool ReceiveReadings(int address, const ParList& readings, InstrPars& values, const SerialLogSink& sink,
                     CommSetWithHandle& port = TheCommSet());
bool ReceiveSettings(int address, const ParList& settings, InstrPars& values, const SerialLogSink& sink,
                     CommSetWithHandle& port = TheCommSet());
// Values that do not fit the list (count or types) throw before anything is sent.
bool SendSettings(int address, const ParList& settings, const InstrPars& values, const SerialLogSink& sink,
                  CommSetWithHandle& port = TheCommSet());

// Asks every enabled slot whose next-due time has passed, in slot order, pausing after
// each request so the instrument can broadcast; advances the due times.
void RequestPressureBroadcasts(const PressureSlots& slots, PressureDueTimes& nextDue, const SerialLogSink& sink,
                               CommSetWithHandle& port = TheCommSet(),
                               std::chrono::milliseconds pause = std::chrono::seconds(3));

}  // namespace Velmara::SerComm
