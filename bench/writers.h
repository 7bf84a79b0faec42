// SPDX-License-Identifier: MIT
// The three writers of a scenario: the library, the system-call floor and the stream writer many
// drivers use; the last two write the scenario's files without the library.
#ifndef QORLIGHT_BENCH_WRITERS_H
#define QORLIGHT_BENCH_WRITERS_H

#include <string>
#include <vector>

#include "scenarios.h"

namespace qorlight::bench {

/// Writes each of `writes` in order with exactly one open (the library's flags and mode), one
/// write of its text and one close. Returns false when any of them failed.
bool write_with_syscalls(const std::vector<LedWrite>& writes);

/// Writes each text of `writes` in order through a std::ofstream of its own, opened, written
/// with operator<< and closed. Returns false when any stream failed.
bool write_with_ofstream(const std::vector<LedWrite>& writes);

/// Makes one call of a scenario and returns whether it did what it should: the library's expected
/// status, or every write done.
using WriterCall = bool (*)(const Scenario& scenario);

/// The call of `writer`: "library" (the scenario's library call), "floor" (its writes with
/// `write_with_syscalls`) or "ofstream" (with `write_with_ofstream`); nullptr for another name.
WriterCall writer_call(const std::string& writer);

}  // namespace qorlight::bench

#endif  // QORLIGHT_BENCH_WRITERS_H
