// SPDX-License-Identifier: MIT
// The two forms of qorlight-check's report: text for a person, JSON for scripts (its keys are
// documented in qorlight-check.1). Both say the same facts, and show every name, file content and
// path as `escaped` (escaped_text.h) gives it.
#ifndef QORLIGHT_TOOLS_QORLIGHT_CHECK_REPORT_H
#define QORLIGHT_TOOLS_QORLIGHT_CHECK_REPORT_H

#include <ostream>

#include "board_check.h"

namespace qorlight::check {

/// Writes `check` as text: each LED class device with its facts and verdict, the indicator and
/// why (or why none), the configure line, then each problem and warning on a line of its own.
void print_text(const BoardCheck& check, std::ostream& out);

/// Writes `check` as one JSON object, ended by a line end, with the program's `exit_status`.
void print_json(const BoardCheck& check, int exit_status, std::ostream& out);

}  // namespace qorlight::check

#endif  // QORLIGHT_TOOLS_QORLIGHT_CHECK_REPORT_H
