/*
 * Builds user commands as closures that find their environment only when they run, through a
 * thread-local pointer. CommandEnvScope sets that pointer for its lifetime and restores the
 * previous value afterwards, so scopes can nest. Each command looks its node up again when it runs
 * and does the serial work on the communication thread. It then posts a job that holds only
 * captured copies (the network pointer, the result, the connection), and that job applies the
 * outcome or emits the signal.
 */
#include "network/UserCommands.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/ParamLists.hpp"
#include "network/InstrNetOpt.hpp"

namespace Velmara {

namespace {

thread_local const CommandEnv* tCurrent = nullptr;

// The node as the executor sees it: the GUI thread removes nodes only while the
// communication is paused between two commands.
const Node* NodeOf(const CommandEnv& env, int address) {
  if (env.net_ == nullptr || !env.net_->Map().IsPresent(address)) return nullptr;
  return &env.net_->Map().GetPresent(address);
}

}  // namespace

const CommandEnv* CurrentCommandEnv() { return tCurrent; }

CommandEnvScope::CommandEnvScope(const CommandEnv& env) : previous_(tCurrent) { tCurrent = &env; }

CommandEnvScope::~CommandEnvScope() { tCurrent = previous_; }

std::function<void()> ReceptionCommand(int address, bool settings) {
  return [address, settings] {
    const CommandEnv* env = CurrentCommandEnv();
    // Outside a scope, or when no operations or sink are lent, the command does nothing and posts
    // nothing.
    if (env == nullptr || env->ops_ == nullptr || env->sink_ == nullptr) return;
    const Node* node = NodeOf(*env, address);
    if (node == nullptr) return;
    const CommTask task = settings ? CommTask::SettingsRx : CommTask::ReadingsRx;
    TaskResult result = PerformReception(*env->ops_, *node, address, task, env->clock_, *env->sink_);
    // With no poster, the reception result is dropped without being applied.
    if (!env->post_) return;
    // The executor's operations live as long as it does; the job needs none of them.
    env->post_([net = env->net_, result = std::move(result), conn = env->conn_] {
      ApplyTaskResult(*net, result, CommOps{}, conn);
    });
  };
}

std::function<void()> SendSettingsCommand(int address, InstrPars settings) {
  return [address, settings = std::move(settings)] {
    const CommandEnv* env = CurrentCommandEnv();
    if (env == nullptr || env->ops_ == nullptr || env->sink_ == nullptr) return;
    const Node* node = NodeOf(*env, address);
    if (node == nullptr) return;
    // ok stays false in three cases: the encoding throws, the operations have no sendSettings, or
    // the send fails. All three reach the windows as TyKo.
    bool ok = false;
    try {
      const VUC image = ToVUC(SettingParams(node->Params()), settings);
      ok = env->ops_->sendSettings && env->ops_->sendSettings(address, image, *env->sink_);
    } catch (const std::exception& e) {
      ErrorLog() << TimeStampText() << " Settings for instrument nr. " << address
                 << " do not encode: " << e.what() << "\n";
    }
    if (!env->post_) return;
    env->post_([address, ok, conn = env->conn_] {
      if (conn.emit_) conn.emit_(address, ok ? DocSignal::TyOk : DocSignal::TyKo);
    });
  };
}

}  // namespace Velmara
