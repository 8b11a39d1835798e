// norvane-sim: instruments on a serial line, for tests, demos and training.
// It prints the device the PC should open on its first line, then serves until
// interrupted (SIGINT, SIGTERM).
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/LockedLog.hpp"
#include "base/ProgramFolder.hpp"
#include "base/Utf8.hpp"
#include "base/Version.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "serial/sim/ModelInstrument.hpp"
#include "serial/sim/SimEngine.hpp"
#include "serial/sim/SimLink.hpp"

namespace {

// --help prints this text as it stands; the parsers below take the same forms and ranges, such as
// an address of 0..255 and image sizes of 0..3840 bytes.
const char* kUsage =
    "usage: norvane-sim --instrument ADDR:MODEL|ADDR:R<n>:S<m> [--instrument ...] [options]\n"
    "  --instrument ADDR:MODEL       an instrument of a catalogue model (e.g. 7:K631B5): settings at\n"
    "                                their defaults with the address, readings drifting toward the\n"
    "                                set points, alarm code raised past the alarm thresholds\n"
    "  --instrument ADDR:R<n>:S<m>   an instrument with an n-byte readings and m-byte settings image\n"
    "  --xml FOLDER                  the catalogue folder (default: the program's XML folder)\n"
    "  --seed N                      seed of the readings' noise, for repeatable runs\n"
    "  --device PATH                 serve an existing serial device instead of a new pseudo-terminal\n"
    "  --link PATH                   a stable symbolic link to the pseudo-terminal\n"
    "  --baud N                      pace the line at N baud (10 bits a character); default: no pacing\n"
    "  --fault ADDR:KIND[:COUNT]     spoil an instrument's answers: silent, noise, parity, block,\n"
    "                                truncated, late, lowercase, oversized, cut (COUNT answers, default all)\n"
    "  --late-ms N                   how late a late answer comes (default 2500)\n"
    "  --stuck                       nothing answers\n"
    "  --journal FILE                append a line for every readings image answered whole and\n"
    "                                unspoiled: seconds since 1970, address, the image in hexadecimal,\n"
    "                                'uncertain' when a late answer crossed its exchange (and\n"
    "                                for each late answer itself)\n"
    "  --control FIFO                make a named pipe and obey the lines written to it:\n"
    "                                'fault ADDR|all KIND [COUNT]' (KIND none clears), 'stuck on|off'\n"
    "  --trace                       print what is received and sent\n"
    "  --help, -h                    this text\n"
    "  --version                     the program's version\n"
    "See norvane-sim(1) for examples.\n";

// Every command-line error ends here, with the message on stderr and exit status 2.
[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "norvane-sim: " << message << " (norvane-sim --help lists the options)\n";
  std::exit(2);
}

// Splits at each separator and keeps empty parts: "a::b" gives "a", "", "b"; a trailing separator
// gives an empty last part; the empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto pos = text.find(sep, start);
    parts.push_back(text.substr(start, pos - start));
    if (pos == std::string::npos) return parts;
    start = pos + 1;
  }
}

// Accepts only 1 to 9 decimal digits, with no sign or spaces, so the value is at most 999999999
// and fits a long; it is then kept only if it lies inside min..max.
std::optional<long> Number(const std::string& text, long min, long max) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < min || v > max) return std::nullopt;
  return v;
}

// One instrument from the command line: either a model code, or, when model is empty, the byte
// counts of its readings and settings images.
struct InstrumentArg {
  int address;
  std::string model;  // empty for raw sizes
  std::size_t readings = 0, settings = 0;
};

// "7:K631B5" gives address 7 with model K631B5, and "3:R12:S40" gives address 3 with a 12-byte
// readings image and a 40-byte settings image; any other shape fails.
InstrumentArg ParseInstrument(const std::string& arg) {
  const auto parts = Split(arg, ':');
  const auto address = parts.empty() ? std::nullopt : Number(parts[0], 0, 255);
  if (!address) Fail("bad instrument address in '" + arg + "' (0..255)");
  if (parts.size() == 2) {
    if (parts[1].empty()) Fail("no model in '" + arg + "'");
    return {static_cast<int>(*address), parts[1]};
  }
  if (parts.size() != 3 || parts[1].empty() || parts[1][0] != 'R' || parts[2].empty() || parts[2][0] != 'S')
    Fail("bad instrument '" + arg + "'");
  const auto r = Number(parts[1].substr(1), 0, 3840), s = Number(parts[2].substr(1), 0, 3840);
  if (!r || !s) Fail("bad image size in '" + arg + "' (0..3840 bytes)");
  return {static_cast<int>(*address), {}, static_cast<std::size_t>(*r), static_cast<std::size_t>(*s)};
}

// One line of the control pipe; false when it is not understood.
bool Obey(const std::string& line, Velmara::Sim::SimEngine& engine) {
  // Empty words are dropped, so runs of spaces between words do no harm.
  std::vector<std::string> words;
  for (const auto& w : Split(line, ' '))
    if (!w.empty()) words.push_back(w);
  if (words.size() == 2 && words[0] == "stuck" && (words[1] == "on" || words[1] == "off")) {
    engine.SetStuck(words[1] == "on");
    return true;
  }
  // "fault 7 noise 3" sets a fault with a count of 3 on instrument 7; "all" becomes -1, which is
  // below any address and selects SetFaultAll.
  if ((words.size() != 3 && words.size() != 4) || words[0] != "fault") return false;
  const auto address = words[1] == "all" ? std::optional<long>(-1) : Number(words[1], 0, 255);
  const auto kind = Velmara::Sim::FaultKindFromName(words[2]);
  // An absent count becomes 0, the same value --fault uses when its count is left out.
  const auto count = words.size() == 4 ? Number(words[3], 1, 1000000) : std::optional<long>(0);
  if (!address || !kind || !count) return false;
  const Velmara::Sim::Fault fault{*kind, static_cast<int>(*count)};
  if (*address < 0)
    engine.SetFaultAll(fault);
  else
    engine.SetFault(static_cast<int>(*address), fault);
  return true;
}

// Reads the control pipe until stop is set.
void ServeControl(int fd, Velmara::Sim::SimEngine& engine, const std::atomic<bool>& stop) {
  // Keeps the bytes after the last newline until the rest of their line arrives, because one read
  // can end inside a line or hold several lines.
  std::string pending;
  while (!stop.load()) {
    pollfd p{fd, POLLIN, 0};
    // The 200 ms timeout makes the loop check stop at least that often while nothing is written.
    if (::poll(&p, 1, 200) <= 0) continue;
    char buffer[512];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // The descriptor is nonblocking, so a read that finds nothing or fails is skipped and the loop
    // polls again.
    if (got <= 0) continue;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!Obey(line, engine)) std::cerr << "norvane-sim: control line not understood: '" << line << "'\n";
    }
  }
}

}  // namespace

// Parses the options, builds the engine with its instruments, faults, journal, control pipe and
// trace, then opens the line and prints its device path; it then waits for a signal and takes
// everything down.
int main(int argc, char** argv) {
  std::vector<InstrumentArg> instruments;
  std::vector<std::pair<int, Velmara::Sim::Fault>> faults;
  std::string device, link, journal, control;
  std::filesystem::path xml;
  std::uint32_t seed = std::random_device{}();
  Velmara::Sim::SimOptions options;
  bool stuck = false, trace = false;

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as this option's value and moves i past it; an option at the very
    // end fails.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(a + " needs a value");
      return argv[++i];
    };
    // Help and version answer at once, but options given before them have already been checked and
    // can fail first.
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "norvane-sim " << Velmara::kProgramVersion << "\n";
      return 0;
    } else if (a == "--instrument") {
      instruments.push_back(ParseInstrument(value()));
    } else if (a == "--xml") {
      xml = value();
    } else if (a == "--seed") {
      const auto n = Number(value(), 0, 999999999);
      if (!n) Fail("bad seed");
      seed = static_cast<std::uint32_t>(*n);
    } else if (a == "--device") {
      device = value();
    } else if (a == "--link") {
      link = value();
    } else if (a == "--baud") {
      const auto b = Number(value(), 1, 1000000);
      if (!b) Fail("bad baud rate");
      options.baud = static_cast<unsigned>(*b);
    } else if (a == "--late-ms") {
      const auto ms = Number(value(), 0, 600000);
      if (!ms) Fail("bad --late-ms");
      options.lateBy = std::chrono::milliseconds(*ms);
    } else if (a == "--fault") {
      const std::string f = value();
      const auto parts = Split(f, ':');
      const auto address = parts.size() >= 2 ? Number(parts[0], 0, 255) : std::nullopt;
      const auto kind = parts.size() >= 2 ? Velmara::Sim::FaultKindFromName(parts[1]) : std::nullopt;
      const auto count = parts.size() == 3 ? Number(parts[2], 1, 1000000) : std::optional<long>(0);
      // A fault needs ADDR:KIND and may add a count; more than three parts fails. "4:late:2" gives
      // address 4, kind late and count 2.
      if (!address || !kind || !count || parts.size() > 3) Fail("bad fault '" + f + "'");
      faults.push_back({static_cast<int>(*address), {*kind, static_cast<int>(*count)}});
    } else if (a == "--journal") {
      journal = value();
    } else if (a == "--control") {
      control = value();
    } else if (a == "--stuck") {
      stuck = true;
    } else if (a == "--trace") {
      trace = true;
    } else {
      Fail((a.size() > 1 && a[0] == '-' ? "unknown option '" : "unexpected argument '") + a + "'");
    }
  }
  if (instruments.empty()) Fail("no instrument given");

  // Standard output carries the device line; the catalogue's progress goes to stderr.
  Velmara::ActivityLog().SetFallback(Velmara::LockedLog::Fallback::StdErr);
  // The catalogue is loaded only when some instrument names a model, because raw-size instruments
  // need none.
  const bool models = std::any_of(instruments.begin(), instruments.end(), [](const auto& in) { return !in.model.empty(); });
  if (models) {
    const std::wstring failure = Velmara::LoadXmlResources(xml.empty() ? Velmara::ResourceFolder() : xml, false);
    // An empty failure text means the load succeeded; the search note is added only when no folder
    // was given.
    if (!failure.empty()) {
      std::cerr << "norvane-sim: the catalogue did not load: " << Velmara::ToUtf8(failure)
                << (xml.empty() ? Velmara::ResourceSearchNote() : std::string()) << "\n";
      return 1;
    }
  }

  Velmara::Sim::SimEngine engine(options);
  for (const auto& in : instruments) {
    if (in.model.empty()) {
      engine.AddInstrument(in.address, Velmara::VUC(in.readings), Velmara::VUC(in.settings));
      continue;
    }
    std::string error;
    // Every model instrument is built with the same seed; on failure, error holds the reason.
    auto model = Velmara::Sim::ModelInstrument::Build(Velmara::FromUtf8(in.model), in.address, seed, error);
    if (!model) Fail(error + " (norvane-tool catalogue lists the models)");
    engine.AddInstrument(in.address, model->Readings(), model->Settings());
    // The model is moved into the callback, which is mutable so that Advance can change the
    // model's own state from one call to the next.
    engine.SetReadingsModel(in.address, [m = std::move(*model)](Velmara::VUC& readings, const Velmara::VUC& settings,
                                                                double seconds) mutable {
      m.Advance(readings, settings, seconds);
    });
  }
  for (const auto& [address, fault] : faults) engine.SetFault(address, fault);
  engine.SetStuck(stuck);
  std::FILE* journalFile = nullptr;
  if (!journal.empty()) {
    // "a" appends to an existing journal, and "e", a glibc extension, sets close-on-exec.
    journalFile = std::fopen(journal.c_str(), "ae");
    if (journalFile == nullptr) Fail("cannot open the journal " + journal);
    // A line is complete in the file before its answer goes out.
    engine.SetJournal([journalFile](int address, const Velmara::VUC& image, bool uncertain) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // For example, an image of the two bytes 0x0A and 0x1B at address 7 gives "<seconds> 7
      // 0A1B".
      std::string line = std::to_string(std::time(nullptr)) + " " + std::to_string(address) + " ";
      for (std::uint8_t b : image) {
        line += kHex[b >> 4];
        line += kHex[b & 0x0F];
      }
      line += uncertain ? " uncertain\n" : "\n";
      std::fputs(line.c_str(), journalFile);
      std::fflush(journalFile);
    });
  }
  // Opened for reading and writing, so that a writer closing it never ends the stream; open
  // before the device line is printed, so that whoever waits for that line can write at once.
  int controlFd = -1;
  // Any file already at the path is removed first so that mkfifo can make the pipe there; mode
  // 0600 gives access to the owner alone.
  if (!control.empty()) {
    std::error_code ec;
    std::filesystem::remove(control, ec);
    if (::mkfifo(control.c_str(), 0600) != 0) Fail("cannot make the control pipe " + control);
    // O_NONBLOCK keeps reads from waiting; ServeControl does its waiting in poll instead.
    controlFd = ::open(control.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (controlFd < 0) Fail("cannot open the control pipe " + control);
  }
  // The trace callback and the device line share this mutex, so their lines never mix on standard
  // output.
  std::mutex outMutex;
  if (trace)
    engine.SetTrace([&outMutex](const std::string& line) {
      std::lock_guard lock(outMutex);
      std::cout << line << std::endl;
    });

  // The serving thread must not take the signals: main waits for them below.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  // The signals are blocked before any other thread starts, so threads made later inherit the mask
  // and the sigwait below receives SIGINT, SIGTERM and SIGHUP.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::optional<Velmara::Sim::SimLink> line;
  // Without --device, a new pseudo-terminal is opened; with one, that device is served at the
  // --baud rate, or at 9600 when no pacing was asked for.
  if (device.empty())
    line.emplace(engine);
  else
    line.emplace(engine, device, options.baud == 0 ? 9600 : options.baud);
  if (!line->ok()) {
    std::cerr << "norvane-sim: cannot open " << (device.empty() ? "a pseudo-terminal" : device) << ": errno "
              << line->error() << "\n";
    return 1;
  }
  if (!link.empty()) {
    std::error_code ec;
    // Only an existing symbolic link is replaced; a plain file at the path makes create_symlink
    // fail, which is reported but does not stop the program.
    if (std::filesystem::is_symlink(link, ec)) std::filesystem::remove(link, ec);
    std::filesystem::create_symlink(line->DevicePath(), link, ec);
    if (ec) std::cerr << "norvane-sim: cannot make the link " << link << ": " << ec.message() << "\n";
  }
  {
    std::lock_guard lock(outMutex);
    // The path is printed after the link and the control pipe exist, and it is flushed, so whoever
    // reads the first line can use the device at once.
    std::cout << line->DevicePath() << std::endl;
  }

  std::atomic<bool> stopControl{false};
  std::thread controlThread;
  // The thread captures locals by reference; they stay alive because the thread is joined before
  // main returns.
  if (controlFd >= 0) controlThread = std::thread([&] { ServeControl(controlFd, engine, stopControl); });

  int signal = 0;
  sigwait(&signals, &signal);
  // The line is stopped first; then the control thread is told to stop and is joined, within about
  // one 200 ms poll, before its pipe is closed and removed and the journal is closed.
  line->Stop();
  stopControl.store(true);
  if (controlThread.joinable()) controlThread.join();
  if (controlFd >= 0) {
    ::close(controlFd);
    std::error_code ec;
    std::filesystem::remove(control, ec);
  }
  if (journalFile != nullptr) std::fclose(journalFile);
  if (!link.empty()) {
    std::error_code ec;
    if (std::filesystem::is_symlink(link, ec)) std::filesystem::remove(link, ec);
  }
  return 0;
}
