// SPDX-License-Identifier: MIT
// Marks the declarations that form the library's binary interface. Everything else in
// libqorlight.so is built with hidden visibility and cannot be linked against. The marker changes
// nothing for a light service that includes it; it only makes the library export the symbol.
#ifndef QORLIGHT_EXPORT_H
#define QORLIGHT_EXPORT_H

#define QORLIGHT_EXPORT __attribute__((visibility("default")))

#endif  // QORLIGHT_EXPORT_H
