// Runs the fuzz target once on each input file named on the command line, or on each file in a
// named directory, so that a build without libFuzzer checks the corpus. A broken rule aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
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
  for (const std::filesystem::path& input : inputs) {
    if (!replay(input)) {
      return 1;
    }
  }
  std::printf("replayed %zu inputs, each keeping every rule of the fuzz target\n", inputs.size());
  return inputs.empty() ? 1 : 0;
}
