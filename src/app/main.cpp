// norvane-monitor: supervises the instruments of one network document.
#include <iostream>
#include <optional>
#include <string>

#include "app/HeadlessRunner.hpp"
#include "base/Version.hpp"
#include "http/RemoteStatus.hpp"
#ifdef NV_WINDOWED
#include "app/TheApp.hpp"
#endif

namespace {

const char* kUsage =
    "usage: norvane-monitor [-nologo] [DOC]\n"
    "       norvane-monitor --headless DOC\n"
    "  DOC              the network document (.vlxd, or .vlx of the older format) to open in\n"
    "                   the windows; without one a new document is made\n"
    "  -nologo          no start-up picture (also /nologo, nologo as an option)\n"
    "  --headless DOC   run the document's communication, registrations, alarms and scripts\n"
    "                   without windows until SIGINT or SIGTERM\n"
    "  --http ADDR:PORT serve the read-only remote status (page, JSON, metrics) there;\n"
    "                   127.0.0.1 unless told, any other address needs [Http] Token=\n"
    "  --help, -h       this text\n"
    "  --version        the program's version\n"
    "See norvane-monitor(1) for the files, the environment and the service.\n";

// A word starting with '-' is an option, never a document: an unknown one is refused.
// The windowed program also takes the options Qt reads itself (-platform NAME, ...).
// --http and its address are taken out before this check.
bool KnownOption(const std::string& word) {
  static const char* const known[] = {"-nologo", "--headless", "-platform", "-style", "-display",
                                      "-geometry", "-qwindowgeometry", "-qwindowtitle", "-reverse"};
  for (const char* k : known)
    if (word == k) return true;
  return word.size() < 2 || word[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> http = Velmara::TakeHttpOption(argc, argv);
  const std::string first = argc > 1 ? argv[1] : "";
  // Before anything else: from here on SIGTERM and SIGINT end the run cleanly.
  std::optional<Velmara::HeadlessLoop> loop;
  if (first == "--headless") loop.emplace();
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (word == "--version") {
      std::cout << "norvane-monitor " << Velmara::kProgramVersion << "\n";
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (!KnownOption(argv[i])) {
      std::cerr << "norvane-monitor: unknown option '" << argv[i] << "' (norvane-monitor --help lists them)\n";
      return 2;
    }
  }
  if (first == "--headless") {
    if (argc != 3 || std::string(argv[2]).empty()) {
      std::cerr << "norvane-monitor: --headless needs exactly one document\n" << kUsage;
      return 2;
    }
    return Velmara::RunHeadless(argv[2], *loop, http);
  }
#ifdef NV_WINDOWED
  return Velmara::RunWindowed(argc, argv, http);
#else
  std::cerr << "norvane-monitor: this build has no windows; run it with --headless DOC\n" << kUsage;
  return 2;
#endif
}
