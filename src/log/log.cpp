// SPDX-License-Identifier: MIT
#include "log/log.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "log/platform_log.h"

namespace qorlight::log {
namespace {

constexpr int32_t kLogType = 3;
constexpr uint32_t kLogDomain = 0xD002500;
constexpr const char* kLogTag = "light_obj";
constexpr std::string_view kHiddenValue = "<private>";
// Shows its one text argument in full: the message is never read as a format, and the privacy
// rule has already been applied to it, so the service must not hide it again.
constexpr const char* kShowTextInFull = "%s";
// Room for the longest fixed text and value the library logs, with a wide margin.
constexpr std::size_t kMessageCapacity = 128;

}  // namespace

void print_log(LogLevel level, const char* fixed_text) {
  ZeLogPrintNoDict(kLogType, static_cast<int32_t>(level), kLogDomain, kLogTag, kShowTextInFull,
                   fixed_text);
}

void print_log(LogLevel level, const char* fixed_text, std::string_view value) {
  const std::string_view shown = private_value(value);
  if (shown.find('\0') != std::string_view::npos) {
    // Whether the text reaches stderr changes nothing: the process stops either way.
    static_cast<void>(std::fputs("default log\n", stderr));
    std::abort();
  }
  const std::size_t fixed_length = std::strlen(fixed_text);
  std::array<char, kMessageCapacity> message;
  if (fixed_length + shown.size() >= message.size()) {
    print_log(level, std::string(fixed_text).append(shown).c_str());
    return;
  }
  std::memcpy(message.data(), fixed_text, fixed_length);
  std::memcpy(message.data() + fixed_length, shown.data(), shown.size());
  message[fixed_length + shown.size()] = '\0';
  print_log(level, message.data());
}

void print_log(LogLevel level, const char* fixed_text, int32_t value) {
  std::array<char, 11> decimal;  // "-2147483648"
  const char* const end = std::to_chars(decimal.data(), decimal.data() + decimal.size(), value).ptr;
  print_log(level, fixed_text, std::string_view(decimal.data(), end - decimal.data()));
}

std::string_view private_value(std::string_view value) {
  if (IsPrivateSwitchOn() && !IsDebugOn()) {
    return kHiddenValue;
  }
  return value;
}

}  // namespace qorlight::log
