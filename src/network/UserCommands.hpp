#pragma once
// The instrument operations a person asks for from the program window. They are queued on
// the network command queue and run by the communication executor between two scheduling
// steps; the outcome reaches the windows as the document's change signal.

#include <ctime>
#include <filesystem>
#include <functional>

#include "network/ConnFun.hpp"
#include "network/Scheduler.hpp"
#include "serial/SerialLogSink.hpp"
#include "values/RTType.hpp"

namespace Velmara {

class InstrNetOpt;

// What the executor lends the user command it is running: its operations, its serial log
// sink, its clock and its poster (through its lease, so an abandoned executor posts nothing).
// Communication thread only, for the length of one command.
struct CommandEnv {
  InstrNetOpt* net_ = nullptr;
  const CommOps* ops_ = nullptr;
  const SerComm::SerialLogSink* sink_ = nullptr;
  std::function<std::time_t()> clock_;
  std::function<bool(std::function<void()> job)> post_;
  ConnFun conn_;
};

// The environment of the command running on this thread; null outside an executor's command.
const CommandEnv* CurrentCommandEnv();

// Lends the environment to the commands run on this thread while the object lives.
class CommandEnvScope {
 public:
  explicit CommandEnvScope(const CommandEnv& env);
  ~CommandEnvScope();
  CommandEnvScope(const CommandEnvScope&) = delete;
  CommandEnvScope& operator=(const CommandEnvScope&) = delete;

 private:
  const CommandEnv* previous_;
};

// Receives the node's readings or settings; the result job stores them, moves the link state
// and emits RxOk/RxKo or RyOk/RyKo. A node removed meanwhile is skipped.
std::function<void()> ReceptionCommand(int address, bool settings);

// Sends the settings (settings order of the node's model); the result job emits TyOk or
// TyKo. Values that do not encode for the model fail as TyKo with an error log line.
std::function<void()> SendSettingsCommand(int address, InstrPars settings);

}  // namespace Velmara
