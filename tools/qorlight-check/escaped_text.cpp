// SPDX-License-Identifier: MIT
#include "escaped_text.h"

#include <array>
#include <cstddef>

namespace qorlight::check {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

void append_hex(std::string& text, unsigned char byte) {
  text += kHexDigits[byte >> 4U];
  text += kHexDigits[byte & 0xfU];
}

// A lead byte of a multi-byte UTF-8 sequence: its length and the range of the byte after it,
// which excludes overlong forms, surrogates and code points above U+10FFFF.
struct Lead {
  unsigned char first;
  unsigned char last;
  std::size_t length;
  unsigned char second_min;
  unsigned char second_max;
};

constexpr std::array<Lead, 7> kLeads = {{
    {0xc2, 0xdf, 2, 0x80, 0xbf},
    {0xe0, 0xe0, 3, 0xa0, 0xbf},
    {0xe1, 0xec, 3, 0x80, 0xbf},
    {0xed, 0xed, 3, 0x80, 0x9f},
    {0xee, 0xef, 3, 0x80, 0xbf},
    {0xf0, 0xf0, 4, 0x90, 0xbf},
    {0xf1, 0xf4, 4, 0x80, 0xbf},
}};

bool is_continuation(unsigned char byte) { return (byte & 0xc0U) == 0x80U; }

// The length of the valid multi-byte UTF-8 sequence at the start of `bytes`, or 0.
std::size_t sequence_length(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  for (const Lead& range : kLeads) {
    if (lead < range.first || lead > range.last) {
      continue;
    }
    if (bytes.size() < range.length) {
      return 0;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    // U+100000 to U+10FFFF: after 0xf4 only 0x80 to 0x8f.
    const unsigned char second_max = lead == 0xf4 ? 0x8f : range.second_max;
    if (second < range.second_min || second > second_max) {
      return 0;
    }
    for (std::size_t i = 2; i < range.length; ++i) {
      if (!is_continuation(static_cast<unsigned char>(bytes[i]))) {
        return 0;
      }
    }
    return range.length;
  }
  return 0;
}

// U+0080 to U+009F, the C1 controls, which a terminal may take as the start of a sequence.
bool is_c1_control(std::string_view sequence) {
  return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xc2 &&
         static_cast<unsigned char>(sequence[1]) <= 0x9f;
}

}  // namespace

std::string escaped(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes.front());
    std::size_t length = 1;
    if (byte == '\\') {
      text += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7f) {
      text += static_cast<char>(byte);
    } else if (const std::size_t sequence = byte < 0x80 ? 0 : sequence_length(bytes);
               sequence != 0 && !is_c1_control(bytes.substr(0, sequence))) {
      text.append(bytes.substr(0, sequence));
      length = sequence;
    } else {
      // A control character, or a byte that starts no valid sequence: a C1 control shows both
      // of its bytes, any other byte alone, and what follows is looked at anew.
      length = sequence != 0 ? sequence : 1;
      for (std::size_t i = 0; i < length; ++i) {
        text += "\\x";
        append_hex(text, static_cast<unsigned char>(bytes[i]));
      }
    }
    bytes.remove_prefix(length);
  }
  return text;
}

std::string hex_of(std::string_view bytes) {
  std::string text;
  text.reserve(2 * bytes.size());
  for (const char c : bytes) {
    append_hex(text, static_cast<unsigned char>(c));
  }
  return text;
}

}  // namespace qorlight::check
