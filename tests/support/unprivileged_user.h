// SPDX-License-Identifier: MIT
// Runs part of a test as the unprivileged user nobody, for checks that root's privileges would
// defeat (root writes a file of mode 0444 all the same).
#ifndef QORLIGHT_TESTS_SUPPORT_UNPRIVILEGED_USER_H
#define QORLIGHT_TESTS_SUPPORT_UNPRIVILEGED_USER_H

#include <sys/types.h>

#include <filesystem>
#include <functional>

namespace qorlight::testing {

/// The user and group nobody and nogroup.
inline constexpr uid_t kUnprivilegedUid = 65534;
inline constexpr gid_t kUnprivilegedGid = 65534;

/// Makes `directory` and everything beneath it (links themselves, not their targets) belong to
/// the unprivileged user, so that `run_as_unprivileged_user` may work there. The directories
/// above it must let that user pass. Root only; throws std::filesystem::filesystem_error.
void give_to_unprivileged_user(const std::filesystem::path& directory);

/// Runs `check` as `run_in_own_process` does (support/own_process.h), after the child dropped to
/// the unprivileged user (no supplementary groups, no capability left); a failed drop is one of
/// the child's failures, and `check` does not run then. Root only.
void run_as_unprivileged_user(const std::function<void()>& check);

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_SUPPORT_UNPRIVILEGED_USER_H
