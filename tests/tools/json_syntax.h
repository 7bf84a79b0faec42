// SPDX-License-Identifier: MIT
// What a JSON parser would say of a text, without depending on one being installed: whether it is
// valid UTF-8 (RFC 3629) and exactly one JSON value (RFC 8259), whitespace around it allowed.
#ifndef QORLIGHT_TESTS_TOOLS_JSON_SYNTAX_H
#define QORLIGHT_TESTS_TOOLS_JSON_SYNTAX_H

#include <string>
#include <string_view>

namespace qorlight::testing {

/// Empty when `text` is valid UTF-8; else the byte where it is not.
std::string utf8_error(std::string_view text);

/// Empty when `text` is valid UTF-8 holding one JSON value; else what is wrong and at which byte.
std::string json_syntax_error(std::string_view text);

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_TOOLS_JSON_SYNTAX_H
