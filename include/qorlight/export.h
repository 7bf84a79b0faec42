// Marks the declarations that form the library's binary interface. Everything else in
// libqorlight.so is built with hidden visibility and cannot be linked against.
#ifndef QORLIGHT_EXPORT_H
#define QORLIGHT_EXPORT_H

#define QORLIGHT_EXPORT __attribute__((visibility("default")))

#endif  // QORLIGHT_EXPORT_H
