// The two ways to write an LED scenario's files without the library: the system-call floor and
// the stream writer many drivers use.
#ifndef QORLIGHT_BENCH_PLAIN_WRITERS_H
#define QORLIGHT_BENCH_PLAIN_WRITERS_H

#include <vector>

#include "scenarios.h"

namespace qorlight::bench {

/// Writes each of `writes` in order with exactly one open (the library's flags and mode), one
/// write of its text and one close. Returns false when any of them failed.
bool write_with_syscalls(const std::vector<LedWrite>& writes);

/// Writes each value of `writes` in order through a std::ofstream of its own, opened, written
/// with operator<< and closed. Returns false when any stream failed.
bool write_with_ofstream(const std::vector<LedWrite>& writes);

}  // namespace qorlight::bench

#endif  // QORLIGHT_BENCH_PLAIN_WRITERS_H
