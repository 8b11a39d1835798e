// The program's remote status against the simulated line, with the outside programs that
// use it: promtool, a Prometheus server and headless Chromium (each skipped when absent).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ExternalTools.hpp"
#include "InstalledProgram.hpp"
#include "RawClient.hpp"
#include "SimulatedPlant.hpp"
#include "TempDir.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "catalogue/ParamLists.hpp"
#include "network/Node.hpp"
#include "values/Image.hpp"
#include "values/ValueText.hpp"

namespace Velmara {
namespace {

namespace fs = std::filesystem;
namespace T = Velmara::Test;
using namespace std::chrono_literals;

unsigned short FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  ::close(fd);
  return ntohs(a.sin_port);
}

// Repeats get until check accepts its answer, for up to `limit`.
template <class Get, class Check>
std::string WaitFor(Get get, Check check, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  std::string answer;
  do {
    answer = get();
    if (check(answer)) return answer;
    std::this_thread::sleep_for(200ms);
  } while (std::chrono::steady_clock::now() < until);
  return answer;
}

// The headless program on the simulated plant, serving on a loopback port.
class RemotePlant : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = T::InstallProgram(dir_ / "prog", true);
    ASSERT_EQ(LoadXmlResources(dir_ / "prog" / "XML", false), L"");
    document_ = dir_ / "plant" / "plant.vlxd";
    fs::create_directories(document_.parent_path());
    plant_ = std::make_unique<T::SimulatedPlant>(document_);
    ASSERT_EQ(plant_->Error(), "");
    port_ = FreePort();
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir_.Path().string(),
                                          "NORVANE_COM1=" + plant_->DevicePath(), "HOME=" + dir_.Path().string()};
    monitor_ = std::make_unique<T::Monitor>(
        program_, std::vector<std::string>{"--headless", document_.string(), "--http", "127.0.0.1:" + std::to_string(port_)},
        env, dir_ / "out.txt");
    const std::string linked = WaitFor([&] { return T::Get(port_, "/api/v1/instruments/7"); },
                                       [](const std::string& a) {
                                         return a.find("\"key\":\"yes_link\"") != std::string::npos &&
                                                a.find("\"lastReadings\":null") == std::string::npos;
                                       },
                                       30s);
    ASSERT_EQ(linked.find("\"lastReadings\":null"), std::string::npos) << linked << T::ReadFile(dir_ / "out.txt");
  }
  void TearDown() override {
    if (monitor_ && monitor_->pid > 0) {
      kill(monitor_->pid, SIGTERM);
      EXPECT_EQ(monitor_->Wait(), 0) << T::ReadFile(dir_ / "out.txt");
    }
  }
  // The room temperature the simulated instrument answers with, as the program shows it.
  std::pair<double, std::string> SimulatedRoomTemperature() const {
    const Node node(L"K631B5");
    const ParList readings = ReadingParams(node.Params());
    InstrPars values;
    FromVUC(readings, values, plant_->Readings());
    for (std::size_t i = 0; i < readings.size(); ++i)
      if (readings[i]->ParID() == L"ROOM_TEMP")
        return {readings[i]->Range()->ToDouble(values[i]), ToUtf8(ValueToText(*readings[i]->Range(), values[i], true))};
    ADD_FAILURE() << "no ROOM_TEMP";
    return {};
  }

  T::TempDir dir_;
  fs::path program_;
  fs::path document_;
  std::unique_ptr<T::SimulatedPlant> plant_;
  std::unique_ptr<T::Monitor> monitor_;
  unsigned short port_ = 0;
};

TEST_F(RemotePlant, ServesTheSimulatedInstrumentAndPassesPromtool) {
  const std::string text = SimulatedRoomTemperature().second;
  const std::string api = T::BodyOf(T::Get(port_, "/api/v1/instruments/7"));
  const std::string health = T::Get(port_, "/healthz");
  const std::string metrics = T::BodyOf(T::Get(port_, "/metrics"));
  const std::string activity = T::ReadFile(dir_ / "prog" / "VL_Activity_Log_W.txt");

  EXPECT_NE(api.find("{\"id\":\"ROOM_TEMP\""), std::string::npos) << api;
  EXPECT_NE(api.find("\"text\":\"" + text + "\""), std::string::npos) << text << "\n" << api;
  EXPECT_EQ(T::StatusOf(health), 200) << health;
  EXPECT_NE(metrics.find("norvane_instrument_link_state{line=\"plant\",address=\"7\",name=\"New instrument\",model=\"K631B5\"} 3\n"),
            std::string::npos)
      << metrics;
  EXPECT_NE(activity.find(" Remote status served on http://127.0.0.1:" + std::to_string(port_) + "/ without a token"),
            std::string::npos)
      << activity;
  const auto promtool = T::FindProgram("promtool");
  if (promtool.empty()) GTEST_SKIP() << "promtool is not installed";
  const fs::path file = dir_.Write("metrics.txt", metrics);
  const fs::path out = dir_ / "promtool.txt";
  const int code = std::system(("'" + promtool.string() + "' check metrics <'" + file.string() + "' >'" + out.string() +
                                "' 2>&1").c_str());
  EXPECT_EQ(code, 0) << T::ReadFile(out);
  EXPECT_EQ(T::ReadFile(out), "") << "promtool's remarks";
}

TEST_F(RemotePlant, PrometheusScrapesTheReadingAndTheLinkState) {
  const auto prometheus = T::FindProgram("prometheus");
  if (prometheus.empty()) GTEST_SKIP() << "prometheus is not installed";
  const auto [value, text] = SimulatedRoomTemperature();
  const unsigned short promPort = FreePort();
  const fs::path config = dir_.Write("prometheus.yml", "global:\n  scrape_interval: 1s\n"
                                                       "scrape_configs:\n  - job_name: norvane\n"
                                                       "    static_configs:\n      - targets: ['127.0.0.1:" +
                                                           std::to_string(port_) + "']\n");
  T::Monitor server(prometheus,
                    {"--config.file=" + config.string(), "--storage.tsdb.path=" + (dir_ / "tsdb").string(),
                     "--web.listen-address=127.0.0.1:" + std::to_string(promPort)},
                    {}, dir_ / "prometheus.txt");
  const auto query = [&](const std::string& q) {
    return T::BodyOf(T::Get(promPort, "/api/v1/query?query=" + q));
  };
  const auto hasResult = [](const std::string& a) { return a.find("\"value\":[") != std::string::npos; };

  // norvane_reading{parameter="ROOM_TEMP"} and norvane_instrument_link_state, encoded.
  const std::string reading =
      WaitFor([&] { return query("norvane_reading%7Bparameter%3D%22ROOM_TEMP%22%7D"); }, hasResult, 60s);
  const std::string link = WaitFor([&] { return query("norvane_instrument_link_state"); }, hasResult, 10s);

  // ..."value":[1797200000.123,"8.5"]...
  const auto at = reading.find("\"value\":[");
  const auto open = reading.find(",\"", at);
  ASSERT_NE(at, std::string::npos) << reading << T::ReadFile(dir_ / "prometheus.txt");
  ASSERT_NE(open, std::string::npos) << reading;
  EXPECT_DOUBLE_EQ(std::stod(reading.substr(open + 2)), value) << text << "\n" << reading;
  EXPECT_NE(reading.find("\"unit\":\"celsius\""), std::string::npos) << reading;
  EXPECT_NE(link.find("\"address\":\"7\""), std::string::npos) << link;
  EXPECT_NE(link.find(",\"3\"]"), std::string::npos) << link;
}

TEST_F(RemotePlant, ChromiumRendersTheInstrumentsNameAndValue) {
  const auto chromium = T::FindProgram("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  const std::string text = SimulatedRoomTemperature().second;

  const std::string page = T::ChromiumDom(chromium, dir_, "http://127.0.0.1:" + std::to_string(port_) + "/", 3000);
  const std::string instrument =
      T::ChromiumDom(chromium, dir_, "http://127.0.0.1:" + std::to_string(port_) + "/instrument/7", 3000);

  EXPECT_NE(page.find(">New instrument</span>"), std::string::npos) << page;
  EXPECT_NE(page.find("<span class=\"badge green\">"), std::string::npos) << page;
  EXPECT_NE(instrument.find("<td class=\"value\">" + text + "</td>"), std::string::npos) << text << "\n" << instrument;
}

}  // namespace
}  // namespace Velmara
