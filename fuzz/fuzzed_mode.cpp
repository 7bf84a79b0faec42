// SPDX-License-Identifier: MIT
// Built once per fuzz program, with QORLIGHT_LED_MODE_NAME naming the mode of the table whose
// library objects that program links.
#include "fuzzed_mode.h"

namespace qorlight::fuzz {

const LedLayout& fuzzed_layout() {
  static const LedLayout layout = layout_of(testing::led_mode_named(QORLIGHT_LED_MODE_NAME));
  return layout;
}

}  // namespace qorlight::fuzz
