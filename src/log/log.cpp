#include "log/log.h"

#include <cstdio>
#include <cstdlib>

#include "log/platform_log.h"

namespace qorlight::log {
namespace {

constexpr int32_t kLogType = 3;
constexpr uint32_t kLogDomain = 0xD002500;
constexpr const char* kLogTag = "light_obj";
constexpr const char* kHiddenValue = "<private>";
// Shows its one text argument in full: the message is never read as a format, and the privacy
// rule has already been applied to it, so the service must not hide it again.
constexpr const char* kShowTextInFull = "%s";

}  // namespace

void print_log(LogLevel level, const char* fixed_text) {
  ZeLogPrintNoDict(kLogType, static_cast<int32_t>(level), kLogDomain, kLogTag, kShowTextInFull,
                   fixed_text);
}

void print_log(LogLevel level, const std::string& message) {
  if (message.find('\0') != std::string::npos) {
    // Whether the text reaches stderr changes nothing: the process stops either way.
    static_cast<void>(std::fputs("default log\n", stderr));
    std::abort();
  }
  print_log(level, message.c_str());
}

std::string private_value(std::string value) {
  if (IsPrivateSwitchOn() && !IsDebugOn()) {
    return kHiddenValue;
  }
  return value;
}

}  // namespace qorlight::log
