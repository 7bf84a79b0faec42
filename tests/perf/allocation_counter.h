// SPDX-License-Identifier: MIT
// Counts the heap allocations of this process. Linking allocation_counter.cpp replaces malloc and
// its relatives for the whole process, so every allocation is seen: operator new, the standard
// library's and the shared libraries' own, which all end in malloc.
#ifndef QORLIGHT_TESTS_PERF_ALLOCATION_COUNTER_H
#define QORLIGHT_TESTS_PERF_ALLOCATION_COUNTER_H

#include <cstddef>

namespace qorlight::perf {

/// Starts counting from zero. Not thread-safe: one test thread counts at a time.
void begin_counting();

/// Stops counting and returns the allocations since `begin_counting`.
std::size_t end_counting();

/// Leaves the allocations made during its lifetime uncounted.
class CountingPause {
 public:
  CountingPause();
  ~CountingPause();
  CountingPause(const CountingPause&) = delete;
  CountingPause& operator=(const CountingPause&) = delete;

 private:
  bool was_counting_;
};

/// The number of allocations `call()` makes.
template <typename Call>
std::size_t allocations_during(Call&& call) {
  begin_counting();
  call();
  return end_counting();
}

}  // namespace qorlight::perf

#endif  // QORLIGHT_TESTS_PERF_ALLOCATION_COUNTER_H
