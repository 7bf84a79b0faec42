// SPDX-License-Identifier: MIT
#include "support/own_process.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace qorlight::testing {
namespace fs = std::filesystem;

namespace {

// Exit statuses of the child; anything else means it did not finish.
constexpr int kChildPassed = 0;
constexpr int kChildFailed = 1;

// Each failure as its file, line and message, each ended by a NUL.
std::string failures_of(const ::testing::TestPartResultArray& results, const char* where) {
  std::string failures;
  for (int index = 0; index < results.size(); ++index) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(index);
    if (result.type() == ::testing::TestPartResult::kSuccess) {
      continue;
    }
    const std::string message = result.skipped() ? std::string("skipped, which a check run ") +
                                                       where + " must not: " + result.message()
                                                 : result.message();
    failures += std::string(result.file_name() != nullptr ? result.file_name() : "unknown file") +
                '\0' + std::to_string(result.line_number()) + '\0' + message + '\0';
  }
  return failures;
}

bool write_all(int fd, const std::string& data) {
  for (std::size_t done = 0; done < data.size();) {
    const ssize_t written = write(fd, data.data() + done, data.size() - done);
    if (written < 0 && errno != EINTR) {
      return false;
    }
    done += written > 0 ? static_cast<std::size_t>(written) : 0;
  }
  return true;
}

[[noreturn]] void run_child(const std::function<void()>& check, const char* where, int report_fd) {
  ::testing::TestPartResultArray results;
  {
    const ::testing::ScopedFakeTestPartResultReporter intercept(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    try {
      check();
    } catch (const std::exception& error) {
      ADD_FAILURE() << "threw " << error.what();
    }
  }
  const std::string failures = failures_of(results, where);
  const bool reported = write_all(report_fd, failures);
  // Not exit(): the parent's atexit handlers and buffered output are the parent's to run.
  _exit(reported && failures.empty() ? kChildPassed : kChildFailed);
}

std::string read_all(int fd) {
  std::string data;
  char buffer[4096];
  for (;;) {
    const ssize_t length = read(fd, buffer, sizeof buffer);
    if (length > 0) {
      data.append(buffer, static_cast<std::size_t>(length));
    } else if (length == 0 || errno != EINTR) {
      return data;
    }
  }
}

// Reports the child's failures as the caller's; returns how many there were. A report cut short
// by the child's death is shown as it came.
int report_failures(const std::string& failures, const char* where) {
  std::vector<std::string> fields;
  for (std::size_t start = 0; start < failures.size();) {
    const std::size_t end = std::min(failures.find('\0', start), failures.size());
    fields.push_back(failures.substr(start, end - start));
    start = end + 1;
  }
  const std::size_t complete = fields.size() - fields.size() % 3;
  for (std::size_t index = 0; index < complete; index += 3) {
    // An ADD_FAILURE's message starts with the "Failed" that ADD_FAILURE_AT prints anew.
    const std::string& message = fields[index + 2];
    ADD_FAILURE_AT(fields[index].c_str(), std::atoi(fields[index + 1].c_str()))
        << where << ": " << (message.rfind("Failed\n", 0) == 0 ? message.substr(7) : message);
  }
  if (complete < fields.size()) {
    ADD_FAILURE() << "the child's report ends in the middle of a failure: " << fields[complete]
                  << (complete + 1 < fields.size() ? " " + fields[complete + 1] : "");
  }
  return static_cast<int>((fields.size() + 2) / 3);
}

// A process's threads but those of the emulator it runs under (qemu-user keeps one of its own).
constexpr std::size_t kEmulatorThreads = QORLIGHT_TEST_EMULATED ? 1 : 0;

std::size_t thread_count() {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

}  // namespace

void run_in_own_process(const std::function<void()>& check, const char* where) {
  ASSERT_LE(thread_count(), 1U + kEmulatorThreads)
      << "a child forked from a multi-threaded process may not run the check";
  int report[2] = {-1, -1};
  ASSERT_EQ(pipe2(report, O_CLOEXEC), 0) << std::strerror(errno);
  // What is still buffered would otherwise be written twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    run_child(check, where, report[1]);
  }
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    FAIL() << "fork failed: " << std::strerror(errno);
  }
  const std::string failures = read_all(report[0]);
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child) << std::strerror(errno);
  const int expected_status = report_failures(failures, where) == 0 ? kChildPassed : kChildFailed;
  if (WIFSIGNALED(status)) {
    ADD_FAILURE() << "the child running " << where << " died of signal " << WTERMSIG(status) << " ("
                  << strsignal(WTERMSIG(status)) << ")";
  } else {
    EXPECT_EQ(WEXITSTATUS(status), expected_status)
        << "the child running " << where << " could not report all it met";
  }
}

}  // namespace qorlight::testing
