// SPDX-License-Identifier: MIT
#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qorlight::sim {

// Fills each closed descriptor from 0 to 2 with /dev/null, and sends stream output to a descriptor
// through a fixed buffer. Overflow, sync and close all go through `drain`, which records the first
// error and writes nothing more after it.
ClosedStreams claim_standard_streams() {
  std::array<bool, 3> closed{};
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      closed[static_cast<std::size_t>(fd)] = true;
      // The lowest free number: `fd` itself, as the lower ones are open by now.
      open("/dev/null", O_RDWR);
    }
  }
  return {closed[STDIN_FILENO], closed[STDOUT_FILENO]};
}

bool DescriptorOutput::drain() {
  const char* data = pbase();
  // A write may take only part of the data, so the loop goes on from where it stopped.
  while (error_ == 0 && data < pptr()) {
    const ssize_t written = write(fd_, data, static_cast<std::size_t>(pptr() - data));
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A write of 0 bytes counts as EIO; retrying it could loop forever.
      error_ = written < 0 ? errno : EIO;
    } else {
      data += written;
    }
  }
  // The buffer is emptied even after a failure, which drops the unwritten rest.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!drain()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorOutput::sync() { return drain() ? 0 : -1; }

bool DescriptorOutput::close() {
  const bool drained = drain();
  // The descriptor is closed even when draining failed, but an earlier error is kept.
  if (::close(fd_) != 0 && error_ == 0) {
    error_ = errno;
  }
  return drained && error_ == 0;
}

}  // namespace qorlight::sim
