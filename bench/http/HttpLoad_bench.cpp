// Does HTTP load move the serial polling? Runs the headless program against simulated
// instruments on a 9600-baud line kept busy (every instrument due each second), and
// measures the mean polling period of each instrument (from the program's reception
// counter) without load, with ~1,000 requests a second of /api/v1/instruments, and without
// load again. Prints the figures; no pass or fail.
// With IDLE, the loaded phase also keeps that many idle connections opened again and again
// (beyond the server's limit they are refused; the rest are cut after the request time-out).
//   bench_http_load [SECONDS_PER_PHASE] [REQUESTS_PER_SECOND] [IDLE]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "RawClient.hpp"
#include "base/Utf8.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "document/PortableSerialize.hpp"
#include "document/VlxDocF.hpp"
#include "network/MAP.hpp"
#include "serial/sim/ModelInstrument.hpp"
#include "serial/sim/SimEngine.hpp"
#include "serial/sim/SimLink.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace VL = Velmara;

namespace {

// The number of simulated instruments. Measure also uses it to turn the program's total reception
// count into a period for each instrument.
constexpr int kInstruments = 6;
// The port the program serves HTTP on. The counter reader, the load threads and the idle
// connections all connect to it.
constexpr unsigned short kPort = 18931;

extern "C" char** environ;

// Starts args[0] with the parent's environment plus extraEnv. Standard output goes to out, which
// is created or truncated with owner-only access, and standard error is duplicated onto it.
// Returns -1 when posix_spawn fails. args[0] must be a path, because posix_spawn does not search
// PATH. The strings are copied because argv and envp need non-const char pointers.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& out) {
  std::vector<std::string> a = args;
  std::vector<char*> argv;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The program's count of successful readings receptions; -1 when it does not answer. One
// kept-alive connection, opened again when the server cut it.
long Receptions() {
  // The client is static, so reading the counter every 50 ms reuses one connection instead of
  // opening a new one each time.
  static std::unique_ptr<VL::Test::RawClient> client;
  std::string response;
  // At most two tries, stopping at the first 200. The first try reuses the existing client (or
  // creates the first one), and the second opens a new connection.
  for (int attempt = 0; attempt < 2 && VL::Test::StatusOf(response) != 200; ++attempt) {
    if (!client || attempt > 0) client = std::make_unique<VL::Test::RawClient>(kPort);
    if (client->Send("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) response = client->ReadResponse(2000ms);
  }
  const std::string body = VL::Test::BodyOf(response);
  std::smatch m;
  // The pattern is compiled once. The value comes from the line counting successful readings
  // receptions, and -1 is returned when that line is missing.
  static const std::regex line("norvane_operations_total\\{kind=\"receive_readings\",result=\"ok\"\\} ([0-9]+)");
  return std::regex_search(body, m, line) ? std::stol(m[1].str()) : -1;
}

struct Phase {
  double periodSeconds = 0;
  double requestsPerSecond = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  long failed = 0;
};

// Runs one phase of the given length. Optional idle connections run on one thread and two load
// threads start when rate is above zero, while this thread samples the counter. All threads are
// joined before the figures are computed.
Phase Measure(std::chrono::seconds length, int rate, int idle = 0) {
  std::atomic<bool> stop{false};
  std::thread idler([&] {
    std::vector<std::unique_ptr<VL::Test::RawClient>> held;
    // After the load's and the counter's own connections are open.
    if (idle > 0) std::this_thread::sleep_for(500ms);
    // Every 2 s (20 × 100 ms), the held connections are dropped and idle new ones are opened. The
    // short sleeps let stop end the thread within about 100 ms.
    while (idle > 0 && !stop.load()) {
      held.clear();
      for (int i = 0; i < idle; ++i) held.push_back(std::make_unique<VL::Test::RawClient>(kPort));
      for (int i = 0; i < 20 && !stop.load(); ++i) std::this_thread::sleep_for(100ms);
    }
  });
  std::vector<std::vector<double>> latencies(2);
  std::atomic<long> failed{0};
  std::vector<std::thread> clients;
  // Two threads share the rate, so each one spaces its requests by 2e9 / rate ns. For example,
  // rate 1000 gives 2 ms per thread, which is 1000 requests a second in all.
  for (int t = 0; t < (rate > 0 ? 2 : 0); ++t) {
    clients.emplace_back([&, t] {
      auto client = std::make_unique<VL::Test::RawClient>(kPort);
      const auto step = std::chrono::nanoseconds(2'000'000'000LL / rate);
      // The deadline advances by a fixed step, so after a slow response the late requests go out
      // at once and the overall pace stays fixed.
      auto next = Clock::now();
      while (!stop.load()) {
        next += step;
        std::this_thread::sleep_until(next);
        const auto start = Clock::now();
        const bool sent = client->Send("GET /api/v1/instruments HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const std::string r = sent ? client->ReadResponse(2000ms) : "";
        // A failed request is counted and its connection replaced. Its time is not added to the
        // latencies.
        if (VL::Test::StatusOf(r) != 200) {
          ++failed;
          client = std::make_unique<VL::Test::RawClient>(kPort);
          continue;
        }
        // Each thread appends only to its own vector, so no lock is needed. The vectors are read
        // only after the threads are joined.
        latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    });
  }
  // The counter is read every 50 ms (in every phase alike); the period comes from the times
  // of its first and last change, so that the phase's ends do not cut a poll in two.
  const auto start = Clock::now();
  // firstAt stays at its zero value until the counter first changes. The first and last values are
  // taken at changes, so a poll cut by the phase's edges is not counted.
  long first = Receptions();
  long last = first;
  Clock::time_point firstAt{}, lastAt{};
  while (Clock::now() - start < length) {
    std::this_thread::sleep_for(50ms);
    const long now = Receptions();
    // Reads that got no answer (-1) and unchanged values are skipped.
    if (now < 0 || now == last) continue;
    if (firstAt == Clock::time_point{}) {
      first = now;
      firstAt = Clock::now();
    }
    last = now;
    lastAt = Clock::now();
  }
  // The elapsed time is taken before stopping the threads and is the divisor for the request rate.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  stop = true;
  for (auto& c : clients) c.join();
  idler.join();
  Phase p;
  // For example, 6 instruments and 120 receptions over 20 s between the first and last change give
  // 20 × 6 / 120 = 1.0 s. The period is 0 when the counter changed at most once.
  p.periodSeconds = last > first ? std::chrono::duration<double>(lastAt - firstAt).count() * kInstruments /
                                       static_cast<double>(last - first)
                                 : 0;
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  p.requestsPerSecond = static_cast<double>(all.size()) / seconds;
  if (!all.empty()) {
    // The sorted latencies give the median at the middle index. The p99 index is size × 99 / 100,
    // clamped to the last element, so 1000 samples give index 990.
    p.p50Ms = all[all.size() / 2];
    p.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  p.failed = failed.load();
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  // The defaults are 30 s per phase, 1000 requests a second and no idle connections. A rate of 0
  // starts no load threads.
  const auto phase = std::chrono::seconds(argc > 1 ? std::atoi(argv[1]) : 30);
  const int rate = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int idle = argc > 3 ? std::atoi(argv[3]) : 0;
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  // The soft limit on open files is raised to idle + 256, but never lowered and never above the
  // hard limit. This leaves descriptors for the idle connections.
  files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, static_cast<rlim_t>(idle) + 256));
  setrlimit(RLIMIT_NOFILE, &files);
  const fs::path dir = fs::temp_directory_path() / ("norvane-http-load-" + std::to_string(getpid()));
  fs::create_directories(dir / "home" / ".config" / "Velmara");
  // The settings file goes under the home that the child receives through HOME and XDG_CONFIG_HOME
  // below.
  std::ofstream(dir / "home" / ".config" / "Velmara" / "NorvaneMonitor.conf") << "[Ports]\nOpenDiscardMs=0\n";
  const fs::path program = dir / "norvane-monitor";
  fs::copy_file(fs::path(NV_BIN_DIR) / "norvane-monitor", program);
  fs::copy(fs::path(NV_BIN_DIR) / "XML", dir / "XML", fs::copy_options::recursive);
  // This process loads the copied catalogue too, because Node and ModelInstrument below are built
  // from it.
  if (!VL::LoadXmlResources(dir / "XML", false).empty()) {
    std::cerr << "the catalogue did not load\n";
    return 1;
  }

  // Every instrument's readings due each second: the line, not the schedule, sets the pace.
  VL::Sim::SimEngine engine(VL::Sim::SimOptions{9600, 2500ms, {}});
  const fs::path document = dir / "plant.vlxd";
  {
    // The document lives only inside this block, long enough to be saved for the child to open.
    VL::VlxDocF doc;
    for (int a = 1; a <= kInstruments; ++a) {
      VL::Node node(L"K631B5");
      VL::NodeOpt o = node.Opt();
      o.xs_ = 1;
      o.yr_ = o.gr_ = o.hr_ = false;
      node.SetOpt(o);
      doc.pIStd_->net_.Map().InsertNew(a, node);
      std::string why;
      // Each simulated instrument is built from the same model as its node, at the same address.
      // The engine then serves it on the line.
      auto model = VL::Sim::ModelInstrument::Build(L"K631B5", a, static_cast<std::uint32_t>(a), why);
      if (!model) {
        std::cerr << why << "\n";
        return 1;
      }
      engine.AddInstrument(a, model->Readings(), model->Settings());
    }
    doc.pIStd_->net_.SetRxEn(true);
    if (!VL::PortableSerialize(doc, VL::FromUtf8(document.string()), true)) return 1;
  }
  // The simulated line's device path reaches the program through NORVANE_COM1.
  VL::Sim::SimLink line(engine);
  if (!line.ok()) return 1;

  const pid_t pid = Spawn({program.string(), "--headless", document.string(), "--http", "127.0.0.1:" + std::to_string(kPort)},
                          {"HOME=" + (dir / "home").string(), "XDG_CONFIG_HOME=" + (dir / "home" / ".config").string(),
                           "XDG_RUNTIME_DIR=" + dir.string(),
                           "NORVANE_COM1=" + line.DevicePath()},
                          dir / "out.txt");
  // Waits up to 20 s (100 × 200 ms) for two receptions per instrument, then 5 s more, before the
  // first phase starts.
  for (int i = 0; i < 100 && Receptions() < kInstruments * 2; ++i) std::this_thread::sleep_for(200ms);
  std::this_thread::sleep_for(5s);

  // The phases run in this order: quiet, loaded, then quiet again. Comparing against both quiet
  // phases shows drift that is not caused by the load.
  const Phase quiet = Measure(phase, 0);
  const Phase loaded = Measure(phase, rate, idle);
  const Phase after = Measure(phase, 0);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);

  // For example, quiet 1.00 s and after 1.02 s give a base of 1.01 s. A loaded period of 1.10 s
  // then prints +8.9 %.
  const double base = (quiet.periodSeconds + after.periodSeconds) / 2;
  std::printf("instruments %d, K631B5, readings due every 1 s, 9600 baud, %lld s a phase\n", kInstruments,
              static_cast<long long>(phase.count()));
  std::printf("polling period without load:   %.3f s (then %.3f s after the load)\n", quiet.periodSeconds,
              after.periodSeconds);
  std::printf("polling period under load:     %.3f s (%+.1f %%)\n", loaded.periodSeconds,
              base > 0 ? (loaded.periodSeconds / base - 1) * 100 : 0.0);
  std::printf("load: %.0f requests/s of /api/v1/instruments asked %d, latency p50 %.2f ms, p99 %.2f ms, %ld failed\n",
              loaded.requestsPerSecond, rate, loaded.p50Ms, loaded.p99Ms, loaded.failed);
  if (idle > 0) std::printf("      with %d idle connections opened every 2 s\n", idle);
  std::error_code ec;
  // The error_code form keeps a failed clean-up from throwing at the end.
  fs::remove_all(dir, ec);
  return 0;
}
