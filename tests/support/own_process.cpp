// SPDX-License-Identifier: MIT
#include "support/own_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace qorlight::testing {
namespace {

int failed_parts() {
  const ::testing::TestResult& result =
      *::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failed = 0;
  for (int index = 0; index < result.total_part_count(); ++index) {
    failed += result.GetTestPartResult(index).failed() ? 1 : 0;
  }
  return failed;
}

}  // namespace

void run_in_own_process(const std::function<void()>& check) {
  const int failed_before = failed_parts();
  // What is still buffered would otherwise be written twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      check();
    } catch (const std::exception& error) {
      ADD_FAILURE() << "threw " << error.what();
    }
    std::fflush(nullptr);
    // Not exit(): the parent's atexit handlers and test reports are the parent's to run.
    ::_exit(failed_parts() > failed_before ? 1 : 0);
  }
  ASSERT_GT(child, 0) << "fork failed: " << std::strerror(errno);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child) << std::strerror(errno);
  if (WIFSIGNALED(status)) {
    ADD_FAILURE() << "the child died of signal " << WTERMSIG(status) << " ("
                  << strsignal(WTERMSIG(status)) << ")";
  } else {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child failed: its failures are shown above";
  }
}

}  // namespace qorlight::testing
