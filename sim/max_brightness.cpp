// SPDX-License-Identifier: MIT
#include "max_brightness.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "printable.h"

namespace qorlight::sim {
namespace {

// Turns the text of a maximum, from the command line or a file, into a checked number, and scales
// levels to color bytes. parse_maxima and maximum_in both rely on whole_maximum and so accept the
// same numbers. parse_maxima first fills its map with defaults, and the map then doubles as the
// list of known LED names.
constexpr const char* kMaximumForm = "a whole number from 1 to 2147483647";

// Splits `text` at each `separator`.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // Empty parts are kept: "a=1,,b=2" gives three, so a stray comma reaches the caller as an
    // empty pair and is refused there.
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      return parts;
    }
    start = end + 1;
  }
}

std::optional<int32_t> whole_maximum(std::string_view digits) {
  // Refuses signs and blanks, which leaves from_chars only digits; leading zeros pass, so "007" is
  // 7.
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // 2147483648 does not fit and comes back as an error instead of wrapping.
  if (error != std::errc() || end != digits.data() + digits.size() || value < 1) {
    return std::nullopt;
  }
  return value;
}

std::string names_of(const std::vector<std::string>& leds) {
  std::string names;
  for (std::size_t index = 0; index < leds.size(); ++index) {
    // Three names read "red, green or blue", two "red or green".
    names += (index == 0 ? "" : index + 1 == leds.size() ? " or " : ", ") + leds[index];
  }
  return names;
}

}  // namespace

bool parse_maxima(std::string_view setting, const std::vector<std::string>& leds, Maxima& maxima,
                  std::string& error) {
  maxima.clear();
  for (const std::string& led : leds) {
    maxima[led] = kDefaultMaximum;
  }
  if (setting.find('=') == std::string_view::npos) {
    const std::optional<int32_t> all = whole_maximum(setting);
    if (!all) {
      error = quoted(setting) + " is not a maximum: give " + kMaximumForm +
              " for every LED, or LED=MAX pairs separated by commas";
      return false;
    }
    for (auto& [led, max] : maxima) {
      max = *all;
    }
    return true;
  }
  std::vector<std::string_view> given;
  for (const std::string_view pair : split(setting, ',')) {
    const std::size_t equals = pair.rfind('=');
    const std::string_view led = pair.substr(0, equals == std::string_view::npos ? 0 : equals);
    const auto known = maxima.find(led);
    if (equals == std::string_view::npos || known == maxima.end()) {
      error =
          quoted(pair) + " does not name an LED of this build (" + names_of(leds) + ") as LED=MAX";
      return false;
    }
    // The map cannot tell a default from a chosen value, so the names already seen are kept apart.
    if (std::find(given.begin(), given.end(), led) != given.end()) {
      error = quoted(led) + " is given twice";
      return false;
    }
    given.push_back(led);
    const std::optional<int32_t> max = whole_maximum(pair.substr(equals + 1));
    if (!max) {
      error = quoted(pair.substr(equals + 1)) + " is not a maximum of " + std::string(led) +
              ": give " + kMaximumForm;
      return false;
    }
    known->second = *max;
  }
  return true;
}

std::optional<int32_t> maximum_in(std::string_view content) {
  if (!content.empty() && content.back() == '\n') {
    content.remove_suffix(1);
  }
  return whole_maximum(content);
}

std::string maximum_content(int32_t max) { return std::to_string(max) + "\n"; }

uint8_t byte_of_level(int64_t level, int32_t max) {
  const int64_t within = std::clamp<int64_t>(level, 0, max);
  // `max` must be at least 1. The product needs 64 bits for large maxima, and adding half of `max`
  // rounds to the nearest: level 1 of 2 gives (255 + 1) / 2 = 128.
  return static_cast<uint8_t>((within * 255 + max / 2) / max);
}

}  // namespace qorlight::sim
