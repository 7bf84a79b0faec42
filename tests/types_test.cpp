// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "qorlight/qorlight.h"

namespace qorlight {
namespace {

// Checks the plain data types of the public header at the level of their bytes. A typed suite runs
// the zero-initialization test once for each record type, with this helper comparing the whole
// object, any padding included. The remaining tests cover QorLightEffect::from_ptr, which copies
// without checking and turns null into the zero effect, and the independence of a copied
// QorLightInfo.
template <typename T>
bool all_bytes_zero(const T& record) {
  const std::array<unsigned char, sizeof(T)> zero{};
  return std::memcmp(&record, zero.data(), sizeof(T)) == 0;
}

template <typename T>
class PlainRecordTest : public ::testing::Test {};
using PlainRecords =
    ::testing::Types<QorLightFlashEffect, ColorValue, QorLightColor, QorLightEffect, LightState>;
TYPED_TEST_SUITE(PlainRecordTest, PlainRecords);

TYPED_TEST(PlainRecordTest, ValueAndDefaultInitialisationAreAllZero) {
  // Garbage first, so that a default-initialised record placed on it shows what it leaves.
  alignas(TypeParam) std::array<unsigned char, sizeof(TypeParam)> storage;
  storage.fill(0xA5);
  // There are no parentheses after the type on purpose: with them the record could be zeroed by
  // value-initialization, and a member lacking its own initializer would go unnoticed.
  const auto* const defaulted = new (storage.data()) TypeParam;
  EXPECT_TRUE(all_bytes_zero(*defaulted));
  EXPECT_TRUE(all_bytes_zero(TypeParam{}));
}

TEST(QorLightEffectTest, FromPtrCopiesAllSixteenBytesUnchecked) {
  QorLightEffect source{};
  source.light_color.color_value = {0xFF, 0x80, 0x00, 0x5A};
  source.flash_effect = {1, 500, 300};
  // A copy by value, so changing the source further down does not alter what was compared here.
  const QorLightEffect copy = QorLightEffect::from_ptr(&source);
  EXPECT_EQ(std::memcmp(&copy, &source, sizeof copy), 0);
  EXPECT_EQ(copy.light_color.color_value.reserved, 0x5A);

  // No field is checked: an unsupported mode and negative times come through as they are.
  source.flash_effect = {-7, -1, 0};
  const QorLightEffect unchecked = QorLightEffect::from_ptr(&source);
  EXPECT_EQ(unchecked.flash_effect.flash_mode, -7);
  EXPECT_EQ(unchecked.flash_effect.on_time, -1);
}

TEST(QorLightEffectTest, FromPtrOfNullIsTheZeroEffect) {
  EXPECT_TRUE(all_bytes_zero(QorLightEffect::from_ptr(nullptr)));
}

TEST(QorLightInfoTest, CopyOwnsItsName) {
  auto source = std::make_unique<QorLightInfo>(QorLightInfo{"notifications", 2, 1, 2});
  QorLightInfo copy = *source;
  // Changing and then destroying the source shows that the copy shares no storage: a shared name
  // would read "Notifications" or dangle.
  source->light_name[0] = 'N';
  source.reset();
  EXPECT_EQ(copy.light_name, "notifications");
  EXPECT_EQ(copy.light_id, 2);
  EXPECT_EQ(copy.light_number, 1);
  EXPECT_EQ(copy.light_type, 2);
}

}  // namespace
}  // namespace qorlight
