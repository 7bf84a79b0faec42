#include "support/light_fixture.h"

namespace qorlight::testing {

QorLightEffect effect_of(uint32_t rgb, int32_t flash_mode, int32_t on_time, int32_t off_time) {
  QorLightEffect effect{};
  effect.light_color.color_value.red = static_cast<uint8_t>(rgb >> 16);
  effect.light_color.color_value.green = static_cast<uint8_t>(rgb >> 8);
  effect.light_color.color_value.blue = static_cast<uint8_t>(rgb);
  effect.flash_effect = {flash_mode, on_time, off_time};
  return effect;
}

std::vector<QorLightColor> colors_of(uint32_t rgb) { return {effect_of(rgb).light_color}; }

void LightTest::SetUp() {
  // The battery light's state outlives a test when several run in one process.
  ASSERT_EQ(turn_off(1), 0);
  tree.reset();
  log.clear();
}

std::vector<std::string> LightTest::brightness() const {
  return {tree.read("red/brightness"), tree.read("green/brightness"), tree.read("blue/brightness")};
}

}  // namespace qorlight::testing
