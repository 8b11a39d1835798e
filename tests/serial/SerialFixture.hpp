#pragma once
// A simulated line for the serial tests: an engine on a pseudo-terminal and a port on it.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <cwctype>
#include <string_view>
#include <string>
#include <vector>

#include "serial/CommSetSimple.hpp"
#include "serial/SerialLogSink.hpp"
#include "serial/sim/SimEngine.hpp"
#include "serial/sim/SimLink.hpp"

namespace Velmara::Test {

// Collects sink lines; time stamps become "<TS>" so sequences compare exactly.
class SinkLines {
 public:
  struct Line {
    SerComm::ActionType kind;
    std::wstring text;
    bool operator==(const Line&) const = default;
  };

  // "1300000000 10:00:00 03/13/11" becomes "<TS>".
  static std::wstring WithoutStamps(const std::wstring& text) {
    static constexpr std::wstring_view shape = L"9 99:99:99 99/99/99";  // 9: digits
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
      std::size_t j = i;
      while (j < text.size() && iswdigit(text[j])) ++j;
      bool match = j > i && j + shape.size() - 1 <= text.size();
      for (std::size_t k = 1; match && k < shape.size(); ++k)
        match = shape[k] == L'9' ? iswdigit(text[j + k - 1]) != 0 : text[j + k - 1] == shape[k];
      if (match) {
        out += L"<TS>";
        i = j + shape.size() - 1;
      } else {
        out += text.substr(i, std::max<std::size_t>(j - i, 1));
        i += std::max<std::size_t>(j - i, 1);
      }
    }
    return out;
  }

  SerComm::SerialLogSink Sink() {
    return [this](SerComm::ActionType kind, const std::wstring& text) {
      std::lock_guard lock(mutex_);
      lines_.push_back({kind, WithoutStamps(text)});
    };
  }
  std::vector<Line> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Texts of every line of one kind, in order.
  std::vector<std::wstring> Texts(SerComm::ActionType kind) const {
    std::vector<std::wstring> out;
    for (const auto& l : Lines())
      if (l.kind == kind) out.push_back(l.text);
    return out;
  }
  // Record texts that the PC sent.
  std::vector<std::wstring> Sent() const {
    static const std::wstring tail = L" to be sent by PC ... ";
    std::vector<std::wstring> out;
    for (const auto& l : Lines())
      if (l.text.size() > tail.size() && l.text.ends_with(tail))
        out.push_back(l.text.substr(1, l.text.size() - tail.size() - 1));
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

inline void PrintTo(const SinkLines::Line& l, std::ostream* os) {
  *os << static_cast<int>(l.kind) << ":";
  for (wchar_t c : l.text) *os << (c == L'\n' ? std::string("\\n") : std::string(1, static_cast<char>(c)));
}

// An engine serving a fresh pseudo-terminal, and a port named after its device.
class SimulatedLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link_.ok()) << "no pseudo-terminal: errno " << link_.error();
    port_.SetPortName(link_.DevicePath());
    engine_.SetTrace([this](const std::string& line) {
      std::lock_guard lock(traceMutex_);
      trace_.push_back(line);
    });
  }
  // The engine thread writes the trace: stop it before members go away.
  void TearDown() override { link_.Stop(); }
  std::vector<std::string> Trace() const {
    std::lock_guard lock(traceMutex_);
    return trace_;
  }
  std::vector<std::string> Received() const {
    std::vector<std::string> out;
    for (const auto& t : Trace())
      if (t.starts_with("RX ")) out.push_back(t.substr(3));
    return out;
  }

  // The readings models' clock in seconds: tests move it instead of sleeping.
  std::atomic<double> now_{0};
  Sim::SimEngine engine_{Sim::SimOptions{0, std::chrono::milliseconds(2500), [this] { return now_.load(); }}};
  Sim::SimLink link_{engine_};
  SerComm::CommSetSimple port_;
  SinkLines log_;

 private:
  mutable std::mutex traceMutex_;
  std::vector<std::string> trace_;
};

}  // namespace Velmara::Test
