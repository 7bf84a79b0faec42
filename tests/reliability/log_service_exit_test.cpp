// SPDX-License-Identifier: MIT
// The log stand-in keeps serving after exit() has begun: an atexit handler registered before the
// stand-in's first call runs after every destructor registered by that call, and it must still
// log and read back what it captured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "zelog/zelog.h"
#include "zelog/zelog_test.h"

namespace {

constexpr int32_t kErrorLevel = 6;
constexpr uint32_t kDomain = 0xD002500;

void log_at_exit() {
  ZeLogPrintNoDict(0, kErrorLevel, kDomain, "exit_test", "%s", "logged at exit");
  ZeLogTestRecord record{};
  const bool kept = ZeLogTestRecordCount() == 2 && ZeLogTestGetRecord(1, &record) &&
                    std::string_view(record.text) == "logged at exit";
  std::_Exit(kept ? 0 : 1);
}

TEST(LogServiceExitTest, HandlerRegisteredBeforeTheFirstCallLogsAndCapturesAtExit) {
  // Forked without re-executing: the test process has not called the stand-in yet, so neither has
  // the child when it registers the handler.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        std::atexit(log_at_exit);
        ZeLogTestStartCapture();
        ZeLogPrintNoDict(0, kErrorLevel, kDomain, "exit_test", "%s", "logged before exit");
        std::exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
