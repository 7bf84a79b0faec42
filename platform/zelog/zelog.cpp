// SPDX-License-Identifier: MIT
// The log service stand-in: formats records for real, prints them to standard error and keeps
// them for tests on request. All state sits behind one mutex, so every call is thread-safe.
// Where standard error is the systemd journal's stream, each line starts with the syslog
// priority of its level, so that the journal files each record at its own priority.
#include "zelog/zelog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "zelog/zelog_test.h"

namespace {

struct LogServiceState {
  std::mutex lock;
  bool capture = false;
  bool echo = true;
  std::vector<ZeLogTestRecord> records;
};

// Never destroyed: an atexit handler registered before the first call runs after every
// destructor that call registers, and may still log.
LogServiceState& state() {
  static LogServiceState& instance = *new LogServiceState;
  return instance;
}

// Standard error as it was at load, on a descriptor of the stand-in's own (above 2, closed on
// exec), or -1: descriptor 2 itself may by now be a file that another thread of the process
// opened, such as an LED file when the process started with it closed.
const int g_record_fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);

// Whether `fd` is the journal's stream: systemd gives a service's standard error to the journal
// and names that stream's device and inode in JOURNAL_STREAM ("<device>:<inode>", sd-daemon(3)).
bool is_journal_stream(int fd) {
  const char* stream = std::getenv("JOURNAL_STREAM");
  unsigned long long device = 0;
  unsigned long long inode = 0;
  char rest = 0;
  struct stat status {};
  return fd >= 0 && stream != nullptr &&
         std::sscanf(stream, "%llu:%llu%c", &device, &inode, &rest) == 2 &&
         fstat(fd, &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

// Read at load, with the descriptor: a stream the process gets later is not the journal's.
const bool g_journal_stream = is_journal_stream(g_record_fd);

// The switches are read on every query, so they are atomics rather than state behind the lock.
std::atomic<bool> g_private_switch{true};
std::atomic<bool> g_debug{false};
std::atomic<uint64_t> g_private_switch_queries{0};
std::atomic<uint64_t> g_debug_queries{0};

// The sd-daemon(3) prefix of a record's level on the journal's stream: its syslog priority.
const char* journal_priority(int32_t level) {
  switch (level) {
    case 3:
      return "<7>";  // LOG_DEBUG
    case 4:
      return "<6>";  // LOG_INFO
    case 5:
      return "<4>";  // LOG_WARNING
    case 6:
      return "<3>";  // LOG_ERR
    case 7:
      return "<2>";  // LOG_CRIT
    default:
      return "";
  }
}

const char* level_name(int32_t level) {
  switch (level) {
    case 3:
      return "DEBUG";
    case 4:
      return "INFO";
    case 5:
      return "WARN";
    case 6:
      return "ERROR";
    case 7:
      return "FATAL";
    default:
      return "LEVEL?";
  }
}

std::string format_text(const char* fmt, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  if (length <= 0) {
    return {};
  }
  std::string text(static_cast<size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, fmt, args);
  return text;
}

// A record's line as the stand-in prints it, without a line end: "ERROR 0xD002500 tag: text".
// Returns the length of the whole line; `buffer` gets as much of it as fits, NUL-terminated.
int format_line(char* buffer, size_t size, int32_t level, uint32_t domain, const char* tag,
                const char* text) {
  return std::snprintf(buffer, size, "%s 0x%X %s: %s", level_name(level), domain, tag, text);
}

// A failed write is dropped: the log service has nowhere to report its own failures.
void write_record_line(const std::string& line) {
  const char* data = line.data();
  size_t length = line.size();
  while (length > 0) {
    const ssize_t written = ::write(g_record_fd, data, length);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
}

void copy_cut(char* destination, size_t capacity, const std::string& source) {
  const size_t length = std::min(source.size(), capacity - 1);
  std::memcpy(destination, source.data(), length);
  destination[length] = '\0';
}

}  // namespace

extern "C" int32_t ZeLogPrintNoDict(int32_t type, int32_t level, uint32_t domain, const char* tag,
                                    const char* fmt, ...) {
  if (tag == nullptr || fmt == nullptr) {
    return -1;
  }
  va_list args;
  va_start(args, fmt);
  const std::string text = format_text(fmt, args);
  va_end(args);

  LogServiceState& service = state();
  const std::lock_guard<std::mutex> guard(service.lock);
  if (service.echo && g_record_fd >= 0) {
    // The whole text, not the stored record's cut one.
    const int length = format_line(nullptr, 0, level, domain, tag, text.c_str());
    std::string line(static_cast<size_t>(std::max(length, 0)), '\0');
    format_line(line.data(), line.size() + 1, level, domain, tag, text.c_str());
    if (g_journal_stream) {
      line.insert(0, journal_priority(level));
    }
    line += '\n';
    write_record_line(line);
  }
  if (service.capture) {
    ZeLogTestRecord record{};
    record.type = type;
    record.level = level;
    record.domain = domain;
    copy_cut(record.tag, sizeof record.tag, tag);
    copy_cut(record.text, sizeof record.text, text);
    service.records.push_back(record);
  }
  return static_cast<int32_t>(text.size());
}

extern "C" int ZeLogTestFormatRecord(const ZeLogTestRecord* record, char* buffer, size_t size) {
  if (record == nullptr || (buffer == nullptr && size > 0)) {
    return -1;
  }
  return format_line(buffer, size, record->level, record->domain, record->tag, record->text);
}

extern "C" bool IsPrivateSwitchOn(void) {
  g_private_switch_queries.fetch_add(1, std::memory_order_relaxed);
  return g_private_switch.load(std::memory_order_relaxed);
}

extern "C" bool IsDebugOn(void) {
  g_debug_queries.fetch_add(1, std::memory_order_relaxed);
  return g_debug.load(std::memory_order_relaxed);
}

extern "C" void ZeLogTestReset(void) {
  LogServiceState& service = state();
  const std::lock_guard<std::mutex> guard(service.lock);
  service.capture = false;
  service.echo = true;
  service.records.clear();
  g_private_switch = true;
  g_debug = false;
  g_private_switch_queries = 0;
  g_debug_queries = 0;
}

extern "C" void ZeLogTestStartCapture(void) {
  LogServiceState& service = state();
  const std::lock_guard<std::mutex> guard(service.lock);
  service.capture = true;
  service.records.clear();
}

extern "C" size_t ZeLogTestRecordCount(void) {
  LogServiceState& service = state();
  const std::lock_guard<std::mutex> guard(service.lock);
  return service.records.size();
}

extern "C" bool ZeLogTestGetRecord(size_t index, ZeLogTestRecord* out) {
  LogServiceState& service = state();
  const std::lock_guard<std::mutex> guard(service.lock);
  if (out == nullptr || index >= service.records.size()) {
    return false;
  }
  *out = service.records[index];
  return true;
}

extern "C" void ZeLogTestSetPrivateSwitch(bool on) { g_private_switch = on; }

extern "C" void ZeLogTestSetDebug(bool on) { g_debug = on; }

extern "C" void ZeLogTestSetEcho(bool on) {
  LogServiceState& service = state();
  const std::lock_guard<std::mutex> guard(service.lock);
  service.echo = on;
}

extern "C" uint64_t ZeLogTestPrivateSwitchQueries(void) { return g_private_switch_queries.load(); }

extern "C" uint64_t ZeLogTestDebugQueries(void) { return g_debug_queries.load(); }
