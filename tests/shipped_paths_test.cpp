// The shipped library against the real LED class paths: /sys/class is replaced by a tmpfs in a
// mount namespace of this process alone, so the test needs root (or CAP_SYS_ADMIN) and is skipped
// without it. It includes only the public header and links only libqorlight.so.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qorlight/qorlight.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLeds = "/sys/class/leds";

std::string read(const std::string& name) {
  std::ifstream in(kLeds / name);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class ShippedPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("qorlight-test", "/sys/class", "tmpfs", 0, nullptr) != 0) {
      GTEST_SKIP() << "needs a private mount namespace (run as root)";
    }
    for (const char* device : {"red", "green", "blue"}) {
      fs::create_directories(kLeds / device);
      for (const char* file : {"brightness", "delay_on", "delay_off"}) {
        std::ofstream(kLeds / device / file) << "untouched";
      }
    }
  }
};

TEST_F(ShippedPathsTest, DrivesTheRealLedClassFiles) {
  std::vector<qorlight::QorLightInfo> lights;
  EXPECT_EQ(qorlight::get_info(lights), 0);
  EXPECT_EQ(lights.size(), 2U);

  qorlight::QorLightEffect effect{};
  effect.light_color.color_value = {0xFF, 0x80, 0x01, 0};
  effect.flash_effect = {1, 400, 600};
  EXPECT_EQ(qorlight::turn_on(1, effect), 0);
  EXPECT_EQ(read("red/brightness"), "255");
  EXPECT_EQ(read("green/brightness"), "128");
  EXPECT_EQ(read("blue/brightness"), "1");
  EXPECT_EQ(read("blue/delay_on"), "400");
  EXPECT_EQ(read("blue/delay_off"), "600");

  EXPECT_EQ(qorlight::turn_on_multi(2, {{{0, 0, 0xFF, 0}}}), 0) << "held back by the battery";
  EXPECT_EQ(read("blue/brightness"), "1");

  EXPECT_EQ(qorlight::turn_off(1), 0);
  EXPECT_EQ(read("red/brightness"), "0");
  EXPECT_EQ(qorlight::turn_on_multi(2, {{{0, 0, 0xFF, 0}}}), 0);
  EXPECT_EQ(read("blue/brightness"), "255");
  EXPECT_EQ(qorlight::turn_on(3, effect), -2);

  fs::remove_all(kLeds / "green");
  EXPECT_EQ(qorlight::turn_off(2), -1);
  EXPECT_EQ(read("blue/brightness"), "0");
}

}  // namespace
