// SPDX-License-Identifier: MIT
// A light service in miniature, built outside the project against an installed qorlight: lists
// the lights and checks what comes back. Exits 0 only for status 0 and exactly the battery light
// {1, 1, 2} and the notification light {2, 1, 2}, in either order.
#include <qorlight/qorlight.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct Expected {
  const char* name;
  int32_t light_id;
  int32_t light_number;
  int32_t light_type;
};

constexpr std::array<Expected, 2> kDrivableLights{{
    {"battery", 1, 1, 2},
    {"notifications", 2, 1, 2},
}};

bool is_listed(const std::vector<qorlight::QorLightInfo>& lights, const Expected& expected) {
  return std::any_of(lights.begin(), lights.end(), [&](const qorlight::QorLightInfo& light) {
    return light.light_name == expected.name && light.light_id == expected.light_id &&
           light.light_number == expected.light_number && light.light_type == expected.light_type;
  });
}

}  // namespace

int main() {
  std::vector<qorlight::QorLightInfo> lights;
  const int32_t status = qorlight::get_info(lights);
  std::printf("get_info: status %d, %zu lights\n", static_cast<int>(status), lights.size());
  for (const qorlight::QorLightInfo& light : lights) {
    std::printf("  %s {%d, %d, %d}\n", light.light_name.c_str(), static_cast<int>(light.light_id),
                static_cast<int>(light.light_number), static_cast<int>(light.light_type));
  }

  bool as_expected = status == qorlight::kStatusSuccess && lights.size() == kDrivableLights.size();
  for (const Expected& expected : kDrivableLights) {
    if (!is_listed(lights, expected)) {
      std::printf("missing: %s {%d, %d, %d}\n", expected.name, static_cast<int>(expected.light_id),
                  static_cast<int>(expected.light_number), static_cast<int>(expected.light_type));
      as_expected = false;
    }
  }
  return as_expected ? 0 : 1;
}
