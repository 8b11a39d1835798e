#include "app/HeadlessRunner.hpp"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <system_error>

#include "app/HeadlessLoop.hpp"
#include "app/HeadlessReport.hpp"
#include "base/InstanceLock.hpp"
#include "base/LockedLog.hpp"
#include "base/LogFolder.hpp"
#include "base/LoopError.hpp"
#include "base/ProgramFolder.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "document/VlxDoc.hpp"
#include "http/RemoteStatus.hpp"
#include "serial/PortNames.hpp"

namespace Velmara {

namespace {

void Say(const std::string& text) { std::cerr << "norvane-monitor: " << text << std::endl; }

std::filesystem::path ProgramPath() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

// The canonical form of a path, so that two names of one file (a symbolic link such as
// /dev/serial/by-id/..., a relative path) lock the same; the path as given when it is missing.
std::string Canonical(const std::filesystem::path& path) {
  std::error_code ec;
  const auto canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path.string() : canonical.string();
}

// Two headless instances on one document would write the same master logs and run the same
// scripts; two on one serial device would garble each other's frames: either refuses.
bool LockWhatThisInstanceOwns(const std::filesystem::path& document, InstanceLock& documentLock,
                              InstanceLock& deviceLock) {
  const std::string device = SerComm::DevicePathOf("COM1");
  // A device somebody named (the variable or the settings file) must be there; the default
  // COM1 of a document that never receives may be missing.
  const bool named = std::getenv("NORVANE_COM1") != nullptr ||
                     SerComm::SettingValue(SerComm::UserSettingsFile(), "Ports", "COM1").has_value();
  std::error_code ec;
  if (named && !std::filesystem::exists(device, ec)) {
    Say("the serial device " + device + " (COM1, from NORVANE_COM1 or [Ports] COM1=) does not exist");
    return false;
  }
  const std::filesystem::path folder = InstanceLock::SharedFolder();
  struct Owned {
    InstanceLock& lock;
    const char* kind;
    std::string key;
  };
  for (const Owned& owned : {Owned{documentLock, "document", Canonical(document)},
                             Owned{deviceLock, "device", Canonical(device)}}) {
    const auto file = InstanceLock::PathFor(folder, owned.kind, owned.key);
    std::string why;
    switch (owned.lock.Take(file, why, owned.key)) {
      case InstanceLock::Result::Taken:
        break;
      case InstanceLock::Result::HeldByAnother:
        Say("another headless instance is running on the " + std::string(owned.kind) + " " + owned.key + " (lock " +
            file.string() + ")");
        return false;
      case InstanceLock::Result::Failed:
        Say("cannot take the lock of the " + std::string(owned.kind) + " " + owned.key + ": " + why);
        return false;
    }
  }
  return true;
}

}  // namespace

void OpenProgramLogs() {
  const LogPlacement placement = OpenProcessLogsIn(LogFolderCandidates(ProgramFolder(), &std::getenv));
  // A read-only program folder (/usr/bin) is the usual case of an installed program: only a
  // folder named for the logs that refuses them is worth a word.
  const bool usual = !placement.folder.empty() && placement.refusals.size() == 1;
  if (!usual) {
    for (const std::string& refusal : placement.refusals) Say("cannot write the logs in " + refusal);
  }
  if (placement.folder.empty()) {
    Say("the logs go to standard error and standard output");
  } else {
    if (!usual && !placement.refusals.empty()) Say("the logs are in " + placement.folder.string());
    // The help and alarm scripts write their own lines beside the program's.
    ::setenv("NORVANE_LOG_DIR", placement.folder.c_str(), 1);
  }
  ActivityLog() << "\n" << TimeStampText() << " Application start in TheApp::InitInstance() "
                << ProgramPath().string() << "\n";
  ActivityLog() << "\n" << TimeStampText() << " Logs in "
                << (placement.folder.empty() ? std::string("the standard streams") : placement.folder.string())
                << ", resources from "
                << DataFolder().string() << "\n";
}

namespace {

// A job's exception ends that job only; the loop goes on with the rest.
// Jobs run in passes of this many: a line failing as fast as its results are posted (a
// device gone, hundreds of instruments) never keeps the loop from seeing the end signal.
constexpr std::size_t kJobsPerPass = 200;

void RunJobs(VlxDoc& doc, HeadlessLoop& loop) {
  for (;;) {
    try {
      // Jobs left over wake the loop again, after it has looked at the signals.
      if (doc.RunPending(kJobsPerPass)) loop.Wake();
      return;
    } catch (const std::exception& e) {
      LogLoopError(e);
    } catch (...) {
      LogLoopErrorUnspecified();
    }
  }
}

}  // namespace

int RunHeadless(const std::filesystem::path& document, HeadlessLoop& loop, const std::optional<std::string>& http) {
  if (!loop.ok()) {
    Say("cannot set up the main loop: " + loop.why());
    return 1;
  }

  InstanceLock documentLock;
  InstanceLock deviceLock;
  if (!LockWhatThisInstanceOwns(document, documentLock, deviceLock)) return 1;
  std::string why;

  OpenProgramLogs();
  const std::wstring failure = LoadXmlResources(ResourceFolder(), false);
  if (!failure.empty()) {
    Say(ToUtf8(failure) + ResourceSearchNote());
    FlushProcessLogs();
    return 1;
  }
  RemoteStatus remote;
  if (!remote.Start(http, why)) {
    Say("cannot serve the remote status: " + why);
    FlushProcessLogs();
    return 1;
  }

  VlxDoc::Setup setup;
  setup.wake_ = [&loop] { loop.Wake(); };
  setup.pauseWait_ = [&loop](std::chrono::milliseconds upTo) { loop.WaitAtMost(upTo); };
  HeadlessReport* reportHook = nullptr;
  setup.alarmSeen_ = [&reportHook](const AlarmCall& call) {
    if (reportHook != nullptr) reportHook->OnAlarm(call);
  };
  VlxDoc doc(setup);
  HeadlessReport report(doc, std::cout);
  reportHook = &report;
  doc.Connect([&report](int address, DocSignal signal) { report.OnSignal(address, signal); });
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(document, ec);
  const Result opened = ec ? Result::Fail(Reason::InputOutput, FromUtf8(ec.message())) : doc.OnOpenDocument(FromUtf8(path.string()));
  if (!opened) {
    Say("cannot open the document " + path.string() + ": " + ToUtf8(opened.Why()));
    FlushProcessLogs();
    return 1;
  }
  Say("running " + path.string());
  remote.Attach(doc);

  while (loop.Wait() == HeadlessLoop::Event::Jobs) {
    RunJobs(doc, loop);
    FlushProcessLogs();
  }

  remote.Stop();
  try {
    doc.CloseNow();
  } catch (const std::exception& e) {
    ErrorLog() << TimeStampText() << " Error while closing the document: " << e.what() << "\n";
  }
  ActivityLog() << "\n" << TimeStampText() << " Application stop in TheApp::ExitInstance()\n";
  FlushProcessLogs();
  return 0;
}

}  // namespace Velmara
