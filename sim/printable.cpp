// SPDX-License-Identifier: MIT
#include "printable.h"

#include <cctype>

namespace qorlight::sim {

// Escapes byte by byte, while quoted cuts the raw word before escaping it, so its limit counts
// input bytes, not shown characters.
std::string printable(std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // isprint needs a non-negative value, and the 0x80 test keeps the locale from admitting
    // non-ASCII bytes.
    if (byte < 0x80 && std::isprint(byte) != 0) {
      shown += c;
    } else {
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return shown;
}

std::string quoted(std::string_view word) {
  if (word.size() <= kQuotedLength) {
    return "\"" + printable(word) + "\"";
  }
  return "\"" + printable(word.substr(0, kQuotedLength)) + "\"... (" + std::to_string(word.size()) +
         " bytes)";
}

}  // namespace qorlight::sim
