// Built once per fuzz program, with QORLIGHT_FUZZED_MODE naming the enumerator of the mode of the
// library objects that program links.
#include "fuzzed_mode.h"

namespace qorlight::fuzz {

const LedMode kFuzzedMode = LedMode::QORLIGHT_FUZZED_MODE;

}  // namespace qorlight::fuzz
