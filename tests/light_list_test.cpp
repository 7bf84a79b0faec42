// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/light_fixture.h"

namespace qorlight {

// Found by argument-dependent lookup, so they live beside the record.
bool operator==(const QorLightInfo& a, const QorLightInfo& b) {
  // Compares all four fields, so a matcher or std::equal below fails on a difference in any one of
  // them, not just in the name or id.
  return a.light_name == b.light_name && a.light_id == b.light_id &&
         a.light_number == b.light_number && a.light_type == b.light_type;
}

// GoogleTest calls this when an expectation fails, so the message shows the fields in readable
// form instead of the raw bytes of the struct.
void PrintTo(const QorLightInfo& info, std::ostream* out) {
  *out << "{\"" << info.light_name << "\", " << info.light_id << ", " << info.light_number << ", "
       << info.light_type << "}";
}

namespace testing {
namespace {

using ::testing::UnorderedElementsAre;

const QorLightInfo kBattery{"battery", 1, 1, 2};
const QorLightInfo kNotifications{"notifications", 2, 1, 2};

using LightListTest = LightTest;

TEST_F(LightListTest, ListsTheTwoDrivableLightsAndLogsTheOthersPrivately) {
  std::vector<QorLightInfo> lights;
  ASSERT_EQ(get_info(lights), 0);
  EXPECT_THAT(lights, UnorderedElementsAre(kBattery, kNotifications));
  // The names are masked, so the two records are identical and two copies of one record suffice;
  // the order in which the lights were skipped cannot show here.
  EXPECT_EQ(log.records(), std::vector<Record>(2, {kError, "not support light name: <private>"}));
  EXPECT_EQ(tree.contents(), LedTree::uniform_contents(kUntouched))
      << "listing touches no LED file";
}

TEST_F(LightListTest, ShowsTheSkippedNamesWhenPrivacyAllows) {
  // With the switch off, each record carries its name. The names now differ, so the match below is
  // unordered and does not tie the test to the order of the skipped lights.
  log.set_privacy_switch(false);
  std::vector<QorLightInfo> lights;
  ASSERT_EQ(get_info(lights), 0);
  EXPECT_THAT(log.records(),
              UnorderedElementsAre(Record{kError, "not support light name: attention"},
                                   Record{kError, "not support light name: buttons"}));
}

TEST_F(LightListTest, AppendsBehindWhatTheListHeldAndNeverClearsIt) {
  // The entries include a negative id and an empty name, which the library must leave alone even
  // though it would list neither itself.
  const std::vector<QorLightInfo> before = {{"a", 7, 0, 0}, {"b", -1, 3, 3}, {"", 0, 0, 0}};
  std::vector<QorLightInfo> lights = before;
  ASSERT_EQ(get_info(lights), 0);
  ASSERT_EQ(get_info(lights), 0);
  // The 3 entries held before plus 2 from each of the two calls make 7; the second call appends
  // its lights again instead of dropping duplicates.
  ASSERT_EQ(lights.size(), 7U);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), lights.begin()));
  const std::vector<QorLightInfo> appended(lights.begin() + 3, lights.end());
  EXPECT_THAT(appended, UnorderedElementsAre(kBattery, kNotifications, kBattery, kNotifications));
  // Checked on the appended part alone, because the caller's own entry "b" has the id -1.
  EXPECT_TRUE(std::none_of(appended.begin(), appended.end(),
                           [](const QorLightInfo& info) { return info.light_id < 0; }));
}

TEST_F(LightListTest, CallerOwnsTheAppendedNames) {
  {
    std::vector<QorLightInfo> lights;
    ASSERT_EQ(get_info(lights), 0);
    for (QorLightInfo& info : lights) {
      // Overwrites each name in place before the list is destroyed. If the names shared storage
      // with the library, the second listing would show the 64 x's or freed memory.
      info.light_name.assign(64, 'x');
    }
  }
  std::vector<QorLightInfo> again;
  ASSERT_EQ(get_info(again), 0);
  EXPECT_THAT(again, UnorderedElementsAre(kBattery, kNotifications));
}

TEST_F(LightListTest, OneSharedInstanceOutlivesEveryCallersReference) {
  // The temporary shared_ptr is gone by the end of this statement, so the weak_ptr stays valid
  // only if someone else still holds a reference.
  const std::weak_ptr<LightObj> observed = LightObj::get_instance();
  ASSERT_FALSE(observed.expired()) << "the library keeps a reference of its own";
  // A raw pointer, kept for comparing identity; holding a shared_ptr here would itself keep the
  // object alive and void the later expired() check.
  const LightObj* const instance = observed.lock().get();
  std::vector<QorLightInfo> lights;
  ASSERT_EQ(get_info(lights), 0);
  // Drops the records that get_info logged for the skipped lights, so that the last expectation
  // sees just what the later get_instance adds.
  log.clear();
  EXPECT_FALSE(observed.expired());
  EXPECT_EQ(LightObj::get_instance().get(), instance);
  EXPECT_TRUE(log.records().empty()) << "a later get_instance builds and logs nothing";
}

TEST_F(LightListTest, ObjectOperationsAreTheExportedOnes) {
  const std::shared_ptr<ILight> light = LightObj::get_instance();
  std::vector<QorLightInfo> lights;
  EXPECT_EQ(light->get_light_info(lights), 0);
  EXPECT_EQ(light->turn_on_light(1, effect_of(0x0000FF)), 0);
  EXPECT_EQ(brightness(), (std::vector<std::string>{"0", "0", "255"}));
  // Red replaces the blue set before: the levels go from 0, 0, 255 to 255, 0, 0 without a turn-off
  // in between.
  EXPECT_EQ(light->turn_on_multi_lights(1, colors_of(0xFF0000)), 0);
  EXPECT_EQ(brightness(), (std::vector<std::string>{"255", "0", "0"}));
  EXPECT_EQ(light->turn_off_light(1), 0);
  EXPECT_EQ(brightness(), (std::vector<std::string>{"0", "0", "0"}));
}

}  // namespace
}  // namespace testing
}  // namespace qorlight
