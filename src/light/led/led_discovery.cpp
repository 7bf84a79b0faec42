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

// The functions that qualify, in the order of preference; "" is a name without a function part.
constexpr std::array<std::string_view, 4> kIndicatorFunctions = {"status", "indicator", "charging",
                                                                 ""};

std::optional<std::size_t> function_rank(std::string_view function) {
  const auto found = std::find(kIndicatorFunctions.begin(), kIndicatorFunctions.end(), function);
  if (found == kIndicatorFunctions.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - kIndicatorFunctions.begin());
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
  if (winner.rank != other.rank) {
    return "function " + shown_function(winner.indicator.function) + " comes before " +
           shown_function(other.indicator.function);
  }
  if (winner.indicator.kind != other.indicator.kind) {
    return "within one function a multicolor LED comes before separate LEDs";
  }
  return "ties go by name";
}

// Why a separate LED loses to `earlier`, whose name parses to the same `parts`.
std::string same_parts_reason(const LedName& parts, const std::string& earlier) {
  return "its name parses to the same parts as " + earlier + " (device part \"" + parts.device +
         "\", color \"" + parts.color + "\", function " + shown_function(parts.function) +
         "), and " + earlier + " comes before it by name";
}

// Multicolor candidates, and the separate LEDs grouped by device part and function; every device
// that can be neither gets its reason.
std::vector<Candidate> find_candidates(Discovery& discovery) {
  std::vector<Candidate> candidates;
  std::map<std::pair<std::string, std::string>, std::array<std::optional<std::size_t>, 3>> groups;
  for (std::size_t i = 0; i < discovery.devices.size(); ++i) {
    LedDevice& device = discovery.devices[i];
    const std::optional<std::size_t> rank = function_rank(device.parts.function);
    if (!rank) {
      device.reason = "function " + shown_function(device.parts.function) +
                      " is not an indicator's: only status, indicator, charging or none qualify";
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
      candidates.push_back({*function_rank(key.second),
                            std::move(indicator),
                            {*members[0], *members[1], *members[2]}});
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
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.order() < b.order(); });
  return candidates;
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

  const std::vector<Candidate> candidates = find_candidates(discovery);
  if (candidates.empty()) {
    discovery.reason =
        "no LED class device qualifies: there is neither a multicolor LED whose multi_index is "
        "red, green and blue nor three red, green and blue LEDs of the same device part and "
        "function, with the function status, indicator, charging or none";
    return discovery;
  }
  for (const Candidate& candidate : candidates) {
    discovery.candidates.push_back(candidate.indicator);
  }
  const Candidate& chosen = candidates.front();
  for (const Candidate& candidate : candidates) {
    for (const std::size_t member : candidate.members) {
      LedDevice& device = discovery.devices[member];
      if (&candidate == &chosen) {
        device.verdict = LedDevice::Verdict::kChosen;
        device.reason =
            "part of " + describe_indicator(candidate.indicator) + ", the indicator picked";
      } else {
        device.verdict = LedDevice::Verdict::kCandidate;
        device.reason = "part of " + describe_indicator(candidate.indicator) +
                        ", a candidate, but " + describe_indicator(chosen.indicator) +
                        " was picked: " + precedence(chosen, candidate);
      }
    }
  }
  discovery.indicator = chosen.indicator;
  for (std::size_t device = 0; device < chosen.indicator.devices.size(); ++device) {
    discovery.indicator->has_trigger.at(device) =
        has_file(class_dir, chosen.indicator.devices[device], "trigger");
  }
  discovery.indicator->reason =
      describe_indicator(chosen.indicator) + " is the preferred of " +
      std::to_string(candidates.size()) + (candidates.size() == 1 ? " candidate" : " candidates") +
      " (functions status, indicator, charging, none in that order; within one, a multicolor LED "
      "before separate LEDs; then by name)";
  return discovery;
}

std::string describe_indicator(const Indicator& indicator) {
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
