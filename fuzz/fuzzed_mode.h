// The build mode of the library objects a fuzz program is linked with.
#ifndef QORLIGHT_FUZZ_FUZZED_MODE_H
#define QORLIGHT_FUZZ_FUZZED_MODE_H

#include "led_layout.h"

namespace qorlight::fuzz {

/// Defined once per fuzz program (fuzzed_mode.cpp, built with that program's mode).
extern const LedMode kFuzzedMode;

}  // namespace qorlight::fuzz

#endif  // QORLIGHT_FUZZ_FUZZED_MODE_H
