// SPDX-License-Identifier: MIT
// Captures the log stand-in's records for one test, with the switches at their defaults.
#ifndef QORLIGHT_TESTS_SUPPORT_LOG_CAPTURE_H
#define QORLIGHT_TESTS_SUPPORT_LOG_CAPTURE_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace qorlight::testing {

inline constexpr int32_t kInfo = 4;
inline constexpr int32_t kError = 6;

/// A record as the tests compare it: level and text. `LogCapture::full_records` has the rest.
struct Record {
  int32_t level;
  std::string text;
  bool operator==(const Record& other) const { return level == other.level && text == other.text; }
};
std::ostream& operator<<(std::ostream& out, const Record& record);

struct FullRecord {
  int32_t type;
  int32_t level;
  uint32_t domain;
  std::string tag;
  std::string text;
};

class LogCapture {
 public:
  /// Resets the stand-in (privacy switch on, debug off, counters 0) and starts capturing.
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Drops what was captured so far and zeroes the query counters; the switches stay.
  void clear();

  std::vector<Record> records() const;
  std::vector<FullRecord> full_records() const;

  void set_privacy_switch(bool on);
  void set_debug(bool on);
  uint64_t privacy_switch_queries() const;
  uint64_t debug_queries() const;

 private:
  uint64_t privacy_switch_queries_base_ = 0;
  uint64_t debug_queries_base_ = 0;
};

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_SUPPORT_LOG_CAPTURE_H
