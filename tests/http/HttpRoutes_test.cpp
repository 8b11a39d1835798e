/*
 * Tests the HTTP routing layer. ParseTarget splits and checks request targets, while TokenMatches
 * and HostIsAddress guard access. HttpRoutes::Handle answers each route from the snapshot
 * published in a SnapshotBox. MetricsText, the JSON renderers, HealthOf and SerializeResponse
 * build the bodies and the wire text. The Routes fixture publishes a sample snapshot, records a
 * beat at now_, and builds open_, a token-free HttpRoutes whose clock returns now_, so ages come
 * out of fixed numbers.
 */
#include "http/HttpRoutes.hpp"

#include <gtest/gtest.h>

#include "SampleSnapshot.hpp"
#include "http/HttpRender.hpp"

namespace Velmara {
namespace {

struct TargetCase {
  const char* target;
  bool ok;
  const char* path;
};

class ParseTargetTable : public ::testing::TestWithParam<TargetCase> {};

// Refused targets are encoded dots, slashes and backslashes, double slashes, control and non-ASCII
// bytes, the absolute and asterisk forms, a raw angle bracket, a NUL or bad escape in the query,
// and empty text. Accepted paths lose their query.
TEST_P(ParseTargetTable, RefusesEscapesAndClimbs) {
  const auto t = ParseTarget(GetParam().target);

  EXPECT_EQ(t.has_value(), GetParam().ok) << GetParam().target;
  if (t) {
    EXPECT_EQ(t->path_, GetParam().path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTargetTable,
    ::testing::Values(TargetCase{"/", true, "/"}, TargetCase{"/api/v1/instruments/7", true, "/api/v1/instruments/7"},
                      TargetCase{"/api/v1/instruments/7/history?from=1&to=2&format=csv", true,
                                 "/api/v1/instruments/7/history"},
                      TargetCase{"/../etc/passwd", false, ""}, TargetCase{"/static/../../etc/passwd", false, ""},
                      TargetCase{"/%2e%2e/etc/passwd", false, ""}, TargetCase{"/%2E%2E%2Fetc", false, ""},
                      TargetCase{"/static%2fstatus.js", false, ""}, TargetCase{"/..%5c..%5cwin.ini", false, ""},
                      TargetCase{"/static\\..\\x", false, ""}, TargetCase{"//etc/passwd", false, ""},
                      TargetCase{"/a\x01", false, ""}, TargetCase{"/caf\xc3\xa9", false, ""},
                      TargetCase{"http://evil.example/", false, ""}, TargetCase{"*", false, ""},
                      TargetCase{"/?q=<script>", false, ""}, TargetCase{"/?q=%00", false, ""},
                      TargetCase{"/?q=%zz", false, ""}, TargetCase{"", false, ""}));

// %3A decodes to a colon and + to a blank, in names as well as in values.
TEST(ParseTarget, DecodesTheQuery) {
  const auto t = ParseTarget("/x?from=1700000000&to=17%3A00&a+b=c");

  ASSERT_TRUE(t);
  EXPECT_EQ(t->query_.at("from"), "1700000000");
  EXPECT_EQ(t->query_.at("to"), "17:00");
  EXPECT_EQ(t->query_.at("a b"), "c");
}

// The scheme word ignores case, but the token must match in full. One character off, one short,
// one long or another scheme all fail.
TEST(TokenMatches, NeedsTheWholeBearerToken) {
  const std::string token = "abcdefghijklmnop";

  EXPECT_TRUE(TokenMatches("Bearer abcdefghijklmnop", token));
  EXPECT_TRUE(TokenMatches("bearer abcdefghijklmnop", token));
  EXPECT_FALSE(TokenMatches("Bearer abcdefghijklmnoq", token));
  EXPECT_FALSE(TokenMatches("Bearer abcdefghijklmno", token));
  EXPECT_FALSE(TokenMatches("Bearer abcdefghijklmnopq", token));
  EXPECT_FALSE(TokenMatches("Basic abcdefghijklmnop", token));
  EXPECT_FALSE(TokenMatches("", token));
}

// An empty host is accepted. A port must be digits, and a bracket must close around an address. A
// name other than localhost fails, even when it starts with an address.
TEST(HostIsAddress, AcceptsAddressesAndLocalhostOnly) {
  for (const char* host : {"", "127.0.0.1", "127.0.0.1:8080", "localhost", "localhost:80", "[::1]", "[::1]:8080",
                           "192.168.1.10:8080"})
    EXPECT_TRUE(HostIsAddress(host)) << host;
  for (const char* host : {"evil.example", "evil.example:8080", "127.0.0.1.evil.example", "localhost.evil",
                           "[::1", "[::1]x", "127.0.0.1:", "127.0.0.1:80a", "[evil]:80"})
    EXPECT_FALSE(HostIsAddress(host)) << host;
}

class Routes : public ::testing::Test {
 protected:
  // The beat is recorded at 1060, the same second that open_'s clock returns.
  Routes() { box_.Publish(Velmara::Test::SampleSnapshot()); box_.Beat(now_); }
  HttpResponse Get(const HttpRoutes& routes, const std::string& target, const std::string& auth = "") {
    return routes.Handle({"GET", target, auth, ""});
  }
  // Returns the first header with that name, or empty text when there is none.
  static std::string Header(const HttpResponse& r, const std::string& name) {
    for (const auto& [n, v] : r.headers_)
      if (n == name) return v;
    return "";
  }
  std::time_t now_ = 1060;
  SnapshotBox box_;
  // open_ is declared after now_ and box_, which it uses, so both are built before it. The lambda
  // reads now_ through this at each call.
  HttpRoutes open_{box_, "", {}, [this] { return now_; }};
};

struct RouteCase {
  const char* method;
  const char* target;
  int status;
  const char* contentType;  // prefix
};

class RouteTable : public Routes, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTable, AnswersWithStatusAndType) {
  const auto r = open_.Handle({GetParam().method, GetParam().target, "", ""});

  EXPECT_EQ(r.status_, GetParam().status) << GetParam().method << " " << GetParam().target << "\n" << r.body_;
  // contentType is a prefix: rfind from position 0 returns 0 only when the type starts with it.
  EXPECT_EQ(r.contentType_.rfind(GetParam().contentType, 0), 0u) << r.contentType_;
}

// Instrument 8 and address 300 are not in the snapshot, and 07x is no number, so these give 404.
// History needs from and to, with from not after to, and a known format; those cases and the range
// 0 to 99999999 give 400. The encoded climb gives 400, while /etc/passwd is only unknown and gives
// 404. Methods other than GET and HEAD give 405.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteTable,
    ::testing::Values(RouteCase{"GET", "/", 200, "text/html"}, RouteCase{"HEAD", "/", 200, "text/html"},
                      RouteCase{"GET", "/instrument/7", 200, "text/html"},
                      RouteCase{"GET", "/instrument/8", 404, "text/plain"},
                      RouteCase{"GET", "/instrument/07x", 404, "text/plain"},
                      RouteCase{"GET", "/api/v1/instruments", 200, "application/json"},
                      RouteCase{"GET", "/api/v1/instruments/12", 200, "application/json"},
                      RouteCase{"GET", "/api/v1/instruments/300", 404, "application/json"},
                      RouteCase{"GET", "/api/v1/instruments/7/other", 404, "application/json"},
                      RouteCase{"GET", "/api/v1/instruments/7/history", 400, "application/json"},
                      RouteCase{"GET", "/api/v1/instruments/7/history?from=10&to=5", 400, "application/json"},
                      RouteCase{"GET", "/api/v1/instruments/7/history?from=0&to=99999999", 400, "application/json"},
                      RouteCase{"GET", "/api/v1/instruments/7/history?from=0&to=9&format=xml", 400, "application/json"},
                      RouteCase{"GET", "/metrics", 200, "text/plain; version=0.0.4"},
                      RouteCase{"GET", "/healthz", 200, "text/plain"},
                      RouteCase{"GET", "/static/status.js", 200, "text/javascript"},
                      RouteCase{"GET", "/static/status.css", 200, "text/css"},
                      RouteCase{"GET", "/static/other.js", 404, "text/plain"},
                      RouteCase{"GET", "/etc/passwd", 404, "text/plain"},
                      RouteCase{"GET", "/%2e%2e/etc/passwd", 400, "text/plain"},
                      RouteCase{"POST", "/", 405, "text/plain"}, RouteCase{"PUT", "/api/v1/instruments", 405, "text/plain"},
                      RouteCase{"DELETE", "/api/v1/instruments/7", 405, "text/plain"},
                      RouteCase{"OPTIONS", "*", 405, "text/plain"}, RouteCase{"BREW", "/", 405, "text/plain"}));

TEST_F(Routes, WithoutATokenANamedHostIsRefused) {
  const HttpRoutes guarded(box_, "abcdefghijklmnop", {}, [this] { return now_; });

  // Without a token, a named host is refused with 400 while an address is served; with the token,
  // a named host is served.
  EXPECT_EQ(open_.Handle({"GET", "/api/v1/instruments", "", "plant.evil.example"}).status_, 400);
  EXPECT_EQ(open_.Handle({"GET", "/api/v1/instruments", "", "127.0.0.1:8080"}).status_, 200);
  EXPECT_EQ(guarded.Handle({"GET", "/api/v1/instruments", "Bearer abcdefghijklmnop", "plant.example"}).status_, 200);
}

TEST_F(Routes, TheApiIsNeverCached) {
  EXPECT_EQ(Header(Get(open_, "/api/v1/instruments"), "Cache-Control"), "no-store");
  EXPECT_EQ(Header(Get(open_, "/api/v1/instruments/7"), "Cache-Control"), "no-store");
  EXPECT_EQ(Header(Get(open_, "/metrics"), "Cache-Control"), "no-store");
}

// Equal sharedBody_ across two calls on one snapshot means one rendered body is reused. Publishing
// a changed snapshot gives a new body.
TEST_F(Routes, TheInstrumentListIsRenderedOncePerSnapshot) {
  const auto first = Get(open_, "/api/v1/instruments");
  const auto again = Get(open_, "/api/v1/instruments");
  auto changed = Velmara::Test::SampleSnapshot();
  changed->instruments_[0].name_ = "Renamed";
  box_.Publish(changed);
  const auto after = Get(open_, "/api/v1/instruments");

  EXPECT_EQ(first.sharedBody_, again.sharedBody_);
  EXPECT_NE(first.Body().find("\"name\":\"Cold"), std::string::npos);
  EXPECT_NE(after.Body().find("\"name\":\"Renamed\""), std::string::npos);
}

TEST_F(Routes, WithATokenEveryPathNeedsIt) {
  const HttpRoutes guarded(box_, "abcdefghijklmnop", {}, [this] { return now_; });

  // Unknown paths also answer 401, not 404, when the token is missing or wrong.
  for (const char* target : {"/", "/api/v1/instruments", "/metrics", "/healthz", "/nothing"}) {
    const auto none = Get(guarded, target);
    const auto wrong = Get(guarded, target, "Bearer abcdefghijklmnoX");
    EXPECT_EQ(none.status_, 401) << target;
    EXPECT_EQ(wrong.status_, 401) << target;
    // The body must not echo the token, not even the part that matched.
    EXPECT_EQ(wrong.body_.find("abcdefghijklmno"), std::string::npos);
    EXPECT_EQ(Header(none, "WWW-Authenticate").rfind("Bearer", 0), 0u);
  }
  EXPECT_EQ(Get(guarded, "/api/v1/instruments", "Bearer abcdefghijklmnop").status_, 200);
}

TEST_F(Routes, InstrumentJsonCarriesStateAndValues) {
  const auto r = Get(open_, "/api/v1/instruments/7");

  EXPECT_NE(r.body_.find("\"address\":7"), std::string::npos);
  EXPECT_NE(r.body_.find("\"name\":\"Cold \\\"room\\\" \\u003c1>\""), std::string::npos) << r.body_;
  EXPECT_NE(r.body_.find("\"link\":{\"state\":3,\"key\":\"yes_link\",\"text\":\"link\"}"), std::string::npos);
  EXPECT_NE(r.body_.find("\"alarm\":{\"code\":5,\"text\":\"High temperature\"}"), std::string::npos);
  EXPECT_NE(r.body_.find("{\"id\":\"ROOM_TEMP\",\"label\":\"Room temperature\",\"unit\":\"celsius\",\"kind\":"
                         "\"reading\",\"value\":4.5,\"text\":\"4.5\"}"),
            std::string::npos)
      << r.body_;
  // A setting without a received value gives null for both value and text.
  EXPECT_NE(r.body_.find("\"kind\":\"setting\",\"value\":null,\"text\":null"), std::string::npos);
  // lastReadings is 1000, 60 seconds before the fixture's 1060, which is the age the metrics test
  // expects.
  EXPECT_NE(r.body_.find("\"lastReadings\":1000,\"lastSettings\":null"), std::string::npos);
  EXPECT_NE(r.body_.find("\"colours\":[\"text\",\"green\",\"red\",\"text\"]"), std::string::npos);
}

TEST_F(Routes, MetricsGiveOneGaugePerReceivedReadingInBaseUnits) {
  const std::string m = Get(open_, "/metrics").body_;

  // Label values keep < and > raw but escape quotes.
  EXPECT_NE(m.find("norvane_reading{line=\"plant\",address=\"7\",name=\"Cold \\\"room\\\" <1>\",model=\"K631B5\","
                   "parameter=\"ROOM_TEMP\",unit=\"celsius\"} 4.5\n"),
            std::string::npos)
      << m;
  // Humidity is given as the ratio 0.91, not as a percentage.
  EXPECT_NE(m.find("parameter=\"ROOM_RH\",unit=\"ratio\"} 0.91\n"), std::string::npos);
  // Instrument 12 has no reading gauges, only instrument figures such as link state 0.
  EXPECT_EQ(m.find("address=\"12\",name=\"Ripening\",model=\"K633B1\",parameter="), std::string::npos);
  EXPECT_NE(m.find("norvane_instrument_link_state{line=\"plant\",address=\"12\",name=\"Ripening\",model=\"K633B1\"} 0\n"),
            std::string::npos);
  EXPECT_NE(m.find("norvane_instrument_alarm_code{line=\"plant\",address=\"7\",name=\"Cold \\\"room\\\" <1>\",model=\"K631B5\"} 5\n"),
            std::string::npos);
  EXPECT_NE(m.find("norvane_instrument_lost_link_delay_seconds{line=\"plant\",address=\"7\",name=\"Cold \\\"room\\\" <1>\","
                   "model=\"K631B5\"} 600\n"),
            std::string::npos);
  // The age is 1060 less the last reception at 1000, so 60 seconds.
  EXPECT_NE(m.find("norvane_instrument_last_reception_age_seconds{line=\"plant\",address=\"7\","), std::string::npos);
  EXPECT_NE(m.find("} 60\n"), std::string::npos);
  EXPECT_NE(m.find("norvane_operations_total{line=\"plant\",kind=\"receive_readings\",result=\"failed\"} 1\n"), std::string::npos);
  EXPECT_NE(m.find("# TYPE norvane_operations_total counter\n"), std::string::npos);
  EXPECT_NE(m.find("# TYPE process_cpu_seconds_total counter\n"), std::string::npos);
  EXPECT_NE(m.find("process_resident_memory_bytes{line=\"plant\"} "), std::string::npos);
}

// The line's bytes, the watchdog's new threads and the scheduler's lateness, as the
// process counted them.
TEST(Metrics, LineWatchdogAndSchedulerFiguresAreCountersAndGauges) {
  // Each field must appear verbatim as the value of its counter or gauge.
  ProcessFigures f;
  f.serialBytesWritten_ = 1200;
  f.serialBytesRead_ = 3400;
  f.executorRestarts_ = 2;
  f.schedulerLateness_ = 75;
  f.lateTasks_ = 3;

  const std::string m = MetricsText(*Velmara::Test::SampleSnapshot(), 1060, f);

  for (const char* line :
       {"# TYPE norvane_serial_bytes_total counter\n", "norvane_serial_bytes_total{line=\"plant\",direction=\"written\"} 1200\n",
        "norvane_serial_bytes_total{line=\"plant\",direction=\"read\"} 3400\n", "# TYPE norvane_watchdog_restarts_total counter\n",
        "norvane_watchdog_restarts_total{line=\"plant\"} 2\n", "# TYPE norvane_scheduler_lateness_seconds gauge\n",
        "norvane_scheduler_lateness_seconds{line=\"plant\"} 75\n", "norvane_scheduler_late_tasks_total{line=\"plant\"} 3\n"}) {
    EXPECT_NE(m.find(line), std::string::npos) << line;
  }
}

// Many instances feed one dashboard: each names its line (the document's name unless set) and
// its site, if any, on every sample and API answer.
TEST(Metrics, EverySampleAndAnswerNamesTheLineAndSite) {
  struct Case {
    InstanceNames names;
    std::string labels;
    std::string json;
  };
  // Default names give the line "plant" and a null site. Given names appear with quotes escaped,
  // in labels as in JSON.
  const Case cases[] = {
      {{}, "{line=\"plant\"", "\"line\":\"plant\",\"site\":null"},
      {{"line \"2\"", "north"}, "{line=\"line \\\"2\\\"\",site=\"north\"", "\"line\":\"line \\\"2\\\"\",\"site\":\"north\""},
  };
  const auto snapshot = Velmara::Test::SampleSnapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels);

    const std::string m = MetricsText(*snapshot, 1060, ProcessFigures{}, c.names);
    const std::string all = InstrumentsJson(*snapshot, c.names);
    const std::string one = InstrumentJson(*snapshot, snapshot->instruments_.front(), c.names);

    std::size_t samples = 0;
    std::size_t at = 0;
    // The loop steps to each line start after a newline; the at < size test ends it at the final
    // newline.
    while ((at = m.find('\n', at)) != std::string::npos && ++at < m.size()) {
      // Lines starting with # are comments and carry no labels.
      if (m[at] == '#') continue;
      ++samples;
      const auto brace = m.find('{', at);
      // The expected labels must be followed by a comma or the closing brace, so they come first
      // and with exactly that value, not as the prefix of a longer one.
      const char after = m[brace + c.labels.size()];
      EXPECT_TRUE(m.compare(brace, c.labels.size(), c.labels) == 0 && (after == ',' || after == '}'))
          << m.substr(at, m.find('\n', at) - at);
    }
    // More than ten samples must be seen, so the check above cannot pass by finding none.
    EXPECT_GT(samples, 10u);
    // substr(1) drops the leading quote, which is re-added after the comma. Line and site must
    // follow another field and come just before language.
    EXPECT_NE(all.find(",\"" + c.json.substr(1) + ",\"language\":"), std::string::npos) << all;
    // A single instrument's JSON starts with line and site, then address 7.
    EXPECT_EQ(one.rfind("{" + c.json + ",\"address\":7,", 0), 0u) << one;
  }
}

struct HealthCase {
  const char* what;
  bool open;
  bool rx;
  std::time_t beat;
  std::time_t lastComm;
  bool ok;
};

class HealthTable : public ::testing::TestWithParam<HealthCase> {};

TEST_P(HealthTable, FollowsTheLoopAndTheCommunication) {
  auto snap = Velmara::Test::SampleSnapshot();
  snap->open_ = GetParam().open;
  snap->rxOn_ = GetParam().rx;
  snap->lastComm_ = GetParam().lastComm;

  // The numeric arguments stay the same in every case. Only the snapshot's state, the beat and the
  // last communication vary.
  const Health h = HealthOf(*snap, GetParam().beat, 100, 2000, 30, 600);

  EXPECT_EQ(h.ok_, GetParam().ok) << GetParam().what << ": " << h.text_;
}

// Beat 1999 with the last communication at 1900 is healthy. open_ false, a beat back at 1900, a
// communication as old as 1000, or none at all, each fail. With reception off, no communication is
// needed.
INSTANTIATE_TEST_SUITE_P(Cases, HealthTable,
                         ::testing::Values(HealthCase{"running", true, true, 1999, 1900, true},
                                           HealthCase{"closed", false, true, 1999, 1900, false},
                                           HealthCase{"loop stuck", true, true, 1900, 1900, false},
                                           HealthCase{"line stuck", true, true, 1999, 1000, false},
                                           HealthCase{"never a result", true, true, 1999, 0, false},
                                           HealthCase{"reception off", true, false, 1999, 0, true}));

TEST_F(Routes, PagesEscapeTheDocumentsTextsAndLoadOnlyTheirOwnScript) {
  const std::string page = Get(open_, "/").body_;

  // The name goes through HTML escaping, so its raw <1> must not appear anywhere.
  EXPECT_NE(page.find("Cold &quot;room&quot; &lt;1&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<1>"), std::string::npos);
  EXPECT_NE(page.find("<script src=\"/static/status.js\" defer></script>"), std::string::npos);
  // The page must contain no "http" at all, so it pulls in nothing from another origin.
  EXPECT_EQ(page.find("http"), std::string::npos) << "nothing from elsewhere";
  EXPECT_NE(page.find("<span class=\"badge red\">5 - High temperature</span>"), std::string::npos);
}

TEST(SerializeResponse, CarriesTheSecurityFieldsAndNoBodyForHead) {
  HttpResponse r;
  r.body_ = "hello";

  // The second argument marks a HEAD answer.
  const std::string get = SerializeResponse(r, false);
  const std::string head = SerializeResponse(r, true);

  EXPECT_NE(get.find("\r\nContent-Security-Policy: default-src 'none';"), std::string::npos);
  EXPECT_NE(get.find("\r\nX-Content-Type-Options: nosniff\r\n"), std::string::npos);
  EXPECT_NE(get.find("\r\nContent-Length: 5\r\n\r\nhello"), std::string::npos);
  // HEAD keeps the Content-Length of the body it leaves out and ends right after the blank line.
  EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");
  EXPECT_NE(head.find("Content-Length: 5\r\n"), std::string::npos);
}

}  // namespace
}  // namespace Velmara
