// SPDX-License-Identifier: MIT
// Stand-in for the platform log service library libzelog.so.
//
// Declares the three calls of the platform library with their platform signatures. On a device the
// platform's own libzelog.so provides them; this stand-in exists so that the driver can be built,
// run and tested on machines without the platform.
#ifndef ZELOG_ZELOG_H
#define ZELOG_ZELOG_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Formats `fmt` with printf semantics and stores one record with the given type, level, domain and
// tag. Returns the length of the formatted text, or -1 when `tag` or `fmt` is null.
int32_t ZeLogPrintNoDict(int32_t type, int32_t level, uint32_t domain, const char* tag,
                         const char* fmt, ...) __attribute__((format(printf, 5, 6)));

// True when the platform's privacy switch is on (private values must be hidden).
bool IsPrivateSwitchOn(void);

// True when the platform is in debug mode (private values may be shown).
bool IsDebugOn(void);

#ifdef __cplusplus
}
#endif

#endif  // ZELOG_ZELOG_H
