// The Prometheus files shipped as examples: valid for promtool, and their alerts fire on the
// series the program serves (promtool's rule unit tests). Skipped without promtool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ExternalTools.hpp"
#include "TempDir.hpp"

namespace Velmara {
namespace {

namespace fs = std::filesystem;
namespace T = Velmara::Test;

// NV_SOURCE_DIR comes from the build and points at the source tree, so the example files are read
// in place.
const fs::path kExamples = fs::path(NV_SOURCE_DIR) / "docs" / "prometheus";

// Sends stdout and stderr to the out file so a failure can print them. It returns std::system's
// value, and 0 means the command succeeded.
int RunTo(const std::string& command, const fs::path& out) {
  return std::system((command + " >" + T::Quoted(out.string()) + " 2>&1").c_str());
}

TEST(PrometheusExamples, ConfigAndRulesPassPromtool) {
  const auto promtool = T::FindProgram("promtool");
  // promtool is optional on the build machine, so its absence skips the test rather than failing
  // it.
  if (promtool.empty()) GTEST_SKIP() << "promtool is not installed";
  T::TempDir dir;
  const std::string tool = T::Quoted(promtool.string());

  // Each check writes to its own file in the temporary directory, and that file's text is shown
  // only when the exit code is not zero.
  EXPECT_EQ(RunTo(tool + " check config " + T::Quoted((kExamples / "prometheus.yml").string()), dir / "config.txt"), 0)
      << T::ReadFile(dir / "config.txt");
  EXPECT_EQ(RunTo(tool + " check rules " + T::Quoted((kExamples / "norvane-rules.yml").string()), dir / "rules.txt"), 0)
      << T::ReadFile(dir / "rules.txt");
}

// Two lines: on line1 instrument 7 loses its link after 2 minutes and instrument 9 goes into
// alarm; line2's program stops answering; line1's scheduler falls behind for good.
TEST(PrometheusExamples, AlertsFireOnTheProgramsSeries) {
  const auto promtool = T::FindProgram("promtool");
  if (promtool.empty()) GTEST_SKIP() << "promtool is not installed";
  T::TempDir dir;
  // Builds a promtool rule-test file that loads the shipped rules and feeds one-minute samples. In
  // promtool's notation '0+1x40' is a counter rising by 1 each minute, and '1x40' holds 1. At 3m
  // instrument 7's link_up is 0 and instrument 9's is 1, so the linked sum is 1. link_up for
  // instrument 7 drops at 2m and NorvaneLinkLost is expected then, but not at 1m. up for a:9102
  // drops at 2m and its alert is expected at 4m only. The late-task counter keeps rising, and
  // NorvaneSchedulerBehind is expected at 35m but not at 10m.
  const std::string cases = "rule_files: [" + T::Quoted((kExamples / "norvane-rules.yml").string()) + R"(]
evaluation_interval: 1m
tests:
  - interval: 1m
    input_series:
      - series: 'norvane_instrument_link_state{job="norvane",instance="a:9101",line="line1",address="7",name="Cold",model="K631B5"}'
        values: '3 3 5 5 5'
      - series: 'norvane_instrument_link_up{job="norvane",instance="a:9101",line="line1",address="7",name="Cold",model="K631B5"}'
        values: '1 1 0 0 0'
      - series: 'norvane_instrument_link_up{job="norvane",instance="a:9101",line="line1",address="9",name="Ripening",model="K633B1"}'
        values: '1 1 1 1 1'
      - series: 'norvane_instrument_alarm_code{job="norvane",instance="a:9101",line="line1",address="9",name="Ripening",model="K633B1"}'
        values: '0 0 0 5 5'
      - series: 'norvane_scheduler_late_tasks_total{job="norvane",instance="a:9101",line="line1"}'
        values: '0+1x40'
      - series: 'up{job="norvane",instance="a:9101"}'
        values: '1x40'
      - series: 'up{job="norvane",instance="a:9102"}'
        values: '1 1 0 0 0'
    promql_expr_test:
      - expr: line:norvane_instruments_linked:sum
        eval_time: 3m
        exp_samples:
          - labels: 'line:norvane_instruments_linked:sum{line="line1"}'
            value: 1
    alert_rule_test:
      - alertname: NorvaneLinkLost
        eval_time: 1m
        exp_alerts: []
      - alertname: NorvaneLinkLost
        eval_time: 2m
        exp_alerts:
          - exp_labels: {severity: warning, job: norvane, instance: 'a:9101', line: line1, address: '7', name: Cold, model: K631B5}
            exp_annotations:
              summary: 'Line line1: instrument 7 "Cold" lost its link'
              description: "No answer for longer than the document's lost-link delay."
      - alertname: NorvaneAlarmActive
        eval_time: 3m
        exp_alerts:
          - exp_labels: {severity: critical, job: norvane, instance: 'a:9101', line: line1, address: '9', name: Ripening, model: K633B1}
            exp_annotations:
              summary: 'Line line1: instrument 9 "Ripening" in alarm 5'
      - alertname: NorvaneServiceDown
        eval_time: 2m
        exp_alerts: []
      - alertname: NorvaneServiceDown
        eval_time: 4m
        exp_alerts:
          - exp_labels: {severity: critical, job: norvane, instance: 'a:9102'}
            exp_annotations:
              summary: 'The norvane-monitor at a:9102 does not answer'
              description: 'The program of this line is down or unreachable: nothing on its line is supervised.'
      - alertname: NorvaneSchedulerBehind
        eval_time: 10m
        exp_alerts: []
      - alertname: NorvaneSchedulerBehind
        eval_time: 35m
        exp_alerts:
          - exp_labels: {severity: warning, job: norvane, instance: 'a:9101', line: line1}
            exp_annotations:
              summary: 'Line line1 cannot keep up with its instruments'
              description: 'Tasks served more than their interval late for 15 minutes: longer intervals, fewer instruments on the line, or a shorter [Ports] OpenDiscardMs.'
)";
  // Write returns the full path of the new file, which is passed to promtool below.
  const fs::path file = dir.Write("norvane-rules.test.yml", cases);

  const int code = RunTo(T::Quoted(promtool.string()) + " test rules " + T::Quoted(file.string()), dir / "out.txt");

  // Any failed expectation makes promtool exit non-zero, and its report in out.txt is printed.
  EXPECT_EQ(code, 0) << T::ReadFile(dir / "out.txt");
}

}  // namespace
}  // namespace Velmara
