/*
 * Checks how port names become device paths, where the settings file is found, and how the wait
 * after opening is read. Each lookup gets a map instead of the real environment and a file written
 * into a temporary folder. The cases fix the order: an environment variable named after the port,
 * then the [Ports] section, then a default.
 */
#include <gtest/gtest.h>

#include <map>

#include "TempDir.hpp"
#include "serial/PortNames.hpp"

namespace SC = Velmara::SerComm;

namespace {

// The lambda holds its own copy of the map, so the lookup stays valid after the argument is gone;
// a name not in the map gives nullopt.
SC::EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(PortNames, ComNamesResolveFromEnvironmentThenSettingsThenDefault) {
  Velmara::Test::TempDir dir;
  const auto settings = dir.Write("NorvaneMonitor.conf",
                                  "[General]\nCOM1=/dev/wrong\n\n[Ports]\nCOM1=/dev/ttyUSB0\nCOM3 = \"/dev/ttyACM0\"\n");
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* path;
  };
  // Only [Ports] counts, so General's COM1 is ignored. Names match regardless of case, and quotes
  // and spaces around a value are dropped. The default puts COMn at /dev/ttyS(n-1), so COM12 gives
  // /dev/ttyS11. A path, COM0 or COMX comes back unchanged.
  const Case cases[] = {
      {"COM1", {}, "/dev/ttyUSB0"},
      {"COM1", {{"NORVANE_COM1", "/dev/pts/7"}}, "/dev/pts/7"},
      {"COM2", {{"NORVANE_COM1", "/dev/pts/7"}}, "/dev/ttyS1"},
      {"com3", {}, "/dev/ttyACM0"},
      {"COM12", {}, "/dev/ttyS11"},
      {"/dev/pts/3", {{"NORVANE_COM1", "/dev/x"}}, "/dev/pts/3"},
      {"COM0", {}, "COM0"},
      {"COMX", {}, "COMX"},
  };
  for (const auto& c : cases) {
    const std::string path = SC::DevicePathOf(c.name, Env(c.env), settings);

    EXPECT_EQ(path, c.path) << c.name;
  }
}

TEST(PortNames, MissingSettingsFileFallsBackToTheDefault) {
  const std::string path = SC::DevicePathOf("COM1", Env({}), "/nonexistent/NorvaneMonitor.conf");

  EXPECT_EQ(path, "/dev/ttyS0");
}

TEST(PortNames, SettingsFileFollowsXdgConfigHomeOrHome) {
  EXPECT_EQ(SC::UserSettingsFile(Env({{"XDG_CONFIG_HOME", "/x/cfg"}, {"HOME", "/home/u"}})),
            "/x/cfg/Velmara/NorvaneMonitor.conf");
  // Without XDG_CONFIG_HOME the file goes under HOME/.config; with neither variable the result is
  // empty.
  EXPECT_EQ(SC::UserSettingsFile(Env({{"HOME", "/home/u"}})), "/home/u/.config/Velmara/NorvaneMonitor.conf");
  EXPECT_TRUE(SC::UserSettingsFile(Env({})).empty());
}

}  // namespace

TEST(PortNames, OpenDiscardWaitComesFromThePortsSectionWithinItsRange) {
  Velmara::Test::TempDir dir;
  struct Case {
    const char* file;  // nullptr: no settings file
    int ms;
  };
  // Negative, overflowing, non-numeric or above-1000 values, and a key outside [Ports], all give
  // 1000; 0 and 1000 are kept as they are.
  const Case cases[] = {
      {nullptr, 1000},
      {"[Ports]\nCOM1=/dev/ttyUSB0\n", 1000},
      {"[Ports]\nOpenDiscardMs=0\n", 0},
      {"[Ports]\nopendiscardms = 250\n", 250},
      {"[Ports]\nOpenDiscardMs=1000\n", 1000},
      {"[Ports]\nOpenDiscardMs=1001\n", 1000},
      {"[Ports]\nOpenDiscardMs=99999999999\n", 1000},
      {"[Ports]\nOpenDiscardMs=-5\n", 1000},
      {"[Ports]\nOpenDiscardMs=20ms\n", 1000},
      {"[General]\nOpenDiscardMs=20\n", 1000},
  };
  for (const auto& c : cases) {
    const auto file = c.file ? dir.Write("NorvaneMonitor.conf", c.file) : dir / "none.conf";

    EXPECT_EQ(SC::OpenDiscardMs(file), c.ms) << (c.file ? c.file : "no file");
  }
}
