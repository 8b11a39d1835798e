// A line that goes bad under the headless program: an instrument that stops in the middle
// of an answer for what the program counts as hours, and a serial adapter pulled out and
// plugged in again. The program keeps running, says what became of the link, resumes, and
// its master log holds only whole images the instrument really sent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "InstalledProgram.hpp"
#include "SimulatedPlant.hpp"
#include "TempDir.hpp"
#include "catalogue/LoadXmlResources.hpp"

namespace Velmara {
namespace {

namespace fs = std::filesystem;
namespace VT = Velmara::Test;

bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The images of the master log's readings lines, in file order.
std::vector<std::string> LoggedImages(const fs::path& file) {
  std::vector<std::string> images;
  std::istringstream in(VT::ReadFile(file));
  std::string line;
  while (std::getline(in, line)) {
    const auto mark = line.find(" : ");
    if (mark != std::string::npos) images.push_back(line.substr(mark + 3));
  }
  return images;
}

std::string Hex(const VUC& image) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t b : image) {
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
  return text;
}

// Where in text the lines ending with each of the wanted tails come, in that order.
bool InOrder(const std::string& text, const std::vector<std::string>& tails) {
  std::size_t from = 0;
  for (const auto& tail : tails) {
    from = text.find(tail + "\n", from);
    if (from == std::string::npos) return false;
    from += tail.size();
  }
  return true;
}

// The program with its catalogue, a plant whose link is lost 2 s after its last answer
// (an hour in the plant), readings received and registered every second, and a settings file
// that opens the port without waiting.
class BadLine : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = VT::InstallProgram(dir_ / "prog", true);
    ASSERT_EQ(LoadXmlResources(dir_ / "prog" / "XML", false), L"");
    fs::create_directories(dir_ / "plant");
    fs::create_directories(dir_ / "config" / "Velmara");
    std::ofstream(dir_ / "config" / "Velmara" / "NorvaneMonitor.conf") << "[Ports]\nOpenDiscardMs=0\n";
  }

  static void Quick(NodeOpt& o) {
    o.lostLinkDelay_ = 2;
    o.xs_ = 1;
    o.gs_ = 1;
  }

  std::vector<std::string> Env(const fs::path& device) const {
    return {"XDG_RUNTIME_DIR=" + dir_.Path().string(), "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
            "NORVANE_COM1=" + device.string()};
  }
  fs::path Document() const { return dir_ / "plant" / "plant.vlxd"; }
  fs::path MasterLog() const { return dir_ / "plant" / "VL_Master_Log_0007.txt"; }
  std::string Out() const { return VT::ReadFile(dir_ / "out.txt"); }
  // Waits until the master log has grown by lines readings lines from what it holds now.
  bool Registers(std::size_t lines) const {
    const std::size_t before = LoggedImages(MasterLog()).size();
    return Eventually([&] { return LoggedImages(MasterLog()).size() >= before + lines; });
  }

  VT::TempDir dir_;
  fs::path program_;
};

const std::string kLinkUp = "instrument 7 \"New instrument\": link yes link";
const std::string kInterrupted = "instrument 7 \"New instrument\": link interrupted link";
const std::string kLost = "instrument 7 \"New instrument\": link lost link";

TEST_F(BadLine, AnswersStoppingMidBlockForHoursNeverLeaveAPartialImage) {
  // What the instrument answered whole, each image once.
  std::mutex mutex;
  std::set<std::string> answered;
  // Armed, the next request of the second block gets half an answer, then nothing more.
  std::atomic<bool> armed{false}, cutting{false};
  // The instrument's readings span three blocks; each block 0 request moves them on.
  VT::SimulatedPlant plant(Document(), Quick, L"K633B1", true);
  ASSERT_EQ(plant.Error(), "");
  Sim::SimEngine& engine = plant.Engine();
  engine.SetJournal([&](int, const VUC& image, bool) {
    std::lock_guard lock(mutex);
    answered.insert(Hex(image));
  });
  engine.SetTrace([&](const std::string& line) {
    if (armed.load() && line.starts_with("RX :0218078401")) {
      armed.store(false);
      cutting.store(true);
      engine.SetFault(VT::SimulatedPlant::kAddress, {Sim::FaultKind::Cut, 1});
    } else if (cutting.load() && line.starts_with("TX ")) {
      cutting.store(false);
      engine.SetFault(VT::SimulatedPlant::kAddress, {Sim::FaultKind::Silent, 0});
    }
  });

  VT::Monitor monitor(program_, {"--headless", Document().string()}, Env(plant.DevicePath()), dir_ / "out.txt");
  const bool registered = Registers(2);
  armed.store(true);
  const bool lost = Eventually([&] { return Out().find(kLost) != std::string::npos; });
  // Several lost-link delays of silence: hours for the plant.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const bool running = ::kill(monitor.pid, 0) == 0;
  engine.SetFault(VT::SimulatedPlant::kAddress, {});
  const bool resumed = Registers(2);
  ::kill(monitor.pid, SIGTERM);
  const int code = monitor.Wait();
  plant.Unplug();

  EXPECT_TRUE(registered) << Out();
  EXPECT_FALSE(armed.load()) << "the second block was never asked for";
  EXPECT_TRUE(lost) << Out();
  EXPECT_TRUE(running);
  EXPECT_TRUE(resumed) << Out();
  EXPECT_EQ(code, 0) << Out();
  EXPECT_TRUE(InOrder(Out(), {kLinkUp, kInterrupted, kLost, kLinkUp})) << Out();
  const auto images = LoggedImages(MasterLog());
  for (const auto& image : images) {
    EXPECT_EQ(image.size(), 80u) << image;
    EXPECT_EQ(answered.count(image), 1u) << "never answered whole: " << image;
  }
  EXPECT_EQ(std::set<std::string>(images.begin(), images.end()).size(), images.size())
      << "an image registered twice";
}

TEST_F(BadLine, SerialDeviceUnpluggedAndPluggedBackIsServedAgain) {
  VT::SimulatedPlant plant(Document(), Quick);
  ASSERT_EQ(plant.Error(), "");
  // The program knows the adapter by a stable name, as /dev/serial/by-id gives it.
  const fs::path device = dir_ / "ttyUSB-plant";
  fs::create_symlink(plant.DevicePath(), device);

  VT::Monitor monitor(program_, {"--headless", Document().string()}, Env(device), dir_ / "out.txt");
  const bool registered = Registers(2);
  plant.Unplug();
  fs::remove(device);
  const bool lost = Eventually([&] { return Out().find(kLost) != std::string::npos; });
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const bool running = ::kill(monitor.pid, 0) == 0;
  plant.PlugIn();
  ASSERT_EQ(plant.Error(), "");
  fs::create_symlink(plant.DevicePath(), device);
  const bool resumed = Registers(2);
  ::kill(monitor.pid, SIGTERM);
  const int code = monitor.Wait();

  EXPECT_TRUE(registered) << Out();
  EXPECT_TRUE(lost) << Out();
  EXPECT_TRUE(running);
  EXPECT_TRUE(resumed) << Out();
  EXPECT_EQ(code, 0) << Out();
  EXPECT_TRUE(InOrder(Out(), {kLinkUp, kInterrupted, kLost, kLinkUp})) << Out();
  for (const auto& image : LoggedImages(MasterLog())) EXPECT_EQ(image, Hex(plant.Readings()));
}

}  // namespace
}  // namespace Velmara
