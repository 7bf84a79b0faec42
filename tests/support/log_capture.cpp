// SPDX-License-Identifier: MIT
#include "support/log_capture.h"

#include "zelog/zelog_test.h"

namespace qorlight::testing {

std::ostream& operator<<(std::ostream& out, const Record& record) {
  return out << "{" << record.level << ", \"" << record.text << "\"}";
}

// The reset comes first so that switches or counters changed by an earlier test do not carry over;
// the query bases can therefore start at 0.
LogCapture::LogCapture() {
  ZeLogTestReset();
  ZeLogTestStartCapture();
}

LogCapture::~LogCapture() { ZeLogTestReset(); }

void LogCapture::clear() {
  ZeLogTestStartCapture();
  privacy_switch_queries_base_ = ZeLogTestPrivateSwitchQueries();
  debug_queries_base_ = ZeLogTestDebugQueries();
}

std::vector<FullRecord> LogCapture::full_records() const {
  std::vector<FullRecord> all;
  ZeLogTestRecord record{};
  // The lookup returns false past the last record, which ends the loop. Tag and text are copied
  // into strings, so reusing `record` is harmless.
  for (size_t index = 0; ZeLogTestGetRecord(index, &record); ++index) {
    all.push_back({record.type, record.level, record.domain, record.tag, record.text});
  }
  return all;
}

std::vector<Record> LogCapture::records() const {
  std::vector<Record> all;
  for (const FullRecord& record : full_records()) {
    all.push_back({record.level, record.text});
  }
  return all;
}

void LogCapture::set_privacy_switch(bool on) { ZeLogTestSetPrivateSwitch(on); }

void LogCapture::set_debug(bool on) { ZeLogTestSetDebug(on); }

uint64_t LogCapture::privacy_switch_queries() const {
  return ZeLogTestPrivateSwitchQueries() - privacy_switch_queries_base_;
}

uint64_t LogCapture::debug_queries() const { return ZeLogTestDebugQueries() - debug_queries_base_; }

}  // namespace qorlight::testing
