// SPDX-License-Identifier: MIT
// Stands between the library and the log service in the heap-count test: the service's own
// allocations (the stand-in formats into a std::string and keeps records in a vector) are the
// platform's, not the library's, so they are left uncounted. The record still reaches the real
// service with its text unchanged, so the test can check that the library logged.
#include <dlfcn.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "allocation_counter.h"
#include "zelog/zelog_test.h"

namespace {

using PrintFunction = int32_t (*)(int32_t, int32_t, uint32_t, const char*, const char*, ...);

PrintFunction real_print() {
  static const auto print = reinterpret_cast<PrintFunction>(dlsym(RTLD_NEXT, "ZeLogPrintNoDict"));
  return print;
}

}  // namespace

// Default visibility, so that the library's call binds to this definition before libzelog.so's.
extern "C" __attribute__((visibility("default"))) int32_t ZeLogPrintNoDict(
    int32_t type, int32_t level, uint32_t domain, const char* tag, const char* fmt, ...) {
  const qorlight::perf::CountingPause pause;
  char text[ZELOG_TEST_TEXT_MAX];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  return real_print()(type, level, domain, tag, "%s", text);
}
