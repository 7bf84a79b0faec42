// SPDX-License-Identifier: MIT
#include "program_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qorlight::sim {

namespace fs = std::filesystem;

// Runs shell commands in a temporary directory and collects what they leave behind. The
// constructor makes the directory, which the run methods and write share, and the destructor
// deletes it. A run stores its input in a file, lets the shell redirect output to files, then
// reads those back.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::map<std::string, std::string> snapshot(const fs::path& path) {
  std::map<std::string, std::string> entries;
  const auto record = [&entries](const fs::path& entry) {
    std::error_code error;
    // The entry's own status is taken, so a link is recorded by its target text, and a fifo is
    // never opened, which could block.
    const fs::file_status status = fs::symlink_status(entry, error);
    std::string& shown = entries[entry.string()];
    if (fs::is_symlink(status)) {
      shown = "link to " + fs::read_symlink(entry, error).string();
    } else if (fs::is_regular_file(status)) {
      shown = "file holding " + read_file(entry);
    } else {
      shown = "kind " + std::to_string(static_cast<int>(status.type()));
    }
  };
  record(path);
  std::error_code error;
  if (fs::is_directory(fs::symlink_status(path, error))) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path, error)) {
      record(entry.path());
    }
  }
  return entries;
}

ProgramFixture::ProgramFixture() {
  std::string pattern = (fs::temp_directory_path() / "qorlight-sim-test-XXXXXX").string();
  // mkdtemp fills in the X's in place; on failure directory_ stays empty, which SetUp turns into a
  // test failure.
  if (mkdtemp(pattern.data()) != nullptr) {
    directory_ = pattern;
  }
}

ProgramFixture::~ProgramFixture() {
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

Outcome ProgramFixture::run(const std::string& arguments, const std::string& input) const {
  return run_shell("SIM " + arguments + " <input >out 2>err", input);
}

Outcome ProgramFixture::run_shell(std::string command, const std::string& input) const {
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // shell starts.
  std::ofstream(directory_ / "input") << input;
  for (std::size_t at = command.find("SIM"); at != std::string::npos;
       at = command.find("SIM", at)) {
    command.replace(at, 3, QORLIGHT_SIM_PROGRAM);
  }
  // The parentheses make && cover the whole command; otherwise, in "a; b", b would run even after
  // a failed cd.
  const int status = std::system(("cd '" + directory_.string() + "' && (" + command + ")").c_str());
  // A wait status of 512 gives exit status 2; one that is no normal exit gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(directory_ / "out"),
          read_file(directory_ / "err")};
}

void ProgramFixture::write(const std::string& name, const std::string& content) const {
  std::ofstream(directory_ / name) << content;
}

}  // namespace qorlight::sim
