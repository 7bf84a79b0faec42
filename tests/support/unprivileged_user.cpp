// SPDX-License-Identifier: MIT
#include "support/unprivileged_user.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "support/own_process.h"

namespace qorlight::testing {
namespace fs = std::filesystem;

namespace {

// ADD_FAILURE records the failure but neither throws nor returns, so the caller has to stop on
// false itself. The result must come straight from the call, as the message is made from errno.
bool call_succeeded(int result, const char* call) {
  if (result != 0) {
    ADD_FAILURE() << call << " failed: " << std::strerror(errno);
  }
  return result == 0;
}

// Returns the hex digits after "CapEff:", whose 7 characters are where the search for the value
// starts. "unknown" holds characters other than '0', so a status file without that line counts as
// capabilities left.
std::string effective_capabilities() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("CapEff:", 0) == 0) {
      return line.substr(line.find_first_not_of(" \t", 7));
    }
  }
  return "unknown";
}

// Real, effective and saved ids all nobody's, no groups, and no capability to undo it.
bool become_unprivileged_user() {
  // setuid() comes last, since giving up root's uid also gives up the right to change groups and
  // gid; || stops at the first failure.
  if (!call_succeeded(setgroups(0, nullptr), "setgroups(0)") ||
      !call_succeeded(setgid(kUnprivilegedGid), "setgid(65534)") ||
      !call_succeeded(setuid(kUnprivilegedUid), "setuid(65534)")) {
    return false;
  }
  uid_t uids[3] = {};
  gid_t gids[3] = {};
  if (!call_succeeded(getresuid(&uids[0], &uids[1], &uids[2]), "getresuid") ||
      !call_succeeded(getresgid(&gids[0], &gids[1], &gids[2]), "getresgid")) {
    return false;
  }
  for (int index = 0; index < 3; ++index) {
    if (uids[index] != kUnprivilegedUid || gids[index] != kUnprivilegedGid) {
      ADD_FAILURE() << "ids after the drop: uid " << uids[0] << "/" << uids[1] << "/" << uids[2]
                    << ", gid " << gids[0] << "/" << gids[1] << "/" << gids[2];
      return false;
    }
  }
  // A size of 0 asks for the count alone; an error, -1, fails here too.
  if (getgroups(0, nullptr) != 0) {
    ADD_FAILURE() << getgroups(0, nullptr) << " supplementary groups left after setgroups(0)";
    return false;
  }
  const std::string capabilities = effective_capabilities();
  if (capabilities.find_first_not_of('0') != std::string::npos) {
    ADD_FAILURE() << "effective capabilities left after the drop: " << capabilities;
    return false;
  }
  return true;
}

}  // namespace

void give_to_unprivileged_user(const fs::path& directory) {
  const auto give = [](const fs::path& path) {
    if (lchown(path.c_str(), kUnprivilegedUid, kUnprivilegedGid) != 0) {
      throw fs::filesystem_error("lchown", path, std::error_code(errno, std::generic_category()));
    }
  };
  // The iterator yields what lies beneath the directory, not the directory itself, and by default
  // follows no links to directories.
  give(directory);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
    give(entry.path());
  }
}

void run_as_unprivileged_user(const std::function<void()>& check) {
  // The drop happens in the child, so the caller keeps its own ids. Capturing `check` by reference
  // holds, as the call waits for the child.
  run_in_own_process(
      [&check] {
        if (become_unprivileged_user()) {
          check();
        }
      },
      "as uid 65534");
}

}  // namespace qorlight::testing
