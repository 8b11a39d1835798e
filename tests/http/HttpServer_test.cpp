/*
 * Runs a real HttpServer on a free loopback port and drives it with raw sockets, so malformed,
 * slow, idle or unauthorised traffic reaches it unchanged. The Served fixture publishes the sample
 * snapshot into a SnapshotBox and wires HttpRoutes into the server's handler. It then starts the
 * server with small limits: 16 connections and one-second request and write timeouts. Each
 * bad-request case checks the status the server answers with, then checks that a fresh GET still
 * gets 200. The other tests cover keep-alive and HEAD, the timeouts, a flood of idle connections,
 * bearer tokens and a refused listen.
 */
#include "http/HttpServer.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <thread>
#include <vector>

#include "RawClient.hpp"
#include "SampleSnapshot.hpp"
#include "http/HttpRoutes.hpp"

namespace Velmara {
namespace {

using namespace std::chrono_literals;
using Velmara::Test::RawClient;

// A server on a free loopback port with short limits, serving the sample snapshot.
class Served : public ::testing::Test {
 protected:
  // The token goes to HttpRoutes, and an empty one is what the plain Served fixture uses.
  // Publishing and then beating with the wall-clock time means the box holds a snapshot with a
  // current beat before any request arrives.
  explicit Served(std::string token = "") : routes_(box_, std::move(token)) {
    box_.Publish(Velmara::Test::SampleSnapshot());
    box_.Beat(NowForBox());
  }
  void SetUp() override {
    std::string why;
    // Port 0 lets the system pick a free port, which the tests read back through server_.Port().
    ASSERT_TRUE(server_.Start("127.0.0.1", 0, why)) << why;
  }
  static std::time_t NowForBox() { return std::time(nullptr); }
  // These short timeouts keep the slow-client, idle and flood tests within a few seconds.
  static HttpServerLimits Limits() {
    HttpServerLimits l;
    l.maxConnections_ = 16;
    l.requestTimeout_ = 1000ms;
    l.writeTimeout_ = 1000ms;
    return l;
  }
  int Status(const std::string& target) { return Velmara::Test::StatusOf(Velmara::Test::Get(server_.Port(), target)); }

  SnapshotBox box_;
  HttpRoutes routes_;
  // server_ is declared after routes_, so the handler it holds is built only once routes_ exists.
  // The handler reaches routes_ through the captured this.
  HttpServer server_{[this](const HttpRequest& r) { return routes_.Handle(r); }, Limits()};
};

struct BadCase {
  const char* what;
  std::string bytes;
  // Zero matches what StatusOf returns when the answer does not start with an HTTP/1.1 status
  // line, including an empty read.
  int status;  // 0: cut without an answer
};

class BadRequests : public Served, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadRequests, GetTheirAnswerAndTheServerGoesOn) {
  RawClient c(server_.Port());
  ASSERT_TRUE(c.Ok());

  c.Send(GetParam().bytes);
  const std::string answer = c.ReadAll();

  EXPECT_EQ(Velmara::Test::StatusOf(answer), GetParam().status) << GetParam().what << "\n" << answer.substr(0, 300);
  // A new connection must still get 200, so a bad request may end only its own connection and
  // never the server.
  EXPECT_EQ(Status("/api/v1/instruments"), 200) << "after " << GetParam().what;
}

const std::string kEnd = "Host: 127.0.0.1\r\nConnection: close\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRequests,
    ::testing::Values(
        BadCase{"overlong target", "GET /" + std::string(3000, 'a') + " HTTP/1.1\r\n" + kEnd, 414},
        BadCase{"target beyond the head limit", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n" + kEnd, 431},
        BadCase{"overlong field", "GET / HTTP/1.1\r\nX-Big: " + std::string(9000, 'b') + "\r\n" + kEnd, 431},
        BadCase{"fields beyond the head limit", [] {
                  // A thousand short fields, each about 10 bytes, exceed the head limit together
                  // although each field is small.
                  std::string s = "GET / HTTP/1.1\r\n";
                  for (int i = 0; i < 1000; ++i) s += "X-F" + std::to_string(i) + ": v\r\n";
                  return s + kEnd;
                }(),
                431},
        BadCase{"unknown method", "BREW / HTTP/1.1\r\n" + kEnd, 405},
        BadCase{"POST", "POST /api/v1/instruments HTTP/1.1\r\n" + kEnd, 405},
        BadCase{"a body", "GET / HTTP/1.1\r\nContent-Length: 5\r\n" + kEnd + "hello", 413},
        BadCase{"chunked body", "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + kEnd + "5\r\nhello\r\n0\r\n\r\n",
                413},
        BadCase{"climb", "GET /../../etc/passwd HTTP/1.1\r\n" + kEnd, 400},
        BadCase{"encoded climb", "GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n" + kEnd, 400},
        BadCase{"double encoded climb", "GET /%252e%252e/etc/passwd HTTP/1.1\r\n" + kEnd, 400},
        BadCase{"backslash climb", "GET /static/..\\..\\etc/passwd HTTP/1.1\r\n" + kEnd, 400},
        BadCase{"a file path", "GET /etc/passwd HTTP/1.1\r\n" + kEnd, 404},
        BadCase{"a named host (DNS rebinding)", "GET / HTTP/1.1\r\nHost: plant.evil.example\r\nConnection: close\r\n\r\n",
                400},
        BadCase{"garbage", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) + "\r\n\r\n", 400},
        BadCase{"HTTP/0.9", "GET /\r\n\r\n", 400}));

TEST_F(Served, KeepsAConnectionForSeveralRequestsAndAnswersHeadWithoutBody) {
  RawClient c(server_.Port());

  c.Send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  // ReadResponse stops after one Content-Length body and keeps any extra bytes for the next read,
  // so the connection stays usable for the second request.
  const std::string first = c.ReadResponse();
  c.Send("HEAD /api/v1/instruments HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  const std::string second = c.ReadAll();

  EXPECT_EQ(Velmara::Test::StatusOf(first), 200);
  EXPECT_EQ(Velmara::Test::BodyOf(first), "ok\n");
  EXPECT_EQ(Velmara::Test::StatusOf(second), 200);
  EXPECT_EQ(Velmara::Test::BodyOf(second), "");
  // HEAD must answer with no body yet still carry a Content-Length header.
  EXPECT_NE(second.find("Content-Length: "), std::string::npos);
}

TEST_F(Served, CutsAClientThatSendsOneByteAtATime) {
  RawClient slow(server_.Port());
  const std::string request = "GET /api/v1/instruments HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

  bool cut = false;
  const auto start = std::chrono::steady_clock::now();
  for (char c : request) {
    // Each byte is followed by a wait of up to 250 ms for the server to close. The request is
    // about 54 bytes, so without a cut it would take around 13 s. With the 1000 ms request timeout
    // the cut should come after roughly four bytes, well under the 3 s bound.
    if (!slow.Send(std::string(1, c)) || slow.ClosedWithin(250ms)) {
      cut = true;
      break;
    }
  }
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_TRUE(cut);
  EXPECT_LT(took, 3s);
  EXPECT_EQ(Status("/api/v1/instruments"), 200);
}

TEST_F(Served, CutsIdleConnections) {
  RawClient idle(server_.Port());

  const bool closed = idle.ClosedWithin(3s);
  // The session ends just after its socket closes.
  for (int i = 0; i < 100 && server_.Connections() != 0; ++i) std::this_thread::sleep_for(10ms);

  EXPECT_TRUE(closed);
  EXPECT_EQ(server_.Connections(), 0u);
}

TEST_F(Served, AThousandIdleConnectionsNeitherBlockNorOutliveTheTimeout) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  const rlim_t wanted = 1200;
  if (files.rlim_cur < wanted && files.rlim_max >= wanted) {
    files.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  getrlimit(RLIMIT_NOFILE, &files);
  // A thousand connections are opened only if the soft file limit reaches 1200; otherwise a third
  // of the limit is used, leaving room for the server's own descriptors.
  const std::size_t count = files.rlim_cur >= wanted ? 1000 : files.rlim_cur / 3;
  std::vector<std::unique_ptr<RawClient>> idle;

  for (std::size_t i = 0; i < count; ++i) idle.push_back(std::make_unique<RawClient>(server_.Port()));
  std::this_thread::sleep_for(200ms);
  const std::size_t heldWhileIdle = server_.Connections();
  const int whileFull = Status("/api/v1/instruments");
  // 1500 ms is longer than the 1000 ms request timeout, so every idle connection should have been
  // cut by now.
  std::this_thread::sleep_for(1500ms);
  const int afterTimeout = Status("/api/v1/instruments");

  // The server may hold at most one connection beyond maxConnections_ while the others wait or are
  // turned away.
  EXPECT_LE(heldWhileIdle, Limits().maxConnections_ + 1);
  // While the server is full, the probe may be served or turned away with 503, but it must not
  // hang.
  EXPECT_TRUE(whileFull == 200 || whileFull == 503) << whileFull;
  EXPECT_EQ(afterTimeout, 200);
}

class ServedWithToken : public Served {
 protected:
  ServedWithToken() : Served("abcdefghijklmnop") {}
};

TEST_F(ServedWithToken, RefusesAWrongTokenAndServesTheRightOne) {
  const auto none = Velmara::Test::Get(server_.Port(), "/metrics");
  // A wrong token must get the same 401 as no Authorization field at all.
  const auto wrong = Velmara::Test::Get(server_.Port(), "/metrics", "Authorization: Bearer wrong-token-wrong-\r\n");
  const auto right = Velmara::Test::Get(server_.Port(), "/metrics", "Authorization: Bearer abcdefghijklmnop\r\n");

  EXPECT_EQ(Velmara::Test::StatusOf(none), 401);
  EXPECT_EQ(Velmara::Test::StatusOf(wrong), 401);
  EXPECT_EQ(Velmara::Test::StatusOf(right), 200);
}

TEST(HttpServer, SaysWhyItCannotListen) {
  HttpServer first([](const HttpRequest&) { return HttpResponse{}; });
  HttpServer second([](const HttpRequest&) { return HttpResponse{}; });
  std::string why;
  ASSERT_TRUE(first.Start("127.0.0.1", 0, why)) << why;

  // Starting on the port already held by the first server must fail, and why must name the address
  // it tried.
  EXPECT_FALSE(second.Start("127.0.0.1", first.Port(), why));
  EXPECT_NE(why.find("cannot listen on 127.0.0.1:"), std::string::npos) << why;
}

}  // namespace
}  // namespace Velmara
