// SPDX-License-Identifier: MIT
// Lines of requests from a file descriptor, with a failed read told apart from the end.
#ifndef QORLIGHT_SIM_LINE_READER_H
#define QORLIGHT_SIM_LINE_READER_H

#include <cstddef>
#include <string>

namespace qorlight::sim {

/// The longest line read; a longer one (or a file without line ends, such as /dev/zero) ends the
/// input with an error instead of taking all memory.
inline constexpr std::size_t kMaxLineLength = std::size_t{16} << 20;

class LineReader {
 public:
  enum class Result { kLine, kEnd, kError };

  /// Reads `fd`, which stays the caller's.
  explicit LineReader(int fd) : fd_(fd) {}

  /// The next line, without its line end; a last line without one counts as a line. On kError,
  /// `error()` says what went wrong.
  Result next(std::string& line);

  /// What the failed read reported ("Is a directory"), after kError.
  const std::string& error() const { return error_; }

 private:
  int fd_;
  std::string buffer_;
  std::size_t start_ = 0;  ///< where the next line begins in `buffer_`
  bool at_end_ = false;
  std::string error_;
};

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_LINE_READER_H
