#pragma once
// The windowed program's single-instance lock: a flock'ed file named after the lock's
// historic name, under $XDG_RUNTIME_DIR (or /tmp). Headless instances lock instead what they
// must not share, their document and their serial device, so that several lines run side
// by side. The system drops a lock when the process ends, however it ends.

#include <filesystem>
#include <string>

namespace Velmara {

class InstanceLock {
 public:
  static constexpr const char* kName = "K650B_Application_Is_Already_Running";

  // The lock file of this user's session.
  static std::filesystem::path DefaultPath();

  // The folder of the headless instances' locks: $NORVANE_LOCK_DIR, else the folder of
  // DefaultPath(). Instances with different runtime folders share it through the variable.
  static std::filesystem::path SharedFolder();
  // The lock of one resource, `kind` "document" or "device", `key` its canonical path:
  // norvane-KIND-HASH.lock in folder.
  static std::filesystem::path PathFor(const std::filesystem::path& folder, const std::string& kind,
                                       const std::string& key);

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Result { Taken, HeldByAnother, Failed };
  // `why` gets the system's reason on Failed.
  // `note`, when given, replaces the file's text once taken (what the lock stands for).
  Result Take(const std::filesystem::path& file, std::string& why, const std::string& note = {});

 private:
  int fd_ = -1;
};

}  // namespace Velmara
