// SPDX-License-Identifier: MIT
// Runs the fuzz target on each input file named on the command line, or on each file in a named
// directory, so that a build without libFuzzer checks the corpus. Each input runs first in a
// process of its own, as libFuzzer replays one input, so that every input meets LEDs whose
// maxima are not yet read; then all of them, in the order of their names, in one process, as a
// fuzz run meets its corpus, the maxima read by one input kept for the next. A broken rule of
// the fuzz target aborts.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

bool replay(const std::filesystem::path& input) {
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", input.c_str());
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return true;
}

// Replays `input` in a child process; the fuzz target's tree is made there, so the parent has
// none yet.
bool replay_alone(const std::filesystem::path& input) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return false;
  }
  if (child == 0) {
    // exit, not _exit: the fuzz target's tree is removed by its destructor at exit.
    std::exit(replay(input) ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "replaying %s alone failed\n", input.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Made absolute before the first run: the fuzz target moves into a temporary directory.
  std::vector<std::filesystem::path> inputs;
  for (int index = 1; index < argc; ++index) {
    const std::filesystem::path named = std::filesystem::absolute(argv[index]);
    if (std::filesystem::is_directory(named)) {
      for (const auto& entry : std::filesystem::directory_iterator(named)) {
        inputs.push_back(entry.path());
      }
    } else {
      inputs.push_back(named);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (const std::filesystem::path& input : inputs) {
    if (!replay_alone(input)) {
      return 1;
    }
  }
  for (const std::filesystem::path& input : inputs) {
    if (!replay(input)) {
      return 1;
    }
  }
  std::printf(
      "replayed %zu inputs, each alone and all in one process, each keeping every rule of the "
      "fuzz target\n",
      inputs.size());
  return inputs.empty() ? 1 : 0;
}
