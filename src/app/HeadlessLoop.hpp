#pragma once
// The main loop of the program without windows: sleeps until a document thread posts a job
// or the system asks the program to end (SIGINT, SIGTERM).
//
// The signal handler only writes a byte to a pipe; everything else happens in Wait() on
// the loop's thread. Signals stay unblocked, so the scripts the program starts inherit a
// normal signal mask.

#include <chrono>
#include <string>

namespace Velmara {

class HeadlessLoop {
 public:
  enum class Event { Jobs, Quit };

  // Installs the SIGINT and SIGTERM handlers; one loop per process.
  HeadlessLoop();
  // Restores the default handlers.
  ~HeadlessLoop();
  HeadlessLoop(const HeadlessLoop&) = delete;
  HeadlessLoop& operator=(const HeadlessLoop&) = delete;

  // False when the descriptors or the handlers could not be set up; why() says what failed.
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

  // Any thread: jobs wait to be run.
  void Wake();
  // Loop thread: blocks until jobs wait or an end was asked; Quit wins.
  Event Wait();
  // Loop thread, while a document's pause waits: returns once jobs wait (the wake-up is
  // taken; the caller runs them) or after `upTo`. An end request stays for Wait().
  void WaitAtMost(std::chrono::milliseconds upTo);

 private:
  bool ok_ = false;
  std::string why_;
  int wakeFd_ = -1;  // eventfd: written by any thread, read by the loop
};

}  // namespace Velmara
