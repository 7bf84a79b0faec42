// SPDX-License-Identifier: MIT
#include "light/led/led_discovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>
#include <tuple>
#include <utility>

namespace qorlight::led {
namespace {

// A sysfs attribute shows at most one page.
constexpr std::size_t kMultiIndexLimit = 4096;

// The functions that qualify first, in the order of preference; "" is a name without a function
// part.
constexpr std::array<std::string_view, 4> kIndicatorFunctions = {"status", "indicator", "charging",
                                                                 ""};

// The functions that qualify with the kernel's enumerator suffix ("status-1"), in the order of
// preference, after every one of kIndicatorFunctions.
constexpr std::array<std::string_view, 3> kEnumeratedFunctions = {"status", "indicator",
                                                                  "charging"};

// Sibling LEDs come after every function, and a single-color status LED after them.
constexpr std::size_t kSiblingRank = kIndicatorFunctions.size() + kEnumeratedFunctions.size();
constexpr std::size_t kSingleRank = kSiblingRank + 1;

// The kernel's LED functions (include/dt-bindings/leds/common.h) that are not an indicator's: a
// name that holds one is no sibling LED ("power:red" is a power button).
constexpr std::array<std::string_view, 41> kOtherFunctions = {
    // A keyboard's, a system's and a game controller's.
    "capslock", "scrolllock", "numlock", "kbd_backlight", "power", "disk", "micmute", "mute",
    "player-1", "player-2", "player-3", "player-4", "player-5",
    // The miscellaneous ones.
    "activity", "alarm", "backlight", "bluetooth", "boot", "cpu", "debug", "disk-activity",
    "disk-err", "disk-read", "disk-write", "fault", "flash", "heartbeat", "lan", "mail", "mtd",
    "panic", "programming", "rx", "sd", "standby", "torch", "tx", "usb", "wan", "wlan", "wps"};

const char* const kFirstFunctions = "the functions status, indicator, charging or none";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// `function` without the kernel's enumerator suffix ("status" of "status-1"), or as it is when it
// has none.
std::string_view unenumerated(std::string_view function) {
  const std::size_t dash = function.rfind('-');
  if (dash == std::string_view::npos || dash + 1 == function.size() ||
      !std::all_of(function.begin() + static_cast<std::ptrdiff_t>(dash + 1), function.end(),
                   is_digit)) {
    return function;
  }
  return function.substr(0, dash);
}

template <std::size_t Size>
std::optional<std::size_t> index_in(const std::array<std::string_view, Size>& words,
                                    std::string_view word) {
  const auto found = std::find(words.begin(), words.end(), word);
  if (found == words.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - words.begin());
}

// The rank of a function of the first kind of candidate.
std::optional<std::size_t> function_rank(std::string_view function) {
  return index_in(kIndicatorFunctions, function);
}

// The rank of an enumerated function ("status-1"), after every one of function_rank's.
std::optional<std::size_t> enumerated_rank(std::string_view function) {
  const std::string_view base = unenumerated(function);
  if (base.size() == function.size()) {
    return std::nullopt;
  }
  const std::optional<std::size_t> index = index_in(kEnumeratedFunctions, base);
  if (!index) {
    return std::nullopt;
  }
  return kIndicatorFunctions.size() + *index;
}

// Whether `part` of a name is one of the kernel's functions that are not an indicator's, as it is
// or enumerated ("wlan-1").
bool is_other_function(std::string_view part) {
  return index_in(kOtherFunctions, part) || index_in(kOtherFunctions, unenumerated(part));
}

std::string shown_function(std::string_view function) {
  return function.empty() ? "none" : "\"" + std::string(function) + "\"";
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() ? "" : " ") + word;
  }
  return text;
}

// The device part that the kernel's input and HID drivers put before their LEDs' names: an input
// device's name ("input5", as a DualSense's "input5:rgb:indicator") or a HID device's bus, vendor,
// product and instance in hex ("0005:054C:05C4.0001", as a DualShock 4's
// "0005:054C:05C4.0001:red"); empty for any other name. Told from the name itself, as
// `parse_led_name` splits a HID id at its colons.
std::string_view foreign_device(std::string_view name) {
  const auto run = [&](std::size_t at, bool (*is)(char)) {
    std::size_t end = at;
    while (end < name.size() && is(name[end])) {
      ++end;
    }
    return end - at;
  };
  constexpr std::string_view kInput = "input";
  std::size_t end = 0;
  if (name.substr(0, kInput.size()) == kInput && run(kInput.size(), is_digit) > 0) {
    end = kInput.size() + run(kInput.size(), is_digit);
  } else {
    // "%04X:%04X:%04X.%04X": four fields of four hex digits at least.
    constexpr std::size_t kHidFieldDigits = 4;
    for (const char separator : {':', ':', '.', '\0'}) {
      const std::size_t digits = run(end, is_hex_digit);
      if (digits < kHidFieldDigits) {
        return {};
      }
      end += digits;
      if (separator != '\0') {
        if (end >= name.size() || name[end] != separator) {
          return {};
        }
        ++end;
      }
    }
  }
  return end < name.size() && name[end] == ':' ? name.substr(0, end) : std::string_view();
}

// The names of the LED class devices of `class_dir`, sorted; false with errno when it cannot be
// listed. On sysfs each entry is a link into /sys/devices: the link is followed, as the library's
// paths follow it, and the entry counts when it leads to a directory.
bool list_devices(const std::string& class_dir, std::vector<std::string>& names, int& error) {
  std::error_code failure;
  std::filesystem::directory_iterator entry(class_dir, failure);
  for (; !failure && entry != std::filesystem::directory_iterator(); entry.increment(failure)) {
    std::error_code ignored;  // an entry that cannot be followed leads to no device
    if (entry->is_directory(ignored)) {
      names.push_back(entry->path().filename().string());
    }
  }
  if (failure) {
    error = failure.value();
    return false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

// Sets `index` to the channels of `colors` when they are red, green and blue, each once; else
// sets `why` to the reason they are not.
bool rgb_multi_index(const std::vector<std::string>& colors, std::array<Channel, 3>& index,
                     std::string& why) {
  const std::string shown = "multi_index \"" + joined(colors) + "\"";
  if (colors.size() != index.size()) {
    why = shown + " has " + std::to_string(colors.size()) +
          " channels: only a multicolor LED of exactly red, green and blue qualifies";
    return false;
  }
  std::array<bool, 3> seen{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const std::optional<Channel> channel = channel_of_color(colors[i]);
    if (!channel || seen[static_cast<std::size_t>(*channel)]) {
      why = shown + " is not red, green and blue, each once";
      return false;
    }
    seen[static_cast<std::size_t>(*channel)] = true;
    index[i] = *channel;
  }
  return true;
}

// One candidate indicator, with what orders it among the others.
struct Candidate {
  std::size_t rank;
  Indicator indicator;
  std::vector<std::size_t> members;  // indexes into Discovery::devices

  auto order() const {
    return std::make_tuple(rank, indicator.kind != LedKind::kMulticolor,
                           std::cref(indicator.devices.front()));
  }
};

// Why `winner` comes before `other`.
std::string precedence(const Candidate& winner, const Candidate& other) {
  if (other.rank == kSiblingRank && winner.rank != kSiblingRank) {
    return "LEDs of an indicator's function come before sibling LEDs";
  }
  if (winner.rank != other.rank) {
    return "function " + shown_function(winner.indicator.function) + " comes before " +
           shown_function(other.indicator.function);
  }
  if (winner.indicator.kind != other.indicator.kind) {
    return "within one function a multicolor LED comes before separate LEDs";
  }
  return "ties go by name";
}

// Adds `clause` to the reason of `device`.
void add_reason(LedDevice& device, const std::string& clause) {
  device.reason += (device.reason.empty() ? "" : "; ") + clause;
}

// Why a separate LED loses to `earlier`, whose name parses to the same `parts`.
std::string same_parts_reason(const LedName& parts, const std::string& earlier) {
  return "its name parses to the same parts as " + earlier + " (device part \"" + parts.device +
         "\", color \"" + parts.color + "\", function " + shown_function(parts.function) +
         "), and " + earlier + " comes before it by name";
}

// Where a name may be a sibling LED's: its parts split at ":", one of them the word of a channel
// ("red", or "r" for a driver that names channels by letter), the others the same among the
// three siblings.
struct SiblingPlace {
  std::string others;  // the name without that part, its colons kept
  std::size_t position;
  bool letter;
  Channel channel;
};

// The word of `channel` in a sibling LED's name.
std::string sibling_word(Channel channel, bool letter) {
  const std::string_view color = color_of_channel(channel);
  return letter ? std::string(color.substr(0, 1)) : std::string(color);
}

// What makes a name a sibling LED's: every place of a channel's word in it.
struct SiblingName {
  std::vector<SiblingPlace> places;
  /// A kernel function, not an indicator's, that one of its other parts holds: then it has no
  /// place ("power:red" is a power button).
  std::string other_function;
};

// The places of `name`: none when its color part (`parts`) is red, green or blue, as then the name
// is of the first kind of candidate or of none ("red:power").
SiblingName sibling_name(std::string_view name, const LedName& parts) {
  SiblingName sibling;
  if (channel_of_color(parts.color)) {
    return sibling;
  }
  std::vector<std::string_view> words;
  for (std::size_t start = 0;;) {
    const std::size_t colon = name.find(':', start);
    words.push_back(name.substr(start, colon - start));
    if (colon == std::string_view::npos) {
      break;
    }
    start = colon + 1;
  }
  std::size_t start = 0;
  for (std::size_t position = 0; position < words.size(); ++position) {
    const std::string_view word = words[position];
    for (const Channel channel : {Channel::kRed, Channel::kGreen, Channel::kBlue}) {
      for (const bool letter : {false, true}) {
        if (word == sibling_word(channel, letter)) {
          std::string others(name);
          others.erase(start, word.size());
          sibling.places.push_back({std::move(others), position, letter, channel});
        }
      }
    }
    start += word.size() + 1;
  }
  // A channel's word is no such function, so this looks at the other parts alone.
  const auto function = std::find_if(words.begin(), words.end(), is_other_function);
  if (!sibling.places.empty() && function != words.end()) {
    sibling.places.clear();
    sibling.other_function = std::string(*function);
  }
  return sibling;
}

// Sets of sibling LEDs, by what their names share (`SiblingPlace`'s others, position and letter):
// the device of each channel found.
using SiblingSets =
    std::map<std::tuple<std::string, std::size_t, bool>, std::array<std::optional<std::size_t>, 3>>;

// What discovery works on: the devices, and what their names alone say.
struct Survey {
  Discovery& discovery;
  /// Per device: an input or HID device's LED that some kind of candidate would otherwise take.
  std::vector<bool> foreign;
  /// Every set of sibling LEDs by their names, complete or not.
  SiblingSets sibling_sets;
  /// Per device: the function that keeps it from being a sibling LED (`SiblingName`), or empty.
  std::vector<std::string> other_functions;
};

// The survey of the devices' names; a foreign LED gets its reason.
Survey survey_names(Discovery& discovery) {
  Survey survey{discovery,
                std::vector<bool>(discovery.devices.size()),
                {},
                std::vector<std::string>(discovery.devices.size())};
  for (std::size_t i = 0; i < discovery.devices.size(); ++i) {
    LedDevice& device = discovery.devices[i];
    SiblingName sibling = sibling_name(device.name, device.parts);
    const std::string_view foreign = foreign_device(device.name);
    const bool taken = function_rank(device.parts.function) ||
                       enumerated_rank(device.parts.function) || !sibling.places.empty();
    if (!foreign.empty() && taken) {
      survey.foreign[i] = true;
      device.reason = "its name is that of an input or HID device's LED (device \"" +
                      std::string(foreign) +
                      "\"): a game controller's or keyboard's LED is never the board's indicator";
      continue;
    }
    for (const SiblingPlace& place : sibling.places) {
      survey.sibling_sets[{place.others, place.position, place.letter}]
                         [static_cast<std::size_t>(place.channel)] = i;
    }
    survey.other_functions[i] = std::move(sibling.other_function);
  }
  return survey;
}

// Candidates of the functions that `rank_of` ranks: multicolor ones, and separate LEDs grouped by
// device part and function. Reads the multi_index of each device of such a function, and every
// one that can be neither gets its reason.
std::vector<Candidate> function_candidates(
    Survey& survey, std::optional<std::size_t> (*rank_of)(std::string_view)) {
  Discovery& discovery = survey.discovery;
  std::vector<Candidate> candidates;
  std::map<std::pair<std::string, std::string>, std::array<std::optional<std::size_t>, 3>> groups;
  for (std::size_t i = 0; i < discovery.devices.size(); ++i) {
    LedDevice& device = discovery.devices[i];
    const std::optional<std::size_t> rank = rank_of(device.parts.function);
    if (!rank || survey.foreign[i]) {
      continue;
    }
    device.multi_index = read_multi_index(discovery.class_dir, device.name);
    const MultiIndex& multi_index = device.multi_index;
    if (multi_index.state == MultiIndex::State::kError) {
      device.reason = "its multi_index cannot be read: " + error_text(multi_index.error);
    } else if (multi_index.state == MultiIndex::State::kRead) {
      Indicator indicator;
      indicator.kind = LedKind::kMulticolor;
      indicator.function = device.parts.function;
      indicator.devices = {device.name};
      if (rgb_multi_index(multi_index.colors, indicator.multi_index, device.reason)) {
        candidates.push_back({*rank, std::move(indicator), {i}});
      }
    } else if (const std::optional<Channel> channel = channel_of_color(device.parts.color)) {
      // Names that parse to the same parts ("red" and "red:") go by name: the devices come
      // sorted, so the one already in the slot is the earlier and keeps it.
      std::optional<std::size_t>& slot =
          groups[{device.parts.device, device.parts.function}][static_cast<std::size_t>(*channel)];
      if (slot) {
        device.reason = same_parts_reason(device.parts, discovery.devices[*slot].name);
      } else {
        slot = i;
      }
    } else {
      device.reason = device.parts.color.empty()
                          ? "its name has no color part"
                          : "color \"" + device.parts.color + "\" is not red, green or blue";
    }
  }
  for (const auto& [key, members] : groups) {
    std::string missing;
    for (std::size_t channel = 0; channel < members.size(); ++channel) {
      if (!members[channel]) {
        missing += (missing.empty() ? "" : " or ") +
                   std::string(color_of_channel(static_cast<Channel>(channel)));
      }
    }
    if (missing.empty()) {
      Indicator indicator;
      indicator.function = key.second;
      for (const std::optional<std::size_t>& member : members) {
        indicator.devices.push_back(discovery.devices[*member].name);
      }
      candidates.push_back(
          {*rank_of(key.second), std::move(indicator), {*members[0], *members[1], *members[2]}});
      continue;
    }
    for (const std::optional<std::size_t>& member : members) {
      if (member) {
        discovery.devices[*member].reason = "no " + missing + " LED beside it with device part \"" +
                                            key.first + "\" and function " +
                                            shown_function(key.second);
      }
    }
  }
  return candidates;
}

// The names of `members`, as given.
std::vector<std::string> member_names(const Discovery& discovery,
                                      const std::array<std::optional<std::size_t>, 3>& members) {
  std::vector<std::string> names;
  for (const std::optional<std::size_t>& member : members) {
    if (member) {
      names.push_back(discovery.devices[*member].name);
    }
  }
  return names;
}

// Candidates of three sibling LEDs without multi_index, read for each; the members of a set
// that does not qualify get the reason.
std::vector<Candidate> sibling_candidates(Survey& survey) {
  Discovery& discovery = survey.discovery;
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < discovery.devices.size(); ++i) {
    if (!survey.other_functions[i].empty()) {
      add_reason(discovery.devices[i], "its name holds the function \"" +
                                           survey.other_functions[i] +
                                           "\", not an indicator's, so it is no sibling LED");
    }
  }
  for (const auto& [key, members] : survey.sibling_sets) {
    const bool letter = std::get<2>(key);
    if (std::any_of(members.begin(), members.end(), [](const auto& member) { return !member; })) {
      std::string missing;
      for (std::size_t channel = 0; channel < members.size(); ++channel) {
        if (!members[channel]) {
          missing += (missing.empty() ? "\"" : " or \"") +
                     sibling_word(static_cast<Channel>(channel), letter) + "\"";
        }
      }
      for (std::size_t channel = 0; channel < members.size(); ++channel) {
        if (members[channel]) {
          add_reason(discovery.devices[*members[channel]],
                     "no LED beside it is named as it is with " + missing + " in place of \"" +
                         sibling_word(static_cast<Channel>(channel), letter) +
                         "\", as three sibling LEDs are");
        }
      }
      continue;
    }
    Indicator indicator;
    indicator.siblings = true;
    indicator.devices = member_names(discovery, members);
    std::string unfit;
    for (const std::optional<std::size_t>& member : members) {
      LedDevice& device = discovery.devices[*member];
      if (device.multi_index.state == MultiIndex::State::kNotRead) {
        device.multi_index = read_multi_index(discovery.class_dir, device.name);
      }
      if (device.multi_index.state == MultiIndex::State::kRead) {
        unfit = device.name + " has a multi_index: it is a multicolor LED";
      } else if (device.multi_index.state == MultiIndex::State::kError) {
        unfit = "the multi_index of " + device.name +
                " cannot be read: " + error_text(device.multi_index.error);
      }
    }
    if (unfit.empty()) {
      candidates.push_back(
          {kSiblingRank, std::move(indicator), {*members[0], *members[1], *members[2]}});
      continue;
    }
    for (const std::optional<std::size_t>& member : members) {
      add_reason(discovery.devices[*member],
                 "the sibling LEDs " + joined(indicator.devices) + " do not qualify: " + unfit);
    }
  }
  return candidates;
}

// Where the first kind of candidate was found, what the others would have looked at says so.
void note_later_kinds(Survey& survey) {
  Discovery& discovery = survey.discovery;
  const std::string only_where = std::string(" looked at only where no indicator of ") +
                                 kFirstFunctions + " qualifies, and one does";
  for (std::size_t i = 0; i < discovery.devices.size(); ++i) {
    LedDevice& device = discovery.devices[i];
    if (!survey.foreign[i] && enumerated_rank(device.parts.function)) {
      device.reason = "function " + shown_function(device.parts.function) +
                      " is enumerated, and enumerated functions are" + only_where;
    }
  }
  for (const auto& [key, members] : survey.sibling_sets) {
    if (std::all_of(members.begin(), members.end(), [](const auto& member) { return member; })) {
      std::string reason = "one of the sibling LEDs ";
      reason += joined(member_names(discovery, members));
      reason += ", which are";
      reason += only_where;
      for (const std::optional<std::size_t>& member : members) {
        discovery.devices[*member].reason = reason;
      }
    }
  }
}

// The names of the devices `indexes`.
std::vector<std::string> names_of(const Discovery& discovery,
                                  const std::vector<std::size_t>& indexes) {
  std::vector<std::string> names;
  names.reserve(indexes.size());
  for (const std::size_t i : indexes) {
    names.push_back(discovery.devices[i].name);
  }
  return names;
}

// Whether `function` is `base` or `base` enumerated ("status", "status-1").
bool is_function(std::string_view function, std::string_view base) {
  return unenumerated(function) == base;
}

// Why the one status LED `device` is not taken as a single-color status LED, from its name and
// multi_index; empty when it may be, as far as those tell.
std::string single_unfit(const LedDevice& device) {
  const std::string led = "the status LED " + device.name;
  if (device.multi_index.state == MultiIndex::State::kRead) {
    return led + " is a multicolor LED";
  }
  if (device.multi_index.state == MultiIndex::State::kError) {
    return "the multi_index of " + led + " cannot be read";
  }
  if (!device.parts.color.empty() && device.parts.color != "white") {
    return led + " is " + device.parts.color +
           ": only a white one, or one without a color part, shows any light as it is meant";
  }
  return "";
}

// Why the trigger file of the one status LED `device`, read as `content` (or failing with the
// errno `error`), keeps it from being taken; empty when no trigger holds it. Sets `has_trigger`.
std::string trigger_unfit(const LedDevice& device, int error, const std::string& content,
                          bool& has_trigger) {
  const std::string led = "the status LED " + device.name;
  has_trigger = error != ENOENT;
  if (error == ENOENT) {
    return "";
  }
  if (error != 0) {
    return "the trigger of " + led + " cannot be read: " + error_text(error);
  }
  const std::optional<std::string> active = parse_trigger_list(content).active;
  if (!active) {
    return "the trigger file of " + led + " marks no trigger as active";
  }
  if (*active != "none") {
    return "the trigger \"" + *active + "\" is active on " + led +
           ", so the board drives it for something of its own";
  }
  return "";
}

// The board's one status LED of one color, where no RGB indicator qualifies: white or without a
// color part, without multi_index, and held by no trigger (its trigger file is read). None
// otherwise, with `why` set. Every status LED, and every single-color indicator LED, gets the
// reason of its verdict.
std::optional<Candidate> single_status_led(Survey& survey, std::string& why) {
  Discovery& discovery = survey.discovery;
  std::vector<std::size_t> status;
  std::vector<std::size_t> indicators;
  for (std::size_t i = 0; i < discovery.devices.size(); ++i) {
    const LedDevice& device = discovery.devices[i];
    if (survey.foreign[i]) {
      continue;
    }
    if (is_function(device.parts.function, "status")) {
      status.push_back(i);
    } else if (is_function(device.parts.function, "indicator") &&
               device.multi_index.state != MultiIndex::State::kRead) {
      indicators.push_back(i);
    }
  }
  std::optional<Candidate> single;
  if (status.empty()) {
    why = "the board has no status LED";
  } else if (status.size() > 1) {
    why = "the board has " + std::to_string(status.size()) + " status LEDs (" +
          joined(names_of(discovery, status)) +
          "), as a bicolor LED has: a light shown in one of their colors would mislead (a red "
          "battery warning in green)";
  } else {
    const LedDevice& device = discovery.devices[status.front()];
    why = single_unfit(device);
    if (why.empty()) {
      std::string content;
      const int error = read_led_file(led_file_path(discovery.class_dir, device.name, "trigger"),
                                      kTriggerFileLimit, content);
      bool has_trigger = false;
      why = trigger_unfit(device, error, content, has_trigger);
      if (why.empty()) {
        Indicator indicator;
        indicator.kind = LedKind::kSingle;
        indicator.function = device.parts.function;
        indicator.devices = {device.name};
        indicator.has_trigger.front() = has_trigger;
        single = Candidate{kSingleRank, std::move(indicator), {status.front()}};
      }
    }
  }
  for (const std::size_t i : indicators) {
    add_reason(discovery.devices[i],
               "a single-color indicator LED is never lit for a light, as on laptops it is the "
               "camera privacy LED");
  }
  if (single) {
    return single;
  }
  for (const std::size_t i : status) {
    add_reason(discovery.devices[i], "nor is it taken as a single-color status LED: " + why);
  }
  if (!indicators.empty()) {
    why += "; a single-color indicator LED (" + joined(names_of(discovery, indicators)) +
           ") is never lit, as on laptops it is the camera privacy LED";
  }
  return std::nullopt;
}

// Why the candidate `chosen`, the preferred of `count`, was picked.
std::string pick_reason(const Candidate& chosen, std::size_t count) {
  const std::string described = describe_indicator(chosen.indicator);
  if (chosen.rank == kSingleRank) {
    return described +
           " is the board's one status LED, of one color and held by no trigger, and no RGB "
           "indicator qualifies: a single-color status LED is the last resort";
  }
  const std::string preferred = described + " is the preferred of " + std::to_string(count) +
                                (count == 1 ? " candidate" : " candidates");
  if (chosen.rank < kIndicatorFunctions.size()) {
    return preferred +
           " (functions status, indicator, charging, none in that order; within one, a "
           "multicolor LED before separate LEDs; then by name)";
  }
  return preferred + " (no LED of " + kFirstFunctions +
         " qualifies; then the functions status-N, indicator-N, charging-N in that order, "
         "within one a multicolor LED before separate LEDs, then sibling LEDs; then by name)";
}

// Whether `file` of `device` is there, whatever it is.
bool has_file(const std::string& class_dir, const std::string& device, std::string_view file) {
  return ::access(led_file_path(class_dir, device, file).c_str(), F_OK) == 0;
}

}  // namespace

LedName parse_led_name(std::string_view name) {
  const std::size_t last = name.rfind(':');
  if (last == std::string_view::npos) {
    return {"", std::string(name), ""};
  }
  const std::size_t before = last == 0 ? std::string_view::npos : name.rfind(':', last - 1);
  if (before == std::string_view::npos) {
    return {"", std::string(name.substr(0, last)), std::string(name.substr(last + 1))};
  }
  return {std::string(name.substr(0, before)),
          std::string(name.substr(before + 1, last - before - 1)),
          std::string(name.substr(last + 1))};
}

std::optional<Channel> channel_of_color(std::string_view color) {
  for (const Channel channel : {Channel::kRed, Channel::kGreen, Channel::kBlue}) {
    if (color == color_of_channel(channel)) {
      return channel;
    }
  }
  return std::nullopt;
}

std::string_view color_of_channel(Channel channel) {
  switch (channel) {
    case Channel::kRed:
      return "red";
    case Channel::kGreen:
      return "green";
    case Channel::kBlue:
      return "blue";
  }
  return "";
}

TriggerList parse_trigger_list(std::string_view content) {
  TriggerList list;
  std::istringstream words{std::string(content)};
  for (std::string word; words >> word;) {
    if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
      word = word.substr(1, word.size() - 2);
      list.active = word;
    }
    list.offered.push_back(std::move(word));
  }
  return list;
}

std::string error_text(int error) {
  std::array<char, 256> buffer{};
  // The GNU strerror_r returns the text, in `buffer` or a static string.
  return ::strerror_r(error, buffer.data(), buffer.size());
}

int read_led_file(const std::string& path, std::size_t limit, std::string& content) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return errno;
  }
  content.clear();
  int error = 0;
  // One byte more than the limit shows a longer file.
  std::string buffer(limit + 1, '\0');
  while (error == 0) {
    const ssize_t length = ::read(fd, buffer.data(), buffer.size() - content.size());
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length < 0) {
      error = errno;
    } else if (length == 0) {
      break;
    } else {
      content.append(buffer.data(), static_cast<std::size_t>(length));
      if (content.size() > limit) {
        error = EFBIG;
      }
    }
  }
  ::close(fd);
  return error;
}

MultiIndex read_multi_index(const std::string& class_dir, const std::string& device) {
  MultiIndex multi_index;
  std::string content;
  const int error =
      read_led_file(led_file_path(class_dir, device, "multi_index"), kMultiIndexLimit, content);
  if (error == ENOENT) {
    multi_index.state = MultiIndex::State::kAbsent;
  } else if (error != 0) {
    multi_index.state = MultiIndex::State::kError;
    multi_index.error = error;
  } else {
    multi_index.state = MultiIndex::State::kRead;
    std::istringstream words(content);
    for (std::string color; words >> color;) {
      multi_index.colors.push_back(color);
    }
  }
  return multi_index;
}

Discovery discover_indicator(const std::string& class_dir) {
  Discovery discovery;
  discovery.class_dir = class_dir;
  std::vector<std::string> names;
  if (!list_devices(class_dir, names, discovery.list_error)) {
    discovery.reason = "cannot list " + class_dir + ": " + error_text(discovery.list_error);
    return discovery;
  }
  for (std::string& name : names) {
    LedDevice& device = discovery.devices.emplace_back();
    device.parts = parse_led_name(name);
    device.name = std::move(name);
  }
  if (discovery.devices.empty()) {
    discovery.reason = "there is no LED class device in " + class_dir;
    return discovery;
  }

  Survey survey = survey_names(discovery);
  for (std::size_t i = 0; i < discovery.devices.size(); ++i) {
    LedDevice& device = discovery.devices[i];
    if (!survey.foreign[i] && !function_rank(device.parts.function)) {
      device.reason = "function " + shown_function(device.parts.function) +
                      " is not an indicator's: only status, indicator, charging or none qualify";
    }
  }
  std::vector<Candidate> candidates = function_candidates(survey, function_rank);
  if (candidates.empty()) {
    candidates = function_candidates(survey, enumerated_rank);
    std::vector<Candidate> siblings = sibling_candidates(survey);
    candidates.insert(candidates.end(), siblings.begin(), siblings.end());
  } else {
    note_later_kinds(survey);
  }
  if (candidates.empty()) {
    std::string why;
    std::optional<Candidate> single = single_status_led(survey, why);
    if (!single) {
      discovery.reason = std::string(
                             "no LED class device qualifies: there is neither a multicolor LED "
                             "whose multi_index is red, green and blue nor three red, green and "
                             "blue LEDs of the same device part and function, with the function "
                             "status, indicator, charging or none (or one of them enumerated, as "
                             "status-1), nor three sibling LEDs named alike but for red, green "
                             "and blue (or r, g and b), nor a single-color status LED: ") +
                         why;
      return discovery;
    }
    candidates.push_back(std::move(*single));
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.order() < b.order(); });
  for (const Candidate& candidate : candidates) {
    discovery.candidates.push_back(candidate.indicator);
  }
  const Candidate& chosen = candidates.front();
  for (const Candidate& candidate : candidates) {
    for (const std::size_t member : candidate.members) {
      LedDevice& device = discovery.devices[member];
      if (&candidate == &chosen) {
        device.verdict = LedDevice::Verdict::kChosen;
        device.reason = (chosen.rank == kSingleRank ? "it is " : "part of ") +
                        describe_indicator(candidate.indicator) + ", the indicator picked";
      } else if (device.verdict != LedDevice::Verdict::kChosen) {
        device.verdict = LedDevice::Verdict::kCandidate;
        device.reason = "part of " + describe_indicator(candidate.indicator) +
                        ", a candidate, but " + describe_indicator(chosen.indicator) +
                        " was picked: " + precedence(chosen, candidate);
      }
    }
  }
  discovery.indicator = chosen.indicator;
  if (chosen.indicator.kind != LedKind::kSingle) {
    for (std::size_t device = 0; device < chosen.indicator.devices.size(); ++device) {
      discovery.indicator->has_trigger.at(device) =
          has_file(class_dir, chosen.indicator.devices[device], "trigger");
    }
  }
  discovery.indicator->reason = pick_reason(chosen, candidates.size());
  return discovery;
}

std::string describe_indicator(const Indicator& indicator) {
  if (indicator.kind == LedKind::kSingle) {
    return "the single-color LED " + indicator.devices.front() + " (function " +
           shown_function(indicator.function) + ")";
  }
  if (indicator.siblings) {
    return "the sibling LEDs " + joined(indicator.devices) + " (named alike but for their colors)";
  }
  if (indicator.kind == LedKind::kMulticolor) {
    std::vector<std::string> colors;
    for (const Channel channel : indicator.multi_index) {
      colors.emplace_back(color_of_channel(channel));
    }
    return "the multicolor LED " + indicator.devices.front() + " (multi_index \"" + joined(colors) +
           "\", function " + shown_function(indicator.function) + ")";
  }
  return "the separate LEDs " + joined(indicator.devices) + " (function " +
         shown_function(indicator.function) + ")";
}

std::string led_file_path(const std::string& class_dir, const std::string& device,
                          std::string_view file) {
  std::string path = class_dir;
  path += '/';
  path += device;
  path += '/';
  path += file;
  return path;
}

}  // namespace qorlight::led
