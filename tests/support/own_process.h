// SPDX-License-Identifier: MIT
// Runs part of a test in a process of its own, for checks that must meet the library as a fresh
// process has it (what it keeps for the life of its process, such as the LEDs a discovering build
// found, would otherwise carry over from one test to the next) or that change the process itself
// (`run_as_unprivileged_user`).
#ifndef QORLIGHT_TESTS_SUPPORT_OWN_PROCESS_H
#define QORLIGHT_TESTS_SUPPORT_OWN_PROCESS_H

#include <functional>

namespace qorlight::testing {

/// Runs `check` in a child forked from this process, with the parent's memory and working
/// directory as they were, and waits for it. Every failure the child meets and any exception
/// `check` throws becomes a failure of the calling test at the place it arose, its message
/// starting with `where` ("in a process of its own", "as uid 65534"); so does a child that dies.
/// A skip in `check` is a failure too. The process must be single-threaded (a failure otherwise).
void run_in_own_process(const std::function<void()>& check,
                        const char* where = "in a process of its own");

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_SUPPORT_OWN_PROCESS_H
