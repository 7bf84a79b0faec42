// SPDX-License-Identifier: MIT
#include "light/led/write_refusal.h"

namespace qorlight::led {

// Constant-initialised: nothing is refused until a test program sets a judge.
WriteRefusal write_refusal_detail::judge = nullptr;

void set_write_refusal(WriteRefusal refusal) { write_refusal_detail::judge = refusal; }

}  // namespace qorlight::led
