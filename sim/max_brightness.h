// SPDX-License-Identifier: MIT
// Each simulated LED's max_brightness: what the user chooses for a tree (--max-brightness), and
// how a level of an LED shows as a color byte.
#ifndef QORLIGHT_SIM_MAX_BRIGHTNESS_H
#define QORLIGHT_SIM_MAX_BRIGHTNESS_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorlight::sim {

/// The maximum of an LED that was given none.
inline constexpr int32_t kDefaultMaximum = 255;

/// The largest maximum, as the library reads one.
inline constexpr int32_t kLargestMaximum = 2147483647;

/// Each LED's max_brightness by LED directory ("red", "rgb:status").
using Maxima = std::map<std::string, int32_t, std::less<>>;

/// Reads `setting`, the value of --max-brightness: one maximum for every LED of `leds` ("511"), or
/// LED=MAX pairs separated by commas ("red=1,green=192,blue=511"), each LED of `leds` at most
/// once, the others at kDefaultMaximum. A maximum is decimal digits from 1 to kLargestMaximum.
/// False with `error` set (quoting the offending part) for anything else; `maxima` then holds
/// every LED of `leds`.
bool parse_maxima(std::string_view setting, const std::vector<std::string>& leds, Maxima& maxima,
                  std::string& error);

/// The maximum in a max_brightness file's content: decimal digits with an optional line end,
/// from 1 to kLargestMaximum, as the library reads it; none for anything else.
std::optional<int32_t> maximum_in(std::string_view content);

/// A max_brightness file's content for `max`, as the kernel writes it ("511\n").
std::string maximum_content(int32_t max);

/// The color byte that `level` shows on an LED of maximum `max`: `level` (within 0 and `max`)
/// × 255 / `max`, rounded to the nearest.
uint8_t byte_of_level(int64_t level, int32_t max);

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_MAX_BRIGHTNESS_H
