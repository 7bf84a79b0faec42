// SPDX-License-Identifier: MIT
#include "allocation_counter.h"

#include <errno.h>

#include <atomic>
#include <cstdlib>

// glibc's own allocator under its internal names: the replacements count, then forward to it.
extern "C" {
// Declared by hand, so the signatures must match glibc's. Forwarding to malloc and its kin instead
// would call the replacements below again without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);
}

namespace qorlight::perf {
namespace {

// Both atomics are constant-initialized, so they are usable when malloc is called before any
// dynamic initializer has run.
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};

// Runs inside every allocation call and so must not allocate itself. Relaxed order is enough, as
// the counter orders no other data.
void note_allocation() {
  if (g_counting.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

void begin_counting() {
  // Reset before counting is switched on, so that no allocation counted in between is lost.
  g_allocations = 0;
  g_counting = true;
}

std::size_t end_counting() {
  g_counting = false;
  return g_allocations;
}

// The exchange stores the former state while switching off, which lets pauses nest: an inner one
// saves false and restores false, and the outer one brings counting back.
CountingPause::CountingPause() : was_counting_(g_counting.exchange(false)) {}

CountingPause::~CountingPause() { g_counting = was_counting_; }

}  // namespace qorlight::perf

// Default visibility, so that the dynamic linker binds every library's calls to these.
#pragma GCC visibility push(default)
extern "C" {

void* malloc(std::size_t size) {
  qorlight::perf::note_allocation();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  qorlight::perf::note_allocation();
  return __libc_calloc(count, size);
}

// Counts one per call, whether the block moves, grows in place or is new because memory is null.
void* realloc(void* memory, std::size_t size) {
  qorlight::perf::note_allocation();
  return __libc_realloc(memory, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  qorlight::perf::note_allocation();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  qorlight::perf::note_allocation();
  // Forwards straight to glibc and not through memalign above, which would count the request
  // twice.
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
  qorlight::perf::note_allocation();
  *memory = __libc_memalign(alignment, size);
  // The failure is reported as the return value, as POSIX defines for this function, unlike the
  // null pointer of the others.
  return *memory == nullptr ? ENOMEM : 0;
}

// Not counted: the total is of allocations made, not of blocks still held.
void free(void* memory) { __libc_free(memory); }

}  // extern "C"
#pragma GCC visibility pop
