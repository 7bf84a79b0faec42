// SPDX-License-Identifier: MIT
#include "writers.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

namespace qorlight::bench {
namespace {

bool call_library(const Scenario& scenario) {
  // A refusal counts as success where the scenario expects that status.
  return scenario.call_library() == scenario.expected_status;
}

bool call_floor(const Scenario& scenario) { return write_with_syscalls(scenario.writes); }

bool call_ofstream(const Scenario& scenario) { return write_with_ofstream(scenario.writes); }

}  // namespace

bool write_with_syscalls(const std::vector<LedWrite>& writes) {
  bool written = true;
  for (const LedWrite& write : writes) {
    const int fd =
        ::open(write.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A failed open ends the call; the remaining files are not written.
    if (fd < 0) {
      return false;
    }
    // A short write counts as a failure. Unlike &&, &= evaluates its right side even after a
    // failure, so the descriptor is still closed below.
    written &= ::write(fd, write.text.data(), write.text.size()) ==
               static_cast<ssize_t>(write.text.size());
    written &= ::close(fd) == 0;
  }
  return written;
}

bool write_with_ofstream(const std::vector<LedWrite>& writes) {
  bool written = true;
  for (const LedWrite& write : writes) {
    std::ofstream file(write.path);
    file << write.text;
    file.close();
    // Checked after close, which flushes the buffer; a failed open or write has left the same flag
    // set. Later files are still tried.
    written &= !file.fail();
  }
  return written;
}

WriterCall writer_call(const std::string& writer) {
  if (writer == "library") {
    return call_library;
  }
  if (writer == "floor") {
    return call_floor;
  }
  if (writer == "ofstream") {
    return call_ofstream;
  }
  return nullptr;
}

}  // namespace qorlight::bench
