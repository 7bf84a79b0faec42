// SPDX-License-Identifier: MIT
// Where the log stand-in's standard error is the systemd journal's stream, each record's line
// starts with the syslog priority of its level, as sd-daemon(3) describes; elsewhere it does not.
// The stream is recognised at load, so the test starts this program again with standard error on
// a file and JOURNAL_STREAM naming that file's device and inode, or another one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "zelog/zelog.h"

namespace {

constexpr const char* kChildVariable = "QORLIGHT_TEST_JOURNAL_CHILD";

// Each level once, as the library's records would come.
void log_each_level() {
  for (int32_t level = 3; level <= 7; ++level) {
    ZeLogPrintNoDict(0, level, 0xD002500, "light_obj", "level %d", level);
  }
}

// What the program started with standard error on `file` and JOURNAL_STREAM set to `stream`
// wrote there.
std::string child_output(const std::filesystem::path& file, const std::string& stream) {
  std::ofstream(file).close();
  struct stat status {};
  EXPECT_EQ(stat(file.c_str(), &status), 0);
  const std::string value =
      stream.empty() ? std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) : stream;
  const std::string command = "JOURNAL_STREAM='" + value + "' " + kChildVariable +
                              "=1 " QORLIGHT_TEST_PROGRAM
                              " --gtest_filter=JournalStreamTest.* >/dev/null 2>>'" +
                              file.string() + "'";
  const int exit = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0) << command;
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(JournalStreamTest, RecordsCarryTheirPriorityOnlyOnTheJournalsStream) {
  if (std::getenv(kChildVariable) != nullptr) {
    log_each_level();
    return;
  }
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qorlight-journal-" + std::to_string(getpid()));
  EXPECT_EQ(child_output(file, ""),
            "<7>DEBUG 0xD002500 light_obj: level 3\n"
            "<6>INFO 0xD002500 light_obj: level 4\n"
            "<4>WARN 0xD002500 light_obj: level 5\n"
            "<3>ERROR 0xD002500 light_obj: level 6\n"
            "<2>FATAL 0xD002500 light_obj: level 7\n");
  const std::string plain =
      "DEBUG 0xD002500 light_obj: level 3\n"
      "INFO 0xD002500 light_obj: level 4\n"
      "WARN 0xD002500 light_obj: level 5\n"
      "ERROR 0xD002500 light_obj: level 6\n"
      "FATAL 0xD002500 light_obj: level 7\n";
  EXPECT_EQ(child_output(file, "1:1"), plain) << "another stream's device and inode";
  EXPECT_EQ(child_output(file, "garbage"), plain);
  std::filesystem::remove(file);
}

}  // namespace
