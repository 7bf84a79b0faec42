// The library's diagnostic log helper: one record per message, sent to the platform log service.
#ifndef QORLIGHT_SRC_LOG_LOG_H
#define QORLIGHT_SRC_LOG_LOG_H

#include <cstdint>
#include <string>

namespace qorlight::log {

enum class LogLevel : int32_t {
  kInfo = 4,
  kError = 6,
};

/// Emits one record with the library's fixed type, domain and tag, whose text is exactly
/// `fixed_text` (a "%" in it is an ordinary character). Allocates nothing. Thread-safe.
void print_log(LogLevel level, const char* fixed_text);

/// As above for a composed message. A message holding a NUL character stops the process with
/// "default log"; no input can bring that about.
void print_log(LogLevel level, const std::string& message);

/// Returns what a message shows for the private value `value`: "<private>" while the privacy
/// switch is on and debug mode is off, else `value` unchanged. Asks the platform anew each call
/// and asks about debug mode only while the privacy switch is on. Thread-safe.
std::string private_value(std::string value);

}  // namespace qorlight::log

#endif  // QORLIGHT_SRC_LOG_LOG_H
