#pragma once
// The exchanges of one record with an instrument on an open port.

#include <cstdint>

#include "serial/HexRec.hpp"
#include "serial/PosixPort.hpp"
#include "serial/SerialLogSink.hpp"

namespace Velmara::SerComm {

// Reads until the start character ":" arrives, the line falls silent, or three bytes
// more after a 2-second deadline. Returns the last byte read, 0 when nothing came.
std::uint8_t WaitForColon(PosixPort& port, const SerialLogSink& sink);

// Sends the record and waits for its acknowledgement: the expected record, or the echo of
// the sent one when expected is invalid. A wrong or missing answer costs one attempt;
// a port error ends at once.
bool HexSend(PosixPort& port, const IntelHex::HexRec& record, int attempts,
             const IntelHex::HexRec& expected, const SerialLogSink& sink);

// Sends a request and returns the answer record, valid or not; invalid when no answer
// started within the attempts or the port failed. The read stops as soon as the record
// that the answer's length field announces is complete.
IntelHex::HexRec HexSendGet(PosixPort& port, const IntelHex::HexRec& record, int attempts,
                            const SerialLogSink& sink);

// Receives one record without sending anything first.
IntelHex::HexRec HexGet(PosixPort& port, int attempts, const SerialLogSink& sink);

}  // namespace Velmara::SerComm
