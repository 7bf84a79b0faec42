// SPDX-License-Identifier: MIT
#include "reused_led_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace qorlight::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLedDirectory = "sys/class/leds";
constexpr mode_t kFileMode = 0644;
constexpr mode_t kDirectoryMode = 0755;
// Every change of a directory's entries or of a file's content or mode; not opens and reads,
// which the tree itself makes.
constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kFileEvents = kEntryEvents | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE;

// An empty TMPDIR counts as unset. /dev/shm is preferred over /tmp because it is normally held in
// memory, which suits files rewritten this often.
std::string parent_directory() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0') {
    return tmpdir;
  }
  return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

}  // namespace

// Moves the whole process into the new tree, so the relative paths used here and in open_device()
// depend on nobody changing the working directory later.
ReusedLedTree::ReusedLedTree(const LedLayout& layout) : layout_(layout) {
  device_fds_.fill(-1);
  states_.fill(State::kAbsent);
  // mkdtemp fills in the XXXXXX in place. root_ is set only once that succeeded, since remove()
  // takes an empty root_ to mean that there is nothing to delete.
  std::string pattern = parent_directory() + "/qorlight-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    fail("mkdtemp", pattern);
  }
  root_ = pattern;
  if (chdir(root_.c_str()) != 0) {
    fail("chdir", root_);
  }
  for (const char* directory : {"sys", "sys/class", kLedDirectory}) {
    if (mkdir(directory, kDirectoryMode) != 0) {
      fail("mkdir", directory);
    }
  }
  leds_fd_ = open(kLedDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (leds_fd_ < 0) {
    fail("open", kLedDirectory);
  }
  // Non-blocking, so that refresh() can drain the queue and get EAGAIN at its end instead of
  // waiting for the next event.
  notify_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  leds_watch_ = notify_fd_ < 0 ? -1 : inotify_add_watch(notify_fd_, kLedDirectory, kEntryEvents);
  if (leds_watch_ < 0) {
    fail("inotify", kLedDirectory);
  }
  device_watches_.fill(-1);
  held_fds_.fill(-1);
  // Makes the first refresh() read every file, as contents_ holds nothing read from the tree yet.
  changed_.fill(true);
  for (FileIndex file = 0; file < layout_.file_count; ++file) {
    restore(file, layout_.fresh_content(file));
  }
}

ReusedLedTree::~ReusedLedTree() { remove(); }

// Runs from the destructor and from fail(). Clearing root_ at the end makes a second call do
// nothing.
void ReusedLedTree::remove() {
  if (root_.empty()) {
    return;
  }
  for (FileIndex file = 0; file < layout_.file_count; ++file) {
    drop_held(file);
  }
  for (int& fd : device_fds_) {
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  }
  for (int* fd : {&leds_fd_, &notify_fd_}) {
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
  }
  std::error_code ignored;
  // Leaves the tree before deleting it, so the process keeps a working directory that exists. The
  // error_code overloads report failure without throwing, which a destructor must not do.
  fs::current_path("/", ignored);
  fs::remove_all(root_, ignored);
  root_.clear();
}

void ReusedLedTree::fail(const char* call, std::string_view name) {
  // Saved first, because fprintf and the calls in remove() may overwrite errno. abort() runs no
  // destructors, hence the explicit remove() before it.
  const int error = errno;
  std::fprintf(stderr, "LED tree: %s %.*s failed: %s\n", call, static_cast<int>(name.size()),
               name.data(), std::strerror(error));
  remove();
  std::abort();
}

// False as well while the device's directory is gone, since there is no descriptor to open from.
// Directories and links pass this check; the callers sort them out on opening or reading.
bool ReusedLedTree::opens_for_reading(FileIndex file) const {
  // A device node or a FIFO the tree made stays one: no write turns it into a file. Opening the
  // FIFO would wait for a writer.
  return device_fds_[layout_.files[file].device] >= 0 && states_[file] != State::kDevice &&
         states_[file] != State::kFifo;
}

ReusedLedTree::Content ReusedLedTree::read(FileIndex file) const {
  Content content;
  if (!opens_for_reading(file)) {
    return content;
  }
  // Not following a link and failing to read a directory: both count as missing.
  const int fd = openat(device_fds_[layout_.files[file].device], layout_.files[file].name,
                        O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    content.length = ::read(fd, content.bytes.data(), content.bytes.size());
    close(fd);
  }
  return content;
}

// Reads through a descriptor kept open between calls, which saves an open and a close for each
// change. This works because a truncating rewrite keeps the same inode; once the name stands for
// another entry, drop_held() must have run, or the old file would be read.
ReusedLedTree::Content ReusedLedTree::read_held(FileIndex file) {
  int& held = held_fds_[file];
  const int device_fd = device_fds_[layout_.files[file].device];
  if (held < 0 && opens_for_reading(file)) {
    held = openat(device_fd, layout_.files[file].name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    // O_NOFOLLOW already refuses a link, but a directory opens read-only without error, so the
    // type is checked before the descriptor is kept.
    if (held >= 0 && (fstat(held, &status) != 0 || !S_ISREG(status.st_mode))) {
      drop_held(file);
    }
  }
  if (held < 0) {
    return read(file);
  }
  Content content;
  // pread at offset 0 does not move the file position, so the same descriptor gives the content
  // from its start each time.
  content.length = pread(held, content.bytes.data(), content.bytes.size(), 0);
  return content;
}

void ReusedLedTree::drop_held(FileIndex file) {
  if (held_fds_[file] >= 0) {
    close(held_fds_[file]);
    held_fds_[file] = -1;
  }
}

// Marks the file an event is about as changed, and returns false when the name belongs to nothing
// in the layout.
bool ReusedLedTree::note(const inotify_event& event) {
  const int watch = event.wd;
  const std::string_view name = event.name;
  if (watch == leds_watch_) {
    for (std::size_t device = 0; device < layout_.device_count; ++device) {
      if (name == layout_.devices[device]) {
        return true;
      }
    }
    return false;
  }
  for (std::size_t device = 0; device < layout_.device_count; ++device) {
    // A device without a directory has the watch -1. Only the overflow event carries that number,
    // and refresh() handles it without calling this.
    if (device_watches_[device] != watch) {
      continue;
    }
    for (FileIndex file = 0; file < layout_.file_count; ++file) {
      if (layout_.files[file].device == device && name == layout_.files[file].name) {
        // A mere change of content or mode keeps the held descriptor, since the inode is the same;
        // only the entry events below drop it.
        changed_[file] = true;
        // The name now stands for another entry, or for none.
        if ((event.mask & kEntryEvents) != 0) {
          drop_held(file);
        }
        return true;
      }
    }
    return false;
  }
  // A directory removed since: its files were marked changed then.
  return true;
}

// Drains the queued events first and rereads the marked files afterwards, so many events on one
// file cost a single read. Returns false, with the first unknown name in `stray`, when something
// outside the layout was touched.
bool ReusedLedTree::refresh(std::string& stray) {
  alignas(inotify_event) std::array<char, 4096> events;
  // On Linux this is 16 + 255 + 1 = 272 bytes. With the buffer of 4096, a read that returned 3824
  // bytes or fewer ends the loop, and a fuller one leads to another read.
  constexpr std::size_t kLargestEvent = sizeof(inotify_event) + NAME_MAX + 1;
  bool inside = true;
  for (;;) {
    const ssize_t length = ::read(notify_fd_, events.data(), events.size());
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length < 0 && errno != EAGAIN) {
      fail("read", "inotify");
    }
    for (ssize_t offset = 0; offset < length;) {
      const auto& event = *reinterpret_cast<const inotify_event*>(events.data() + offset);
      // Records vary in size, as len counts the name with its padding. Events about a watched
      // directory itself have len 0 and no name, so they are not passed to note().
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        // Events were lost, so any file may have changed or been replaced: all are reread, and
        // through new descriptors.
        changed_.fill(true);
        for (FileIndex file = 0; file < layout_.file_count; ++file) {
          drop_held(file);
        }
      } else if (event.len > 0 && !note(event) && inside) {
        stray = event.name;
        // Draining goes on after a stray name, so that its remaining events do not turn up in the
        // next call.
        inside = false;
      }
    }
    // The kernel hands over as many events as fit: with room for one more, none was left.
    if (length < 0 || events.size() - static_cast<std::size_t>(length) >= kLargestEvent) {
      break;
    }
  }
  for (FileIndex file = 0; file < layout_.file_count; ++file) {
    if (changed_[file]) {
      contents_[file] = read_held(file);
      changed_[file] = false;
    }
  }
  return inside;
}

// Checks the event-driven contents_ against the disk by opening each file anew. That reveals both
// a change no event reported and a held descriptor left on a replaced file. Only meaningful right
// after refresh().
bool ReusedLedTree::contents_current(std::string& difference) const {
  for (FileIndex file = 0; file < layout_.file_count; ++file) {
    const Content now = read(file);
    if (now.length != contents_[file].length || now.text() != contents_[file].text()) {
      difference = std::string(layout_.devices[layout_.files[file].device]) + "/" +
                   layout_.files[file].name + " changed unreported";
      return false;
    }
  }
  return true;
}

int ReusedLedTree::open_device(std::size_t device) {
  int& fd = device_fds_[device];
  if (fd < 0) {
    const char* name = layout_.devices[device];
    // A directory that already exists is fatal too: a negative descriptor means that the tree has
    // none of this name.
    if (mkdirat(leds_fd_, name, kDirectoryMode) != 0) {
      fail("mkdir", name);
    }
    fd = openat(leds_fd_, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      fail("open", name);
    }
    const std::string path = std::string(kLedDirectory) + "/" + name;
    // The watch is set before any file is made in the directory, so the creation of its files is
    // reported as well.
    device_watches_[device] = inotify_add_watch(notify_fd_, path.c_str(), kFileEvents);
    if (device_watches_[device] < 0) {
      fail("inotify", name);
    }
  }
  return fd;
}

// Leaves nothing under the file's name and its state at kAbsent. The device's directory must be
// open. An entry the tree made must still be there; only for kAbsent is a missing one accepted.
void ReusedLedTree::remove_entry(FileIndex file) {
  drop_held(file);
  const char* name = layout_.files[file].name;
  const int device_fd = device_fds_[layout_.files[file].device];
  switch (states_[file]) {
    case State::kAbsent:
      // The library creates a missing file in a present directory.
      if (unlinkat(device_fd, name, 0) != 0 && errno != ENOENT) {
        fail("unlink", name);
      }
      return;
    case State::kDirectory:
      if (unlinkat(device_fd, name, AT_REMOVEDIR) != 0) {
        fail("rmdir", name);
      }
      break;
    case State::kRegular:
    case State::kReadOnly:
    case State::kLink:
    case State::kDevice:
    case State::kFifo:
      if (unlinkat(device_fd, name, 0) != 0) {
        fail("unlink", name);
      }
      break;
  }
  states_[file] = State::kAbsent;
}

void ReusedLedTree::restore(FileIndex file, std::string_view content) {
  const LayoutFile& entry = layout_.files[file];
  const int device_fd = open_device(entry.device);
  // A reference, so after remove_entry() below it reads kAbsent, and the flags then include
  // O_CREAT. Regular and read-only files are instead rewritten in place and keep their inode.
  State& state = states_[file];
  // Opening a FIFO for writing would wait for a reader.
  if (state == State::kDirectory || state == State::kLink || state == State::kDevice ||
      state == State::kFifo) {
    remove_entry(file);
  }
  // An absent file may have been created by the library since: O_CREAT without O_EXCL, and the
  // mode set whatever the umask made of it.
  const int flags = O_WRONLY | O_TRUNC | O_CLOEXEC | (state == State::kAbsent ? O_CREAT : 0);
  // The mode is reset before the open, because a process that is not root cannot open a 0444 file
  // for writing.
  if (state == State::kReadOnly && fchmodat(device_fd, entry.name, kFileMode, 0) != 0) {
    fail("chmod", entry.name);
  }
  const int fd = openat(device_fd, entry.name, flags, kFileMode);
  if (fd < 0) {
    fail("open", entry.name);
  }
  // Only a file that was absent needs this: under a umask of 077, for example, the open would
  // create it with 0600 instead of 0644. The other states reach this line with the right mode.
  const bool set_mode = state != State::kAbsent || fchmod(fd, kFileMode) == 0;
  const bool written =
      ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  if (close(fd) != 0 || !set_mode || !written) {
    fail("write", entry.name);
  }
  state = State::kRegular;
}

// Expects the device's directory to be open, as it uses the descriptor without creating one;
// restore() is what brings a missing device back.
void ReusedLedTree::break_file(FileIndex file, FileFault fault) {
  const LayoutFile& entry = layout_.files[file];
  const int device_fd = device_fds_[entry.device];
  switch (fault) {
    case FileFault::kMissingDevice: {
      // Each entry goes first, while the descriptor still reaches the directory, because rmdir
      // takes only an empty one.
      for (FileIndex sibling = 0; sibling < layout_.file_count; ++sibling) {
        if (layout_.files[sibling].device == entry.device) {
          remove_entry(sibling);
        }
      }
      close(device_fd);
      device_fds_[entry.device] = -1;
      // The kernel drops the watch with the directory, before its events are read.
      device_watches_[entry.device] = -1;
      for (FileIndex sibling = 0; sibling < layout_.file_count; ++sibling) {
        // Marked by hand, since the events of these files arrive under a watch number that note()
        // can no longer match to a device.
        changed_[sibling] = changed_[sibling] || layout_.files[sibling].device == entry.device;
      }
      // Fails when the library left a file of its own there.
      if (unlinkat(leds_fd_, layout_.devices[entry.device], AT_REMOVEDIR) != 0) {
        fail("rmdir", layout_.devices[entry.device]);
      }
      break;
    }
    case FileFault::kDirectoryInPlace:
      remove_entry(file);
      if (mkdirat(device_fd, entry.name, kDirectoryMode) != 0) {
        fail("mkdir", entry.name);
      }
      states_[file] = State::kDirectory;
      break;
    case FileFault::kDevFullNode:
      remove_entry(file);
      // Character device 1, 7 is /dev/full on Linux, where writes fail with ENOSPC. Making a node
      // needs a privilege; without it mknod gives EPERM, and a link to the same device takes its
      // place.
      if (mknodat(device_fd, entry.name, S_IFCHR | 0666, makedev(1, 7)) == 0) {
        states_[file] = State::kDevice;
        break;
      }
      if (errno != EPERM) {
        fail("mknod", entry.name);
      }
      [[fallthrough]];
    case FileFault::kLinkToDevFull:
      // After a refused mknod the state is already kAbsent, so this second removal finds nothing
      // and accepts that.
      remove_entry(file);
      if (symlinkat("/dev/full", device_fd, entry.name) != 0) {
        fail("symlink", entry.name);
      }
      states_[file] = State::kLink;
      break;
    case FileFault::kReadOnly:
      // Changes only the mode, so the content and any held descriptor stay good. A missing file
      // makes this fail and abort.
      if (fchmodat(device_fd, entry.name, 0444, 0) != 0) {
        fail("chmod", entry.name);
      }
      states_[file] = State::kReadOnly;
      break;
    case FileFault::kCount:
      break;
  }
}

// Once the state is kFifo, read() and read_held() skip the file, since opening it would block, and
// restore() replaces it instead of writing to it.
void ReusedLedTree::make_fifo(FileIndex file) {
  remove_entry(file);
  const char* name = layout_.files[file].name;
  if (mkfifoat(device_fds_[layout_.files[file].device], name, kFileMode) != 0) {
    fail("mkfifo", name);
  }
  states_[file] = State::kFifo;
}

// Checks the disk itself, not contents_: first that each file is right, then that nothing else is
// there and no directory is missing.
bool ReusedLedTree::fresh(std::string& difference) const {
  std::set<fs::path> expected = {"sys", "sys/class", kLedDirectory};
  for (std::size_t device = 0; device < layout_.device_count; ++device) {
    expected.insert(fs::path(kLedDirectory) / layout_.devices[device]);
  }
  for (FileIndex file = 0; file < layout_.file_count; ++file) {
    const LayoutFile& entry = layout_.files[file];
    const fs::path path = fs::path(kLedDirectory) / layout_.devices[entry.device] / entry.name;
    expected.insert(path);
    std::error_code error;
    // Looks at the entry without following a link, so a link to a regular file does not pass for
    // one.
    const fs::file_status status = fs::symlink_status(fs::path(root_) / path, error);
    const std::string_view content = layout_.fresh_content(file);
    if (!fs::is_regular_file(status) || status.permissions() != static_cast<fs::perms>(kFileMode) ||
        read(file).text() != content) {
      difference = path.string() + " is not a regular file of mode 0644 holding \"" +
                   std::string(content) + "\"";
      return false;
    }
  }
  std::size_t found = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    const fs::path relative = entry.path().lexically_relative(root_);
    if (expected.count(relative) == 0) {
      difference = relative.string() + " is not part of a fresh tree";
      return false;
    }
    ++found;
  }
  // Each entry found was expected and is visited once, so equal counts mean that none is missing.
  // One device with two files gives 3 + 1 + 2 = 6; the root itself is in neither count.
  if (found != expected.size()) {
    difference = "a directory of a fresh tree is missing";
    return false;
  }
  return true;
}

}  // namespace qorlight::fuzz
