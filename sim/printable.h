// Text from files and scripts made safe to print in the transcript.
#ifndef QORLIGHT_SIM_PRINTABLE_H
#define QORLIGHT_SIM_PRINTABLE_H

#include <string>
#include <string_view>

namespace qorlight::sim {

/// `text` with every byte that is not printable ASCII written as \xNN, so that a stray line end
/// or control character cannot break the transcript's layout or the terminal.
std::string printable(std::string_view text);

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_PRINTABLE_H
