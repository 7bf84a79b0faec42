// SPDX-License-Identifier: MIT
#include "line_reader.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace qorlight::sim {

// Hands out lines from a buffer, reading up to 64 KiB more only when it holds no complete line.
// start_ marks the first byte not yet handed out. A read of zero bytes sets at_end_, after which
// an unterminated tail still goes out as a last line before kEnd.
LineReader::Result LineReader::next(std::string& line) {
  std::size_t searched = start_;
  for (;;) {
    const std::size_t end = buffer_.find('\n', searched);
    if (end != std::string::npos || (at_end_ && start_ < buffer_.size())) {
      const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
      line.assign(buffer_, start_, stop - start_);
      start_ = end == std::string::npos ? buffer_.size() : end + 1;
      return Result::kLine;
    }
    if (at_end_) {
      return Result::kEnd;
    }
    if (buffer_.size() - start_ > kMaxLineLength) {
      error_ = "a line is longer than " + std::to_string(kMaxLineLength >> 20) + " MiB";
      return Result::kError;
    }
    buffer_.erase(0, start_);
    start_ = 0;
    // What is left holds no line end, so the next search begins at the bytes still to be read.
    searched = buffer_.size();
    std::array<char, 65536> chunk{};
    const ssize_t length = read(fd_, chunk.data(), chunk.size());
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length < 0) {
      error_ = std::strerror(errno);
      return Result::kError;
    }
    at_end_ = length == 0;
    buffer_.append(chunk.data(), static_cast<std::size_t>(length));
  }
}

}  // namespace qorlight::sim
