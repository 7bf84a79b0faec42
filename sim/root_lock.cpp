// SPDX-License-Identifier: MIT
#include "root_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace qorlight::sim {
namespace {

// Takes an exclusive flock on the lock file in the working directory by non-blocking tries, 20 ms
// apart, until a steady-clock deadline passes. The lock lives as long as the open descriptor, so
// `fd_` stays open until the destructor closes it.
constexpr std::chrono::milliseconds kRetryPause{20};

}  // namespace

RootLock::~RootLock() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

bool RootLock::acquire(std::string& error, std::ostream& waiting) {
  const std::string name(kLockFile);
  // O_NONBLOCK: a fifo in its place must not hold the simulator up before flock can refuse it.
  fd_ =
      open(name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = "cannot open the lock file " + name + ": " + std::strerror(errno);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait_;
  bool told = false;
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // A lock held elsewhere (EWOULDBLOCK) or a signal (EINTR) leads to another try; other errors
    // end the wait at once.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = "cannot lock " + name + ": " + std::strerror(errno);
      return false;
    }
    if (!told) {
      waiting << "qorlight-sim: another qorlight-sim is using this root (it holds " << name
              << "); waiting up to " << wait_.count() << " s" << std::endl;
      told = true;
    }
    // Checked only after a failed try, so even a wait of 0 s makes one attempt.
    if (std::chrono::steady_clock::now() >= deadline) {
      error = "another qorlight-sim has been using this root for " + std::to_string(wait_.count()) +
              " s (it holds " + name + "); try again when it is done";
      return false;
    }
    std::this_thread::sleep_for(kRetryPause);
  }
  return true;
}

}  // namespace qorlight::sim
