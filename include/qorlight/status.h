// SPDX-License-Identifier: MIT
// The status codes every operation of the library returns. A status is a plain value: the
// library keeps no last error, so a status means the same on every thread. Each failure has been
// logged through the platform log service before its status is returned.
#ifndef QORLIGHT_STATUS_H
#define QORLIGHT_STATUS_H

#include <array>
#include <cstdint>

namespace qorlight {

/// The call did what was asked.
inline constexpr int32_t kStatusSuccess = 0;
/// An LED file could not be written, a channel was out of range, or the light table was empty.
inline constexpr int32_t kStatusFailure = -1;
/// The light id names no light that can be driven.
inline constexpr int32_t kStatusLightNotSupported = -2;
/// The flash effect or the number of colors is not accepted.
inline constexpr int32_t kStatusInvalidParameter = -3;

/// A status with its meaning in the few words a program shows a person.
struct StatusMeaning {
  int32_t status;
  const char* meaning;
};

/// Every status above with its meaning.
inline constexpr std::array<StatusMeaning, 4> kStatusMeanings = {{
    {kStatusSuccess, "success"},
    {kStatusFailure, "an LED file could not be written"},
    {kStatusLightNotSupported, "light id not supported"},
    {kStatusInvalidParameter, "invalid parameter"},
}};

}  // namespace qorlight

#endif  // QORLIGHT_STATUS_H
