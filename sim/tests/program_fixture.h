// SPDX-License-Identifier: MIT
// Runs the built qorlight-sim as a user does, in a temporary directory of its own.
#ifndef QORLIGHT_SIM_TESTS_PROGRAM_FIXTURE_H
#define QORLIGHT_SIM_TESTS_PROGRAM_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace qorlight::sim {

/// How one run of the program went.
struct Outcome {
  int exit_status = -1;
  std::string out;
  std::string err;
};

/// The whole content of the file at `path`; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

/// Each entry at `path` and below, by path, links not followed: its kind, and a file's content or
/// a link's target.
std::map<std::string, std::string> snapshot(const std::filesystem::path& path);

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture();
  ~ProgramFixture() override;

  void SetUp() override { ASSERT_FALSE(directory_.empty()); }

  /// Runs the program with `arguments` in the test's directory, `input` on standard input.
  Outcome run(const std::string& arguments, const std::string& input = "") const;

  /// Runs shell `command` in the test's directory, every "SIM" in it the program, with `input`
  /// in file input; the outcome holds files out and err.
  Outcome run_shell(std::string command, const std::string& input) const;

  const std::filesystem::path& directory() const { return directory_; }

  /// Writes file `name` of the test's directory.
  void write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path directory_;
};

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_TESTS_PROGRAM_FIXTURE_H
