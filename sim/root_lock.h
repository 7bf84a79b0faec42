// SPDX-License-Identifier: MIT
// One simulator per root: an exclusive lock on a file in the root, held for the whole session,
// so that two processes never interleave their writes to one LED tree.
#ifndef QORLIGHT_SIM_ROOT_LOCK_H
#define QORLIGHT_SIM_ROOT_LOCK_H

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>

namespace qorlight::sim {

/// The lock file, in the root.
inline constexpr std::string_view kLockFile = "qorlight-sim.lock";

/// How long a second simulator waits for the root before it gives up, unless told otherwise.
inline constexpr std::chrono::seconds kDefaultLockWait{5};

class RootLock {
 public:
  /// A lock that `acquire` waits for at most `wait`.
  explicit RootLock(std::chrono::seconds wait = kDefaultLockWait) : wait_(wait) {}
  ~RootLock();
  RootLock(const RootLock&) = delete;
  RootLock& operator=(const RootLock&) = delete;

  /// Takes the lock of the root that is the working directory, creating the lock file when it is
  /// missing (an existing one is neither followed when a link nor changed), and waits at most
  /// the lock's wait while another process holds it, saying so on `waiting` as it starts to wait.
  /// False with `error` set when that fails.
  bool acquire(std::string& error, std::ostream& waiting);

 private:
  std::chrono::seconds wait_;
  int fd_ = -1;
};

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_ROOT_LOCK_H
