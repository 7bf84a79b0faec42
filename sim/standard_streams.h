// SPDX-License-Identifier: MIT
// The program's standard streams: closed ones found before any file takes their place, and the
// output written so that its every failure, the final close included, is known.
#ifndef QORLIGHT_SIM_STANDARD_STREAMS_H
#define QORLIGHT_SIM_STANDARD_STREAMS_H

#include <array>
#include <streambuf>

namespace qorlight::sim {

/// Which standard streams the program was started without.
struct ClosedStreams {
  bool input = false;
  bool output = false;
};

/// Puts /dev/null in place of every closed standard stream, so that no file the program opens
/// later gets its number and takes output or input meant for the stream.
ClosedStreams claim_standard_streams();

/// An output buffer on a file descriptor that keeps the first failure. After one it drops
/// everything, so the stream shows it as badbit at the next flush at the latest.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }

  /// Writes what is buffered and closes the descriptor. False when any write or the close failed.
  bool close();

  /// errno of the first failure; 0 when there was none.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  int error_ = 0;
  std::array<char, 4096> buffer_{};
};

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_STANDARD_STREAMS_H
