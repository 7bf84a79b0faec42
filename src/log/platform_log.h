// SPDX-License-Identifier: MIT
// The calls of the platform log service library, libzelog.so, with their platform signatures.
#ifndef QORLIGHT_SRC_LOG_PLATFORM_LOG_H
#define QORLIGHT_SRC_LOG_PLATFORM_LOG_H

#include <cstdint>

extern "C" {
int32_t ZeLogPrintNoDict(int32_t type, int32_t level, uint32_t domain, const char* tag,
                         const char* fmt, ...) __attribute__((format(printf, 5, 6)));
bool IsPrivateSwitchOn(void);
bool IsDebugOn(void);
}

#endif  // QORLIGHT_SRC_LOG_PLATFORM_LOG_H
