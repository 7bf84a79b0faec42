// SPDX-License-Identifier: MIT
// The simulator's fuzz target. An input is a request script as `qorlight-sim run` reads it: its
// lines, split by the simulator's line reader, go through the request parser and then, in one
// session, through the library onto the simulator's own LED tree. Beyond no crash, sanitizer
// report or hang, every input keeps these rules:
//   - a line is a request, nothing or an error, and an error message is printable ASCII;
//   - the line as the transcript echoes it reads as the same request, or fails alike;
//   - a request written back in the language reads as the same request;
//   - with no one else in its tree, the session never finds a foreign file there, its own requests
//     (show, privacy, debug, break, repair) succeed, and the library answers with its statuses;
//   - the transcript is lines of printable ASCII;
//   - nothing changes outside the LED tree: the root holds only the tree, the lock file and, in the
//     discover build, the mark of the example board; the tree only the mode's directories and
//     files, each a regular file or `break`'s link.
// The first broken rule is printed and aborts the process, which libFuzzer reports as a crash.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>

#include "board.h"
#include "commands.h"
#include "led_tree.h"
#include "line_reader.h"
#include "printable.h"
#include "qorlight/qorlight.h"
#include "request.h"
#include "root_lock.h"
#include "session.h"
#include "zelog/zelog_test.h"

namespace qorlight::sim::fuzz {
namespace {

namespace fs = std::filesystem;

bool printable_ascii(char c) { return c >= 0x20 && c <= 0x7e; }

bool printable_lines(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '\n' || printable_ascii(c); });
}

std::string hex_color(const ColorValue& color) {
  char text[7];
  std::snprintf(text, sizeof text, "%02X%02X%02X", color.red, color.green, color.blue);
  return text;
}

// `request` in the request language, every field spelled out.
std::string written(const Request& request) {
  return std::visit(
      [](const auto& typed) -> std::string {
        using Type = std::decay_t<decltype(typed)>;
        if constexpr (std::is_same_v<Type, InfoRequest>) {
          return "info";
        } else if constexpr (std::is_same_v<Type, TurnOnRequest>) {
          const QorLightFlashEffect& flash = typed.effect.flash_effect;
          return "on " + std::to_string(typed.light_id) + " " +
                 hex_color(typed.effect.light_color.color_value) + " mode " +
                 std::to_string(flash.flash_mode) + " " + std::to_string(flash.on_time) + " " +
                 std::to_string(flash.off_time);
        } else if constexpr (std::is_same_v<Type, TurnOnMultiRequest>) {
          std::string text = "multi " + std::to_string(typed.light_id);
          for (const QorLightColor& color : typed.colors) {
            text += " " + hex_color(color.color_value);
          }
          return text;
        } else if constexpr (std::is_same_v<Type, TurnOffRequest>) {
          return "off " + std::to_string(typed.light_id);
        } else if constexpr (std::is_same_v<Type, ShowRequest>) {
          return "show";
        } else if constexpr (std::is_same_v<Type, SwitchRequest>) {
          return std::string(typed.which == LogSwitch::kPrivacy ? "privacy" : "debug") +
                 (typed.on ? " on" : " off");
        } else if constexpr (std::is_same_v<Type, BreakRequest>) {
          return "break " + typed.file;
        } else if constexpr (std::is_same_v<Type, RepairRequest>) {
          return "repair";
        } else if constexpr (std::is_same_v<Type, ResetRequest>) {
          return "reset";
        } else if constexpr (std::is_same_v<Type, HelpRequest>) {
          return "help";
        } else {
          static_assert(std::is_same_v<Type, QuitRequest>);
          return "quit";
        }
      },
      request);
}

// The parser sets only red, green and blue; the reserved byte of every color stays 0.
bool reserved_bytes_zero(const Request& request) {
  if (const auto* on = std::get_if<TurnOnRequest>(&request)) {
    return on->effect.light_color.color_value.reserved == 0;
  }
  if (const auto* multi = std::get_if<TurnOnMultiRequest>(&request)) {
    return std::all_of(multi->colors.begin(), multi->colors.end(),
                       [](const QorLightColor& color) { return color.color_value.reserved == 0; });
  }
  return true;
}

// What a parsed line holds, in words, so that two parses can be compared.
std::string parse_result(const ParsedLine& parsed) {
  return parsed.request ? "request \"" + written(*parsed.request) + "\""
                        : "error \"" + parsed.error + "\"";
}

bool is_library_call(const Request& request) {
  return std::holds_alternative<InfoRequest>(request) ||
         std::holds_alternative<TurnOnRequest>(request) ||
         std::holds_alternative<TurnOnMultiRequest>(request) ||
         std::holds_alternative<TurnOffRequest>(request);
}

bool is_library_status(int32_t status) {
  return status == kStatusSuccess || status == kStatusFailure ||
         status == kStatusLightNotSupported || status == kStatusInvalidParameter;
}

/// The simulator in a root of its own under $TMPDIR (else /tmp), made once per process and kept
/// for every input.
class Harness {
 public:
  Harness() {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) {
      base = "/tmp";
    }
    std::string workspace = (base / "qorlight-sim-fuzz.XXXXXX").string();
    if (mkdtemp(workspace.data()) == nullptr) {
      fail("cannot make a workspace in " + base.string() + ": " + std::strerror(errno));
    }
    workspace_ = workspace;
    std::optional<Board> board = enter_root((workspace_ / kRoot).string(), MissingRoot::kMade,
                                            lock_, std::nullopt, std::cerr);
    if (!board) {
      fail("cannot enter its root");
    }
    board_.emplace(std::move(*board));
    for (const std::string& name : board_->layout().files) {
      fs::path led;
      for (const fs::path& part : fs::path(testing::led_path(name)).parent_path()) {
        led /= part;
        directories_.insert(led.string());
      }
      files_.insert(testing::led_path(name));
    }
    input_ = memfd_create("qorlight-sim-fuzz-input", MFD_CLOEXEC);
    if (input_ < 0) {
      fail(std::string("cannot make the input's file: ") + std::strerror(errno));
    }
    // The records are the session's to show; none goes to stderr, not even before the first.
    ZeLogTestSetEcho(false);
  }

  ~Harness() {
    close(input_);
    remove_workspace();
  }

  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  /// Runs the script `data` in a new session, from a fresh tree and a fresh library's state.
  void run(const uint8_t* data, std::size_t size) {
    start(data, size);
    Session session(transcript_, false, *board_);
    LineReader lines(input_);
    std::string line;
    while (lines.next(line) == LineReader::Result::kLine) {
      const ParsedLine parsed = parse_line(line, board_->layout());
      check_parse(line, parsed);
      if (parsed.request) {
        check_outcome(*parsed.request, session.execute(*parsed.request));
      }
    }
    if (!lines.error().empty()) {
      fail("the input cannot be read: " + lines.error());
    }
    check_tree();
  }

 private:
  static constexpr std::string_view kRoot = "root";

  void remove_workspace() {
    std::error_code error;
    fs::current_path("/", error);
    fs::remove_all(workspace_, error);
  }

  [[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "qorlight-sim fuzz target: %s\n", what.c_str());
    remove_workspace();
    std::abort();
  }

  // The script in the input's file; a fresh library as far as requests can tell: the battery
  // light off, the log switches at their defaults; and the tree as the simulator makes it.
  void start(const uint8_t* data, std::size_t size) {
    if (ftruncate(input_, 0) != 0 || pwrite(input_, data, size, 0) != static_cast<ssize_t>(size) ||
        lseek(input_, 0, SEEK_SET) != 0) {
      fail(std::string("the input's file cannot be written: ") + std::strerror(errno));
    }
    turn_off(1);
    ZeLogTestSetPrivateSwitch(true);
    ZeLogTestSetDebug(false);
    std::string error;
    if (!reset_tree(board_->maxima(), error)) {
      fail("the tree cannot be reset: " + error);
    }
    transcript_.str("");
  }

  void check_parse(const std::string& line, const ParsedLine& parsed) {
    const std::string shown = "line \"" + printable(line) + "\"";
    if (parsed.request && !parsed.error.empty()) {
      fail(shown + " gives both a request and the error \"" + parsed.error + "\"");
    }
    if (!std::all_of(parsed.error.begin(), parsed.error.end(), printable_ascii)) {
      fail(shown + " gives an error that is not one line of printable ASCII: \"" +
           printable(parsed.error) + "\"");
    }
    const ParsedLine echoed = parse_line(request_text(line), board_->layout());
    if (parse_result(echoed) != parse_result(parsed)) {
      fail(shown + " gives " + parse_result(parsed) + ", but as echoed it gives " +
           parse_result(echoed));
    }
    if (!parsed.request) {
      return;
    }
    if (!reserved_bytes_zero(*parsed.request)) {
      fail(shown + " gives a color with a reserved byte other than 0");
    }
    const std::string text = written(*parsed.request);
    const ParsedLine again = parse_line(text, board_->layout());
    if (!again.request || written(*again.request) != text) {
      fail(shown + " gives \"" + text + "\", which reads back as " + parse_result(again));
    }
  }

  void check_outcome(const Request& request, const Outcome& outcome) {
    const std::string shown = "request \"" + printable(written(request)) + "\"";
    if (!outcome.tree_whole) {
      fail(shown + " found a foreign file in the simulator's own tree:\n" + transcript_.str());
    }
    if (is_library_call(request) ? !is_library_status(outcome.status) : outcome.status != 0) {
      fail(shown + " ended with status " + std::to_string(outcome.status) + ":\n" +
           transcript_.str());
    }
    if (!printable_lines(transcript_.str())) {
      fail(shown + " printed a transcript that is not printable ASCII:\n" +
           printable(transcript_.str()));
    }
    transcript_.str("");
  }

  // The workspace holds the root and nothing else; the root the lock file (and the mark) and the
  // tree; the tree its directories and every LED file, each a regular file or break's link.
  void check_tree() {
    std::error_code error;
    std::size_t led_files_seen = 0;
    for (fs::recursive_directory_iterator entry(workspace_, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string path = entry->path().lexically_relative(workspace_ / kRoot).string();
      const fs::file_type type = entry->symlink_status(error).type();
      const bool led_file = files_.count(path) != 0;
      const bool expected = path == "." ||
                            (directories_.count(path) != 0 && type == fs::file_type::directory) ||
                            (led_file && type == fs::file_type::regular) ||
                            (led_file && type == fs::file_type::symlink &&
                             testing::survey_led_file(path).state == LedFile::State::kBroken) ||
                            ((path == kLockFile || (kSimMode.has(led::kDiscover) && path == kExampleMark)) &&
                             type == fs::file_type::regular);
      if (!expected) {
        fail("the session made or changed " + printable(entry->path().string()) +
             ", which is not the simulator's");
      }
      led_files_seen += led_file && !comes_and_goes(path) ? 1 : 0;
    }
    if (error) {
      fail("the workspace cannot be walked: " + error.message());
    }
    const auto lasting = static_cast<std::size_t>(
        std::count_if(files_.begin(), files_.end(),
                      [](const std::string& file) { return !comes_and_goes(file); }));
    if (led_files_seen != lasting) {
      fail("the tree lost an LED file: " + std::to_string(led_files_seen) + " of " +
           std::to_string(lasting) + " are left");
    }
  }

  // Where the simulator shows the kernel's view (a mode that selects triggers), delay_on and
  // delay_off exist only while the timer trigger is active, pattern and repeat only while the
  // pattern trigger is.
  static bool comes_and_goes(const std::string& path) {
    const std::string attribute = fs::path(path).filename().string();
    return kSimMode.has(led::kTriggers) && (attribute == "delay_on" || attribute == "delay_off" ||
                                            attribute == "pattern" || attribute == "repeat");
  }

  fs::path workspace_;
  RootLock lock_;
  std::optional<Board> board_;  // the example board, as the simulator made it
  std::set<std::string> directories_;
  std::set<std::string> files_;
  int input_ = -1;
  std::ostringstream transcript_;
};

}  // namespace
}  // namespace qorlight::sim::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Destroyed at exit, which removes the workspace.
  static qorlight::sim::fuzz::Harness harness;
  harness.run(data, size);
  return 0;
}
