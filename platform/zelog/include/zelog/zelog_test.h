// SPDX-License-Identifier: MIT
// Test controls of the log service stand-in. Not part of the platform library: only tests, the
// simulator and the benchmarks use them. Every call is thread-safe.
#ifndef ZELOG_ZELOG_TEST_H
#define ZELOG_ZELOG_TEST_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ZELOG_TEST_TAG_MAX = 64, ZELOG_TEST_TEXT_MAX = 512 };

// One stored record. Longer tags and texts are cut to fit, always NUL-terminated.
typedef struct ZeLogTestRecord {
  int32_t type;
  int32_t level;
  uint32_t domain;
  char tag[ZELOG_TEST_TAG_MAX];
  char text[ZELOG_TEST_TEXT_MAX];
} ZeLogTestRecord;

// Restores the defaults: privacy switch on, debug off, echo to stderr on, no records kept, both
// query counters 0.
void ZeLogTestReset(void);

// Starts keeping every following record (off by default) and drops those kept so far.
void ZeLogTestStartCapture(void);

// Number of records kept since capture started.
size_t ZeLogTestRecordCount(void);

// Copies record `index` to `out`. Returns false (and leaves `out` alone) when there is none.
bool ZeLogTestGetRecord(size_t index, ZeLogTestRecord* out);

// Writes `record` as the stand-in prints it to stderr, without the line end ("ERROR 0xD002500
// light_obj: <text>"), into `buffer` of `size` bytes: as much as fits, NUL-terminated when `size`
// is not 0. Returns the length of the whole line, as snprintf does (so a call with a null `buffer`
// and `size` 0 measures it), or -1 when `record` is null or `buffer` is null with a `size`.
int ZeLogTestFormatRecord(const ZeLogTestRecord* record, char* buffer, size_t size);

void ZeLogTestSetPrivateSwitch(bool on);
void ZeLogTestSetDebug(bool on);

// Whether each record is printed as one line (on by default) to standard error as it was when
// the stand-in was loaded, and nowhere when standard error was closed then.
void ZeLogTestSetEcho(bool on);

// How often IsPrivateSwitchOn and IsDebugOn were called since the last reset.
uint64_t ZeLogTestPrivateSwitchQueries(void);
uint64_t ZeLogTestDebugQueries(void);

#ifdef __cplusplus
}
#endif

#endif  // ZELOG_ZELOG_TEST_H
