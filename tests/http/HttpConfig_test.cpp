/*
 * Tests how the HTTP settings are read. ParseListen turns a listen text into an address and a
 * port. IsLoopbackAddress tells loopback addresses from others. ResolveHttpConfig merges an
 * optional command-line listen value, the environment and a settings file's [Http] section into an
 * HttpConfig. The fixture writes a settings file into a temporary folder for each case.
 * Non-loopback listening without a token, or with a short one, is refused with a reason.
 */
#include "http/HttpConfig.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <utility>

#include "TempDir.hpp"

namespace Velmara {
namespace {

struct ListenCase {
  const char* text;
  bool ok;
  const char* address;
  unsigned short port;
};

class ParseListenTable : public ::testing::TestWithParam<ListenCase> {};

// A failing parse must give a reason in why; address and port are checked only for accepted texts.
TEST_P(ParseListenTable, AcceptsNumericAddressesAndPortsOnly) {
  HttpConfig config;
  std::string why;

  const bool ok = ParseListen(GetParam().text, config, why);

  EXPECT_EQ(ok, GetParam().ok) << GetParam().text << ": " << why;
  if (ok) {
    EXPECT_EQ(config.address_, GetParam().address);
    EXPECT_EQ(config.port_, GetParam().port);
  } else {
    EXPECT_FALSE(why.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseListenTable,
    ::testing::Values(ListenCase{"127.0.0.1:8080", true, "127.0.0.1", 8080}, ListenCase{"8080", true, "127.0.0.1", 8080},
                      ListenCase{"localhost:81", true, "127.0.0.1", 81}, ListenCase{"0.0.0.0:9100", true, "0.0.0.0", 9100},
                      ListenCase{"[::1]:8080", true, "::1", 8080}, ListenCase{"[::]:8080", true, "::", 8080},
                      ListenCase{"plant.example:80", false, "", 0}, ListenCase{"127.0.0.1:", false, "", 0},
                      ListenCase{"127.0.0.1:65536", false, "", 0}, ListenCase{"127.0.0.1:80a", false, "", 0},
                      ListenCase{"[::1:80", false, "", 0}, ListenCase{"", false, "", 0}));

TEST(IsLoopbackAddress, KnowsTheLoopbackRanges) {
  EXPECT_TRUE(IsLoopbackAddress("127.0.0.1"));
  EXPECT_TRUE(IsLoopbackAddress("127.10.0.3"));
  EXPECT_TRUE(IsLoopbackAddress("::1"));
  EXPECT_FALSE(IsLoopbackAddress("0.0.0.0"));
  EXPECT_FALSE(IsLoopbackAddress("::"));
  EXPECT_FALSE(IsLoopbackAddress("192.168.1.10"));
}

class ResolveHttpConfigTest : public ::testing::Test {
 protected:
  // Every call rewrites the same file, with a [Ports] section ahead of [Http], so [Http] is not
  // the file's first section.
  std::filesystem::path Settings(const std::string& http) {
    const auto file = dir_ / "NorvaneMonitor.conf";
    std::ofstream(file) << "[Ports]\nCOM1=/dev/ttyUSB0\n[Http]\n" << http;
    return file;
  }
  Velmara::Test::TempDir dir_;
};

TEST_F(ResolveHttpConfigTest, IsOffWithoutListenAnywhere) {
  HttpConfig config;
  std::string why;

  // A token alone does not turn the server on, and being off is a success, not an error.
  EXPECT_TRUE(ResolveHttpConfig(std::nullopt, Settings("Token=abcdefghijklmnopq\n"), config, why));

  EXPECT_FALSE(config.on_);
}

TEST_F(ResolveHttpConfigTest, CommandLineWinsOverTheSettingsFile) {
  HttpConfig config;
  std::string why;

  // The file asks for port 8000 and the command line for 9000, which wins. No token is needed on
  // loopback.
  EXPECT_TRUE(ResolveHttpConfig(std::string("127.0.0.1:9000"), Settings("Listen=127.0.0.1:8000\n"), config, why));

  EXPECT_TRUE(config.on_);
  EXPECT_EQ(config.port_, 9000);
  EXPECT_TRUE(config.token_.empty());
}

TEST_F(ResolveHttpConfigTest, NonLoopbackWithoutTokenRefusesToStart) {
  HttpConfig config;
  std::string why;

  // The listen address comes from the file here. The reason names both the missing token and the
  // section to put it in.
  EXPECT_FALSE(ResolveHttpConfig(std::nullopt, Settings("Listen=0.0.0.0:8080\n"), config, why));

  EXPECT_FALSE(config.on_);
  EXPECT_NE(why.find("needs a token"), std::string::npos) << why;
  EXPECT_NE(why.find("[Http]"), std::string::npos) << why;
}

TEST_F(ResolveHttpConfigTest, NonLoopbackWithTokenServes) {
  HttpConfig config;
  std::string why;

  // The surrounding quotes in the file are stripped from the token.
  EXPECT_TRUE(ResolveHttpConfig(std::string("0.0.0.0:8080"), Settings("Token=\"s3cret-s3cret-s3cret\"\n"), config, why));

  EXPECT_TRUE(config.on_);
  EXPECT_EQ(config.token_, "s3cret-s3cret-s3cret");
}

TEST_F(ResolveHttpConfigTest, AShortTokenIsRefusedWithoutBeingQuoted) {
  HttpConfig config;
  std::string why;

  // hunter2 has 7 characters, under the 16 required, and the reason must not echo the token
  // itself.
  EXPECT_FALSE(ResolveHttpConfig(std::string("0.0.0.0:8080"), Settings("Token=hunter2\n"), config, why));

  EXPECT_NE(why.find("at least 16"), std::string::npos) << why;
  EXPECT_EQ(why.find("hunter2"), std::string::npos) << why;
}

// One settings file serves every instance of a user: the instance's environment wins over it.
TEST_F(ResolveHttpConfigTest, TheEnvironmentNamesTheInstanceOverTheSettingsFile) {
  struct Case {
    const char* line;  // NORVANE_LINE, NORVANE_SITE, NORVANE_HTTP; nullptr: unset
    const char* site;
    const char* http;
    std::string wantLine, wantSite;
    unsigned short wantPort;
  };
  // With nothing set, line, site and port come from the file. The second case sets all three
  // variables, and each replaces its file value.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "hall", "north", 8000},
      {"line2", "south", "127.0.0.1:9002", "line2", "south", 9002},
  };
  const auto settings = Settings("Listen=127.0.0.1:8000\nLine=hall\nSite=north\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wantLine);
    const std::pair<const char*, const char*> vars[] = {
        {"NORVANE_LINE", c.line}, {"NORVANE_SITE", c.site}, {"NORVANE_HTTP", c.http}};
    // setenv with overwrite 1 replaces a value left by an earlier case; nullptr unsets the
    // variable instead.
    for (const auto& [name, value] : vars) value ? ::setenv(name, value, 1) : ::unsetenv(name);
    HttpConfig config;
    std::string why;

    const bool ok = ResolveHttpConfig(std::nullopt, settings, config, why);
    // The variables are unset right after the call, so nothing leaks into the next case or into
    // later tests.
    for (const auto& [name, value] : vars) ::unsetenv(name);

    EXPECT_TRUE(ok) << why;
    EXPECT_EQ(config.names_.line_, c.wantLine);
    EXPECT_EQ(config.names_.site_, c.wantSite);
    EXPECT_EQ(config.port_, c.wantPort);
  }
}

}  // namespace
}  // namespace Velmara
