// SPDX-License-Identifier: MIT
#include "board_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "escaped_text.h"
#include "light/led/led_maximum.h"

namespace qorlight::check {
namespace {

using led::Indicator;
using led::LedDevice;
using led::MultiIndex;

// A sysfs attribute shows at most one page.
constexpr std::size_t kValueLimit = 4096;
constexpr int32_t kMaxBrightnessLimit = 2147483647;
// The longest LED class device name that configure takes (QORLIGHT_LED_NAME_MAX).
constexpr std::size_t kLedNameMax = 63;

void read_max_brightness(const std::string& path, LedFacts& facts) {
  std::string content;
  const int error = led::read_led_file(path, kValueLimit, content);
  if (error != 0) {
    facts.max_brightness_error = led::error_text(error);
    return;
  }
  facts.max_brightness = led::parse_max_brightness(content);
  if (!facts.max_brightness) {
    facts.max_brightness_error = "it holds \"" + content.substr(0, content.find('\n')) +
                                 "\", not a number from 1 to " +
                                 std::to_string(kMaxBrightnessLimit);
  }
}

// The triggers that the library selects, each with the kernel module that offers it, what goes
// wrong without it and the builds whose packages load it.
struct SelectedTrigger {
  std::string_view name;
  std::string_view module;
  std::string_view without_it;
  std::string_view loaded_by;
  /// Selected only by a breathing build, on an LED where a breath fades (`fades_on`).
  bool for_breathing;
};
constexpr std::array<SelectedTrigger, 2> kSelectedTriggers = {{
    {"timer", "ledtrig-timer", "blinking requests fail",
     "the discover, trigger-aware, multicolor and single builds", false},
    {"pattern", "ledtrig-pattern",
     "a breathing build (-DQORLIGHT_LED_BREATHING=ON) blinks its breathing requests (flash mode "
     "2) instead",
     "a breathing build", true},
}};

// The warning where `trigger` is not offered: what goes wrong, and the module to load.
std::string not_offered(const SelectedTrigger& trigger) {
  const std::string module(trigger.module);
  return "the " + std::string(trigger.name) + " trigger is not offered, so " +
         std::string(trigger.without_it) + ": load its module " + module + " (modprobe " + module +
         ", or a modules-load.d entry; the packages of " + std::string(trigger.loaded_by) +
         " install /usr/lib/modules-load.d/qorlight.conf, which loads it at boot)";
}

bool exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The trigger file lists the offered triggers, the active one in brackets: "none [timer] pattern".
void read_trigger(const std::string& path, LedFacts& facts) {
  facts.trigger_file = exists(path);
  std::string content;
  const int error = led::read_led_file(path, led::kTriggerFileLimit, content);
  if (error != 0) {
    facts.trigger_error = led::error_text(error);
    return;
  }
  led::TriggerList list = led::parse_trigger_list(content);
  facts.trigger = std::move(list.active);
  facts.offered = std::move(list.offered);
  if (!facts.trigger) {
    facts.trigger_error = "it marks no trigger as active";
  }
}

// The special files that sysfs never holds, by name; empty for any other kind.
std::string_view special_file_kind(mode_t mode) {
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  return "";
}

// Whether this user may write `path` as the library opens it; a problem when not. False when the
// file is missing.
bool check_writable(const std::string& path, std::vector<Finding>& problems) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) {
      return false;
    }
    problems.push_back({path, led::error_text(errno), "this user cannot reach it"});
    return true;
  }
  if (S_ISLNK(status.st_mode)) {
    problems.push_back({path, led::error_text(ELOOP),
                        "a symbolic link stands in its place, and the library never writes "
                        "through one"});
  } else if (S_ISDIR(status.st_mode)) {
    problems.push_back({path, led::error_text(EISDIR), "the library cannot write it"});
  } else if (const std::string_view kind = special_file_kind(status.st_mode); !kind.empty()) {
    problems.push_back({path, "",
                        std::string(kind) +
                            " stands in its place, which sysfs never holds: the library's "
                            "writes do not reach an LED"});
  } else if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    problems.push_back({path, led::error_text(errno), "this user cannot write it"});
  }
  return true;
}

std::string joined_colors(const std::array<led::Channel, 3>& channels) {
  std::string text;
  for (const led::Channel channel : channels) {
    text += (text.empty() ? "" : " ") + std::string(led::color_of_channel(channel));
  }
  return text;
}

const LedFacts& facts_of(const BoardCheck& check, const std::string& device) {
  const auto& devices = check.discovery.devices;
  const auto found = std::find_if(devices.begin(), devices.end(),
                                  [&](const LedDevice& led) { return led.name == device; });
  return check.facts[static_cast<std::size_t>(found - devices.begin())];
}

// One maximum for the build when every LED of the indicator shows the same, else auto.
std::string max_brightness_setting(const BoardCheck& check, const Indicator& indicator) {
  std::optional<int32_t> shared;
  for (const std::string& device : indicator.devices) {
    const std::optional<int32_t>& max = facts_of(check, device).max_brightness;
    if (!max || (shared && *shared != *max)) {
      return "auto";
    }
    shared = max;
  }
  return std::to_string(*shared);
}

// Whether a breathing build's flash mode 2 fades on the LED of `facts`, of an indicator of `kind`:
// the build selects its trigger (trigger-aware separate LEDs, a multicolor or single LED) and its
// maximum is at least 2, so that a ramp has levels between dark and its peak.
bool fades_on(const BoardCheck& check, led::LedKind kind, const LedFacts& facts) {
  const bool selects_pattern = kind != led::LedKind::kSeparate || check.selects_trigger;
  return selects_pattern && facts.max_brightness.value_or(0) >= 2;
}

// A fixed build for the indicator breathes where a breath fades on each of its LEDs and each
// offers the pattern trigger.
bool breathes(const BoardCheck& check, const Indicator& indicator) {
  return std::all_of(indicator.devices.begin(), indicator.devices.end(),
                     [&](const std::string& device) {
                       const LedFacts& facts = facts_of(check, device);
                       return fades_on(check, indicator.kind, facts) && facts.offers("pattern");
                     });
}

std::vector<std::string> fixed_build_settings(const BoardCheck& check, const Indicator& indicator) {
  std::vector<std::string> settings;
  if (indicator.kind == led::LedKind::kMulticolor) {
    settings.push_back("-DQORLIGHT_LED_MULTICOLOR=" + indicator.devices.front());
    settings.push_back("-DQORLIGHT_LED_MULTICOLOR_INDEX=" + joined_colors(indicator.multi_index));
  } else if (indicator.kind == led::LedKind::kSingle) {
    // Like the multicolor build, it always selects the trigger.
    settings.push_back("-DQORLIGHT_LED_SINGLE=" + indicator.devices.front());
  } else {
    settings.push_back("-DQORLIGHT_LED_RED=" + indicator.devices[0]);
    settings.push_back("-DQORLIGHT_LED_GREEN=" + indicator.devices[1]);
    settings.push_back("-DQORLIGHT_LED_BLUE=" + indicator.devices[2]);
    settings.push_back(std::string("-DQORLIGHT_LED_TRIGGERS=") +
                       (check.selects_trigger ? "ON" : "OFF"));
  }
  settings.push_back("-DQORLIGHT_LED_MAX_BRIGHTNESS=" + max_brightness_setting(check, indicator));
  if (breathes(check, indicator)) {
    settings.emplace_back("-DQORLIGHT_LED_BREATHING=ON");
  }
  return settings;
}

bool is_delay_file(std::string_view name) { return name == "delay_on" || name == "delay_off"; }

// The pattern trigger's file that the library writes, made by the kernel with the trigger.
bool is_pattern_file(std::string_view name) { return name == "pattern"; }

std::string device_directory(const std::string& class_dir, const std::string& device) {
  std::string directory = class_dir;
  directory += '/';
  directory += device;
  return directory;
}

// The warnings of one LED's trigger, on an indicator of `kind`: one that fights the library, and
// the triggers it selects that are not offered.
void check_trigger(BoardCheck& check, led::LedKind kind, const std::string& trigger_path,
                   const LedFacts& facts) {
  if (facts.trigger && *facts.trigger != "none") {
    check.warnings.push_back(
        {trigger_path, "",
         "the trigger \"" + *facts.trigger +
             "\" is active: the library's writes replace it, and whatever sets it again (a "
             "charger's *-charging, a device tree's default trigger, another program) fights "
             "with them"});
  }
  if (!facts.trigger) {
    return;
  }
  for (const SelectedTrigger& selected : kSelectedTriggers) {
    const bool selected_here =
        selected.for_breathing ? fades_on(check, kind, facts) : check.selects_trigger;
    if (selected_here && !facts.offers(selected.name)) {
      check.warnings.push_back({trigger_path, "", not_offered(selected)});
    }
  }
}

// The indicator's files, max_brightness and triggers: what keeps the library from lighting it.
void check_indicator(BoardCheck& check, const Indicator& indicator) {
  const std::string& class_dir = check.discovery.class_dir;
  // A stock kernel's LED class devices all offer trigger; without it the LED driver must offer
  // the delay files itself, or the kernel has no LED triggers at all.
  check.selects_trigger =
      std::all_of(indicator.devices.begin(), indicator.devices.end(),
                  [&](const std::string& device) { return facts_of(check, device).trigger_file; });
  for (const std::string& device : indicator.devices) {
    const LedFacts& facts = facts_of(check, device);
    if (!facts.max_brightness) {
      check.problems.push_back({led::led_file_path(class_dir, device, "max_brightness"),
                                facts.max_brightness_error,
                                "the LED's max_brightness cannot be read, so a build that reads "
                                "it (QORLIGHT_LED_MAX_BRIGHTNESS auto) fails every write"});
    }
    bool delays_missing = false;
    for (const std::string& name : needed_file_names(indicator.kind, check.selects_trigger)) {
      const std::string path = led::led_file_path(class_dir, device, name);
      check.needed_files.push_back(path);
      if (check_writable(path, check.problems) || is_pattern_file(name)) {
        continue;
      }
      if (is_delay_file(name) && (check.selects_trigger || !facts.trigger_file)) {
        delays_missing = true;
      } else if (name == "trigger") {
        check.problems.push_back(
            {path, led::error_text(ENOENT),
             std::string("the kernel has no LED triggers, and the fixed ") +
                 (indicator.kind == led::LedKind::kSingle ? "single-LED" : "multicolor") +
                 " build writes trigger for every lit color, so those writes fail here; a "
                 "discover build (-DQORLIGHT_LED_DISCOVER=ON) writes trigger only where it exists "
                 "and shows the colors"});
      } else {
        check.problems.push_back(
            {path, led::error_text(ENOENT), "the library writes it, so its writes fail"});
      }
    }
    if (delays_missing && facts.trigger_file) {
      check.warnings.push_back({device_directory(class_dir, device), "",
                                "delay_on and delay_off are missing, as while the timer trigger "
                                "is not active: " +
                                    std::string(kTriggerFilesNote)});
    } else if (delays_missing) {
      check.warnings.push_back(
          {device_directory(class_dir, device), "",
           "there is no trigger file (a kernel built without LED triggers): a steady color "
           "works, but blinking is not available, as delay_on and delay_off appear only with the "
           "timer trigger and there is no trigger to select"});
    }
    check_trigger(check, indicator.kind, led::led_file_path(class_dir, device, "trigger"), facts);
  }
  for (const std::string& device : indicator.devices) {
    if (const std::optional<std::string> refusal = configure_refusal(device)) {
      if (check.no_configure_reason.empty()) {
        check.no_configure_reason = "the LED class device name \"" + device + "\" " + *refusal;
      }
      check.problems.push_back({device_directory(class_dir, device), "",
                                "configure takes no such name for a fixed build (it " + *refusal +
                                    "), so no configure line is given; a discover build "
                                    "(-DQORLIGHT_LED_DISCOVER=ON) names no LED"});
    }
  }
  if (check.no_configure_reason.empty()) {
    check.settings = fixed_build_settings(check, indicator);
  }
}

// More than one indicator qualifies: the discover build's pick depends on the whole board.
void check_candidates(BoardCheck& check) {
  const std::vector<Indicator>& candidates = check.discovery.candidates;
  if (candidates.size() < 2) {
    return;
  }
  std::string listed;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    listed += i == 0 ? "" : i + 1 == candidates.size() ? " and " : ", ";
    listed += led::describe_indicator(candidates[i]);
  }
  check.warnings.push_back(
      {check.discovery.class_dir, "",
       std::to_string(candidates.size()) + " indicators qualify: " + listed +
           "; discovery picks the first, and a fixed build (the configure line) picks one for "
           "certain, whatever other LEDs the board has"});
}

}  // namespace

bool LedFacts::offers(std::string_view name) const {
  return std::find(offered.begin(), offered.end(), name) != offered.end();
}

std::vector<std::string> needed_file_names(led::LedKind kind, bool selects_trigger) {
  if (kind == led::LedKind::kMulticolor) {
    return {"trigger", "multi_intensity", "brightness", "delay_on", "delay_off", "pattern"};
  }
  if (kind == led::LedKind::kSingle) {
    return {"trigger", "brightness", "delay_on", "delay_off", "pattern"};
  }
  if (selects_trigger) {
    return {"trigger", "brightness", "delay_on", "delay_off", "pattern"};
  }
  return {"brightness", "delay_on", "delay_off"};
}

BoardCheck check_board(const std::string& class_dir) {
  BoardCheck check;
  check.discovery = led::discover_indicator(class_dir);
  if (check.discovery.list_error != 0) {
    check.problems.push_back({class_dir, led::error_text(check.discovery.list_error),
                              "the LED class devices cannot be listed"});
    return check;
  }
  for (LedDevice& device : check.discovery.devices) {
    if (device.multi_index.state == MultiIndex::State::kNotRead) {
      device.multi_index = led::read_multi_index(class_dir, device.name);
    }
    LedFacts& facts = check.facts.emplace_back();
    read_max_brightness(led::led_file_path(class_dir, device.name, "max_brightness"), facts);
    read_trigger(led::led_file_path(class_dir, device.name, "trigger"), facts);
  }
  check_candidates(check);
  if (check.discovery.indicator) {
    check_indicator(check, *check.discovery.indicator);
  }
  return check;
}

int exit_status(const BoardCheck& check) {
  return check.discovery.indicator && check.problems.empty() ? 0 : 1;
}

std::optional<std::string> configure_refusal(std::string_view name) {
  if (name.empty()) {
    return "is empty";
  }
  if (name.size() > kLedNameMax) {
    return "is " + std::to_string(name.size()) + " bytes long, more than the " +
           std::to_string(kLedNameMax) + " of an LED class device name";
  }
  if (name == "." || name == "..") {
    return "is a directory link";
  }
  if (name.find('/') != std::string_view::npos) {
    return "holds \"/\"";
  }
  if (name.find(';') != std::string_view::npos) {
    return "holds \";\", which CMake would take for a list";
  }
  const auto control = std::find_if(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  if (control != name.end()) {
    return "holds the control character 0x" + hex_of(std::string_view(&*control, 1));
  }
  return std::nullopt;
}

std::string configure_line(const std::vector<std::string>& settings) {
  std::string line = "cmake --preset release -B build/board";
  for (const std::string& setting : settings) {
    const bool plain = std::all_of(setting.begin(), setting.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
             std::strchr("_-=:.,/+@%", c) != nullptr;
    });
    const std::string shown = escaped(setting);
    if (plain) {
      line += " " + setting;
    } else if (shown != setting) {
      // Within $'...' bash reads the escapes back into the bytes they stand for.
      line += " $'";
      for (const char c : shown) {
        line += c == '\'' ? std::string("\\'") : std::string(1, c);
      }
      line += "'";
    } else {
      line += " '";
      for (const char c : setting) {
        line += c == '\'' ? std::string("'\\''") : std::string(1, c);
      }
      line += "'";
    }
  }
  return line;
}

}  // namespace qorlight::check
