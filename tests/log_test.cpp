// SPDX-License-Identifier: MIT
#include "log/log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/log_capture.h"

namespace qorlight::log {
namespace {

using ::qorlight::testing::FullRecord;
using ::qorlight::testing::LogCapture;

TEST(LogTest, RecordCarriesFixedTypeDomainTagAndTheTextVerbatim) {
  LogCapture capture;
  // A "%" or a conversion in the message is text, never a format.
  print_log(LogLevel::kError, "turn_on_light: parameter is false, ret is %");
  // Needed for the next call, whose second argument is a value and would otherwise be logged as
  // "<private>"; the message above has no value to hide.
  capture.set_privacy_switch(false);
  print_log(LogLevel::kInfo, "%s %d ", "%n %%");

  const std::vector<FullRecord> records = capture.full_records();
  ASSERT_EQ(records.size(), 2U);
  for (const FullRecord& record : records) {
    EXPECT_EQ(record.type, 3);
    EXPECT_EQ(record.domain, 0xD002500U);
    EXPECT_EQ(record.tag, "light_obj");
  }
  EXPECT_EQ(records[0].level, 6);
  EXPECT_EQ(records[0].text, "turn_on_light: parameter is false, ret is %");
  EXPECT_EQ(records[1].level, 4);
  // Text and value are joined unchanged: "%s %d " followed by "%n %%". Used as a format, the %n
  // would write to memory and the %% would shrink to one sign.
  EXPECT_EQ(records[1].text, "%s %d %n %%");
}

struct PrivacyCase {
  bool privacy_switch;
  bool debug;
  const char* shown;
  // How often one private_value call asks for the debug state: 0 when the switch is off, since the
  // value is then shown whatever the answer.
  uint64_t debug_queries;
};

class PrivateValueTest : public ::testing::TestWithParam<PrivacyCase> {};

TEST_P(PrivateValueTest, HidesOnlyWithSwitchOnAndDebugOffAskingAnewEachTime) {
  const PrivacyCase& privacy = GetParam();
  LogCapture capture;
  capture.set_privacy_switch(privacy.privacy_switch);
  capture.set_debug(privacy.debug);

  EXPECT_EQ(private_value("-3"), privacy.shown);
  EXPECT_EQ(capture.privacy_switch_queries(), 1U);
  EXPECT_EQ(capture.debug_queries(), privacy.debug_queries);

  EXPECT_EQ(private_value("-3"), privacy.shown);
  // The count rises from 1 to 2 because the switch is read on each call; a cached answer would
  // leave it at 1 and miss a change at run time.
  EXPECT_EQ(capture.privacy_switch_queries(), 2U);
}

// Of the four combinations, the first alone hides the value. With the switch on and debug on, both
// are asked and "-3" is shown.
INSTANTIATE_TEST_SUITE_P(Switches, PrivateValueTest,
                         ::testing::Values(PrivacyCase{true, false, "<private>", 1},
                                           PrivacyCase{true, true, "-3", 1},
                                           PrivacyCase{false, false, "-3", 0},
                                           PrivacyCase{false, true, "-3", 0}));

TEST(LogTest, MessageWithoutValueAsksNothing) {
  LogCapture capture;
  print_log(LogLevel::kError, "lightLists is null");
  // A fixed text has nothing to hide, so neither setting is looked up, even with the switch left
  // as the capture starts it.
  EXPECT_EQ(capture.privacy_switch_queries(), 0U);
  EXPECT_EQ(capture.debug_queries(), 0U);
}

TEST(LogTest, ValueFollowsTheFixedTextDirectlyWhateverItsLength) {
  LogCapture capture;
  capture.set_privacy_switch(false);
  // Long enough to reveal a fixed-size buffer that would cut the value short.
  const std::string long_value(300, 'v');
  // The lowest int32_t has no positive counterpart, so a conversion that negates first would fail
  // on it. The "%" stays in front of the number as plain text.
  print_log(LogLevel::kError, "light id is error, id is %", INT32_MIN);
  print_log(LogLevel::kError, "not support light name: ", long_value);
  const std::vector<FullRecord> records = capture.full_records();
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0].text, "light id is error, id is %-2147483648");
  EXPECT_EQ(records[1].text, "not support light name: " + long_value);
}

TEST(LogDeathTest, ValueWithNulStopsTheProcess) {
  LogCapture capture;
  capture.set_privacy_switch(false);
  // The explicit length 3 keeps the NUL and the "b" inside the view; built from the literal alone,
  // it would end after "a". EXPECT_DEATH runs the call in a child process and looks for "default
  // log" in its error output.
  EXPECT_DEATH(print_log(LogLevel::kError, "name: ", std::string_view("a\0b", 3)), "default log");
}

}  // namespace
}  // namespace qorlight::log
