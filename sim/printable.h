// SPDX-License-Identifier: MIT
// Text from files and scripts made safe to print in the transcript.
#ifndef QORLIGHT_SIM_PRINTABLE_H
#define QORLIGHT_SIM_PRINTABLE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace qorlight::sim {

/// The most bytes of one word that a message quotes.
inline constexpr std::size_t kQuotedLength = 40;

/// `text` with every byte that is not printable ASCII written as \xNN, so that a stray line end
/// or control character cannot break the transcript's layout or the terminal.
std::string printable(std::string_view text);

/// `word` printable and in double quotes. A word longer than kQuotedLength is cut there, and the
/// cut is marked with its whole length: "AAAA"... (1048576 bytes).
std::string quoted(std::string_view word);

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_PRINTABLE_H
