// SPDX-License-Identifier: MIT
#include "qorlight/types.h"

#include <cstring>

namespace qorlight {

// Returns a byte copy of the effect, or a value-initialized one when the pointer is null.
QorLightEffect QorLightEffect::from_ptr(const QorLightEffect* effect) {
  QorLightEffect copy{};
  if (effect != nullptr) {
    std::memcpy(&copy, effect, sizeof copy);
  }
  return copy;
}

}  // namespace qorlight
