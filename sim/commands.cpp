// SPDX-License-Identifier: MIT
#include "commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "display.h"
#include "led_tree.h"
#include "light/led/led_discovery.h"
#include "printable.h"
#include "request.h"
#include "session.h"

namespace qorlight::sim {
namespace {

namespace fs = std::filesystem;

// What an interactive run asks with.
constexpr std::string_view kPrompt = "qorlight-sim> ";

// One step of the tour: `run_demo` prints the narration, passes the request through the same
// `parse_line` that scripts use, and compares the library's answer with expected_status.
struct TourStep {
  std::string narration;
  std::string request;
  int32_t expected_status;
};

// The steps and their statuses are those of every LED mode; only the broken file is the mode's.
std::vector<TourStep> tour() {
  const bool multicolor = kSimMode.kind == led::LedKind::kMulticolor;
  // The order matters, as steps build on the state left by earlier ones: the battery light must be
  // on for the notification to be held back, and the file must be broken before the cyan blink can
  // fail with -1 and whole again afterwards.
  return {
      {"The light service asks for the lights; the two it cannot drive are logged, once each, "
       "their names hidden as <private> by the privacy switch.",
       "info", 0},
      {"The battery light turns red.", "on battery FF0000", 0},
      {"A notification while the battery light is on is accepted and held back.",
       "on notifications 00FF00", 0},
      {"The battery light goes off and no longer holds notifications back.", "off battery", 0},
      {"A notification blinks blue, 500 ms on and 500 ms off.",
       "on notifications 0000FF blink 500 500", 0},
      {"Refused: light 3 (attention) cannot be driven.", "on 3 FFFFFF", -2},
      {"With the privacy switch off, the records show their values.", "privacy off", 0},
      {"Refused: there is no flash mode 7.", "on notifications FFFFFF mode 7 500 500", -3},
      {"Refused: a light takes one color at a time.", "multi notifications FF0000 00FF00", -3},
      {multicolor ? "The LED's delay_on file now fails every write."
                  : "Green's delay_on file now fails every write.",
       "break " + example_led_file(kSimMode), 0},
      {"A blinking cyan notification stops at that file; the writes before it stay.",
       "on notifications 00FFFF blink 200 200", -1},
      {"The file is whole again.", "repair", 0},
  };
}

// The first directory on the way to `root` ("a" or "a/b" for "a/b/c") that is a link leading
// nowhere, or empty when there is none.
fs::path dangling_link_in(const fs::path& root) {
  // For "a/b/c" this tries "a", "a/b" and then "a/b/c" itself. symlink_status looks at the link
  // and status at its target, so a link is dangling when the first finds it and the second finds
  // nothing. Other errors, such as a denied search, do not count as dangling.
  fs::path step;
  for (const fs::path& part : root) {
    step /= part;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(step, error)) &&
        fs::status(step, error).type() == fs::file_type::not_found) {
      return step;
    }
  }
  return {};
}

// Why directory `root` cannot be made (`error` the errno of its mkdir), for a message.
std::string creation_failure(const std::string& root, int error) {
  // The link is looked for before the errno is used: mkdir on a dangling link fails with EEXIST,
  // and "File exists" would mislead about a root that stat has just called missing.
  const fs::path link = dangling_link_in(root);
  if (link.empty()) {
    return std::generic_category().message(error) +
           (error == ENOENT ? " (the simulator makes the root, not the directories above it)" : "");
  }
  std::error_code ignored;
  return printable(link.string()) + " is a symbolic link to " +
         printable(fs::read_symlink(link, ignored).string()) + ", which does not exist";
}

// Makes the directory `root` when it is missing and `missing` says so; false after a message on
// `err` when it stays missing. Anything else that stands there is entering's to report.
bool make_missing_root(const std::string& root, MissingRoot missing, std::ostream& err) {
  struct stat status {};
  // stat follows links, so a dangling link counts as missing too. True therefore does not promise
  // a usable directory: a plain file or a denied path also passes, and the chdir in `enter_root`
  // then fails with the reason.
  if (stat(root.c_str(), &status) == 0 || errno != ENOENT) {
    return true;
  }
  if (missing == MissingRoot::kRefused) {
    err << "qorlight-sim: cannot show " << printable(root)
        << ": it does not exist, and show makes no root (run and demo make one)\n";
    return false;
  }
  if (mkdir(root.c_str(), 0755) != 0) {
    err << "qorlight-sim: cannot create " << printable(root) << ": "
        << creation_failure(root, errno) << '\n';
    return false;
  }
  return true;
}

// What kind of tree the root that is the working directory holds, in the discover build.
enum class Tree { kExample, kNew, kSaved };

// The mark is tested before the LEDs, since an example board holds LED devices too and would
// otherwise pass for a saved one. The mark must be an ordinary file; a directory of that name does
// not count.
Tree tree_in_root() {
  if (testing::survey_led_file(std::string(kExampleMark)).state == LedFile::State::kOrdinary) {
    return Tree::kExample;
  }
  // Listed only as a directory of its own, reached without a link; anything else is the
  // example board's to refuse as it makes its directories.
  const LedFile leds = testing::survey_led_file(std::string(kLedDirectory));
  // The survey is made for files and reports a directory as foreign, so here the foreign state is
  // the one wanted.
  const bool own_directory =
      leds.state == LedFile::State::kForeign && leds.foreign == LedFile::Foreign::kDirectory;
  return own_directory && !led::discover_indicator(std::string(kLedDirectory)).devices.empty()
             ? Tree::kSaved
             : Tree::kNew;
}

// Makes what is missing of the example board in the working directory, with `chosen`'s maxima
// (see `enter_root`); false after a message on `err`.
bool make_example_board(const std::string& shown_root, const std::optional<Maxima>& chosen,
                        std::ostream& err) {
  std::string problem;
  // Each step runs only if the one before succeeded, so `problem` tells of the step that failed.
  if (!create_tree(chosen.value_or(Maxima{}), problem) ||
      !follow_kernel(example_layout().leds, problem)) {
    err << "qorlight-sim: cannot create the LED tree in " << shown_root << ": " << problem << '\n';
    return false;
  }
  // `create_tree` gives the chosen maxima to files it makes; this gives them to those already
  // there. A tree made at 255 and entered again with 511 chosen changes here, and without a choice
  // it keeps 255.
  if (chosen && !write_maxima(*chosen, problem)) {
    err << "qorlight-sim: cannot give the LEDs in " << shown_root
        << " their max_brightness: " << problem << '\n';
    return false;
  }
  return true;
}

}  // namespace

std::optional<Board> enter_root(const std::string& root, MissingRoot missing, RootLock& lock,
                                const std::optional<Maxima>& chosen, std::ostream& err) {
  const std::string shown_root = printable(root);
  if (!make_missing_root(root, missing, err)) {
    return std::nullopt;
  }
  // From here on paths are relative to the root, so the lock, the mark and the LED directory are
  // found only after this step. A relative `root` no longer names the same place and serves just
  // for messages.
  if (chdir(root.c_str()) != 0) {
    err << "qorlight-sim: cannot enter " << shown_root << ": "
        << std::generic_category().message(errno) << '\n';
    return std::nullopt;
  }
  std::string problem;
  // Taken before the tree is looked at or changed, so that two simulators started on one new root
  // do not both set about making its board. The caller owns the lock and so decides how long it is
  // held.
  if (!lock.acquire(problem, err)) {
    err << "qorlight-sim: " << shown_root << ": " << problem << '\n';
    return std::nullopt;
  }
  if constexpr (!kSimMode.has(led::kDiscover)) {
    if (!make_example_board(shown_root, chosen, err)) {
      return std::nullopt;
    }
    // The maxima are read back from the files, not taken from `chosen`, which is empty when an
    // existing tree's values are to stand.
    return Board::configured(maxima_of_tree());
  }
  const Tree tree = tree_in_root();
  // Tested before anything is written, so that a refusal leaves the saved tree as it was.
  if (tree == Tree::kSaved && chosen) {
    err << "qorlight-sim: --max-brightness is for the simulator's example board: the LEDs saved in "
        << shown_root << " keep their own max_brightness\n";
    return std::nullopt;
  }
  if (tree != Tree::kSaved && !make_example_board(shown_root, chosen, err)) {
    return std::nullopt;
  }
  // Just a new tree is marked: an example board has its mark already, and a mark on a saved tree
  // would make the next run take it for an example board and add to it.
  if (tree == Tree::kNew &&
      !testing::create_led_file(std::string(kExampleMark),
                                "The LED tree beside this file is qorlight-sim's example board: "
                                "the simulator adds what it misses and resets it as new.\n",
                                problem)) {
    err << "qorlight-sim: cannot mark the LED tree in " << shown_root
        << " as the simulator's own: " << problem << '\n';
    return std::nullopt;
  }
  // Discovery comes after the board is made, so that it finds the devices just created. A saved
  // tree passes default maxima, which `original_content` falls back on for files that were not
  // ordinary when found.
  std::optional<Board> board = Board::discovered(
      tree == Tree::kSaved, tree == Tree::kSaved ? Maxima{} : maxima_of_tree(), problem);
  if (!board) {
    err << "qorlight-sim: cannot use the LEDs in " << shown_root << ": " << printable(problem)
        << '\n';
  }
  return board;
}

std::optional<std::string> tour_root(const std::string& root, std::ostream& err) {
  if (!kSimMode.has(led::kDiscover)) {
    return root;
  }
  // The root is made here because `enter_root` makes a single directory level: for "board" it is
  // given "board/demo", and its mkdir would fail with ENOENT if "board" were missing.
  if (!make_missing_root(root, MissingRoot::kMade, err)) {
    return std::nullopt;
  }
  return (fs::path(root) / "demo").string();
}

int run_demo(const std::string& root, const Board& board, std::ostream& out, std::ostream& err,
             bool swatch) {
  // Must come before `reset_tree`, which would otherwise reset a tree that the simulator did not
  // make.
  if (board.saved()) {
    err << "qorlight-sim: the tour runs only on the simulator's own example board, and "
        << printable(root) << " holds LEDs that it did not make (it has no " << kExampleMark
        << ")\n";
    return kExitUsage;
  }
  std::string problem;
  if (!reset_tree(board.maxima(), problem)) {
    err << "qorlight-sim: the tour needs the LED tree reset, and it cannot be: " << problem << '\n';
    return kExitUsage;
  }
  out << "A light service's requests to the qorlight library, on simulated LEDs in "
      << printable(root) << '/' << kLedDirectory
      << ".\nThe log's privacy switch starts on, so values in records show as "
      << "<private>.\n";
  // One session carries all the steps, because later answers depend on what earlier requests set,
  // such as the battery light and the privacy switch.
  Session session(out, swatch, board);
  bool as_expected = true;
  const std::vector<TourStep> steps = tour();
  for (std::size_t index = 0; index < steps.size(); ++index) {
    const TourStep& step = steps[index];
    out << '\n' << index + 1 << ". " << step.narration << "\n> " << step.request << '\n';
    const ParsedLine parsed = parse_line(step.request, board.layout());
    // A step that yields no request counts against the tour, but the remaining steps still run.
    if (!parsed.request) {
      out << "  the tour's own request is malformed: " << parsed.error << '\n';
      as_expected = false;
      continue;
    }
    const Outcome outcome = session.execute(*parsed.request);
    // The matching status is not enough, as the tree must be whole too. An expected refusal is a
    // success: the step for light 3 passes when the library answers -2.
    if (outcome.status != step.expected_status || !outcome.tree_whole) {
      out << "  unexpected: the tour expects status " << step.expected_status
          << " on a tree of the simulator's own files\n";
      as_expected = false;
    }
  }
  return as_expected ? kExitOk : kExitRefused;
}

int run_script(LineReader& in, const std::string& source, const Board& board, std::ostream& out,
               std::ostream& err, bool swatch, const std::optional<std::string>& interactive_root) {
  Session session(out, swatch, board);
  const bool interactive = interactive_root.has_value();
  if (interactive) {
    out << "qorlight-sim: requests to the qorlight library on simulated LEDs in "
        << printable(*interactive_root) << '/' << kLedDirectory << " (the " << kSimMode.title
        << " LED mode"
        << (kSimMode.has(led::kDiscover)
                ? ", in which the library finds these LEDs at its first call that writes"
                : "")
        << ").\nOne request a line; help lists them, quit or the end of input (Ctrl-D) ends.\n";
  }
  // Flushed because the prompt has no line end, and would otherwise wait in the buffer while the
  // program waits for input.
  const auto prompt = [&out, interactive] {
    if (interactive) {
      out << kPrompt << std::flush;
    }
  };
  bool all_accepted = true;
  bool first_request = true;
  std::string line;
  int line_number = 1;
  prompt();
  // The number advances for each line read, including those that hold no request, so messages name
  // the line as it stands in the input. The loop ends alike at the end of input and on a read
  // failure; in.error() tells them apart afterwards.
  for (LineReader::Result read = in.next(line); read == LineReader::Result::kLine;
       read = in.next(line), ++line_number) {
    const ParsedLine parsed = parse_line(line, board.layout());
    if (!parsed.error.empty()) {
      out.flush();  // keeps the message in its place when both streams go to one terminal
      err << "line " << line_number << ": " << parsed.error << '\n';
      all_accepted = false;
    } else if (parsed.request && std::holds_alternative<QuitRequest>(*parsed.request)) {
      // Quit is neither echoed nor executed, and lines refused before it still decide the exit
      // status.
      break;
    } else if (parsed.request) {
      if (!interactive) {
        out << (first_request ? "" : "\n") << "> " << printable(request_text(line)) << '\n';
      }
      first_request = false;
      // `execute` stands left of && so that it runs even after an earlier failure; the other way
      // round, the first refused request would keep all later ones from being carried out.
      all_accepted = session.execute(*parsed.request).succeeded() && all_accepted;
    }
    prompt();
    // Each request's outcome is out before the next one is carried out.
    if (!out.flush()) {
      return kExitUsage;
    }
  }
  if (interactive) {
    out << '\n';  // after the last prompt, so that the shell's starts a line of its own
  }
  // A read failure outranks the requests' results: the run returns kExitUsage even when each line
  // read so far was accepted.
  if (!in.error().empty()) {
    err << "qorlight-sim: cannot read " << printable(source) << ": " << in.error() << '\n';
    return kExitUsage;
  }
  return all_accepted ? kExitOk : kExitRefused;
}

int show_tree(const Board& board, std::ostream& out, bool swatch) {
  // Read anew, so a saved board shows its files as they stand now and not as `found` holds them.
  const LedTreeSnapshot tree = read_tree(board.layout());
  print_board(out, board, tree, swatch, true);
  return has_foreign(tree) ? kExitRefused : kExitOk;
}

}  // namespace qorlight::sim
