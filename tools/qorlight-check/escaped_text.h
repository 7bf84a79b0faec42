// SPDX-License-Identifier: MIT
// How qorlight-check shows bytes that come from the board (LED names, file contents, paths), in
// its text and JSON output alike: nothing reaches a terminal or a JSON parser raw.
#ifndef QORLIGHT_TOOLS_QORLIGHT_CHECK_ESCAPED_TEXT_H
#define QORLIGHT_TOOLS_QORLIGHT_CHECK_ESCAPED_TEXT_H

#include <string>
#include <string_view>

namespace qorlight::check {

/// `bytes` as printable, valid UTF-8: a backslash becomes "\\"; a control character (0x00 to
/// 0x1f, 0x7f, and U+0080 to U+009F), and each byte that starts no valid UTF-8 sequence, becomes
/// "\x" and its two lowercase hex digits per byte ("\xff", "\x0a", "\xc2\x9b"); everything else
/// stays as it is.
std::string escaped(std::string_view bytes);

/// `bytes` as lowercase hex digits, two per byte ("red" is "726564").
std::string hex_of(std::string_view bytes);

}  // namespace qorlight::check

#endif  // QORLIGHT_TOOLS_QORLIGHT_CHECK_ESCAPED_TEXT_H
