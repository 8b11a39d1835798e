// The program's remote status against the simulated line, with the outside programs that
// use it: promtool, a Prometheus server and headless Chromium (each skipped when absent).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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

// The rules with every "for: Nm" made "for: 1s", so that alerts fire within a test. (No
// std::regex: GCC 12 warns inside it under the sanitizers' optimisation.)
std::string ShortenedWaits(std::string rules) {
  // Each search resumes one past the last hit. A replaced "for: 1s" is met again but stays as it
  // is, because its digit is followed by "s", not "m". Waits in other units, such as "for: 30s",
  // pass through unchanged.
  for (std::size_t at = rules.find("for: "); at != std::string::npos; at = rules.find("for: ", at + 1)) {
    std::size_t end = at + 5;
    while (end < rules.size() && rules[end] >= '0' && rules[end] <= '9') ++end;
    // Needs at least one digit with an "m" right after it. The replaced span runs from "for: "
    // through the "m", so "for: 15m" (8 characters) becomes "for: 1s". A bare "for: m" is left
    // alone, and so is a number at the very end of the text.
    if (end > at + 5 && end < rules.size() && rules[end] == 'm') rules.replace(at, end + 1 - at, "for: 1s");
  }
  return rules;
}

namespace fs = std::filesystem;
namespace T = Velmara::Test;
using namespace std::chrono_literals;

// Binds a TCP socket on loopback with port 0, so the kernel chooses the port. It reads the chosen
// number back and closes the socket, leaving the number for the program or Prometheus to bind.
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
  // The deadline is fixed before the first try, and get runs at least once even with a zero limit.
  // Tries come about every 200 ms.
  const auto until = std::chrono::steady_clock::now() + limit;
  std::string answer;
  do {
    answer = get();
    if (check(answer)) return answer;
    std::this_thread::sleep_for(200ms);
  } while (std::chrono::steady_clock::now() < until);
  // On timeout the last, unaccepted answer comes back, so callers can assert on it and print it.
  return answer;
}

// The headless program on the simulated plant, serving on a loopback port.
class RemotePlant : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = T::InstallProgram(dir_ / "prog", true);
    // An empty wide string means the catalogue loaded. The simulated plant built next needs the
    // catalogue.
    ASSERT_EQ(LoadXmlResources(dir_ / "prog" / "XML", false), L"");
    document_ = dir_ / "plant" / "plant.vlxd";
    fs::create_directories(document_.parent_path());
    // Saves the document with instrument 7 and opens the pseudo-terminal that instrument answers
    // on. Error() is empty only when both succeeded.
    plant_ = std::make_unique<T::SimulatedPlant>(document_);
    ASSERT_EQ(plant_->Error(), "");
    port_ = FreePort();
    // NORVANE_COM1 points the program's COM1 at the plant's pseudo-terminal. XDG_RUNTIME_DIR and
    // HOME point into the temporary directory.
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir_.Path().string(),
                                          "NORVANE_COM1=" + plant_->DevicePath(), "HOME=" + dir_.Path().string()};
    monitor_ = std::make_unique<T::Monitor>(
        program_, std::vector<std::string>{"--headless", document_.string(), "--http", "127.0.0.1:" + std::to_string(port_)},
        env, dir_ / "out.txt");
    // Polls instrument 7 (SimulatedPlant::kAddress) for up to 30 s, until the API reports the link
    // key "yes_link" and non-null last readings. Every test therefore starts with a reading
    // already received.
    const std::string linked = WaitFor([&] { return T::Get(port_, "/api/v1/instruments/7"); },
                                       [](const std::string& a) {
                                         return a.find("\"key\":\"yes_link\"") != std::string::npos &&
                                                a.find("\"lastReadings\":null") == std::string::npos;
                                       },
                                       30s);
    // Only the readings half is asserted. The message carries the last response and the program's
    // output.
    ASSERT_EQ(linked.find("\"lastReadings\":null"), std::string::npos) << linked << T::ReadFile(dir_ / "out.txt");
  }
  void TearDown() override {
    // SetUp may have stopped before the program started, leaving monitor_ null. Only a started
    // process is signalled.
    if (monitor_ && monitor_->pid > 0) {
      kill(monitor_->pid, SIGTERM);
      // SIGTERM must end the program with exit status 0.
      EXPECT_EQ(monitor_->Wait(), 0) << T::ReadFile(dir_ / "out.txt");
    }
  }
  // The room temperature the simulated instrument answers with, as the program shows it.
  std::pair<double, std::string> SimulatedRoomTemperature() const {
    const Node node(L"K631B5");
    const ParList readings = ReadingParams(node.Params());
    InstrPars values;
    // Decodes the raw readings image into one value per parameter. values[i] belongs to
    // readings[i], and the loop relies on that.
    FromVUC(readings, values, plant_->Readings());
    for (std::size_t i = 0; i < readings.size(); ++i)
      if (readings[i]->ParID() == L"ROOM_TEMP")
        return {readings[i]->Range()->ToDouble(values[i]), ToUtf8(ValueToText(*readings[i]->Range(), values[i], true))};
    // With no ROOM_TEMP, the test fails but a value-initialised pair comes back (0.0 and an empty
    // string), so callers still run.
    ADD_FAILURE() << "no ROOM_TEMP";
    return {};
  }

  // Declared first, so it is destroyed last, after the plant and the monitor whose files live
  // inside it.
  T::TempDir dir_;
  fs::path program_;
  fs::path document_;
  std::unique_ptr<T::SimulatedPlant> plant_;
  std::unique_ptr<T::Monitor> monitor_;
  unsigned short port_ = 0;
};

TEST_F(RemotePlant, ServesTheSimulatedInstrumentAndPassesPromtool) {
  // The text the program itself shows for the simulated ROOM_TEMP. The API must carry it verbatim.
  const std::string text = SimulatedRoomTemperature().second;
  const std::string api = T::BodyOf(T::Get(port_, "/api/v1/instruments/7"));
  const std::string health = T::Get(port_, "/healthz");
  const std::string metrics = T::BodyOf(T::Get(port_, "/metrics"));
  const std::string activity = T::ReadFile(dir_ / "prog" / "VL_Activity_Log_W.txt");

  EXPECT_NE(api.find("{\"id\":\"ROOM_TEMP\""), std::string::npos) << api;
  EXPECT_NE(api.find("\"text\":\"" + text + "\""), std::string::npos) << text << "\n" << api;
  EXPECT_EQ(T::StatusOf(health), 200) << health;
  // The link-state gauge for instrument 7 must have exactly these labels and the value 3. The
  // newline ends the sample line.
  EXPECT_NE(metrics.find("norvane_instrument_link_state{line=\"plant\",address=\"7\",name=\"New instrument\",model=\"K631B5\"} 3\n"),
            std::string::npos)
      << metrics;
  EXPECT_NE(activity.find(" Remote status served on http://127.0.0.1:" + std::to_string(port_) + "/ without a token"),
            std::string::npos)
      << activity;
  const auto promtool = T::FindProgram("promtool");
  // The program's own checks above have already run; a skip here drops only the promtool lint.
  if (promtool.empty()) GTEST_SKIP() << "promtool is not installed";
  const fs::path file = dir_.Write("metrics.txt", metrics);
  const fs::path out = dir_ / "promtool.txt";
  // Runs promtool check metrics through the shell. The scrape is fed on standard input from a
  // file, and both output streams go to promtool.txt. Every path is single-quoted.
  const int code = std::system(("'" + promtool.string() + "' check metrics <'" + file.string() + "' >'" + out.string() +
                                "' 2>&1").c_str());
  EXPECT_EQ(code, 0) << T::ReadFile(out);
  // Exit code 0 alone would still allow warnings. Empty output means promtool had no remarks at
  // all.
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
  // Prometheus keeps its storage in the temporary directory and listens on its own free loopback
  // port. Its log goes to prometheus.txt for failure messages.
  T::Monitor server(prometheus,
                    {"--config.file=" + config.string(), "--storage.tsdb.path=" + (dir_ / "tsdb").string(),
                     "--web.listen-address=127.0.0.1:" + std::to_string(promPort)},
                    {}, dir_ / "prometheus.txt");
  // q is passed as it is, so callers must hand it in already URL-encoded.
  const auto query = [&](const std::string& q) {
    return T::BodyOf(T::Get(promPort, "/api/v1/query?query=" + q));
  };
  // A result with at least one sample contains "value":[. An empty result or an error does not.
  const auto hasResult = [](const std::string& a) { return a.find("\"value\":[") != std::string::npos; };

  // norvane_reading{parameter="ROOM_TEMP"} and norvane_instrument_link_state, encoded.
  const std::string reading =
      WaitFor([&] { return query("norvane_reading%7Bparameter%3D%22ROOM_TEMP%22%7D"); }, hasResult, 60s);
  const std::string link = WaitFor([&] { return query("norvane_instrument_link_state"); }, hasResult, 10s);

  // ..."value":[1797200000.123,"8.5"]...
  const auto at = reading.find("\"value\":[");
  // The sample value is the quoted string after the timestamp. For "value":[1797200000.123,"8.5"],
  // searching for "," from at skips the timestamp. substr(open + 2) then starts at 8.5"], and stod
  // stops at the quote, giving 8.5.
  const auto open = reading.find(",\"", at);
  // If "value":[ is missing, at is npos and the search from npos also yields npos. This assertion
  // then fires before substr runs.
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

// Prometheus's alerts API holds an alert of that name, in that state, with that label.
bool AlertIs(const std::string& alerts, const std::string& name, const std::string& label, const std::string& state) {
  // Each alert object begins with {"labels":, so the text is cut into one chunk per alert. All
  // three conditions must hold within a single chunk, so a name from one alert never pairs with a
  // state from another.
  const std::string start = "{\"labels\":";
  for (auto at = alerts.find(start); at != std::string::npos;) {
    const auto next = alerts.find(start, at + 1);
    const std::string one = alerts.substr(at, next == std::string::npos ? std::string::npos : next - at);
    // label is matched as a raw substring, such as "line":"line2" or an "instance" pair.
    if (one.find("\"alertname\":\"" + name + "\"") != std::string::npos && one.find(label) != std::string::npos &&
        one.find("\"state\":\"" + state + "\"") != std::string::npos)
      return true;
    at = next;
  }
  return false;
}

// Percent-encodes everything except letters, digits, _, : and the dot. In sum(x{site="test"}) the
// ( { " = } ) characters become %28 %7B %22 %3D %7D %29.
std::string UrlEncoded(const std::string& text) {
  std::string out;
  // Each byte is taken as unsigned char, so isalnum gets a value in its defined range, and bytes
  // above 127 become two hex digits.
  for (unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '_' || c == ':' || c == '.') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// Three lines, each a headless service on its own simulated line and loopback port, and a
// real Prometheus with the shipped rules (their `for:` shortened) scraping them every second.
TEST(Fleet, PrometheusCountsTheLinesAndAlertsOnALostLinkAndAStoppedService) {
  const auto prometheus = T::FindProgram("prometheus");
  if (prometheus.empty()) GTEST_SKIP() << "prometheus is not installed";
  T::TempDir dir;
  const fs::path program = T::InstallProgram(dir / "prog", true);
  ASSERT_EQ(LoadXmlResources(dir / "prog" / "XML", false), L"");
  // Readings every second; a link is lost 2 s after its first failure. No open wait.
  fs::create_directories(dir / "config" / "Velmara");
  // Written before any service starts. Each service's XDG_CONFIG_HOME points at dir/config, the
  // folder that holds Velmara/NorvaneMonitor.conf.
  std::ofstream(dir / "config" / "Velmara" / "NorvaneMonitor.conf") << "[Ports]\nOpenDiscardMs=0\n";
  constexpr int kLines = 3;
  std::vector<std::unique_ptr<T::SimulatedPlant>> plants;
  std::vector<std::unique_ptr<T::Monitor>> services;
  std::vector<unsigned short> ports;
  std::string targets;
  for (int i = 1; i <= kLines; ++i) {
    const fs::path document = dir / ("line" + std::to_string(i)) / "plant.vlxd";
    fs::create_directories(document.parent_path());
    plants.push_back(std::make_unique<T::SimulatedPlant>(document, [](NodeOpt& o) {
      o.xs_ = 1;
      o.lostLinkDelay_ = 2;
    }));
    ASSERT_EQ(plants.back()->Error(), "");
    ports.push_back(FreePort());
    const std::string line = "line" + std::to_string(i);
    // Unlike the fixture, the listen address comes from NORVANE_HTTP. The line and site labels,
    // which the queries and alerts below filter on, come from NORVANE_LINE and NORVANE_SITE.
    services.push_back(std::make_unique<T::Monitor>(
        program, std::vector<std::string>{"--headless", document.string()},
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + dir.Path().string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                 "NORVANE_COM1=" + plants.back()->DevicePath(), "NORVANE_LINE=" + line,
                                 "NORVANE_SITE=test", "NORVANE_HTTP=127.0.0.1:" + std::to_string(ports.back())},
        dir / (line + ".txt")));
    targets += (i > 1 ? ", '127.0.0.1:" : "'127.0.0.1:") + std::to_string(ports.back()) + "'";
  }
  std::stringstream shipped;
  shipped << std::ifstream(fs::path(NV_SOURCE_DIR) / "docs" / "prometheus" / "norvane-rules.yml").rdbuf();
  const std::string rules = ShortenedWaits(shipped.str());
  ASSERT_NE(rules.find("NorvaneLinkLost"), std::string::npos);
  dir.Write("norvane-rules.yml", rules);
  // Rules are evaluated every second as well, so the shortened "for: 1s" waits are checked as
  // often as samples arrive. rule_files names the file written beside the config, and Prometheus
  // resolves that name relative to the config file.
  const fs::path config = dir.Write("prometheus.yml", "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                                                      "rule_files: [norvane-rules.yml]\n"
                                                      "scrape_configs:\n  - job_name: norvane\n"
                                                      "    static_configs:\n      - targets: [" + targets + "]\n");
  const unsigned short promPort = FreePort();
  T::Monitor server(prometheus,
                    {"--config.file=" + config.string(), "--storage.tsdb.path=" + (dir / "tsdb").string(),
                     "--web.listen-address=127.0.0.1:" + std::to_string(promPort)},
                    {}, dir / "prometheus.txt");
  const auto query = [&](const std::string& q) {
    return T::BodyOf(T::Get(promPort, "/api/v1/query?query=" + UrlEncoded(q)));
  };
  const auto alerts = [&] { return T::BodyOf(T::Get(promPort, "/api/v1/alerts")); };

  // Every simulated instrument linked, counted through the shipped recording rule.
  const std::string linked = WaitFor([&] { return query("sum(line:norvane_instruments_linked:sum{site=\"test\"})"); },
                                     [](const std::string& a) { return a.find(",\"3\"]") != std::string::npos; }, 60s);
  ASSERT_NE(linked.find(",\"3\"]"), std::string::npos)
      << linked << T::ReadFile(dir / "prometheus.txt") << T::ReadFile(dir / "line1.txt");
  // Counts the distinct line labels. It was taken while all three lines were up and is checked at
  // the end.
  const std::string lines = query("count(count by (line) (norvane_instrument_link_up))");

  // Line 2 falls silent, then answers again.
  const auto silenced = std::chrono::steady_clock::now();
  plants[1]->Silence(true);
  const std::string lost = WaitFor(alerts, [](const std::string& a) {
    return AlertIs(a, "NorvaneLinkLost", "\"line\":\"line2\"", "firing");
  }, 60s);
  const auto toAlert = std::chrono::duration<double>(std::chrono::steady_clock::now() - silenced).count();
  plants[1]->Silence(false);
  const std::string cleared = WaitFor(alerts, [](const std::string& a) {
    return !AlertIs(a, "NorvaneLinkLost", "\"line\":\"line2\"", "firing");
  }, 60s);

  // Line 3's service stops.
  kill(services[2]->pid, SIGTERM);
  const int stopped = services[2]->Wait();
  // Prometheus labels the alert with the scrape target, so instance is this service's loopback
  // address and port.
  const std::string instance = "\"instance\":\"127.0.0.1:" + std::to_string(ports[2]) + "\"";
  const std::string down = WaitFor(alerts, [&](const std::string& a) {
    return AlertIs(a, "NorvaneServiceDown", instance, "firing");
  }, 60s);

  EXPECT_NE(lines.find(",\"3\"]"), std::string::npos) << lines;
  EXPECT_TRUE(AlertIs(lost, "NorvaneLinkLost", "\"line\":\"line2\"", "firing")) << lost;
  EXPECT_FALSE(AlertIs(lost, "NorvaneLinkLost", "\"line\":\"line1\"", "firing")) << lost;
  EXPECT_FALSE(AlertIs(cleared, "NorvaneLinkLost", "\"line\":\"line2\"", "firing")) << cleared;
  EXPECT_EQ(stopped, 0);
  EXPECT_TRUE(AlertIs(down, "NorvaneServiceDown", instance, "firing")) << down;
  std::printf("\nfleet: silence to NorvaneLinkLost firing: %.1f s (lost-link delay 2 s, scrape and evaluation 1 s)\n",
              toAlert);
  for (int i = 0; i < 2; ++i) {
    kill(services[i]->pid, SIGTERM);
    EXPECT_EQ(services[i]->Wait(), 0);
  }
}

}  // namespace
}  // namespace Velmara
