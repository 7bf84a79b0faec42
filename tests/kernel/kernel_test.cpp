// SPDX-License-Identifier: MIT
// Runs inside the test VM: loads the qorlight_test_leds module with the LEDs of the mode the
// linked library was configured for (led_tree/configured_led_mode.h), or for a build that
// discovers its LEDs with those of a board, drives the library on the kernel's own LED class, and
// checks the outcome through sysfs and the module's log of what the LED core drove into each LED
// (or sub-LED of the multicolor device, or beside a single-color LED).
//
// Usage: qorlight_kernel_test BUILD MODULE.ko [BOARD] [MAXIMA | without-MODULE]
//   BUILD names the build's configuration (`configuration_name`): the row of the table of LED
//   modes (cmake/QorlightLedMode.cmake) it was configured as, and any setting it has beyond the
//   row; MODULE.ko is loaded with that mode's LEDs (and, for a multicolor LED, its multi_index),
//   and again after the cases that remove the LEDs. Without MAXIMA every LED has max_brightness
//   255 and every case of the mode's writer runs (`cases_of`); MAXIMA ("1,192,511" for the red,
//   green and blue LEDs, "511" for a multicolor LED) gives the LEDs those maxima and runs the
//   cases of the maxima. The library keeps a maximum it read for the life of the process, so
//   each set of maxima has a process of its own. Instead of MAXIMA, "without-ledtrig-timer" runs
//   the cases of a build that selects the timer trigger on a kernel without the trigger's module
//   (`WithoutModuleTest`): each unloads the module ledtrig_timer and loads it again from
//   ledtrig-timer.ko beside MODULE.ko; "without-ledtrig-pattern" does the same with the pattern
//   trigger's module, for a build that breathes.
//
//   A build that discovers its LEDs names none, and keeps what it found for the life of the
//   process: BUILD is then any row of the table that discovers (they are one build; with
//   "_breathing" after it for the build that breathes, `configuration_name`), and BOARD, one of
//   `kBoards`, gives the LEDs the module loads for it to find, which the cases of the row's
//   writer and the board check's (`BoardCheck`) then expect.
//
// Prints "KTEST PASS|FAIL <run> <case>" per case and "KTEST SUMMARY <run> pass=N fail=M", the
// run being its operands but MODULE.ko joined by ":": BUILD, BUILD:MAXIMA, BUILD:BOARD, ...
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "led_tree/configured_led_mode.h"
#include "qorlight/qorlight.h"
#include "zelog/zelog_test.h"

namespace qorlight::kernel_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, the clock of the module's log
using Levels = std::array<unsigned, 3>;   // red, green, blue
using qorlight::testing::kColorOrder;
using qorlight::testing::kConfiguredLedMode;
namespace led = qorlight::led;
using qorlight::testing::LedMode;

/// Whether the build fades flash mode 2 (`led::kBreathing`): a build's own choice, whatever LEDs
/// a build that discovers them finds.
bool build_breathes() { return kConfiguredLedMode.has(led::kBreathing); }

/// The cases that apply to a writer, as a googletest filter: with `every_case` all of them,
/// else those of the LEDs' maxima. The LED class itself (StockLeds) is checked in the modes that
/// leave triggers alone: a trigger-aware mode drives the same devices. Flash mode 2 has the cases
/// of its breath in a build that breathes, and in the other builds that select triggers one that
/// shows it blinking as mode 1 with the pattern trigger at hand.
std::string cases_of(const LedMode& writer, bool every_case) {
  const bool multicolor = writer.kind == led::LedKind::kMulticolor;
  std::string maxima_cases = "StockMaxima.*:LedLevels.*";
  if (multicolor) {
    maxima_cases += ":StockMulticolorMaxima.*";
  }
  if (build_breathes()) {
    maxima_cases += ":BreathLevels.*";
  }
  if (!every_case) {
    return maxima_cases;
  }
  const std::string mode_2_cases =
      build_breathes() ? "Breathing.*:Breaths/RequestChange.*:" : "ModeTwo.*:";
  if (multicolor) {
    return "StockLeds.*:StockMulticolor.*:*MulticolorWriteOrder.*:AnyMode*:SelectedTimer.*:"
           "Requests/RequestChange.*:" +
           mode_2_cases + maxima_cases;
  }
  return writer.has(led::kTriggers)
             ? "AnyMode*:SelectedTimer.*:Requests/RequestChange.*:" + mode_2_cases + maxima_cases
             : "StockLeds.*:AnyMode*:UntriggeredBlink.*:" + maxima_cases;
}

/// A board for a build that discovers its LEDs (the BOARD of a run): its indicator, named as
/// real boards name theirs (the kernel's "devicename:color:function", or a driver's own names),
/// and the other LEDs beside it that discovery must pass over.
struct Board {
  /// The indicator; its name is the board's, its max_brightness 0 as each LED's is read.
  LedMode indicator;
  /// The indicator's function as the board check reports it ("" for none, and for sibling
  /// LEDs named alike but for their colors).
  const char* function;
  /// The module's "others": the LEDs beside the indicator, or "".
  const char* others;
  /// Beside a single-color indicator, an LED that must stay dark, logged with it; else null.
  const char* dark_beside;
  /// Whether the run starts without the indicator, which loads only after a call found none
  /// (`LateLeds`).
  bool loads_late;
};

/// A board's indicator of three separate LEDs, written trigger-aware, as discovery drives them.
constexpr LedMode separate_leds(const char* name, const char* title,
                                std::array<const char*, 3> leds) {
  return {name,        title, led::LedKind::kSeparate, led::kTriggers | led::kDiscover, leds,
          kColorOrder, 0};
}

/// A board's single-color indicator `device`, written as one channel of trigger-aware separate
/// LEDs.
constexpr LedMode single_led(const char* name, const char* title, const char* device) {
  return {name,
          title,
          led::LedKind::kSingle,
          led::kTriggers | led::kDiscover,
          {device, device, device},
          kColorOrder,
          0};
}

/// A board's multicolor indicator `device`, its sub-LEDs of the colors of `index` in that order.
constexpr LedMode multicolor_led(const char* name, const char* title, const char* device,
                                 std::array<const char*, 3> index) {
  return {name,
          title,
          led::LedKind::kMulticolor,
          led::kTriggers | led::kDiscover,
          {device, device, device},
          index,
          0};
}

constexpr Board kBoards[] = {
    // Downstream kernels' names; the flash and torch have functions that never qualify.
    {separate_leds("bare", "bare names beside a flash and a torch", {"red", "green", "blue"}), "",
     "white:flash,white:torch", nullptr, false},
    // A status indicator before one of no function.
    {separate_leds("status", "status LEDs beside bare ones",
                   {"red:status", "green:status", "blue:status"}),
     "status", "red,green,blue", nullptr, false},
    // A status indicator before an indicator one; the device part names the LEDs' chip.
    {separate_leds("device", "device-prefixed status LEDs beside indicator ones",
                   {"tcpm:red:status", "tcpm:green:status", "tcpm:blue:status"}),
     "status", "red:indicator,green:indicator,blue:indicator", nullptr, false},
    // A phone's GPIO LEDs, whose driver loads after the first calls.
    {separate_leds("late", "indicator LEDs that load after a call found none",
                   {"red:indicator", "green:indicator", "blue:indicator"}),
     "indicator", "", nullptr, true},
    // Within one function a multicolor LED before separate ones; the index is that of a Qualcomm
    // LPG device tree.
    {multicolor_led("lpg", "a multicolor LED beside separate status LEDs and a flash", "rgb:status",
                    {"blue", "green", "red"}),
     "status", "red:status,green:status,blue:status,white:flash", nullptr, false},
    // A Motorola phone's LEDs, named by their driver's label with the color last.
    {separate_leds("status-led", "sibling LEDs named with the color last beside a flash",
                   {"status-led:red", "status-led:green", "status-led:blue"}),
     "", "white:flash", nullptr, false},
    // A Nokia phone's LED chip, naming its channels by letter, with its keyboard lights beside.
    {separate_leds("lp5523", "sibling LEDs named by channel letter beside keyboard lights",
                   {"lp5523:r", "lp5523:g", "lp5523:b"}),
     "", "lp5523:kb1,lp5523:kb2", nullptr, false},
    // A phone whose only notification LED is white; the indicator LED beside it is what a
    // laptop's camera privacy LED is called, which a notification must never light.
    {single_led("single", "one white status LED beside a white indicator LED and a flash",
                "white:status"),
     "status", "white:flash", "white:indicator", false},
};

constexpr const char* kModuleName = "qorlight_test_leds";
constexpr const char* kLog = "/sys/kernel/debug/qorlight_test_leds/log";
constexpr int32_t kBlinkMs = 50;

/// The run's operands, for the KTEST lines.
std::string run_name;
std::string module_path;
/// The LED mode the run's cases expect: the build's own, or the indicator of the run's board.
const LedMode* run_mode = &kConfiguredLedMode;
/// The run's board, for a build that discovers its LEDs; else null.
const Board* board = nullptr;

/// A trigger's module, which a run can go without.
struct TriggerModule {
  const char* name;     ///< as the kernel names it loaded
  const char* file;     ///< its file, beside MODULE.ko, where the VM's init loads it from
  const char* trigger;  ///< the trigger it registers
};
constexpr TriggerModule kTimerModule = {"ledtrig_timer", "ledtrig-timer.ko", "timer"};
constexpr TriggerModule kPatternModule = {"ledtrig_pattern", "ledtrig-pattern.ko", "pattern"};
constexpr const TriggerModule* kTriggerModules[] = {&kTimerModule, &kPatternModule};

/// The last operand of a run whose cases go without `module`: "without-ledtrig-timer".
std::string without_operand(const TriggerModule& module) {
  const std::string_view file = module.file;
  return "without-" + std::string(file.substr(0, file.rfind(".ko")));
}

/// The module the run's cases go without, or null.
const TriggerModule* without_module = nullptr;

/// The cases of the run: those of its writer, with the board check's for a build that discovers
/// its LEDs. A board whose indicator loads late runs its own case alone, as that case needs the
/// first calls of the process. A run without a trigger's module runs the cases of that alone.
std::string cases_of_run(bool every_case) {
  if (without_module == &kTimerModule) {
    return board != nullptr ? "NoTimerModule.*:NoTimerModuleCheck.*" : "NoTimerModule.*";
  }
  if (without_module == &kPatternModule) {
    return "NoPatternModule.*";
  }
  if (board != nullptr && board->loads_late) {
    return "LateLeds.*";
  }
  const std::string cases = cases_of(*run_mode, every_case);
  return board != nullptr ? cases + ":BoardCheck.*" : cases;
}

bool multicolor() { return run_mode->kind == led::LedKind::kMulticolor; }
bool single() { return run_mode->kind == led::LedKind::kSingle; }
std::size_t device_count() { return multicolor() || single() ? 1 : run_mode->leds.size(); }
const char* device_name(std::size_t device) { return run_mode->leds[device]; }

/// Each device's max_brightness, as the module gets it (one per separate LED, in red, green,
/// blue order, or the multicolor or single-color LED's one).
std::vector<unsigned> device_maxima;

unsigned max_of_device(std::size_t device) { return device_maxima[device]; }
/// The maximum of the LED (or sub-LED) that shows the channel (0 red, 1 green, 2 blue): a
/// single-color LED shows every channel.
unsigned max_of_channel(std::size_t channel) {
  return max_of_device(multicolor() || single() ? 0 : channel);
}

/// `items` joined by `separator`.
std::string joined(const std::array<const char*, 3>& items, const char* separator) {
  std::string text;
  for (const char* item : items) {
    text += (text.empty() ? "" : separator) + std::string(item);
  }
  return text;
}

/// The LED logged beside a single-color indicator, which must stay dark, or null.
const char* dark_beside() { return board != nullptr ? board->dark_beside : nullptr; }

/// The module's parameters for the run's LEDs, or "" when a name cannot be one (the kernel
/// splits parameters at blanks and lists at commas). A single-color LED is logged first, the
/// LED beside it (at 255) second.
std::string module_parameters() {
  for (const char* name : run_mode->leds) {
    if (std::string_view(name).find_first_of(", \t\n\"") != std::string_view::npos) {
      return "";
    }
  }
  std::string maxima;
  for (const unsigned max : device_maxima) {
    maxima += (maxima.empty() ? "" : ",") + std::to_string(max);
  }
  const std::string others =
      board != nullptr && *board->others != '\0' ? std::string(" others=") + board->others : "";
  std::string leds;
  if (multicolor()) {
    leds = std::string("multicolor=") + device_name(0) +
           " index=" + joined(run_mode->multi_index, ",");
  } else if (single()) {
    leds = std::string("leds=") + device_name(0);
    if (dark_beside() != nullptr) {
      leds += std::string(",") + dark_beside();
      maxima += ",255";
    }
  } else {
    leds = "leds=" + joined(run_mode->leds, ",");
  }
  return leds + " max_brightness=" + maxima + others;
}

/// Loads the module file at `path` with `parameters`; the error, or "" when loaded.
std::string load_module_file(const std::string& path, const std::string& parameters) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::strerror(errno);
  }
  const long loaded = syscall(SYS_finit_module, fd, parameters.c_str(), 0);
  const int error = errno;
  ::close(fd);
  return loaded == 0 ? "" : std::strerror(error);
}

/// Loads the test LED module with `parameters`; the error, or "" when loaded.
std::string load_module_with(const std::string& parameters) {
  return load_module_file(module_path, parameters);
}

/// Loads the module with the run's LEDs; the error, or "" when loaded.
std::string load_module() {
  const std::string parameters = module_parameters();
  if (parameters.empty()) {
    return "an LED name holds a comma or a blank, which a module parameter cannot carry";
  }
  return load_module_with(parameters);
}

/// Unloads the module `name`; the error, or "" when unloaded.
std::string unload_module_named(const char* name) {
  return syscall(SYS_delete_module, name, O_NONBLOCK) == 0 ? "" : std::strerror(errno);
}

/// Unloads the test LED module, its LEDs with it; the error, or "" when unloaded.
std::string unload_module() { return unload_module_named(kModuleName); }

std::string trigger_module_file(const TriggerModule& module) {
  return module_path.substr(0, module_path.rfind('/') + 1) + module.file;
}

bool trigger_module_loaded(const TriggerModule& module) {
  return ::access(("/sys/module/" + std::string(module.name)).c_str(), F_OK) == 0;
}

/// Loads the trigger's module from its file, as the VM's init does; the error, or "".
std::string load_trigger_module(const TriggerModule& module) {
  return load_module_file(trigger_module_file(module), "");
}

/// The levels of the module's LEDs in the order it logs them (the multicolor LED's sub-LEDs in
/// multi_index order) as red, green, blue.
Levels channels_of(const Levels& logged) {
  if (!multicolor()) {
    return logged;
  }
  Levels channels{};
  for (std::size_t i = 0; i < logged.size(); ++i) {
    channels[qorlight::testing::channel_of_color(run_mode->multi_index[i])] = logged[i];
  }
  return channels;
}

/// `rgb` as the multicolor LED's multi_intensity: the three numbers in multi_index order.
std::string intensities_of(const Levels& rgb) {
  std::string text;
  for (const char* color : run_mode->multi_index) {
    text +=
        (text.empty() ? "" : " ") + std::to_string(rgb[qorlight::testing::channel_of_color(color)]);
  }
  return text;
}

std::string led_dir(std::size_t device) {
  return "/sys/class/leds/" + std::string(device_name(device));
}
std::string led_file(std::size_t device, const char* file) { return led_dir(device) + "/" + file; }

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
  bool ok() const { return open_error == 0 && write_error == 0; }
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

/// The triggers the trigger file offers, the active one without its brackets.
std::set<std::string> offered_triggers(std::size_t device) {
  std::istringstream words(read_file(led_file(device, "trigger")));
  std::set<std::string> offered;
  for (std::string word; words >> word;) {
    offered.insert(word.front() == '[' ? word.substr(1, word.size() - 2) : word);
  }
  return offered;
}

/// The active trigger: the bracketed name in the trigger file.
std::string trigger_of(std::size_t device) {
  const std::string all = read_file(led_file(device, "trigger"));
  const std::size_t open = all.find('[');
  const std::size_t close = all.find(']', open);
  return open == std::string::npos || close == std::string::npos
             ? all
             : all.substr(open + 1, close - open - 1);
}

std::vector<std::string> triggers() {
  std::vector<std::string> all;
  for (std::size_t device = 0; device < device_count(); ++device) {
    all.push_back(trigger_of(device));
  }
  return all;
}

/// The trigger `name` on every device of the mode.
std::vector<std::string> everywhere(const char* name) {
  return std::vector<std::string>(device_count(), name);
}

// ---- The module's log of drives ----------------------------------------------------------------

/// One drive by the LED core: the levels of all three LEDs after it, and which it set.
struct Drive {
  Clock::time_point at;
  unsigned driven = 0;  // bit mask, 1 << LED
  Levels levels{};
};

struct Log {
  std::vector<Drive> drives;  // the first: the levels when the log was restarted
  unsigned lost = 0;
};

std::ostream& operator<<(std::ostream& out, const Log& log) {
  if (log.drives.empty()) {
    return out << "empty log";
  }
  const Clock::time_point start = log.drives.front().at;
  out << "log (ms since its start, LEDs driven, levels):";
  for (const Drive& drive : log.drives) {
    out << "\n  " << std::chrono::duration<double, std::milli>(drive.at - start).count() << " "
        << drive.driven << " " << drive.levels[0] << " " << drive.levels[1] << " "
        << drive.levels[2];
  }
  if (log.lost > 0) {
    out << "\n  lost " << log.lost;
  }
  return out;
}

void restart_log() { ASSERT_TRUE(write_file(kLog, "1").ok()); }

Log read_log() {
  std::ifstream in(kLog);
  Log log;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (line.rfind("lost ", 0) == 0) {
      fields.ignore(5) >> log.lost;
      continue;
    }
    unsigned long long ns = 0;
    Drive drive;
    Levels logged{};
    fields >> ns >> drive.driven >> logged[0] >> logged[1] >> logged[2];
    drive.levels = channels_of(logged);
    drive.at = Clock::time_point(std::chrono::nanoseconds(ns));
    log.drives.push_back(drive);
  }
  return log;
}

/// The levels the LED core drove last.
Levels levels() {
  restart_log();
  const Log log = read_log();
  return log.drives.empty() ? Levels{} : log.drives.front().levels;
}

// ---- What the LEDs showed ----------------------------------------------------------------------

/// The times of a blink.
struct Delays {
  int32_t on_ms = kBlinkMs;
  int32_t off_ms = kBlinkMs;
  std::chrono::milliseconds period() const { return std::chrono::milliseconds(on_ms + off_ms); }
};

/// What one LED does: stays at a level without being driven, blinks between 0 and a level
/// (a sub-LED whose intensity is 0 is driven at every edge of its device and stays 0), breathes
/// (rises from 0 through the levels between to a level and falls back, period after period), or
/// none of these.
struct Shown {
  enum Kind { kSteady, kBlinking, kBreathing, kErratic } kind;
  unsigned level;
  bool operator==(const Shown& other) const { return kind == other.kind && level == other.level; }
};
constexpr Shown steady(unsigned level) { return {Shown::kSteady, level}; }
constexpr Shown blinking(unsigned level) { return {Shown::kBlinking, level}; }
constexpr Shown breathing(unsigned level) { return {Shown::kBreathing, level}; }
using AllShown = std::array<Shown, 3>;

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  switch (shown.kind) {
    case Shown::kSteady:
      return out << "steady at " << shown.level;
    case Shown::kBlinking:
      return out << "blinking at " << shown.level;
    case Shown::kBreathing:
      return out << "breathing up to " << shown.level;
    case Shown::kErratic:
      break;
  }
  return out << "neither steady, blinking nor breathing";
}

/// A kernel timer never fires early, but an edge may come late by up to a jiffy (4 ms at the
/// Debian kernel's 250 Hz), which shortens the phase after it.
constexpr auto kEdgeSlack = 10ms;

/// The pattern trigger steps every 50 ms in whole jiffies, 13 of 4 ms at 250 Hz, and the timer
/// wheel fires a timer one jiffy after that, so a step lasts 56 ms.
constexpr auto kPatternStep = 56ms;

/// One LED in the log from a time on: its level then, and every drive of it after.
struct Trace {
  unsigned level_then = 0;
  std::vector<const Drive*> after;
};

Trace trace_of(const Log& log, std::size_t led, Clock::time_point from) {
  Trace trace{log.drives.front().levels[led], {}};
  for (const Drive& drive : log.drives) {
    if (drive.at <= from) {
      trace.level_then = drive.levels[led];
    } else if ((drive.driven & (1U << led)) != 0) {
      trace.after.push_back(&drive);
    }
  }
  return trace;
}

/// When the LED of `trace` reached `peak` from below.
std::vector<Clock::time_point> peak_times(const Trace& trace, std::size_t led, unsigned peak) {
  std::vector<Clock::time_point> times;
  unsigned previous = trace.level_then;
  for (const Drive* drive : trace.after) {
    const unsigned level = drive->levels[led];
    if (level == peak && previous < peak) {
      times.push_back(drive->at);
    }
    previous = level;
  }
  return times;
}

/// Whether `trace` is a breath of `delays` up to `peak`: the level turns only at 0 and at the
/// peak, passes levels between on the way up and on the way down, and reaches the peak once a
/// period, at least three times, each on_time + off_time after the last within 10 % and a
/// pattern step. The kernel's timers make a period that long: each step lasts 56 ms rather than
/// 50, and a hold of 64 jiffies or more ends at the wheel's next 8 jiffies, so a breath of 600 ms
/// on and 400 off plays in up to 1104 ms; one whose ramps were a step longer (not written 50 ms
/// short) would take 1216.
bool breathes(const Trace& trace, std::size_t led, unsigned peak, Delays delays) {
  int direction = 0;  // 1 rising, -1 falling
  bool between_rising = false;
  bool between_falling = false;
  unsigned previous = trace.level_then;
  for (const Drive* drive : trace.after) {
    const unsigned level = drive->levels[led];
    if (level == previous) {
      continue;
    }
    const int now = level > previous ? 1 : -1;
    if (direction != 0 && now != direction && previous != (direction > 0 ? peak : 0U)) {
      return false;
    }
    direction = now;
    if (level > 0 && level < peak) {
      (now > 0 ? between_rising : between_falling) = true;
    }
    previous = level;
  }
  const std::vector<Clock::time_point> peaks = peak_times(trace, led, peak);
  if (!between_rising || !between_falling || peaks.size() < 3) {
    return false;
  }
  const auto period = delays.period();
  const auto tolerance = period / 10 + kPatternStep;
  for (std::size_t i = 0; i + 1 < peaks.size(); ++i) {
    const auto gap = peaks[i + 1] - peaks[i];
    if (gap < period - tolerance || gap > period + tolerance) {
      return false;
    }
  }
  return true;
}

/// What one LED did in the log from `from` on: its level then, and every drive after.
Shown shown_by(const Log& log, std::size_t led, Clock::time_point from, Delays delays) {
  const Trace trace = trace_of(log, led, from);
  if (trace.after.empty()) {
    return steady(trace.level_then);
  }
  std::set<unsigned> values = {trace.level_then};
  for (const Drive* drive : trace.after) {
    values.insert(drive->levels[led]);
  }
  const unsigned level = *values.rbegin();
  if (values.size() > 2 && *values.begin() == 0) {
    return breathes(trace, led, level, delays) ? breathing(level) : Shown{Shown::kErratic, 0};
  }
  const bool toggles = values.size() == 2 && *values.begin() == 0;
  if (trace.after.size() < 4 || !(toggles || values == std::set<unsigned>{0})) {
    return {Shown::kErratic, 0};
  }
  // Each phase between two edges lasted at least as long as asked: none is left of other times.
  for (std::size_t i = 0; level > 0 && i + 1 < trace.after.size(); ++i) {
    const int32_t asked = trace.after[i]->levels[led] > 0 ? delays.on_ms : delays.off_ms;
    if (trace.after[i + 1]->at - trace.after[i]->at <
        std::chrono::milliseconds(asked) - kEdgeSlack) {
      return {Shown::kErratic, 0};
    }
  }
  return blinking(level);
}

struct Observed {
  AllShown shown;
  Log log;  // for the failure message
  Clock::time_point from;
};

Observed observe(Clock::time_point from, Delays delays) {
  Observed seen{{}, read_log(), from};
  for (std::size_t led = 0; led < 3; ++led) {
    seen.shown[led] = seen.log.lost > 0 || seen.log.drives.empty()
                          ? Shown{Shown::kErratic, 0}
                          : shown_by(seen.log, led, from, delays);
  }
  return seen;
}

/// What each LED does after a settling time (a brightness written while blinking takes effect
/// at the next edge), over a few blink periods.
Observed settled(Delays delays = {}) {
  std::this_thread::sleep_for(2 * delays.period());
  restart_log();
  const Clock::time_point from = Clock::now();
  std::this_thread::sleep_for(6 * delays.period());
  return observe(from, delays);
}

AllShown shown(Delays delays = {}) { return settled(delays).shown; }

/// What each LED did from `returned` on, for `watched`; the log must have been restarted before.
Observed since(Clock::time_point returned, Delays delays, std::chrono::milliseconds watched) {
  std::this_thread::sleep_until(returned + watched);
  return observe(returned, delays);
}

// ---- Requests ----------------------------------------------------------------------------------

QorLightEffect effect_of(uint32_t rgb, int32_t flash_mode = 0, int32_t on_time = 0,
                         int32_t off_time = 0) {
  QorLightEffect effect{};
  effect.light_color.color_value = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                    static_cast<uint8_t>(rgb)};
  effect.flash_effect = {flash_mode, on_time, off_time};
  return effect;
}

QorLightEffect blink_of(uint32_t rgb, int32_t on_time = kBlinkMs, int32_t off_time = kBlinkMs,
                        int32_t flash_mode = 1) {
  return effect_of(rgb, flash_mode, on_time, off_time);
}

/// The times of a breath: short, so that a few seconds show several periods.
constexpr int32_t kBreathOnMs = 600;
constexpr int32_t kBreathOffMs = 400;

QorLightEffect breath_of(uint32_t rgb, int32_t on_time = kBreathOnMs,
                         int32_t off_time = kBreathOffMs) {
  return effect_of(rgb, 2, on_time, off_time);
}

// ---- What a request shows on the run's LEDs ----------------------------------------------------

/// The color bytes of the table of levels.
constexpr std::array<unsigned, 4> kLevelBytes = {0x01, 0x40, 0x80, 0xFF};

/// The levels of `kLevelBytes` on an LED whose max_brightness is `max`.
struct MaximumLevels {
  unsigned max;
  std::array<unsigned, 4> levels;
};

/// Worked out from the definition, not by the library's code: byte * max / 255 rounded to the
/// nearest, and at least 1 (0x01 on 1 is 0.004: 1; 0x40 on 6 is 1.51: 2; 0x80 on 511 is 256.5:
/// 257).
constexpr MaximumLevels kMaximumLevels[] = {
    {1, {1, 1, 1, 1}},
    {6, {1, 2, 3, 6}},
    {192, {1, 48, 96, 192}},
    {248, {1, 62, 124, 248}},
    {255, {1, 64, 128, 255}},
    {511, {2, 128, 257, 511}},
    {4095, {16, 1028, 2056, 4095}},
};

/// The row of `kMaximumLevels` for `max`, or nullptr.
const MaximumLevels* levels_of_maximum(unsigned max) {
  for (const MaximumLevels& row : kMaximumLevels) {
    if (row.max == max) {
      return &row;
    }
  }
  return nullptr;
}

/// Colors that give each channel each byte of the table.
constexpr uint32_t kLevelColors[] = {0xFF8040, 0x01FF80, 0x4001FF, 0x804001};

/// The level that shows `byte` on an LED of the maximum `max`: on 255 the byte itself, else
/// (`byte` 0 or of `kLevelBytes`, `max` a row of `kMaximumLevels`) the table's.
unsigned level_of(unsigned byte, unsigned max) {
  if (byte == 0 || max == 255) {
    return byte;
  }
  const auto column = std::find(kLevelBytes.begin(), kLevelBytes.end(), byte) - kLevelBytes.begin();
  return levels_of_maximum(max)->levels.at(static_cast<std::size_t>(column));
}

/// The level of each channel of `rgb` (red, green, blue) on the maximum of the LED that shows it.
Levels channel_levels(uint32_t rgb) {
  Levels levels{};
  for (std::size_t channel = 0; channel < levels.size(); ++channel) {
    levels[channel] = level_of((rgb >> (16 - 8 * channel)) & 0xFFU, max_of_channel(channel));
  }
  return levels;
}

/// The levels of the run's LEDs when the channels are at `channels`: each channel on its LED or
/// sub-LED; a single-color LED at the brightest, the LED beside it dark.
Levels on_leds(const Levels& channels) {
  return single() ? Levels{*std::max_element(channels.begin(), channels.end()), 0, 0} : channels;
}

/// `shown` with each dark LED as it shows while the others flash: a multicolor LED drives a dark
/// sub-LED at 0 at every step of its device; a dark separate or single-color LED is not driven.
AllShown with_dark_leds(AllShown shown) {
  for (Shown& led : shown) {
    if (led.level == 0 && led.kind != Shown::kSteady) {
      led = multicolor() ? blinking(0) : steady(0);
    }
  }
  return shown;
}

/// What the run's LEDs show when the channels show `channels` (`on_leds`, `with_dark_leds`).
AllShown on_leds(const AllShown& channels) {
  if (!single()) {
    return with_dark_leds(channels);
  }
  const Shown brightest = *std::max_element(
      channels.begin(), channels.end(),
      [](const Shown& left, const Shown& right) { return left.level < right.level; });
  return with_dark_leds({brightest, steady(0), steady(0)});
}

/// The levels that show `rgb` on the LEDs of the run.
Levels levels_of(uint32_t rgb) { return on_leds(channel_levels(rgb)); }

/// The run's LEDs at `levels` (of `levels_of`): steady, or blinking.
AllShown steady_at(const Levels& levels) {
  return {steady(levels[0]), steady(levels[1]), steady(levels[2])};
}
AllShown blinking_at(const Levels& levels) {
  return with_dark_leds({blinking(levels[0]), blinking(levels[1]), blinking(levels[2])});
}

/// The run's LEDs showing `rgb` of bytes on LEDs of 255, steady or blinking.
AllShown steady_rgb(uint32_t rgb) { return steady_at(levels_of(rgb)); }
AllShown blinking_rgb(uint32_t rgb) { return blinking_at(levels_of(rgb)); }

uint32_t rgb_of(const QorLightEffect& effect) {
  const auto& color = effect.light_color.color_value;
  return static_cast<uint32_t>(color.red) << 16 | static_cast<uint32_t>(color.green) << 8 |
         color.blue;
}

/// A request to the light: an effect, or turn-off.
using Request = std::optional<QorLightEffect>;

Delays delays_of(const Request& request) {
  if (!request || request->flash_effect.flash_mode == 0) {
    return {};
  }
  return {request->flash_effect.on_time, request->flash_effect.off_time};
}

/// The shortest on_time that fades: a ramp of 50 ms would jump.
constexpr int32_t kShortestBreathMs = 300;

/// What the run's LEDs show of `request` from its return on: turn-off and black leave them dark;
/// else each channel at its level (`channel_levels`), steady for flash mode 0, blinking for
/// modes 1 and 2, but in a build that breathes, mode 2 breathes up to the level where on_time is
/// at least `kShortestBreathMs` and the level (on a multicolor LED, the LED's maximum) at least
/// 2.
AllShown shown_of(const Request& request) {
  const Levels levels = request ? channel_levels(rgb_of(*request)) : Levels{};
  if (levels == Levels{}) {
    return steady_at(levels);
  }
  const QorLightFlashEffect& flash = request->flash_effect;
  const bool blinks = flash.flash_mode == 1 || flash.flash_mode == 2;
  const bool fades =
      flash.flash_mode == 2 && build_breathes() && flash.on_time >= kShortestBreathMs;
  AllShown shown{};
  for (std::size_t channel = 0; channel < shown.size(); ++channel) {
    // The levels a pattern steps through: the channel's own, a multicolor LED's brightness.
    const unsigned range = multicolor() ? max_of_device(0) : levels[channel];
    shown[channel] = !blinks                ? steady(levels[channel])
                     : fades && range >= 2U ? breathing(levels[channel])
                                            : blinking(levels[channel]);
  }
  return on_leds(shown);
}

/// The record of a call that failed at its first device: the red LED, the multicolor LED, or the
/// single-color LED.
std::string first_device_record() {
  return multicolor() ? "operate G_RGB_LED error"
         : single()   ? "operate G_MONO_LED error"
                      : "operate G_RED_LED error";
}

/// The texts logged since the capture started (or since the last call).
std::vector<std::string> records() {
  std::vector<std::string> texts;
  ZeLogTestRecord record{};
  for (std::size_t index = 0; ZeLogTestGetRecord(index, &record); ++index) {
    texts.emplace_back(record.text);
  }
  ZeLogTestStartCapture();
  return texts;
}

/// Every case starts from the LEDs as the module registers them: trigger none, off, a
/// multicolor device at full intensities.
class LedClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t device = 0; device < device_count(); ++device) {
      ASSERT_TRUE(write_file(led_file(device, "trigger"), "none").ok());
      ASSERT_TRUE(write_file(led_file(device, "brightness"), "0").ok());
    }
    if (multicolor()) {
      const unsigned full = max_of_device(0);
      ASSERT_TRUE(
          write_file(led_file(0, "multi_intensity"), intensities_of({full, full, full})).ok());
    }
  }

  static void expect_delays(std::size_t device, const std::string& on, const std::string& off) {
    EXPECT_EQ(read_file(led_file(device, "delay_on")), on) << device_name(device);
    EXPECT_EQ(read_file(led_file(device, "delay_off")), off) << device_name(device);
  }
};

/// A case of the library: the LEDs as booted, the battery light off and no log record.
class LightTest : public LedClassTest {
 protected:
  void SetUp() override {
    LedClassTest::SetUp();
    ZeLogTestSetEcho(false);
    ASSERT_EQ(turn_off(1), 0);
    ZeLogTestStartCapture();
  }

  /// Selects the timer trigger on every device, as a device's boot setup may do.
  static void select_timer_everywhere() {
    for (std::size_t device = 0; device < device_count(); ++device) {
      ASSERT_TRUE(write_file(led_file(device, "trigger"), "timer").ok());
    }
  }
};

/// Removes the LED class devices for one case and brings them back afterwards.
class MissingLedsTest : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    ASSERT_EQ(unload_module(), "");
    ASSERT_FALSE(exists(led_dir(0)));
  }
  void TearDown() override { EXPECT_EQ(load_module(), "") << module_path; }
};

// ---- The kernel's LED class itself, as the library meets it (first device of the mode) --------

using StockLeds = LedClassTest;

TEST_F(StockLeds, TheClassEntryIsALinkItsFilesAreNot) {
  const std::string entry = led_dir(0);
  struct stat status {};
  ASSERT_EQ(::lstat(entry.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  std::array<char, PATH_MAX> target{};
  ASSERT_GT(::readlink(entry.c_str(), target.data(), target.size() - 1), 0);
  const std::string device_path = std::string("/devices/virtual/leds/") + device_name(0);
  EXPECT_NE(std::string(target.data()).find(device_path), std::string::npos) << target.data();
  std::vector<const char*> files = {"brightness", "max_brightness", "trigger"};
  if (multicolor()) {
    files.insert(files.end(), {"multi_index", "multi_intensity"});
  }
  for (const char* file : files) {
    ASSERT_EQ(::lstat(led_file(0, file).c_str(), &status), 0) << file;
    EXPECT_TRUE(S_ISREG(status.st_mode)) << file;
  }
  const int fd = ::open(led_file(0, "brightness").c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  EXPECT_GE(fd, 0) << "only the last component must not be a link";
  ::close(fd);
  EXPECT_EQ(::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC), -1);
  EXPECT_EQ(errno, ELOOP);
}

TEST_F(StockLeds, DelayFilesExistOnlyWhileTheTimerIsActive) {
  const std::string delay_on = led_file(0, "delay_on");
  EXPECT_EQ(write_file(delay_on, "100").open_error, EACCES);
  EXPECT_FALSE(exists(delay_on)) << "nothing is created";

  ASSERT_TRUE(write_file(led_file(0, "trigger"), "timer").ok());
  expect_delays(0, "500", "500");
  EXPECT_TRUE(write_file(delay_on, "50").ok());
  EXPECT_TRUE(write_file(led_file(0, "delay_off"), "50").ok());
  EXPECT_EQ(shown()[0], blinking(255)) << "at max while the brightness is 0";

  ASSERT_TRUE(write_file(led_file(0, "brightness"), "7").ok());
  EXPECT_EQ(shown()[0], blinking(7)) << "a non-zero brightness keeps it blinking";

  ASSERT_TRUE(write_file(led_file(0, "brightness"), "0").ok());
  EXPECT_EQ(trigger_of(0), "none");
  EXPECT_FALSE(exists(delay_on));
  EXPECT_EQ(shown()[0], steady(0));
}

TEST_F(StockLeds, BrightnessIsCheckedAtTheWrite) {
  const std::string brightness = led_file(0, "brightness");
  EXPECT_TRUE(write_file(brightness, "300").ok());
  EXPECT_EQ(read_file(brightness), "255") << "clamped";
  for (const char* refused : {"-1", "abc"}) {
    const WriteErrors errors = write_file(brightness, refused);
    EXPECT_EQ(errors.open_error, 0) << refused;
    EXPECT_EQ(errors.write_error, EINVAL) << refused;
  }
}

TEST_F(StockLeds, OnlyTheLedAttributesCanBeOpened) {
  EXPECT_EQ(write_file(led_file(0, "max_brightness"), "1").open_error, EACCES);
  EXPECT_EQ(write_file(led_file(0, "new_file"), "1").open_error, EACCES);
  EXPECT_EQ(write_file("/sys/class/leds/amber/brightness", "1").open_error, ENOENT);
}

// ---- The multicolor LED class ------------------------------------------------------------------

using StockMulticolor = LedClassTest;

TEST_F(StockMulticolor, IntensitiesAreThreeNumbersInIndexOrder) {
  EXPECT_EQ(read_file(led_file(0, "multi_index")), joined(run_mode->multi_index, " "));
  EXPECT_EQ(read_file(led_file(0, "max_brightness")), "255");
  const std::string intensities = led_file(0, "multi_intensity");
  EXPECT_TRUE(write_file(intensities, "255 0 128").ok());
  EXPECT_EQ(read_file(intensities), "255 0 128");
  EXPECT_TRUE(write_file(intensities, "1 2 3\n").ok()) << "one line end is taken";
  EXPECT_TRUE(write_file(intensities, "010 0x10 3").ok());
  EXPECT_EQ(read_file(intensities), "8 16 3") << "read as C literals: no leading zeros";
  for (const char* refused : {"1 2", "1 2 3 4", "1,2,3"}) {
    EXPECT_EQ(write_file(intensities, refused).write_error, EINVAL) << '"' << refused << '"';
  }
  EXPECT_EQ(read_file(intensities), "8 16 3") << "a refused write changes nothing";
}

TEST_F(StockMulticolor, EachSubLedGetsBrightnessTimesItsIntensity) {
  ASSERT_TRUE(write_file(led_file(0, "multi_intensity"), intensities_of({255, 0, 100})).ok());
  ASSERT_TRUE(write_file(led_file(0, "brightness"), "128").ok());
  EXPECT_EQ(levels(), (Levels{128, 0, 50})) << "brightness * intensity / 255, rounded";
  ASSERT_TRUE(write_file(led_file(0, "brightness"), "255").ok());
  EXPECT_EQ(levels(), (Levels{255, 0, 100}));
  ASSERT_TRUE(write_file(led_file(0, "multi_intensity"), intensities_of({10, 20, 30})).ok());
  EXPECT_EQ(levels(), (Levels{10, 20, 30})) << "applied by the write itself while not blinking";
}

TEST_F(StockMulticolor, NoneWithoutATriggerDrivesNothing) {
  ASSERT_TRUE(write_file(led_file(0, "brightness"), "255").ok());
  restart_log();
  ASSERT_TRUE(write_file(led_file(0, "trigger"), "none").ok());
  const Log log = read_log();
  EXPECT_EQ(log.drives.size(), 1U) << log;
  EXPECT_EQ(levels(), (Levels{255, 255, 255}));
}

TEST_F(StockMulticolor, NoneStopsABlinkAtOnceAndDarkens) {
  ASSERT_TRUE(write_file(led_file(0, "trigger"), "timer").ok());
  ASSERT_TRUE(write_file(led_file(0, "delay_on"), "50").ok());
  ASSERT_TRUE(write_file(led_file(0, "delay_off"), "50").ok());
  restart_log();
  ASSERT_TRUE(write_file(led_file(0, "trigger"), "none").ok());
  const Observed seen = since(Clock::now(), {}, 500ms);
  EXPECT_EQ(seen.shown, steady_rgb(0)) << seen.log;
  EXPECT_FALSE(exists(led_file(0, "delay_on")));
}

// Why a new color is not written into a running blink: the intensities wait for the blink's
// next edge, so the old color stays for the rest of the on phase after the write returned.
TEST_F(StockMulticolor, IntensitiesWrittenWhileBlinkingWaitForTheNextEdge) {
  ASSERT_TRUE(write_file(led_file(0, "multi_intensity"), intensities_of({255, 128, 0})).ok());
  ASSERT_TRUE(write_file(led_file(0, "brightness"), "255").ok());
  ASSERT_TRUE(write_file(led_file(0, "trigger"), "timer").ok());
  ASSERT_TRUE(write_file(led_file(0, "delay_on"), "1000").ok());
  ASSERT_TRUE(write_file(led_file(0, "delay_off"), "50").ok());
  // Waits for an on edge, then writes early in its long on phase.
  restart_log();
  const auto give_up = Clock::now() + 3s;
  for (Log log = read_log(); log.drives.back().levels[0] == 0 || log.drives.size() < 2;
       log = read_log()) {
    ASSERT_LT(Clock::now(), give_up) << log;
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(levels(), (Levels{255, 128, 0}));
  ASSERT_TRUE(write_file(led_file(0, "multi_intensity"), intensities_of({0, 64, 255})).ok());
  EXPECT_EQ(read_log().drives.size(), 1U) << "the write drove nothing";
  EXPECT_EQ(levels(), (Levels{255, 128, 0})) << "the old color is still on";
  std::this_thread::sleep_for(1500ms);
  const Log log = read_log();
  ASSERT_EQ(log.drives.size(), 3U) << log;
  EXPECT_EQ(log.drives[1].levels, (Levels{0, 0, 0})) << "the end of the on phase, then";
  EXPECT_EQ(log.drives[2].levels, (Levels{0, 64, 255})) << "the new color at the next on edge";
  EXPECT_EQ(trigger_of(0), "timer") << "the write did not stop the blink";
}

// ---- Each LED's max_brightness, as the LED class applies it -----------------------------------

using StockMaxima = LedClassTest;

TEST_F(StockMaxima, EachLedClampsItsBrightnessToItsMaximum) {
  for (std::size_t device = 0; device < device_count(); ++device) {
    const std::string max = std::to_string(max_of_device(device));
    EXPECT_EQ(read_file(led_file(device, "max_brightness")), max) << device_name(device);
    const std::string brightness = led_file(device, "brightness");
    ASSERT_TRUE(write_file(brightness, std::to_string(max_of_device(device) + 45)).ok());
    EXPECT_EQ(read_file(brightness), max) << device_name(device) << ": clamped, not refused";
  }
  EXPECT_EQ(levels(), on_leds(Levels{max_of_channel(0), max_of_channel(1), max_of_channel(2)}))
      << "each LED driven at its maximum (each sub-LED at its full intensity)";
}

using StockMulticolorMaxima = LedClassTest;

TEST_F(StockMulticolorMaxima, EachSubLedGetsBrightnessTimesItsIntensityOverTheMaximum) {
  const unsigned max = max_of_device(0);
  ASSERT_GE(max, 2U) << "the case needs a brightness below the maximum";
  ASSERT_TRUE(write_file(led_file(0, "multi_intensity"), intensities_of({max, 1, 0})).ok());
  ASSERT_TRUE(write_file(led_file(0, "brightness"), std::to_string(max - 1)).ok());
  EXPECT_EQ(levels(), (Levels{max - 1, 1, 0})) << "(max - 1) * 1 / max, rounded to the nearest";
  ASSERT_TRUE(write_file(led_file(0, "brightness"), std::to_string(max)).ok());
  ASSERT_TRUE(write_file(led_file(0, "multi_intensity"), intensities_of({max, 1, max / 2})).ok());
  EXPECT_EQ(levels(), (Levels{max, 1, max / 2})) << "at the maximum, each shows its intensity";
}

// The class takes any intensity: only the writer keeps a sub-LED within its maximum.
TEST_F(StockMulticolorMaxima, AnIntensityAboveTheMaximumDrivesItsSubLedAboveIt) {
  const unsigned max = max_of_device(0);
  const std::string intensities = intensities_of({max + 1, max, 0});
  ASSERT_TRUE(write_file(led_file(0, "multi_intensity"), intensities).ok());
  EXPECT_EQ(read_file(led_file(0, "multi_intensity")), intensities);
  ASSERT_TRUE(write_file(led_file(0, "brightness"), std::to_string(max)).ok());
  EXPECT_EQ(levels(), (Levels{max + 1, max, 0}));
}

// ---- Nothing of the previous request remains once a request returns ---------------------------

/// From the return of `after` on, the LEDs show what it asks (`shown_of`).
struct Transition {
  const char* name;
  Request before;
  Request after;
};

std::ostream& operator<<(std::ostream& out, const Transition& transition) {
  return out << transition.name;
}

// The colors differ in every byte, and blink→blink asks for longer times, so anything left of
// the previous request shows as a wrong level or as too short a phase.
const Transition kTransitions[] = {
    {"SteadyToSteady", effect_of(0xFF8000), effect_of(0x0040FF)},
    {"SteadyToBlink", effect_of(0xFF8000), blink_of(0x0040FF)},
    {"BlinkToSteady", blink_of(0xFF8000), effect_of(0x0040FF)},
    {"BlinkToBlink", blink_of(0xFF8000), blink_of(0x20C040, 150, 100, 2)},
    {"BlinkToBlack", blink_of(0xFF8000), blink_of(0x000000)},
    {"SteadyToBlack", effect_of(0xFF8000), effect_of(0x000000)},
    {"BlinkToTurnOff", blink_of(0xFF8000), std::nullopt},
    {"BlackToBlink", effect_of(0x000000), blink_of(0x20C040)},
    // Every channel lit before and after, at another level. A blink starts at the level the LED
    // has, and a level written while a software blink runs waits for the blink's next on edge,
    // so a blink started before the new level is written shows the old one until an edge;
    // phases of 100 ms and more leave the time to see it.
    {"LitSteadyToBlink", effect_of(0x7F7F7F), blink_of(0x10FF40, 100, 100)},
    {"LitBlinkToBlink", blink_of(0x7F7F7F, 100, 100), blink_of(0x10FF40, 200, 100)},
};

// From a breath caught on its way up, every channel lit before and after at another level: a
// step of a pattern left running would change a steady level, or cut a blink's phase.
const Transition kBreathTransitions[] = {
    {"BreathToSteady", breath_of(0xFF8040), effect_of(0x10FF40)},
    {"BreathToBlink", breath_of(0xFF8040), blink_of(0x10FF40, 100, 100)},
    {"BreathToBlack", breath_of(0xFF8040), effect_of(0x000000)},
    {"BreathToTurnOff", breath_of(0xFF8040), std::nullopt},
};

/// Long enough for several periods of every blink in the tables.
constexpr auto kWatched = 1000ms;

/// How long `request` runs before the next: three periods of a blink; a breath into the rise of
/// its second period.
std::chrono::milliseconds under_way(const Request& request) {
  const Delays delays = delays_of(request);
  const AllShown shown = shown_of(request);
  const bool breath = std::any_of(shown.begin(), shown.end(),
                                  [](const Shown& led) { return led.kind == Shown::kBreathing; });
  return breath ? delays.period() + std::chrono::milliseconds(delays.on_ms / 4)
                : 3 * delays.period();
}

template <typename Base>
class TransitionTest : public Base, public ::testing::WithParamInterface<Transition> {
 protected:
  /// Puts `before`, then `after`, and what the LEDs did from the return of `after` on.
  template <typename Put>
  Observed run(Put put) {
    const Transition& transition = this->GetParam();
    EXPECT_TRUE(put(transition.before));
    std::this_thread::sleep_for(under_way(transition.before));
    restart_log();
    EXPECT_TRUE(put(transition.after));
    return since(Clock::now(), delays_of(transition.after), kWatched);
  }
};

/// Writes a request to the multicolor device in the order the library's multicolor build uses:
/// trigger none (stops a software blink at once), the intensities, brightness 255, and for a
/// blink the timer trigger and its two delays; for black and turn-off brightness 0 alone.
bool write_in_order(const Request& request) {
  std::vector<std::pair<const char*, std::string>> writes;
  const bool black = !request || (request->light_color.color_value.red == 0 &&
                                  request->light_color.color_value.green == 0 &&
                                  request->light_color.color_value.blue == 0);
  if (black) {
    writes = {{"brightness", "0"}};
  } else {
    const auto& color = request->light_color.color_value;
    writes = {{"trigger", "none"},
              {"multi_intensity", intensities_of({color.red, color.green, color.blue})},
              {"brightness", "255"}};
    if (request->flash_effect.flash_mode != 0) {
      writes.insert(writes.end(), {{"trigger", "timer"},
                                   {"delay_on", std::to_string(request->flash_effect.on_time)},
                                   {"delay_off", std::to_string(request->flash_effect.off_time)}});
    }
  }
  for (const auto& [file, text] : writes) {
    if (!write_file(led_file(0, file), text).ok()) {
      ADD_FAILURE() << "write " << text << " to " << file;
      return false;
    }
  }
  return true;
}

using MulticolorWriteOrder = TransitionTest<LedClassTest>;

TEST_P(MulticolorWriteOrder, LeavesNothingOfThePreviousRequest) {
  const Observed seen = run(write_in_order);
  EXPECT_EQ(seen.shown, shown_of(GetParam().after)) << seen.log;
}

using RequestChange = TransitionTest<LightTest>;

TEST_P(RequestChange, LeavesNothingOfThePreviousRequest) {
  const Observed seen = run(
      [](const Request& request) { return (request ? turn_on(1, *request) : turn_off(1)) == 0; });
  EXPECT_EQ(seen.shown, shown_of(GetParam().after)) << seen.log;
  EXPECT_TRUE(records().empty());
}

std::string transition_name(const ::testing::TestParamInfo<Transition>& info) {
  return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Requests, MulticolorWriteOrder, ::testing::ValuesIn(kTransitions),
                         transition_name);
INSTANTIATE_TEST_SUITE_P(Requests, RequestChange, ::testing::ValuesIn(kTransitions),
                         transition_name);
INSTANTIATE_TEST_SUITE_P(Breaths, RequestChange, ::testing::ValuesIn(kBreathTransitions),
                         transition_name);

// ---- The level of each color byte on LEDs of the run's maxima ----------------------------------

/// Fails the case at the first drive of `log` that left an LED above its maximum.
void expect_within_maxima(const Log& log) {
  for (const Drive& drive : log.drives) {
    for (std::size_t channel = 0; channel < drive.levels.size(); ++channel) {
      if (drive.levels[channel] > max_of_channel(channel)) {
        ADD_FAILURE() << "channel " << channel << " driven above its maximum "
                      << max_of_channel(channel) << ": " << log;
        return;
      }
    }
  }
}

/// The suite runs first of those that call the library, so its first call is the first of the
/// process that lights the LEDs: in `auto`, the one that reads each LED's maximum.
using LedLevels = LightTest;

TEST_F(LedLevels, EveryCallShowsTheLevelsOfTheFirst) {
  const uint32_t color = kLevelColors[1];
  Levels first{};
  for (int call = 1; call <= 3; ++call) {
    restart_log();
    ASSERT_EQ(turn_on(1, effect_of(color)), 0);
    const Log log = read_log();
    expect_within_maxima(log);
    if (call == 1) {
      first = log.drives.back().levels;
      EXPECT_EQ(first, levels_of(color)) << log;
    } else {
      EXPECT_EQ(log.drives.back().levels, first) << "call " << call << ": " << log;
    }
    // Another color and the LEDs off between the calls, so that each call has levels to change.
    ASSERT_EQ(turn_on(1, effect_of(kLevelColors[2])), 0);
    ASSERT_EQ(turn_off(1), 0);
  }
  EXPECT_TRUE(records().empty());
}

TEST_F(LedLevels, SteadyColorsShowTheLevelsOfTheirBytes) {
  for (const uint32_t color : kLevelColors) {
    restart_log();
    ASSERT_EQ(turn_on(1, effect_of(color)), 0);
    const Observed seen = since(Clock::now(), {}, 300ms);
    EXPECT_EQ(seen.shown, steady_at(levels_of(color)))
        << std::hex << color << std::dec << " " << seen.log;
    expect_within_maxima(seen.log);
  }
  EXPECT_TRUE(records().empty());
}

TEST_F(LedLevels, BlinksShowTheLevelsOfTheirBytesInEachOnPhase) {
  if (!run_mode->has(led::kTriggers)) {
    select_timer_everywhere();  // this writer blinks only while a timer is active
  }
  for (const uint32_t color : {kLevelColors[1], kLevelColors[3]}) {
    restart_log();
    ASSERT_EQ(turn_on(1, blink_of(color)), 0);
    expect_within_maxima(read_log());  // the drives of the call itself
    const Observed seen = settled();
    EXPECT_EQ(seen.shown, blinking_at(levels_of(color)))
        << std::hex << color << std::dec << " " << seen.log;
    expect_within_maxima(seen.log);
  }
  EXPECT_TRUE(records().empty());
}

TEST_F(LedLevels, BlackAndTurnOffDriveEveryLedToZero) {
  for (const Request& dark : {Request(effect_of(0x000000)), Request()}) {
    ASSERT_EQ(turn_on(1, effect_of(kLevelColors[0])), 0);
    restart_log();
    ASSERT_EQ(dark ? turn_on(1, *dark) : turn_off(1), 0);
    const Observed seen = since(Clock::now(), {}, 300ms);
    EXPECT_EQ(seen.shown, steady_rgb(0)) << (dark ? "black " : "turn-off ") << seen.log;
    expect_within_maxima(seen.log);
  }
  EXPECT_TRUE(records().empty());
}

// ---- Every build -------------------------------------------------------------------------------

using AnyMode = LightTest;

TEST_F(AnyMode, SteadyColorsShowTheirBrightness) {
  for (const uint32_t color : {0xFF8000U, 0x010203U, 0xFFFFFFU}) {
    ASSERT_EQ(turn_on(1, effect_of(color)), 0);
    EXPECT_EQ(shown(), steady_rgb(color)) << std::hex << color;
    EXPECT_EQ(triggers(), everywhere("none"));
  }
  ASSERT_EQ(turn_off(1), 0);
  ASSERT_EQ(turn_on_multi(2, {effect_of(0x0000FF).light_color}), 0);
  EXPECT_EQ(levels(), levels_of(0x0000FF));
  EXPECT_TRUE(records().empty());
}

TEST_F(AnyMode, TurnOffDarkensAllThree) {
  ASSERT_EQ(turn_on(1, effect_of(0x204060)), 0);
  EXPECT_EQ(turn_off(1), 0);
  EXPECT_EQ(shown(), steady_rgb(0));
  EXPECT_TRUE(records().empty());
}

TEST_F(AnyMode, TheBatteryLightHoldsTheNotificationBack) {
  ASSERT_EQ(turn_on(1, effect_of(0x00FF00)), 0);
  EXPECT_EQ(turn_on(2, effect_of(0xFF0000)), 0);
  EXPECT_EQ(turn_on_multi(2, {effect_of(0x0000FF).light_color}), 0);
  EXPECT_EQ(shown(), steady_rgb(0x00FF00));
  EXPECT_EQ(records(),
            std::vector<std::string>(2, "set_light_notification not set for battery_light is on"));
  ASSERT_EQ(turn_off(1), 0);
  EXPECT_EQ(turn_on(2, effect_of(0xFF0000)), 0);
  EXPECT_EQ(shown(), steady_rgb(0xFF0000));
}

using AnyModeMissingLeds = MissingLedsTest;

TEST_F(AnyModeMissingLeds, TurnOnFailsAtTheFirstWriteAndTurnOffAtEachBrightness) {
  // The first file each build writes.
  const char* const first_record =
      run_mode->has(led::kTriggers) ? "write trigger_file error" : "write led_file error";
  EXPECT_EQ(turn_on(1, effect_of(0x010101)), -1);
  EXPECT_EQ(records(), (std::vector<std::string>{first_record, first_device_record()}));
  EXPECT_EQ(turn_off(1), -1);
  EXPECT_EQ(records(), std::vector<std::string>(device_count(), "write led_file error"));
}

// ---- The builds that select the timer trigger for a blink --------------------------------------

using SelectedTimer = LightTest;

TEST_F(SelectedTimer, BlinkSelectsTheTimerAndTheLedsToggle) {
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  EXPECT_EQ(triggers(), everywhere("timer"));
  for (std::size_t device = 0; device < device_count(); ++device) {
    expect_delays(device, "50", "50");
  }
  EXPECT_EQ(shown(), blinking_rgb(0x4080C0));
  EXPECT_TRUE(records().empty());
}

TEST_F(SelectedTimer, SteadyAfterBlinkEndsTheTimer) {
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  ASSERT_EQ(turn_on(1, effect_of(0x00FF00)), 0);
  EXPECT_EQ(triggers(), everywhere("none"));
  EXPECT_FALSE(exists(led_file(0, "delay_on")));
  EXPECT_EQ(shown(), steady_rgb(0x00FF00));
  EXPECT_TRUE(records().empty());
}

TEST_F(SelectedTimer, BlinkWithAZeroChannelLeavesThatLedDark) {
  ASSERT_EQ(turn_on(2, blink_of(0xFF00FF)), 0);
  // Separate LEDs: the dark one has no timer. One device: its dark sub-LED is driven with 0, or a
  // single-color LED shows the lit ones.
  if (multicolor() || single()) {
    EXPECT_EQ(triggers(), everywhere("timer"));
    EXPECT_EQ(shown(), blinking_rgb(0xFF00FF));
  } else {
    EXPECT_EQ(triggers(), (std::vector<std::string>{"timer", "none", "timer"}));
    EXPECT_EQ(shown(), (AllShown{blinking(255), steady(0), blinking(255)}));
  }
  EXPECT_TRUE(records().empty());
}

TEST_F(SelectedTimer, BlinkAfterTurnOffBlinksAgain) {
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  ASSERT_EQ(turn_off(1), 0);
  EXPECT_EQ(triggers(), everywhere("none"));
  EXPECT_EQ(shown(), steady_rgb(0));
  ASSERT_EQ(turn_on(1, blink_of(0x102030)), 0);
  EXPECT_EQ(shown(), blinking_rgb(0x102030));
  EXPECT_TRUE(records().empty());
}

// ---- The builds that leave triggers alone, on a stock kernel: the failures they are known for --

using UntriggeredBlink = LightTest;

TEST_F(UntriggeredBlink, FailsAtTheFirstDelayWhenNoTimerIsActive) {
  EXPECT_EQ(turn_on(1, blink_of(0x4080C0)), -1);
  EXPECT_EQ(records(),
            (std::vector<std::string>{"write delay_on_file error", "operate G_RED_LED error"}));
  EXPECT_FALSE(exists(led_file(0, "delay_on"))) << "nothing is created";
  EXPECT_EQ(shown(), steady_rgb(0x400000));
}

TEST_F(UntriggeredBlink, WorksWhileTheTimerIsActive) {
  select_timer_everywhere();
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  for (std::size_t device = 0; device < device_count(); ++device) {
    expect_delays(device, "50", "50");
  }
  EXPECT_EQ(shown(), blinking_rgb(0x4080C0));
  EXPECT_TRUE(records().empty());
}

TEST_F(UntriggeredBlink, SteadyAfterBlinkKeepsBlinkingAndReportsSuccess) {
  select_timer_everywhere();
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  EXPECT_EQ(turn_on(1, effect_of(0x00FF00)), 0);
  EXPECT_EQ(triggers(), (std::vector<std::string>{"none", "timer", "none"}));
  EXPECT_EQ(shown(), (AllShown{steady(0), blinking(255), steady(0)}));
  EXPECT_TRUE(records().empty());
}

TEST_F(UntriggeredBlink, FailsAtAZeroChannel) {
  select_timer_everywhere();
  EXPECT_EQ(turn_on(1, blink_of(0xFF00FF)), -1);
  EXPECT_EQ(records(),
            (std::vector<std::string>{"write delay_on_file error", "operate G_GREEN_LED error"}));
  EXPECT_EQ(triggers(), (std::vector<std::string>{"timer", "none", "timer"}));
  expect_delays(0, "50", "50");
  EXPECT_EQ(shown()[1], steady(0));
}

TEST_F(UntriggeredBlink, FailsAfterATurnOff) {
  select_timer_everywhere();
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  ASSERT_EQ(turn_off(1), 0);
  EXPECT_EQ(triggers(), everywhere("none"));
  EXPECT_EQ(turn_on(1, blink_of(0x4080C0)), -1);
  EXPECT_EQ(records(),
            (std::vector<std::string>{"write delay_on_file error", "operate G_RED_LED error"}));
}

// ---- Flash mode 2 ------------------------------------------------------------------------------

/// Long enough from a call on for three peaks of a breath of `delays`, and so two periods.
std::chrono::milliseconds breath_watch(Delays delays) { return 3 * delays.period() + 300ms; }

/// Turns `light` on with `effect`, which must return 0, and what the LEDs did from the return on,
/// for `breath_watch`.
Observed watch_turn_on(int32_t light, const QorLightEffect& effect) {
  restart_log();
  EXPECT_EQ(turn_on(light, effect), 0);
  const Delays delays = delays_of(effect);
  return since(Clock::now(), delays, breath_watch(delays));
}

/// The trigger of each of the run's devices while its LEDs show `shown`: "pattern" for a breath,
/// "timer" for a blink, "none" for a steady or dark LED (a multicolor LED's by its brightest
/// sub-LED).
std::vector<std::string> triggers_showing(const AllShown& shown) {
  std::vector<std::string> names;
  for (std::size_t device = 0; device < device_count(); ++device) {
    const Shown& led = multicolor() ? *std::max_element(shown.begin(), shown.end(),
                                                        [](const Shown& left, const Shown& right) {
                                                          return left.level < right.level;
                                                        })
                                    : shown[device];
    names.emplace_back(led.kind == Shown::kBreathing                   ? "pattern"
                       : led.kind == Shown::kBlinking && led.level > 0 ? "timer"
                                                                       : "none");
  }
  return names;
}

/// Fails the case unless the LEDs that `expected` has breathing breathe in step in `seen`:
/// separate LEDs reach their peaks within a pattern step of each other, as their patterns start
/// in one call; a multicolor LED keeps its hue at every drive, each sub-LED at the same fraction
/// of its peak within rounding (the brightest sub-LED gives the fraction to half a level, so each
/// other is within one level of its peak times that).
void expect_breaths_in_step(const Observed& seen, const AllShown& expected) {
  std::vector<std::size_t> leds;
  for (std::size_t led = 0; led < expected.size(); ++led) {
    if (expected[led].kind == Shown::kBreathing && expected[led].level > 0) {
      leds.push_back(led);
    }
  }
  if (leds.size() < 2) {
    return;
  }
  if (multicolor()) {
    const std::size_t top = *std::max_element(leds.begin(), leds.end(), [&](auto left, auto right) {
      return expected[left].level < expected[right].level;
    });
    const long top_peak = expected[top].level;
    for (const Drive& drive : seen.log.drives) {
      for (const std::size_t led : leds) {
        const long off =
            static_cast<long>(drive.levels[led]) * top_peak -
            static_cast<long>(drive.levels[top]) * static_cast<long>(expected[led].level);
        if (drive.at > seen.from && std::labs(off) > top_peak) {
          ADD_FAILURE() << "the hue changed: channel " << led << " at " << drive.levels[led]
                        << " of its peak " << expected[led].level << " while channel " << top
                        << " is at " << drive.levels[top] << " of " << top_peak << ": " << seen.log;
          return;
        }
      }
    }
    return;
  }
  const std::vector<Clock::time_point> reference =
      peak_times(trace_of(seen.log, leds[0], seen.from), leds[0], expected[leds[0]].level);
  for (const std::size_t led : leds) {
    for (const Clock::time_point at :
         peak_times(trace_of(seen.log, led, seen.from), led, expected[led].level)) {
      const bool near = std::any_of(reference.begin(), reference.end(), [&](auto other) {
        return at - other <= kPatternStep && other - at <= kPatternStep;
      });
      if (!near) {
        ADD_FAILURE() << "channel " << led << " peaked more than a pattern step away from channel "
                      << leds[0] << ": " << seen.log;
        return;
      }
    }
  }
}

/// Checks that `seen` shows `expected`, breaths in step, and no LED above its maximum.
void expect_flash(const Observed& seen, const AllShown& expected) {
  EXPECT_EQ(seen.shown, expected) << seen.log;
  expect_breaths_in_step(seen, expected);
  expect_within_maxima(seen.log);
}

/// A color of a level of the table in each channel.
constexpr uint32_t kBreathColor = 0x40FF80;

/// The cases of the maxima in a build that breathes.
using BreathLevels = LightTest;

// Each channel rises to the level of its byte on its LED's maximum and falls back, in step with
// the others, period after period; a channel at level 1 (on an LED of maximum 1) cannot fade, and
// blinks as mode 1.
TEST_F(BreathLevels, EachChannelBreathesUpToTheLevelOfItsByte) {
  const QorLightEffect breath = breath_of(kBreathColor);
  const Observed seen = watch_turn_on(1, breath);
  expect_flash(seen, shown_of(breath));
  EXPECT_EQ(triggers(), triggers_showing(shown_of(breath)));
  EXPECT_TRUE(records().empty());
}

using Breathing = LightTest;

// A ramp steps every 50 ms, so an on_time below 300 ms blinks as mode 1; from 300 each ramp has
// a level between. The dark channel stays dark either way.
TEST_F(Breathing, ShortOnTimesBlinkAndTheShortestBreathFades) {
  for (const int32_t on_time : {kShortestBreathMs - 1, kShortestBreathMs}) {
    const QorLightEffect request = breath_of(0x00FF40, on_time, 200);
    const Observed seen = watch_turn_on(1, request);
    SCOPED_TRACE("on_time " + std::to_string(on_time));
    expect_flash(seen, shown_of(request));
    EXPECT_EQ(triggers(), triggers_showing(shown_of(request)));
  }
  EXPECT_TRUE(records().empty());
}

// The battery light's breath goes on, step by step, while notifications wait.
TEST_F(Breathing, TheBatteryLightsBreathHoldsTheNotificationBack) {
  const QorLightEffect battery = breath_of(0x00FF40);
  ASSERT_EQ(turn_on(1, battery), 0);
  restart_log();
  const Clock::time_point asked = Clock::now();
  EXPECT_EQ(turn_on(2, effect_of(0xFF0000)), 0);
  EXPECT_EQ(turn_on(2, breath_of(0xFF0000, 800, 400)), 0);
  expect_flash(since(asked, delays_of(battery), breath_watch(delays_of(battery))),
               shown_of(battery));
  EXPECT_EQ(records(),
            std::vector<std::string>(2, "set_light_notification not set for battery_light is on"));
}

/// A build that selects triggers and does not breathe.
using ModeTwo = LightTest;

TEST_F(ModeTwo, BlinksAsModeOneWithThePatternTriggerAtHand) {
  ASSERT_EQ(offered_triggers(0).count("pattern"), 1U) << read_file(led_file(0, "trigger"));
  const Observed seen = watch_turn_on(1, breath_of(0x4080C0, 300, 200));
  EXPECT_EQ(seen.shown, blinking_rgb(0x4080C0)) << seen.log;
  EXPECT_EQ(triggers(), everywhere("timer"));
  for (std::size_t device = 0; device < device_count(); ++device) {
    expect_delays(device, "300", "200");
  }
  EXPECT_TRUE(records().empty());
}

// ---- The board check on the kernel's LED class -------------------------------------------------

/// What qorlight-check printed with --json, by line, and its exit status.
struct BoardReport {
  int status = -1;
  std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const BoardReport& report) {
  out << "qorlight-check --json, exit status " << report.status << ":";
  for (const std::string& line : report.lines) {
    out << "\n" << line;
  }
  return out;
}

/// Runs qorlight-check on /sys/class/leds: the one built with this program, which lies beside
/// it.
BoardReport check_board() {
  BoardReport report;
  std::array<char, PATH_MAX> self{};
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length <= 0) {
    ADD_FAILURE() << "readlink /proc/self/exe: " << std::strerror(errno);
    return report;
  }
  std::string command(self.data(), static_cast<std::size_t>(length));
  command.replace(command.rfind('/') + 1, std::string::npos, "qorlight-check --json");
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) {
    ADD_FAILURE() << "popen " << command << ": " << std::strerror(errno);
    return report;
  }
  std::string text;
  std::array<char, 4096> buffer{};
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), out)) > 0;) {
    text.append(buffer.data(), got);
  }
  const int status = ::pclose(out);
  report.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    report.lines.push_back(line);
  }
  return report;
}

/// The first line of `report` that starts with `start`, or "".
std::string line_starting(const BoardReport& report, const std::string& start) {
  for (const std::string& line : report.lines) {
    if (line.rfind(start, 0) == 0) {
      return line;
    }
  }
  return "";
}

/// The line of `report` on the run's LED class device `device`, or "".
std::string led_line(const BoardReport& report, std::size_t device) {
  return line_starting(report, "    {\"name\": \"" + std::string(device_name(device)) + "\", ");
}

/// `items` as a JSON array of strings (none holds a character to escape).
std::string json_strings(const std::vector<std::string>& items) {
  std::string array;
  for (const std::string& item : items) {
    array += (array.empty() ? "[\"" : ", \"") + item + "\"";
  }
  return array.empty() ? "[]" : array + "]";
}

using BoardCheck = LedClassTest;

// What the library drives on the board is the indicator the check reports, with the facts the
// kernel gives of each of its LEDs, and the settings of a build fixed to it.
TEST_F(BoardCheck, ReportsTheIndicatorWithTheKernelsFactsOfItsLeds) {
  const BoardReport report = check_board();
  EXPECT_EQ(report.status, 0) << report;
  std::vector<std::string> leds;
  for (std::size_t device = 0; device < device_count(); ++device) {
    leds.emplace_back(device_name(device));
  }
  const std::string multi_index =
      multicolor() ? json_strings({run_mode->multi_index.begin(), run_mode->multi_index.end()})
                   : "null";
  const char* const kind = multicolor() ? "multicolor" : single() ? "single" : "separate";
  const std::string indicator = std::string("  \"indicator\": {\"kind\": \"") + kind +
                                "\", \"function\": \"" + board->function +
                                "\", \"leds\": " + json_strings(leds) +
                                ", \"multi_index\": " + multi_index + ", ";
  EXPECT_NE(line_starting(report, indicator), "") << "no line starting with\n"
                                                  << indicator << "\n"
                                                  << report;
  for (std::size_t device = 0; device < device_count(); ++device) {
    const std::string line = led_line(report, device);
    const std::string facts = std::string("\"multicolor\": ") + (multicolor() ? "true" : "false") +
                              ", \"multi_index\": " + multi_index +
                              ", \"multi_index_error\": null" +
                              ", \"max_brightness\": " + std::to_string(max_of_device(device)) +
                              ", \"max_brightness_error\": null, \"trigger\": \"none\", "
                              "\"trigger_error\": null, \"timer\": true, \"pattern\": true, ";
    EXPECT_NE(line.find(facts), std::string::npos) << leds[device] << ": " << facts << "\n"
                                                   << report;
    EXPECT_NE(line.find("\"verdict\": \"chosen\""), std::string::npos) << leds[device] << "\n"
                                                                       << report;
  }
  if (dark_beside() != nullptr) {
    EXPECT_NE(line_starting(report, "    {\"name\": \"" + std::string(dark_beside()) + "\", ")
                  .find("\"verdict\": \"ignored\""),
              std::string::npos)
        << dark_beside() << "\n"
        << report;
  }
  std::vector<std::string> settings;
  if (multicolor()) {
    settings = {"-DQORLIGHT_LED_MULTICOLOR=" + leds[0],
                "-DQORLIGHT_LED_MULTICOLOR_INDEX=" + joined(run_mode->multi_index, " ")};
  } else if (single()) {
    settings = {"-DQORLIGHT_LED_SINGLE=" + leds[0]};
  } else {
    settings = {"-DQORLIGHT_LED_RED=" + leds[0], "-DQORLIGHT_LED_GREEN=" + leds[1],
                "-DQORLIGHT_LED_BLUE=" + leds[2], "-DQORLIGHT_LED_TRIGGERS=ON"};
  }
  const bool one_maximum = std::all_of(device_maxima.begin(), device_maxima.end(),
                                       [](unsigned max) { return max == device_maxima[0]; });
  settings.push_back("-DQORLIGHT_LED_MAX_BRIGHTNESS=" +
                     (one_maximum ? std::to_string(device_maxima[0]) : std::string("auto")));
  // The LEDs offer the pattern trigger (checked above): the check proposes breathing where a
  // breath has levels between dark and its peak on every LED.
  const bool ramps = std::all_of(device_maxima.begin(), device_maxima.end(),
                                 [](unsigned max) { return max >= 2U; });
  if (ramps) {
    settings.emplace_back("-DQORLIGHT_LED_BREATHING=ON");
  }
  EXPECT_EQ(line_starting(report, "  \"settings\": "),
            "  \"settings\": " + json_strings(settings) + ",")
      << report;
  EXPECT_EQ(line_starting(report, "  \"problems\": "), "  \"problems\": [],") << report;
}

// ---- The builds that select a trigger, on a kernel without its module -------------------------

/// Each case starts with the module of the trigger `module` unloaded, as on a device whose image
/// loads no trigger module, and ends with it loaded again, as the VM's init loaded it for every
/// run.
template <const TriggerModule& module>
class WithoutModuleTest : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();  // which leaves no LED on a trigger, so the module can go
    ASSERT_TRUE(exists(trigger_module_file(module)))
        << trigger_module_file(module) << ": the kernel has the " << module.trigger
        << " trigger built in or lacks it";
    ASSERT_EQ(unload_module_named(module.name), "");
  }
  void TearDown() override {
    if (!trigger_module_loaded(module)) {
      EXPECT_EQ(load_trigger_module(module), "") << trigger_module_file(module);
    }
  }

  // A write to trigger names only a registered trigger: it never loads the trigger's module.
  static void expect_trigger_refused() {
    for (std::size_t device = 0; device < device_count(); ++device) {
      EXPECT_EQ(offered_triggers(device).count(module.trigger), 0U)
          << device_name(device) << ": " << read_file(led_file(device, "trigger"));
      const WriteErrors errors = write_file(led_file(device, "trigger"), module.trigger);
      EXPECT_EQ(errors.open_error, 0) << device_name(device);
      EXPECT_EQ(errors.write_error, EINVAL) << device_name(device);
      EXPECT_EQ(trigger_of(device), "none") << device_name(device);
    }
  }
};

using NoTimerModule = WithoutModuleTest<kTimerModule>;

TEST_F(NoTimerModule, TheTimerIsNotOfferedAndWritingItFails) { expect_trigger_refused(); }

TEST_F(NoTimerModule, BlinksFailAtTheTriggerWhileSteadyColorsShow) {
  EXPECT_EQ(turn_on(1, blink_of(0x4080C0)), -1);
  EXPECT_EQ(records(),
            (std::vector<std::string>{"write trigger_file error", first_device_record()}));
  // What the writes before the failed one gave: the multicolor or single-color LED's color, the
  // red LED's level.
  EXPECT_EQ(shown(), steady_rgb(multicolor() || single() ? 0x4080C0 : 0x400000));
  EXPECT_EQ(triggers(), everywhere("none"));
  ASSERT_EQ(turn_on(1, effect_of(0x00FF80)), 0);
  EXPECT_EQ(shown(), steady_rgb(0x00FF80));
  EXPECT_TRUE(records().empty());
}

// As a modules-load.d entry loads it at boot: nothing of the failure stays in the process.
TEST_F(NoTimerModule, LoadingTheModuleMendsTheNextBlink) {
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), -1);
  ZeLogTestStartCapture();  // the failure's records, checked above
  ASSERT_EQ(load_trigger_module(kTimerModule), "") << trigger_module_file(kTimerModule);
  ASSERT_EQ(turn_on(1, blink_of(0x4080C0)), 0);
  EXPECT_EQ(triggers(), everywhere("timer"));
  for (std::size_t device = 0; device < device_count(); ++device) {
    expect_delays(device, "50", "50");
  }
  EXPECT_EQ(shown(), blinking_rgb(0x4080C0));
  EXPECT_TRUE(records().empty());
}

using NoPatternModule = WithoutModuleTest<kPatternModule>;

TEST_F(NoPatternModule, ThePatternIsNotOfferedAndWritingItFails) { expect_trigger_refused(); }

// The refused trigger write tells the library: each LED blinks as mode 1 would, and each call
// says so once, at info level.
TEST_F(NoPatternModule, ABreathBlinksAsModeOneAndSaysSo) {
  const Observed seen = watch_turn_on(1, breath_of(0x4080C0, 300, 200));
  EXPECT_EQ(seen.shown, blinking_rgb(0x4080C0)) << seen.log;
  EXPECT_EQ(triggers(), everywhere("timer"));
  for (std::size_t device = 0; device < device_count(); ++device) {
    expect_delays(device, "300", "200");
  }
  ZeLogTestRecord record{};
  ASSERT_TRUE(ZeLogTestGetRecord(0, &record));
  EXPECT_EQ(record.level, 4) << "info";
  EXPECT_EQ(records(), std::vector<std::string>{"pattern trigger not available, blinking"});
}

// As a modules-load.d entry loads it at boot: the next breath fades.
TEST_F(NoPatternModule, LoadingTheModuleMendsTheNextBreath) {
  const QorLightEffect breath = breath_of(0x4080C0, 300, 200);
  ASSERT_EQ(turn_on(1, breath), 0);
  ZeLogTestStartCapture();  // the fallback's record, checked above
  ASSERT_EQ(load_trigger_module(kPatternModule), "") << trigger_module_file(kPatternModule);
  const Observed seen = watch_turn_on(1, breath);
  expect_flash(seen, shown_of(breath));
  EXPECT_EQ(triggers(), triggers_showing(shown_of(breath)));
  EXPECT_TRUE(records().empty());
}

using NoTimerModuleCheck = NoTimerModule;

TEST_F(NoTimerModuleCheck, NamesTheModuleWhileTheTimerIsNotOffered) {
  for (const bool loaded : {false, true}) {
    if (loaded) {
      ASSERT_EQ(load_trigger_module(kTimerModule), "") << trigger_module_file(kTimerModule);
    }
    const BoardReport report = check_board();
    for (std::size_t device = 0; device < device_count(); ++device) {
      const std::string timer = std::string("\"timer\": ") + (loaded ? "true" : "false");
      EXPECT_NE(led_line(report, device).find(timer), std::string::npos)
          << device_name(device) << ": " << timer << "\n"
          << report;
    }
    const bool named = std::any_of(report.lines.begin(), report.lines.end(), [](const auto& line) {
      return line.find("ledtrig-timer") != std::string::npos;
    });
    EXPECT_EQ(named, !loaded) << report;
  }
}

// ---- A build that discovers its LEDs, on a board whose indicator loads late ------------------

/// The LEDs of a board without an RGB indicator: a phone's flash and torch, and a laptop's
/// camera privacy LED, whose function qualifies but whose color does not.
constexpr const char* kNoIndicatorLeds = "leds=white:flash,white:torch,white:indicator";

/// The process has made no call before the case: the run has it alone.
class LateLedsTest : public LedClassTest {
 protected:
  void SetUp() override {
    LedClassTest::SetUp();
    ZeLogTestSetEcho(false);
    ZeLogTestStartCapture();
  }
};

using LateLeds = LateLedsTest;

TEST_F(LateLeds, CallsFailWhileNoIndicatorQualifiesAndTheNextOneDrivesItOnceLoaded) {
  const uint32_t color = kLevelColors[0];
  ASSERT_EQ(unload_module(), "");
  ASSERT_EQ(load_module_with(kNoIndicatorLeds), "");
  restart_log();
  EXPECT_EQ(turn_on(1, effect_of(color)), -1);
  EXPECT_EQ(turn_off(1), -1);
  EXPECT_EQ(records(), std::vector<std::string>(2, "no RGB indicator LED found"));
  const Log log = read_log();
  EXPECT_EQ(log.drives.size(), 1U) << "the LEDs there were written: " << log;
  const BoardReport report = check_board();
  EXPECT_EQ(report.status, 1) << report;
  EXPECT_EQ(line_starting(report, "  \"indicator\": "), "  \"indicator\": null,") << report;

  ASSERT_EQ(unload_module(), "");
  ASSERT_EQ(load_module(), "");
  ASSERT_EQ(turn_on(1, effect_of(color)), 0);
  EXPECT_EQ(shown(), steady_at(levels_of(color)));
  ASSERT_EQ(turn_on(1, blink_of(color)), 0);
  EXPECT_EQ(triggers(), everywhere("timer"));
  EXPECT_EQ(shown(), blinking_at(levels_of(color)));
  EXPECT_TRUE(records().empty());
}

/// One line per case and a summary, for the host to read off the serial console.
class KtestLines : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo& info) override {
    std::printf("KTEST %s %s %s.%s\n", info.result()->Passed() ? "PASS" : "FAIL", run_name.c_str(),
                info.test_suite_name(), info.name());
    std::fflush(stdout);
  }

  void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
    std::printf("KTEST SUMMARY %s pass=%d fail=%d\n", run_name.c_str(),
                unit.successful_test_count(), unit.failed_test_count());
    std::fflush(stdout);
  }
};

/// What a build whose breathing differs from `row`'s has after the row's name: "_breathing" for
/// a build that breathes beyond its row, "_no_breathing" for one that does not where the row
/// does, else "".
std::string breathing_suffix(const LedMode& row) {
  if (row.has(led::kBreathing) == build_breathes()) {
    return "";
  }
  return build_breathes() ? "_breathing" : "_no_breathing";
}

/// The name of the build's configuration: the row of the table of LED modes of fixed LEDs with
/// the build's writer and LEDs, and for each setting in which the build differs from that row "_"
/// and the setting: the initials of the multi_index ("multicolor_bgr"), the max_brightness
/// ("named_triggers_511", "default_auto"), the breathing (`breathing_suffix`). Empty when no such
/// row has the build's writer and LEDs, as for a build that discovers its LEDs (which is named
/// after any row that discovers, with its `breathing_suffix`).
std::string configuration_name() {
  const auto same = [](const std::array<const char*, 3>& left,
                       const std::array<const char*, 3>& right) {
    return std::equal(left.begin(), left.end(), right.begin(),
                      [](const char* a, const char* b) { return std::strcmp(a, b) == 0; });
  };
  for (const qorlight::testing::LedMode& row : qorlight::testing::kLedModes) {
    if (row.has(led::kDiscover) || row.kind != kConfiguredLedMode.kind ||
        row.has(led::kTriggers) != kConfiguredLedMode.has(led::kTriggers) ||
        !same(row.leds, kConfiguredLedMode.leds)) {
      continue;
    }
    std::string name = row.name;
    if (!same(row.multi_index, kConfiguredLedMode.multi_index)) {
      name += '_';
      for (const char* color : kConfiguredLedMode.multi_index) {
        name += color[0];
      }
    }
    if (row.max_brightness != kConfiguredLedMode.max_brightness) {
      name += kConfiguredLedMode.max_brightness == 0
                  ? std::string("_auto")
                  : "_" + std::to_string(kConfiguredLedMode.max_brightness);
    }
    return name + breathing_suffix(row);
  }
  return "";
}

/// Checks that the program is built as `build` and, for a build that discovers its LEDs, takes
/// the run's board (and with it the LEDs the cases expect) from `board_name`; the error, or "".
std::string set_run_build(const std::string& build, const std::string& board_name) {
  if (!kConfiguredLedMode.has(led::kDiscover)) {
    const std::string name = configuration_name();
    return name == build
               ? ""
               : "this program is built for the LED mode \"" +
                     std::string(kConfiguredLedMode.title) + "\" (" + name + "), not for " + build;
  }
  const auto row =
      std::find_if(qorlight::testing::kLedModes.begin(), qorlight::testing::kLedModes.end(),
                   [&](const LedMode& mode) {
                     return mode.has(led::kDiscover) && mode.name + breathing_suffix(mode) == build;
                   });
  if (row == qorlight::testing::kLedModes.end()) {
    return "this program discovers its LEDs" +
           std::string(build_breathes() ? " and breathes" : "") + ", and " + build +
           " is no row of the table that does";
  }
  const auto found = std::find_if(std::begin(kBoards), std::end(kBoards), [&](const Board& item) {
    return item.indicator.name == board_name;
  });
  if (found == std::end(kBoards)) {
    return "no board is called \"" + board_name + "\"";
  }
  if (found->indicator.kind != row->kind) {
    return "the row " + build + " (" + row->title + ") finds LEDs of another kind than " +
           board_name + " has (" + found->indicator.title + ")";
  }
  board = found;
  run_mode = &found->indicator;
  return "";
}

/// Sets `device_maxima` from `text` ("1,192,511", one number per device), or to 255 for every
/// device when `text` is null; the error, or "".
std::string set_device_maxima(const char* text) {
  if (text == nullptr) {
    device_maxima.assign(device_count(), 255);
  } else {
    std::istringstream numbers(text);
    std::string number;
    while (std::getline(numbers, number, ',')) {
      const unsigned long max = std::strtoul(number.c_str(), nullptr, 10);
      if (levels_of_maximum(max) == nullptr) {
        return "\"" + number + "\" is no maximum of the table of levels";
      }
      device_maxima.push_back(static_cast<unsigned>(max));
    }
    if (device_maxima.size() != device_count()) {
      return "MAXIMA needs " + std::to_string(device_count()) + " numbers, one per LED";
    }
  }
  const int32_t built_in = kConfiguredLedMode.max_brightness;
  for (const unsigned max : device_maxima) {
    if (built_in != 0 && max != static_cast<unsigned>(built_in)) {
      return "the build fixes every maximum at " + std::to_string(built_in) +
             ", so its LEDs need that maximum";
    }
  }
  return "";
}

}  // namespace
}  // namespace qorlight::kernel_test

int main(int argc, char** argv) {
  namespace kt = qorlight::kernel_test;
  // Set before initialisation, which picks the result printer by them; a --gtest_filter given
  // on the command line still wins.
  ::testing::GTEST_FLAG(brief) = true;
  ::testing::GTEST_FLAG(color) = "no";
  std::vector<std::string> operands;
  for (int index = 1; index < argc; ++index) {
    if (std::strncmp(argv[index], "--gtest_", 8) != 0) {
      operands.emplace_back(argv[index]);
    }
  }
  // BUILD, MODULE.ko, the BOARD of a build that discovers its LEDs, then MAXIMA, the operand of
  // a run without a trigger's module (`without_operand`), or nothing.
  const std::size_t required = kt::kConfiguredLedMode.has(qorlight::led::kDiscover) ? 3 : 2;
  if (operands.size() != required && operands.size() != required + 1) {
    std::fprintf(stderr, "usage: %s BUILD MODULE.ko %s[MAXIMA | without-MODULE] [--gtest_...]\n",
                 argv[0], required == 3 ? "BOARD " : "");
    return 2;
  }
  kt::module_path = operands[1];
  operands.erase(operands.begin() + 1);
  for (const std::string& operand : operands) {
    kt::run_name += (kt::run_name.empty() ? "" : ":") + operand;
  }
  const bool every_case = operands.size() == required - 1;
  for (const kt::TriggerModule* module : kt::kTriggerModules) {
    if (!every_case && operands.back() == kt::without_operand(*module)) {
      kt::without_module = module;
    }
  }
  if (const std::string error = kt::set_run_build(operands[0], required == 3 ? operands[1] : "");
      !error.empty()) {
    std::printf("KTEST FAIL %s setup: %s\n", kt::run_name.c_str(), error.c_str());
    return 1;
  }
  const bool maxima_given = !every_case && kt::without_module == nullptr;
  if (const std::string error =
          kt::set_device_maxima(maxima_given ? operands.back().c_str() : nullptr);
      !error.empty()) {
    std::printf("KTEST FAIL %s setup: %s\n", kt::run_name.c_str(), error.c_str());
    return 1;
  }
  ::testing::GTEST_FLAG(filter) = kt::cases_of_run(every_case);
  ::testing::InitGoogleTest(&argc, argv);
  const std::string load_error = kt::load_module();
  if (!load_error.empty()) {
    std::printf("KTEST FAIL %s setup: load %s: %s\n", kt::run_name.c_str(), kt::module_path.c_str(),
                load_error.c_str());
    return 1;
  }
  ::testing::UnitTest::GetInstance()->listeners().Append(new kt::KtestLines);
  const int result = RUN_ALL_TESTS();
  if (const std::string error = kt::unload_module(); !error.empty()) {
    std::printf("KTEST FAIL %s teardown: unload %s: %s\n", kt::run_name.c_str(), kt::kModuleName,
                error.c_str());
    return 1;
  }
  return result;
}
