// SPDX-License-Identifier: MIT
// In a process started with standard error closed, the first file the process opens gets
// descriptor 2. Records logged by one thread while another has an LED file open must not land in
// that file. The test starts this program again with descriptor 2 closed (through the emulator in
// a cross build); there one thread turns the notification light on and off and reads back what
// each call left, while others log through get_info: two records a call, made without the light
// lock, so they are written while a light call has an LED file open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "led_tree/led_tree.h"
#include "qorlight/qorlight.h"
#include "support/light_fixture.h"

namespace qorlight::testing {
namespace {

// Set in the environment of the process started without standard error.
constexpr const char* kChildVariable = "QORLIGHT_TEST_STDERR_CLOSED";
constexpr int kLoggingThreads = 4;
constexpr int kWriterCalls = 500;

bool holds_a_number(const std::string& content) {
  return !content.empty() && content.find_first_not_of("0123456789") == std::string::npos;
}

void log_until(const std::atomic<bool>& done) {
  while (!done.load()) {
    std::vector<QorLightInfo> lights;
    get_info(lights);
  }
}

// Blinking turn-ons write all nine files, turn-offs the three brightness files; after each call
// every file must hold a number.
void call_with_standard_error_closed() {
  const int flags = fcntl(STDERR_FILENO, F_GETFD);
  const int error = errno;
  ASSERT_TRUE(flags == -1 && error == EBADF) << "descriptor 2 is open: nothing to test";
  const LedTree tree;
  std::atomic<bool> done{false};
  std::vector<std::thread> loggers;
  for (int thread = 0; thread < kLoggingThreads; ++thread) {
    loggers.emplace_back(log_until, std::cref(done));
  }
  for (int call = 0; call < kWriterCalls && !::testing::Test::HasFailure(); ++call) {
    const uint32_t green = static_cast<uint32_t>(call % 256) << 8;
    const int32_t status =
        call % 2 == 0 ? turn_on(2, effect_of(green, 1, 100 + call, 200)) : turn_off(2);
    EXPECT_EQ(status, 0) << "call " << call;
    for (const std::string& file : LedTree::file_names()) {
      const std::string content = tree.read(file);
      EXPECT_TRUE(holds_a_number(content))
          << file << " holds \"" << content << "\" after call " << call;
    }
  }
  done = true;
  for (std::thread& thread : loggers) {
    thread.join();
  }
}

TEST(ClosedStandardErrorTest, RecordsOfConcurrentCallsLeaveOnlyNumbersInTheLedFiles) {
  if (std::getenv(kChildVariable) != nullptr) {
    call_with_standard_error_closed();
    return;
  }
  const std::string command = std::string(kChildVariable) +
                              "=1 " QORLIGHT_TEST_PROGRAM
                              " --gtest_filter=ClosedStandardErrorTest.* 2>&-";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the process started without standard error failed (status " << status
      << "), its output above says why";
}

}  // namespace
}  // namespace qorlight::testing
