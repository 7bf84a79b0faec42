// Runs inside the test VM: drives the shipped library on the kernel's own LED class, whose red,
// green and blue devices the qorlight_test_leds module provides, and checks the outcome through
// sysfs and the module's record of what the LED core drove into each LED.
//
// Usage: qorlight_kernel_test default|triggers MODULE.ko
//   The first argument names how the linked library was built (QORLIGHT_LED_TRIGGERS OFF or ON);
//   MODULE.ko is loaded again after the cases that remove the LEDs.
//
// Prints "KTEST PASS|FAIL <mode> <case>" per case and "KTEST SUMMARY <mode> pass=N fail=M".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "qorlight/qorlight.h"
#include "zelog/zelog_test.h"

namespace qorlight::kernel_test {
namespace {

using namespace std::chrono_literals;
using Levels = std::array<unsigned, 3>;

constexpr const char* kModuleName = "qorlight_test_leds";
constexpr const char* kParameters = "/sys/module/qorlight_test_leds/parameters/";
constexpr std::array<const char*, 3> kLeds = {"red", "green", "blue"};
constexpr int32_t kBlinkMs = 50;

const char* module_path = nullptr;

std::string led_file(int led, const char* file) {
  return std::string("/sys/class/leds/") + kLeds[static_cast<std::size_t>(led)] + "/" + file;
}

/// The file's content without its line end, or "<missing>".
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    return "<missing>";
  }
  std::string content;
  std::getline(in, content);
  return content;
}

/// Where a raw write failed: the errno of the open and of the write, 0 where it succeeded.
struct WriteErrors {
  int open_error = 0;
  int write_error = 0;
};

WriteErrors write_file(const std::string& path, const std::string& text) {
  WriteErrors errors;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    errors.open_error = errno;
    return errors;
  }
  if (::write(fd, text.data(), text.size()) < 0) {
    errors.write_error = errno;
  }
  ::close(fd);
  return errors;
}

bool exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

/// The active trigger: the bracketed name in the trigger file.
std::string trigger_of(int led) {
  const std::string all = read_file(led_file(led, "trigger"));
  const std::size_t open = all.find('[');
  const std::size_t close = all.find(']', open);
  return open == std::string::npos || close == std::string::npos
             ? all
             : all.substr(open + 1, close - open - 1);
}

Levels parameter(const char* name) {
  std::istringstream in(read_file(std::string(kParameters) + name));
  Levels values{};
  char comma = 0;
  in >> values[0] >> comma >> values[1] >> comma >> values[2];
  return values;
}

Levels levels() { return parameter("level"); }

/// What each LED showed over a stretch of time.
struct Watched {
  std::array<std::set<unsigned>, 3> levels;  // every level seen
  Levels drives{};                           // drives by the LED core meanwhile
};

Watched watch(std::chrono::milliseconds duration) {
  Watched seen;
  const Levels drives_before = parameter("drives");
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) {
    const Levels now = levels();
    for (std::size_t led = 0; led < 3; ++led) {
      seen.levels[led].insert(now[led]);
    }
    std::this_thread::sleep_for(3ms);
  }
  const Levels drives_after = parameter("drives");
  for (std::size_t led = 0; led < 3; ++led) {
    seen.drives[led] = drives_after[led] - drives_before[led];
  }
  return seen;
}

/// What one LED does: stays at a level, blinks between 0 and a level, or neither.
struct Shown {
  enum Kind { kSteady, kBlinking, kErratic } kind;
  unsigned level;
  bool operator==(const Shown& other) const { return kind == other.kind && level == other.level; }
};
constexpr Shown steady(unsigned level) { return {Shown::kSteady, level}; }
constexpr Shown blinking(unsigned level) { return {Shown::kBlinking, level}; }

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  switch (shown.kind) {
    case Shown::kSteady:
      return out << "steady at " << shown.level;
    case Shown::kBlinking:
      return out << "blinking at " << shown.level;
    case Shown::kErratic:
      break;
  }
  return out << "neither steady nor blinking";
}

/// What each LED does after a settling time of a few blink periods (a brightness written while
/// blinking takes effect at the next edge).
std::array<Shown, 3> shown() {
  std::this_thread::sleep_for(std::chrono::milliseconds(4 * kBlinkMs));
  const Watched seen = watch(std::chrono::milliseconds(12 * kBlinkMs));
  std::array<Shown, 3> all{};
  for (std::size_t led = 0; led < 3; ++led) {
    const std::set<unsigned>& values = seen.levels[led];
    if (values.size() == 1 && seen.drives[led] == 0) {
      all[led] = steady(*values.begin());
    } else if (values.size() == 2 && *values.begin() == 0 && seen.drives[led] >= 4) {
      all[led] = blinking(*values.rbegin());
    } else {
      all[led] = {Shown::kErratic, 0};
    }
  }
  return all;
}

std::vector<std::string> triggers() { return {trigger_of(0), trigger_of(1), trigger_of(2)}; }

QorLightEffect effect_of(uint32_t rgb, int32_t flash_mode = 0, int32_t on_time = 0,
                         int32_t off_time = 0) {
  QorLightEffect effect{};
  effect.light_color.color_value = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                    static_cast<uint8_t>(rgb)};
  effect.flash_effect = {flash_mode, on_time, off_time};
  return effect;
}

QorLightEffect blink_of(uint32_t rgb) { return effect_of(rgb, 1, kBlinkMs, kBlinkMs); }

/// Every case starts from the LEDs as the kernel boots them (trigger none, off), the battery
/// light off and no log record.
class LedClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int led = 0; led < 3; ++led) {
      ASSERT_EQ(write_file(led_file(led, "trigger"), "none").open_error, 0);
      ASSERT_EQ(write_file(led_file(led, "brightness"), "0").open_error, 0);
    }
    ZeLogTestSetEcho(false);
    ASSERT_EQ(turn_off(1), 0);
    ZeLogTestStartCapture();
  }

  /// The texts logged since the case started (or since the last call).
  static std::vector<std::string> records() {
    std::vector<std::string> texts;
    ZeLogTestRecord record{};
    for (std::size_t index = 0; ZeLogTestGetRecord(index, &record); ++index) {
      texts.emplace_back(record.text);
    }
    ZeLogTestStartCapture();
    return texts;
  }

  /// Selects the timer trigger on all three LEDs, as a device's boot setup may do.
  static void select_timer_everywhere() {
    for (int led = 0; led < 3; ++led) {
      ASSERT_EQ(write_file(led_file(led, "trigger"), "timer").open_error, 0);
    }
  }

  static void expect_delays(int led, const std::string& on, const std::string& off) {
    EXPECT_EQ(read_file(led_file(led, "delay_on")), on) << kLeds[static_cast<std::size_t>(led)];
    EXPECT_EQ(read_file(led_file(led, "delay_off")), off) << kLeds[static_cast<std::size_t>(led)];
  }
};

/// Removes the LED class devices for one case and brings them back afterwards.
class MissingLedsTest : public LedClassTest {
 protected:
  void SetUp() override {
    LedClassTest::SetUp();
    ASSERT_EQ(syscall(SYS_delete_module, kModuleName, O_NONBLOCK), 0) << std::strerror(errno);
    ASSERT_FALSE(exists("/sys/class/leds/red"));
  }
  void TearDown() override {
    const int fd = ::open(module_path, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << module_path;
    EXPECT_EQ(syscall(SYS_finit_module, fd, "", 0), 0) << std::strerror(errno);
    ::close(fd);
  }
};

// ---- The kernel's LED class itself, as the library meets it -----------------------------------

using StockKernel = LedClassTest;

TEST_F(StockKernel, DelayFilesExistOnlyWhileTheTimerIsActive) {
  const std::string delay_on = led_file(0, "delay_on");
  EXPECT_EQ(write_file(delay_on, "100").open_error, EACCES);
  EXPECT_FALSE(exists(delay_on)) << "nothing is created";

  ASSERT_EQ(write_file(led_file(0, "trigger"), "timer").open_error, 0);
  expect_delays(0, "500", "500");
  EXPECT_EQ(write_file(delay_on, "50").open_error, 0);
  EXPECT_EQ(write_file(led_file(0, "delay_off"), "50").open_error, 0);
  EXPECT_EQ(shown()[0], blinking(255)) << "at max while the brightness is 0";

  ASSERT_EQ(write_file(led_file(0, "brightness"), "7").open_error, 0);
  EXPECT_EQ(shown()[0], blinking(7)) << "a non-zero brightness keeps it blinking";

  ASSERT_EQ(write_file(led_file(0, "brightness"), "0").open_error, 0);
  EXPECT_EQ(trigger_of(0), "none");
  EXPECT_FALSE(exists(delay_on));
  EXPECT_EQ(shown()[0], steady(0));
}

TEST_F(StockKernel, BrightnessIsCheckedAtTheWrite) {
  const std::string brightness = led_file(1, "brightness");
  EXPECT_EQ(write_file(brightness, "300").write_error, 0);
  EXPECT_EQ(read_file(brightness), "255") << "clamped";
  for (const char* refused : {"-1", "abc"}) {
    const WriteErrors errors = write_file(brightness, refused);
    EXPECT_EQ(errors.open_error, 0) << refused;
    EXPECT_EQ(errors.write_error, EINVAL) << refused;
  }
}

TEST_F(StockKernel, OnlyTheLedAttributesCanBeOpened) {
  EXPECT_EQ(write_file(led_file(2, "max_brightness"), "1").open_error, EACCES);
  EXPECT_EQ(write_file(led_file(2, "new_file"), "1").open_error, EACCES);
  EXPECT_EQ(write_file("/sys/class/leds/amber/brightness", "1").open_error, ENOENT);
}

// ---- Either build ------------------------------------------------------------------------------

using AnyMode = LedClassTest;

TEST_F(AnyMode, SteadyColorsShowTheirBrightness) {
  for (const uint32_t color : {0xFF8000U, 0x010203U, 0xFFFFFFU}) {
    ASSERT_EQ(turn_on(1, effect_of(color)), 0);
    EXPECT_EQ(shown(), (std::array<Shown, 3>{steady(color >> 16), steady((color >> 8) & 0xFF),
                                             steady(color & 0xFF)}))
        << std::hex << color;
    EXPECT_EQ(triggers(), (std::vector<std::string>{"none", "none", "none"}));
  }
  ASSERT_EQ(turn_off(1), 0);
  ASSERT_EQ(turn_on_multi(2, {effect_of(0x0000FF).light_color}), 0);
  EXPECT_EQ(levels(), (Levels{0, 0, 255}));
  EXPECT_TRUE(records().empty());
}

TEST_F(AnyMode, TurnOffDarkensAllThree) {
  ASSERT_EQ(turn_on(1, effect_of(0x204060)), 0);
  EXPECT_EQ(turn_off(1), 0);
  EXPECT_EQ(shown(), (std::array<Shown, 3>{steady(0), steady(0), steady(0)}));
  EXPECT_TRUE(records().empty());
}

TEST_F(AnyMode, TheBatteryLightHoldsTheNotificationBack) {
  ASSERT_EQ(turn_on(1, effect_of(0x00FF00)), 0);
  EXPECT_EQ(turn_on(2, effect_of(0xFF0000)), 0);
  EXPECT_EQ(turn_on_multi(2, {effect_of(0x0000FF).light_color}), 0);
  EXPECT_EQ(shown(), (std::array<Shown, 3>{steady(0), steady(255), steady(0)}));
  EXPECT_EQ(records(),
            std::vector<std::string>(2, "set_light_notification not set for battery_light is on"));
  ASSERT_EQ(turn_off(1), 0);
  EXPECT_EQ(turn_on(2, effect_of(0xFF0000)), 0);
  EXPECT_EQ(shown(), (std::array<Shown, 3>{steady(255), steady(0), steady(0)}));
}

// ---- The build that selects triggers -----------------------------------------------------------

using TriggerMode = LedClassTest;

TEST_F(TriggerMode, BlinkSelectsTheTimerAndTheLedsToggle) {
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"timer", "timer", "timer"}));
  for (int led = 0; led < 3; ++led) {
    expect_delays(led, "50", "50");
  }
  EXPECT_EQ(shown(), (std::array<Shown, 3>{blinking(0x40), blinking(0x80), blinking(0xC0)}));
  EXPECT_TRUE(records().empty());
}

TEST_F(TriggerMode, SteadyAfterBlinkEndsTheTimer) {
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  ASSERT_EQ(turn_on(1, effect_of(0x00FF00)), 0);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"none", "none", "none"}));
  EXPECT_FALSE(exists(led_file(1, "delay_on")));
  EXPECT_EQ(shown(), (std::array<Shown, 3>{steady(0), steady(255), steady(0)}));
  EXPECT_TRUE(records().empty());
}

TEST_F(TriggerMode, BlinkWithAZeroChannelLeavesThatLedOff) {
  ASSERT_EQ(turn_on(2, blink_of(0xFF00FF)), 0);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"timer", "none", "timer"}));
  EXPECT_EQ(shown(), (std::array<Shown, 3>{blinking(255), steady(0), blinking(255)}));
  EXPECT_TRUE(records().empty());
}

TEST_F(TriggerMode, BlinkAfterTurnOffBlinksAgain) {
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  ASSERT_EQ(turn_off(1), 0);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"none", "none", "none"}));
  EXPECT_EQ(shown(), (std::array<Shown, 3>{steady(0), steady(0), steady(0)}));
  ASSERT_EQ(turn_on(1, blink_of(0x102030)), 0);
  EXPECT_EQ(shown(), (std::array<Shown, 3>{blinking(0x10), blinking(0x20), blinking(0x30)}));
  EXPECT_TRUE(records().empty());
}

using TriggerModeMissingLeds = MissingLedsTest;

TEST_F(TriggerModeMissingLeds, TurnOnFailsAtTheTriggerAndTurnOffAtEachBrightness) {
  EXPECT_EQ(turn_on(1, effect_of(0x010101)), -1);
  EXPECT_EQ(records(),
            (std::vector<std::string>{"write trigger_file error", "operate G_RED_LED error"}));
  EXPECT_EQ(turn_off(1), -1);
  EXPECT_EQ(records(), std::vector<std::string>(3, "write led_file error"));
}

// ---- The default build on a stock kernel: the failures it is known for -------------------------

using DefaultMode = LedClassTest;

TEST_F(DefaultMode, BlinkFailsAtTheFirstDelayWhenNoTimerIsActive) {
  EXPECT_EQ(turn_on(1, blink_of(0x4080C0)), -1);
  EXPECT_EQ(records(),
            (std::vector<std::string>{"write delay_on_file error", "operate G_RED_LED error"}));
  EXPECT_FALSE(exists(led_file(0, "delay_on"))) << "nothing is created";
  EXPECT_EQ(shown(), (std::array<Shown, 3>{steady(0x40), steady(0), steady(0)}));
}

TEST_F(DefaultMode, BlinkWorksWhileTheTimerIsActive) {
  select_timer_everywhere();
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  for (int led = 0; led < 3; ++led) {
    expect_delays(led, "50", "50");
  }
  EXPECT_EQ(shown(), (std::array<Shown, 3>{blinking(0x40), blinking(0x80), blinking(0xC0)}));
  EXPECT_TRUE(records().empty());
}

TEST_F(DefaultMode, SteadyAfterBlinkKeepsBlinkingAndReportsSuccess) {
  select_timer_everywhere();
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  EXPECT_EQ(turn_on(1, effect_of(0x00FF00)), 0);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"none", "timer", "none"}));
  EXPECT_EQ(shown(), (std::array<Shown, 3>{steady(0), blinking(255), steady(0)}));
  EXPECT_TRUE(records().empty());
}

TEST_F(DefaultMode, BlinkFailsAtAZeroChannel) {
  select_timer_everywhere();
  EXPECT_EQ(turn_on(1, blink_of(0xFF00FF)), -1);
  EXPECT_EQ(records(),
            (std::vector<std::string>{"write delay_on_file error", "operate G_GREEN_LED error"}));
  EXPECT_EQ(triggers(), (std::vector<std::string>{"timer", "none", "timer"}));
  expect_delays(0, "50", "50");
  EXPECT_EQ(shown()[1], steady(0));
}

TEST_F(DefaultMode, BlinkFailsAfterATurnOff) {
  select_timer_everywhere();
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  ASSERT_EQ(turn_off(1), 0);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"none", "none", "none"}));
  EXPECT_EQ(turn_on(1, blink_of(0x4080C0)), -1);
  EXPECT_EQ(records(),
            (std::vector<std::string>{"write delay_on_file error", "operate G_RED_LED error"}));
}

using DefaultModeMissingLeds = MissingLedsTest;

TEST_F(DefaultModeMissingLeds, TurnOnFailsAtTheBrightnessAndTurnOffAtEach) {
  EXPECT_EQ(turn_on(1, effect_of(0x010101)), -1);
  EXPECT_EQ(records(),
            (std::vector<std::string>{"write led_file error", "operate G_RED_LED error"}));
  EXPECT_EQ(turn_off(1), -1);
  EXPECT_EQ(records(), std::vector<std::string>(3, "write led_file error"));
}

/// One line per case and a summary, for the host to read off the serial console.
class KtestLines : public ::testing::EmptyTestEventListener {
 public:
  explicit KtestLines(std::string mode) : mode_(std::move(mode)) {}

  void OnTestEnd(const ::testing::TestInfo& info) override {
    std::printf("KTEST %s %s %s.%s\n", info.result()->Passed() ? "PASS" : "FAIL", mode_.c_str(),
                info.test_suite_name(), info.name());
    std::fflush(stdout);
  }

  void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
    std::printf("KTEST SUMMARY %s pass=%d fail=%d\n", mode_.c_str(), unit.successful_test_count(),
                unit.failed_test_count());
    std::fflush(stdout);
  }

 private:
  std::string mode_;
};

}  // namespace
}  // namespace qorlight::kernel_test

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "default" && mode != "triggers") {
    std::fprintf(stderr, "usage: %s default|triggers MODULE.ko\n", argv[0]);
    return 2;
  }
  qorlight::kernel_test::module_path = argv[2];
  // Set before initialisation, which picks the result printer by them.
  ::testing::GTEST_FLAG(filter) =
      mode == "default" ? "StockKernel.*:AnyMode.*:DefaultMode*" : "AnyMode.*:TriggerMode*";
  ::testing::GTEST_FLAG(brief) = true;
  ::testing::GTEST_FLAG(color) = "no";
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(
      new qorlight::kernel_test::KtestLines(mode));
  return RUN_ALL_TESTS();
}
