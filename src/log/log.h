// SPDX-License-Identifier: MIT
// The library's diagnostic log helper: one record per message, sent to the platform log service.
#ifndef QORLIGHT_SRC_LOG_LOG_H
#define QORLIGHT_SRC_LOG_LOG_H

#include <cstdint>
#include <string_view>

namespace qorlight::log {

enum class LogLevel : int32_t {
  kInfo = 4,
  kError = 6,
};

/// Emits one record with the library's fixed type, domain and tag, whose text is exactly
/// `fixed_text` (a "%" in it is an ordinary character). Allocates nothing. Thread-safe.
void print_log(LogLevel level, const char* fixed_text);

/// Emits `fixed_text` followed directly by `value` as a private value (see `private_value`): the
/// one form of a message that carries a value. Composed on the stack, so the library's messages
/// allocate nothing. A value holding a NUL character stops the process with "default log"; no
/// input can bring that about. Thread-safe.
void print_log(LogLevel level, const char* fixed_text, std::string_view value);

/// As above, the value an integer shown in decimal ("-3").
void print_log(LogLevel level, const char* fixed_text, int32_t value);

/// Returns what a message shows for the private value `value`: "<private>" while the privacy
/// switch is on and debug mode is off, else `value` itself. Asks the platform anew each call and
/// asks about debug mode only while the privacy switch is on. Thread-safe.
std::string_view private_value(std::string_view value);

}  // namespace qorlight::log

#endif  // QORLIGHT_SRC_LOG_LOG_H
