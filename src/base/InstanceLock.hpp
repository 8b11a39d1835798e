#pragma once
// The program's single-instance lock: a flock'ed file named after the lock's historic name,
// under $XDG_RUNTIME_DIR (or /tmp). The system drops it when the process ends, however it ends.

#include <filesystem>
#include <string>

namespace Velmara {

class InstanceLock {
 public:
  static constexpr const char* kName = "K650B_Application_Is_Already_Running";

  // The lock file of this user's session.
  static std::filesystem::path DefaultPath();

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Result { Taken, HeldByAnother, Failed };
  // `why` gets the system's reason on Failed.
  Result Take(const std::filesystem::path& file, std::string& why);

 private:
  int fd_ = -1;
};

}  // namespace Velmara
