// The sim variant's LED tree, sys/class/leds/{red,green,blue}/{brightness,delay_on,delay_off},
// on tmpfs, so that measurements see the kernel's cheapest file path and no disk.
#ifndef QORLIGHT_BENCH_TMPFS_LED_TREE_H
#define QORLIGHT_BENCH_TMPFS_LED_TREE_H

#include <filesystem>

namespace qorlight::bench {

/// Makes a fresh tree in a new directory under /dev/shm (the system's temporary directory where
/// /dev/shm is missing) and makes that directory the working directory; the destructor goes back
/// and removes it. Throws std::filesystem::filesystem_error or std::runtime_error when the tree
/// cannot be made.
class TmpfsLedTree {
 public:
  TmpfsLedTree();
  ~TmpfsLedTree();
  TmpfsLedTree(const TmpfsLedTree&) = delete;
  TmpfsLedTree& operator=(const TmpfsLedTree&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path previous_directory_;
  std::filesystem::path root_;
};

}  // namespace qorlight::bench

#endif  // QORLIGHT_BENCH_TMPFS_LED_TREE_H
