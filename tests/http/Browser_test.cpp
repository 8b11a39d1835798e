// The status page in a real browser: headless Chromium, when installed.
#include <gtest/gtest.h>

#include <atomic>

#include "ExternalTools.hpp"
#include "SampleSnapshot.hpp"
#include "http/HttpRoutes.hpp"
#include "http/HttpServer.hpp"

namespace Velmara {
namespace {

namespace T = Velmara::Test;

TEST(Browser, ShowsTheRowsAndFollowsAChangeWithoutReloading) {
  // FindProgram returns an empty path when no chromium is on PATH, and the test is then skipped
  // instead of failing.
  const auto chromium = T::FindProgram("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  const T::TempDir dir;
  SnapshotBox box;
  box.Publish(T::SampleSnapshot());
  // An empty token leaves the routes open, so the browser needs no header.
  HttpRoutes routes(box, "");
  std::atomic<int> pages{0};
  // Once the page itself was served, the instrument changes: only the page's own
  // refresh can show it.
  HttpServer server([&](const HttpRequest& r) {
    HttpResponse response = routes.Handle(r);
    // fetch_add returns the count before this call, so only the first page request publishes the
    // change. It does so after the response was built, so the HTML sent still holds the old
    // values.
    if (r.target_ == "/" && pages.fetch_add(1) == 0) {
      auto changed = T::SampleSnapshot();
      changed->instruments_[0].row_[3] = "T: 9.9 - RH: 55.0";
      changed->instruments_[1].row_[1] = "no link";
      changed->instruments_[1].colours_[1] = kRed;
      box.Publish(changed);
    }
    return response;
  });
  std::string why;
  // Port 0 lets the system pick a free port, which is read back through Port().
  ASSERT_TRUE(server.Start("127.0.0.1", 0, why)) << why;

  const std::string dom =
      T::ChromiumDom(chromium, dir, "http://127.0.0.1:" + std::to_string(server.Port()) + "/", 5000);

  // A single page load means the new values came through the page's script, not through a reload.
  EXPECT_EQ(pages.load(), 1) << "the page was loaded once";
  EXPECT_NE(dom.find("Cold \"room\" &lt;1&gt;"), std::string::npos) << dom;
  EXPECT_NE(dom.find("T: 9.9 - RH: 55.0"), std::string::npos) << dom;
  // The old reading must be gone from the DOM, not just joined by the new one.
  EXPECT_EQ(dom.find("T: 4.5 - RH: 91.0"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<span class=\"badge red\">no link</span>"), std::string::npos) << dom;
}

}  // namespace
}  // namespace Velmara
