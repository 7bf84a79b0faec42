// SPDX-License-Identifier: MIT
// Runs part of a test in a process of its own, for checks that must meet the library as a fresh
// process has it: what the library keeps for the life of its process (the LEDs a discovering
// build found) would otherwise carry over from one test to the next.
#ifndef QORLIGHT_TESTS_SUPPORT_OWN_PROCESS_H
#define QORLIGHT_TESTS_SUPPORT_OWN_PROCESS_H

#include <functional>

namespace qorlight::testing {

/// Runs `check` in a child forked from this process, with the parent's memory and working
/// directory as they were, and waits for it. The child prints its failures as any test does (an
/// exception `check` throws is one), at the place they arose; the calling test fails when the
/// child failed or did not run to its end. The process must be single-threaded.
void run_in_own_process(const std::function<void()>& check);

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_SUPPORT_OWN_PROCESS_H
