#include "serial/CommSetSimple.hpp"

#include <utility>

#include "serial/PortNames.hpp"

namespace Velmara::SerComm {

CommSetSimple::~CommSetSimple() {
  // Quietly: the process is ending and nobody reads the lines any more.
  if (auto h = SetHandle(nullptr)) h->Close();
}

std::string CommSetSimple::SetPortName(const std::string& name) {
  return std::exchange(portName_, name);
}

bool CommSetSimple::IsOpen() const {
  const auto h = Handle();
  return h && h->IsOpen();
}

PortHandle CommSetSimple::Handle() const {
  std::lock_guard lock(handleMutex_);
  return handle_;
}

PortHandle CommSetSimple::SetHandle(PortHandle handle) {
  std::lock_guard lock(handleMutex_);
  return std::exchange(handle_, std::move(handle));
}

bool CommSetSimple::CancelIo() {
  const auto h = Handle();
  return h && h->Cancel();
}

void CommSetSimple::Revoke() {
  PortHandle h;
  {
    std::lock_guard lock(handleMutex_);
    revoked_ = true;
    h = handle_;
  }
  // A cancel stays in force until its owner closes the device, so every later exchange
  // on it returns at once without touching the line.
  if (h) h->Cancel();
}

bool CommSetSimple::Revoked() const {
  std::lock_guard lock(handleMutex_);
  return revoked_;
}

bool CommSetSimple::Adopt(const PortHandle& handle) {
  std::lock_guard lock(handleMutex_);
  if (revoked_) return false;
  handle_ = handle;
  return true;
}

bool CommSetSimple::Open(const SerialLogSink& sink) {
  // Quietly: nobody waits for the lines of an executor that was given up on.
  if (Revoked()) return false;
  if (IsOpen()) {
    Emit(sink, ActionType::Failure,
         L" Trying to open an already open handle! Going to close it before proceeding.\n");
    Close(sink);
  }
  auto port = std::make_shared<PosixPort>();
  if (!port->Open(DevicePathOf(PortName()), ShareMode() == kShareExclusive)) {
    Emit(sink, ActionType::Failure,
         L" Impossible to get a valid communication handle during channell opening! Trasmission aborted!\n");
    SetHandle(nullptr);
    return false;
  }
  // Stored before the slow steps, so that a cancel or a revocation reaches the discard read.
  if (!Adopt(port)) {
    port->Close();
    return false;
  }
  Emit(sink, ActionType::Step, L" Obtained a valid communication handle during channell opening ... ");
  if (!port->ReadLineSettings()) {
    Emit(sink, ActionType::Failure,
         L"Impossible to get the communication status after a valid handle has been get! Trasmission aborted!\n");
    CloseHandle(port, sink);
    SetHandle(nullptr);
    return false;
  }
  Emit(sink, ActionType::Step, L"communication status get ok ... ");
  if (!port->WriteLineSettings({BaudRate(), ByteSize(), Parity(), StopBits()})) {
    Emit(sink, ActionType::Failure, L"Impossible to set the communication status nr. 1! Trasmission aborted!\n");
    CloseHandle(port, sink);
    SetHandle(nullptr);
    return false;
  }
  Emit(sink, ActionType::Step, L"communication status set nr. 1 ok ... ");
  port->SetTimeouts(PortTimeouts{});
  Emit(sink, ActionType::Step,
       L"communication status set nr. 2 ok. Communication opening completed succesfully.\n");
  // A stray byte left on the line would spoil the first exchange. Waiting for it costs up
  // to a second per operation, so the user may shorten the wait or only flush.
  const int discardMs = OpenDiscardMs();
  if (discardMs == 0) {
    port->FlushInput();
  } else {
    PortTimeouts discard;
    discard.readIntervalMs = discardMs;
    discard.readTotalMultiplierMs = 0;
    discard.readTotalConstantMs = discardMs;
    port->SetTimeouts(discard);
    std::uint8_t stray = 0;
    port->Read(&stray, 1);
    port->SetTimeouts(PortTimeouts{});
  }
  return true;
}

void CommSetSimple::CloseHandle(const PortHandle& handle, const SerialLogSink& sink) {
  if (!handle || !handle->IsOpen()) {
    Emit(sink, ActionType::Failure, L" Handle closure run with an invalid handle: no action performed.\n");
    return;
  }
  Emit(sink, ActionType::Step, L" Handle closure: going to cancel IO ... ");
  if (handle->Cancel())
    Emit(sink, ActionType::Step, L"cancel IO ok ");
  else
    Emit(sink, ActionType::Step, L"cancel IO ko with error nr " + std::to_wstring(handle->error()) + L" ");
  Emit(sink, ActionType::Step, L"going to close handle ... ");
  if (handle->Close())
    Emit(sink, ActionType::Step, L"handle closure ok.\n");
  else
    Emit(sink, ActionType::Step, L"handle closure ko with error nr " + std::to_wstring(handle->error()) + L".\n");
}

void CommSetSimple::Close(const SerialLogSink& sink) {
  const PortHandle h = Handle();
  if (!h && Revoked()) return;
  CloseHandle(h, sink);
  SetHandle(nullptr);
}

void CommSetSimple::Purge(const SerialLogSink& /*sink*/) {
  const auto h = Handle();
  if (!h || !h->IsOpen()) return;
  // Without a flush call of its own the port drains what is waiting, without waiting.
  PortTimeouts none{0, 0, 0, 0, 0};
  const PortTimeouts keep = h->Timeouts();
  none.readTotalConstantMs = 1;
  h->SetTimeouts(none);
  std::uint8_t buf[256];
  while (h->Read(buf, sizeof buf).count == sizeof buf) {
  }
  h->SetTimeouts(keep);
}

CommSetSimple& TheCommSet() {
  static CommSetSimple port;
  return port;
}

}  // namespace Velmara::SerComm
