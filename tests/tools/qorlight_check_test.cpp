// SPDX-License-Identifier: MIT
// qorlight-check as a maker runs it: its report, JSON and udev rule on each board of the table,
// its exit status, and its usage errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/unprivileged_user.h"
#include "tools/boards.h"
#include "tools/json_syntax.h"
#include "tools/sysfs_board.h"

namespace qorlight::testing {
namespace {
namespace fs = std::filesystem;

// Runs the built qorlight-check as a child process on class directories made from boards, and
// compares its exit status, standard output and standard error with what a row or case expects.
// The tests reach the program through run_check, which executes the command held in kCommand and
// returns a CheckRun. The board suites hand expect_reports or expect_saved to run_as_board_user,
// so that the program meets the row's file modes as the right user; expect_reports goes on to
// expect_rule. The other suites build small trees of their own or test the arguments alone.
struct CheckRun {
  // Stays -1 when no exit status was obtained. An exit status lies between 0 and 255, so -1 cannot
  // pass for an expected one.
  int status = -1;
  std::string out;
  std::string err;
};

// Reads until the end of the file or an error other than EINTR, and returns what had arrived by
// then. On a pipe the end comes only once every write end is closed, so the caller must have
// closed its own.
std::string read_all(int fd) {
  std::string data;
  char buffer[4096];
  for (;;) {
    const ssize_t length = ::read(fd, buffer, sizeof buffer);
    if (length > 0) {
      data.append(buffer, static_cast<std::size_t>(length));
    } else if (length == 0 || errno != EINTR) {
      return data;
    }
  }
}

// A final newline starts no further line: "a" and "a\n" both give one line, and an empty text
// gives none. Blank lines in between are kept.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The program's command with the program itself as /proc/self/fd/N, a descriptor opened when the
// test starts, as root, and inherited by every child: a check run as the unprivileged user could
// not reach the program by its path when a directory above the build cannot be searched by that
// user (a clone under `mktemp -d`). Empty, with the reason in `program_error`, when it cannot be
// opened.
std::string program_error;
// Filled before main runs. program_error has to stay defined above it: variables of one source
// file are initialized in order, and the lambda assigns to that string.
const std::vector<std::string> kCommand = [] {
  // QORLIGHT_CHECK_COMMAND holds one word to a line with the program last, so words before it,
  // such as a wrapper and its options, stay in front and only the last is replaced.
  std::vector<std::string> words = lines_of(QORLIGHT_CHECK_COMMAND);
  // Opened without O_CLOEXEC, because a word in front of the program is executed first and must
  // still find the descriptor open when it resolves /proc/self/fd/N.
  const int fd = ::open(words.back().c_str(), O_RDONLY);  // kept open for the children to exec
  if (fd < 0) {
    program_error = words.back() + ": " + std::strerror(errno);
    return std::vector<std::string>{};
  }
  words.back() = "/proc/self/fd/" + std::to_string(fd);
  return words;
}();

// Where the program's standard output goes.
enum class Output {
  kPipe,    ///< read into CheckRun::out
  kFull,    ///< /dev/full, where every write fails with ENOSPC
  kClosed,  ///< nowhere: the descriptor is closed
};

// The exit status of a child whose `in_child` failed.
constexpr int kSetupFailed = 125;

// The defaults capture the output in the current directory with no setup. In the child the order
// is redirection, then the change of directory, then in_child, then the program; a failure of the
// middle two ends it with kSetupFailed.
struct RunOptions {
  Output output = Output::kPipe;
  std::string directory;  ///< the working directory, when not empty
  /// Runs in the child before the program, as its setup; false when it fails.
  std::function<bool()> in_child;
};

// Runs the program with `arguments`; its standard error goes to a file, so that neither pipe can
// fill while the other is read.
CheckRun run_check(const std::vector<std::string>& arguments, const RunOptions& options = {}) {
  CheckRun run;
  // Reported as a test failure here, since static initialization, where the open failed, has no
  // running test to fail. The returned status is still -1.
  if (kCommand.empty()) {
    ADD_FAILURE() << "cannot open the program " << program_error;
    return run;
  }
  int out[2];
  // With O_CLOEXEC the program does not inherit the pipe's own two descriptors. It keeps the copy
  // that dup2 puts on standard output, as dup2 does not carry the flag over.
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return run;
  }
  FILE* err = std::tmpfile();
  // The list is complete before any pointer into it is taken: adding a word later could move the
  // strings and leave argv dangling.
  std::vector<std::string> words = kCommand;
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (const std::string& argument : words) {
    // execvp takes pointers to non-const characters for historical reasons but does not change the
    // strings.
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  // The child leaves this block only through execvp or _exit, so it never returns into the test
  // program and does not flush output that the parent had buffered before the fork.
  if (child == 0) {
    ::dup2(::fileno(err), STDERR_FILENO);
    if (options.output == Output::kPipe) {
      ::dup2(out[1], STDOUT_FILENO);
    } else if (options.output == Output::kFull) {
      ::dup2(::open("/dev/full", O_WRONLY | O_CLOEXEC), STDOUT_FILENO);
    } else {
      ::close(STDOUT_FILENO);
    }
    if ((!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ||
        (options.in_child && !options.in_child())) {
      ::_exit(kSetupFailed);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // Read to the end before waiting: a child with more output than the pipe holds would block in
  // its write while the parent blocked in waitpid. With kFull or kClosed nothing is written to the
  // pipe, and out stays empty.
  run.out = read_all(out[0]);
  ::close(out[0]);
  int status = 0;
  // A failed fork is caught before waitpid, which would take -1 to mean any child. A program ended
  // by a signal has not exited, so it is a failure as well and leaves the status at -1.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    ADD_FAILURE() << "qorlight-check did not run to its end";
  } else {
    run.status = WEXITSTATUS(status);
  }
  // The child's standard error shares this file's offset, which stands after what it wrote.
  // Without going back to the start, read_all would find nothing.
  std::rewind(err);
  run.err = read_all(::fileno(err));
  std::fclose(err);
  return run;
}

// Continues after the inserted text, so a directory whose own path held "{dir}" would not be
// expanded again. With "/tmp/x", "{dir}/red" becomes "/tmp/x/red" and the search goes on at 6.
std::string with_dir(std::string text, const std::string& dir) {
  for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
    text.replace(at, 5, dir);
    at += dir.size();
  }
  return text;
}

// rfind with position 0 can match only at the start of the line, which makes it a prefix test that
// does not search the rest.
bool has_line_starting(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// The keys that qorlight-check.1 documents.
const std::vector<std::string> kTopKeys = {"sysfs",      "leds",
                                           "indicator",  "no_indicator_reason",
                                           "configure",  "no_configure_reason",
                                           "settings",   "needed_files",
                                           "problems",   "warnings",
                                           "exit_status"};
const std::vector<std::string> kLedKeys = {"name",           "name_hex",
                                           "device",         "color",
                                           "function",       "multicolor",
                                           "multi_index",    "multi_index_error",
                                           "max_brightness", "max_brightness_error",
                                           "trigger",        "trigger_error",
                                           "timer",          "pattern",
                                           "verdict",        "reason"};

// Ends inside the opened quote of KERNEL, so a caller appends the LED's name and closes the quote
// itself.
const char* const kRuleStart = "ACTION==\"add|change\", SUBSYSTEM==\"leds\", KERNEL==\"";

// The rule names only the picked LEDs, each file with chgrp and chmod; or it is refused.
void expect_rule(const Board& board, const SysfsBoard& tree) {
  // Runs in the tree's root, so that a file which a name in the rule managed to create by a
  // relative path would land where expect_reports looks for PWNED.
  const CheckRun run = run_check({"--sysfs", tree.class_dir(), "--udev-rule", "root"},
                                 {Output::kPipe, tree.root().string(), {}});
  if (board.picked.empty() || !board.udev_error.empty()) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // A refusal of the names is compared up to the end of its line. Without a pick only the start
    // is fixed here, as the reason that follows differs from board to board.
    const std::string error = board.picked.empty() ? "no rule: " : board.udev_error + "\n";
    EXPECT_EQ(run.err.rfind("qorlight-check: " + error, 0), 0U) << run.err;
    // The first newline is also the last character, so the error is a single line even when a name
    // in it holds a newline of its own.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    return;
  }
  EXPECT_EQ(run.status, 0) << run.err;
  std::size_t rules = 0;
  for (const std::string& line : lines_of(run.out)) {
    if (line.rfind("#", 0) == 0) {
      continue;
    }
    ++rules;
    const bool names_a_pick =
        std::any_of(board.picked.begin(), board.picked.end(), [&](const std::string& led) {
          // The quote after the name is part of the match; without it a pick called "red" would
          // also accept a rule for "red:status".
          return line.rfind(kRuleStart + led + "\", TEST==\"", 0) == 0;
        });
    EXPECT_TRUE(names_a_pick) << line;
    // 7 is the length of TEST==" with its quote, so `test` is where the file's name begins, and
    // the name runs to the next quote: TEST=="brightness" gives brightness.
    const std::size_t test = line.find("TEST==\"") + 7;
    const std::string file = line.substr(test, line.find('"', test) - test);
    // The command must act on the same file that TEST names, and the quote right after the file
    // leaves no room for a second command.
    const bool runs_one_command =
        line.find("RUN+=\"/bin/chgrp root /sys/class/leds/%k/" + file + "\"") !=
            std::string::npos ||
        line.find("RUN+=\"/bin/chmod g+w /sys/class/leds/%k/" + file + "\"") != std::string::npos;
    EXPECT_TRUE(runs_one_command) << line;
  }
  // A picked LED needs at least one file, and a file takes two rules, chgrp and chmod: three
  // picked LEDs give 6 rules or more, and the total is even.
  EXPECT_GE(rules, 2 * board.picked.size());
  EXPECT_EQ(rules % 2, 0U);
}

// Runs the program three times on the same tree, for the text report, the JSON report and, through
// expect_rule, the udev rule. The two reports must end with the same exit status.
void expect_reports(const Board& board, const SysfsBoard& tree) {
  const std::string dir = tree.class_dir();
  const CheckRun text = run_check({"--sysfs", dir}, {Output::kPipe, tree.root().string(), {}});
  EXPECT_EQ(text.status, board.exit_status) << text.out << text.err;
  EXPECT_EQ(text.err, "");
  const std::vector<std::string> lines = lines_of(text.out);
  for (const std::string& line : board.lines) {
    EXPECT_TRUE(has_line_starting(lines, with_dir(line, dir)))
        << "no line starting with\n  " << with_dir(line, dir) << "\nin\n"
        << text.out;
  }

  // A device's name can hold bytes that are not UTF-8 or that control a terminal, so the whole
  // report is checked for both, whichever line a name appears on.
  EXPECT_EQ(utf8_error(text.out), "") << text.out;
  EXPECT_EQ(std::count_if(text.out.begin(), text.out.end(),
                          [](char c) {
                            // The cast matters where char is signed: bytes from 0x80 up would be
                            // negative there, and every non-ASCII character would count as a
                            // control character.
                            return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f;
                          }),
            0)
      << text.out;

  // Uses the joined form of the option, while the text run gives the directory as a separate
  // argument, so both spellings are covered on every board.
  const CheckRun json = run_check({"--json", "--sysfs=" + dir});
  EXPECT_EQ(json.status, board.exit_status) << json.out << json.err;
  EXPECT_EQ(json_syntax_error(json.out), "") << json.out;
  for (const std::string& fragment : board.json) {
    EXPECT_NE(json.out.find(with_dir(fragment, dir)), std::string::npos)
        << "no\n  " << with_dir(fragment, dir) << "\nin\n"
        << json.out;
  }
  // The closing brace is part of the match, so exit_status must be the last key of the report.
  EXPECT_NE(json.out.find("\"exit_status\": " + std::to_string(board.exit_status) + "\n}\n"),
            std::string::npos);
  for (const std::string& key : kTopKeys) {
    // A newline and exactly two spaces before the key tell the outermost object's keys from those
    // of nested ones.
    EXPECT_NE(json.out.find("\n  \"" + key + "\": "), std::string::npos) << key;
  }
  // A board without LEDs has no device object, so no key is expected. Otherwise a key has to
  // appear somewhere in the report, not in each device's object.
  for (const std::string& key : board.leds.empty() ? std::vector<std::string>{} : kLedKeys) {
    EXPECT_NE(json.out.find("\"" + key + "\": "), std::string::npos) << key;
  }

  expect_rule(board, tree);
  // Nothing that a name says is run, in the tree or in the working directory.
  EXPECT_FALSE(fs::exists(tree.root() / "PWNED"));
}

class BoardReportTest : public ::testing::TestWithParam<Board> {};

TEST_P(BoardReportTest, ReportsWhatDiscoveryPicksAndWhatStandsInTheWay) {
  const SysfsBoard tree(GetParam().leds, GetParam().as_links);
  run_as_board_user(GetParam(), tree, expect_reports);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardReportTest, ::testing::ValuesIn(boards()),
                         [](const auto& info) { return board_name(info.param); });

// The rule names each LED of the indicator and every file the library writes on it (pattern in a
// breathing build), each in a rule of its own that runs one command, without a shell.
TEST(UdevRuleTest, GivesTheGroupTheIndicatorsFilesOnAddAndChange) {
  // white:flash is there to be left out: the full list of rules is compared below, so a rule for
  // it would fail the test.
  const SysfsBoard tree({BoardLed{"red:status"}, BoardLed{"green:status"}, BoardLed{"blue:status"},
                         BoardLed{"white:flash"}},
                        false);
  const CheckRun run = run_check({"--sysfs", tree.class_dir(), "--udev-rule", "root"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> rules;
  for (const std::string& line : lines_of(run.out)) {
    if (line.rfind("#", 0) != 0) {
      rules.push_back(line);
    }
  }
  // The order is part of the expectation: LED by LED in red, green, blue, then file by file, chgrp
  // before chmod. That makes 3 * 5 * 2 = 30 rules.
  std::vector<std::string> expected;
  for (const char* led : {"red:status", "green:status", "blue:status"}) {
    for (const char* file : {"trigger", "brightness", "delay_on", "delay_off", "pattern"}) {
      const std::string match =
          kRuleStart + std::string(led) + "\", TEST==\"" + file + "\", RUN+=\"/bin/";
      const std::string path = std::string(" /sys/class/leds/%k/") + file + "\"";
      expected.push_back(match + "chgrp root" + path);
      expected.push_back(match + "chmod g+w" + path);
    }
  }
  EXPECT_EQ(rules, expected) << run.out;
  // The comment says how far the rule reaches for the files a trigger makes, each named.
  EXPECT_NE(run.out.find("# Blinking and breathing: the kernel creates the files a trigger makes "
                         "(the\n# timer's delay_on and delay_off, the pattern trigger's pattern "
                         "and repeat, of\n# which the library writes all but repeat) anew at "
                         "every activation of the\n# trigger, owned by root, mode 0644; a udev "
                         "rule (--udev-rule) gives them to\n# the group only on the change event "
                         "that follows the library's own write of\n# trigger, when the library "
                         "has already tried to write them"),
            std::string::npos)
      << run.out;
}

TEST(UdevRuleTest, CoversAMulticolorLedsIntensities) {
  BoardLed led{"rgb:status"};
  led.multi_index = "blue green red\n";
  const SysfsBoard tree({led}, false);
  // Gives the group in the joined form, "--udev-rule=root", where the other rule tests pass it as
  // an argument of its own.
  const CheckRun run = run_check({"--sysfs", tree.class_dir(), "--udev-rule=root"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* file :
       {"trigger", "multi_intensity", "brightness", "delay_on", "delay_off", "pattern"}) {
    EXPECT_NE(run.out.find(kRuleStart + std::string("rgb:status\", TEST==\"") + file +
                           "\", RUN+=\"/bin/chmod g+w /sys/class/leds/%k/" + file + "\"\n"),
              std::string::npos)
        << file << "\n"
        << run.out;
  }
}

// The group database's files backend needs the longest line of /etc/group to fit its buffer,
// whichever group it looks for: a group after a long line is found all the same. The program runs
// in a mount namespace of its own, with a group database of the test's bound over /etc/group.
TEST(UdevRuleTest, FindsAGroupListedAfterALongGroupLine) {
  const SysfsBoard tree({BoardLed{"red:status"}, BoardLed{"green:status"}, BoardLed{"blue:status"}},
                        false);
  const fs::path groups = tree.root() / "group";
  {
    // The block closes the stream, and so flushes it, before the size is taken and the file is
    // bound over /etc/group.
    std::ofstream database(groups);
    database << "root:x:0:\ncrowded:x:4000:";
    // The names member0 to member999 take 8890 characters and the commas 999, so with its
    // 15-character start the line is 9904 long, above the 8192 checked below. The wanted group
    // comes after it.
    for (int member = 0; member < 1000; ++member) {
      database << (member == 0 ? "" : ",") << "member" << member;
    }
    database << "\nqorlight-lights:x:4001:\n";
  }
  ASSERT_GT(fs::file_size(groups), 8192U);
  RunOptions options;
  // The order matters. The child first gets its own mount namespace, then makes all mounts in it
  // private, and only then binds the file; with shared propagation the bind could otherwise reach
  // the system's own /etc/group.
  options.in_child = [&] {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(groups.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) == 0;
  };
  const CheckRun run =
      run_check({"--sysfs", tree.class_dir(), "--udev-rule", "qorlight-lights"}, options);
  // kSetupFailed is none of the statuses that these tests expect of the program, and differs from
  // the 127 of a failed execvp, so a refused namespace skips the test while a program that cannot
  // be started fails it.
  if (run.status == kSetupFailed) {
    GTEST_SKIP() << "needs a mount namespace of its own to bind a group database (run as root)";
  }
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("RUN+=\"/bin/chgrp qorlight-lights /sys/class/leds/%k/brightness\""),
            std::string::npos)
      << run.out;
}

// A white LED with the function indicator does not qualify as a pick. Standard output must stay
// empty, so that nothing can be taken for a rule when the output is redirected into a rules file.
TEST(UdevRuleTest, WritesNoRuleWithoutAnIndicator) {
  const SysfsBoard tree({BoardLed{"white:indicator"}}, false);
  const CheckRun run = run_check({"--sysfs", tree.class_dir(), "--udev-rule", "root"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("qorlight-check: no rule: no LED class device qualifies", 0), 0U)
      << run.err;
}

// An output that cannot be written is a failure, whichever output it is.
struct OutputCase {
  std::string name;
  std::vector<std::string> arguments;
  Output output;
  std::string error;  ///< standard error
};

class OutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputTest, ThatCannotBeWrittenExits1) {
  BoardLed red{"red:status"};
  red.delay_files = true;
  BoardLed green{"green:status"};
  green.delay_files = true;
  BoardLed blue{"blue:status"};
  blue.delay_files = true;
  const SysfsBoard tree({red, green, blue}, false);
  std::vector<std::string> arguments = {"--sysfs", tree.class_dir()};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  // The same arguments must first succeed with a readable output, so that the 1 below can be put
  // down to the output and not to the board.
  EXPECT_EQ(run_check(arguments).status, 0) << "the board itself passes";
  const CheckRun run = run_check(arguments, {GetParam().output, "", {}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, GetParam().error);
}

// The whole of standard error, final newline included: OutputTest compares it for equality, so any
// further message fails the case.
const char* const kRuleNotWritten =
    "qorlight-check: the rule could not be written to standard output\n";
const char* const kReportNotWritten =
    "qorlight-check: the report could not be written to standard output\n";

// The three kinds of output, rule, text and JSON, each meet both a full device and a closed
// descriptor, which makes six cases.
INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputTest,
    ::testing::Values(
        OutputCase{
            "rule_into_full_output", {"--udev-rule", "root"}, Output::kFull, kRuleNotWritten},
        OutputCase{
            "rule_into_closed_output", {"--udev-rule", "root"}, Output::kClosed, kRuleNotWritten},
        OutputCase{"text_into_full_output", {}, Output::kFull, kReportNotWritten},
        OutputCase{"text_into_closed_output", {}, Output::kClosed, kReportNotWritten},
        OutputCase{"json_into_full_output", {"--json"}, Output::kFull, kReportNotWritten},
        OutputCase{"json_into_closed_output", {"--json"}, Output::kClosed, kReportNotWritten}),
    [](const auto& info) { return info.param.name; });

struct UsageCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string error;  ///< the first line of standard error
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

// Status 2 sets a misuse of the arguments apart from the 1 of a check that failed. Standard output
// has to stay empty even where the arguments ask for JSON.
TEST_P(UsageTest, IsAUsageError) {
  const CheckRun run = run_check(GetParam().arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> lines = lines_of(run.err);
  // Stops the test here when there are fewer lines, as the next two expectations index them.
  // Further lines after the usage line are allowed.
  ASSERT_GE(lines.size(), 2U) << run.err;
  EXPECT_EQ(lines[0], GetParam().error);
  EXPECT_EQ(lines[1],
            "usage: qorlight-check [--sysfs DIR] [--json | --udev-rule GROUP] [--save DIR]");
}

// The last case passes a real escape byte and expects the four characters \x1b in its place, so an
// argument cannot send control sequences to the terminal through the error message. The
// unknown_group case relies on the system having no group of that name.
INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageTest,
    ::testing::Values(
        UsageCase{
            "unknown_option", {"--verbose"}, "qorlight-check: unknown argument \"--verbose\""},
        UsageCase{
            "operand", {"/sys/class/leds"}, "qorlight-check: unknown argument \"/sys/class/leds\""},
        UsageCase{"sysfs_without_value", {"--sysfs"}, "qorlight-check: --sysfs needs a value"},
        UsageCase{"sysfs_empty", {"--sysfs="}, "qorlight-check: --sysfs needs a directory"},
        UsageCase{"udev_rule_without_group",
                  {"--udev-rule"},
                  "qorlight-check: --udev-rule needs a value"},
        UsageCase{"unknown_group",
                  {"--udev-rule", "no-such-group-qorlight"},
                  "qorlight-check: --udev-rule: \"no-such-group-qorlight\" is not a group of "
                  "this system"},
        UsageCase{"json_and_udev_rule",
                  {"--json", "--udev-rule", "root"},
                  "qorlight-check: --json and --udev-rule exclude each other"},
        UsageCase{"save_without_value", {"--save"}, "qorlight-check: --save needs a value"},
        UsageCase{"save_empty", {"--save="}, "qorlight-check: --save needs a directory"},
        UsageCase{"argument_shown_escaped",
                  {"--\x1b[2J"},
                  "qorlight-check: unknown argument \"--\\x1b[2J\""}),
    [](const auto& info) { return info.param.name; });

TEST(RunTest, HelpGoesToStandardOutput) {
  const CheckRun run = run_check({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("usage: qorlight-check", 0), 0U) << run.out;
  // With the rule by which discovery picks, to its last resort.
  EXPECT_NE(run.out.find("\n  4. the board's only status LED, white or without a color, while no "
                         "trigger is active.\n"),
            std::string::npos)
      << run.out;
}

// The failure belongs to the report: the lines are looked for on standard output, once as a
// problem and once where the devices would be listed, and the status is 1.
TEST(RunTest, NamesADirectoryThatCannotBeListed) {
  const CheckRun run = run_check({"--sysfs", "/nonexistent/leds"});
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = lines_of(run.out);
  EXPECT_TRUE(has_line_starting(
      lines,
      "problem: /nonexistent/leds: No such file or directory: the LED class devices "
      "cannot be listed"))
      << run.out;
  EXPECT_TRUE(has_line_starting(lines, "LED class devices in /nonexistent/leds: cannot be listed"));
}

// --save: every LED class device of the board as a plain tree, which qorlight-check reports as it
// reports the board.

// The files that --save copies, as qorlight-check.1 lists them.
const std::set<std::string> kSavedFiles = {"brightness",  "max_brightness",  "trigger",
                                           "multi_index", "multi_intensity", "delay_on",
                                           "delay_off",   "pattern",         "repeat"};

// A file that cannot be opened gives an empty string, just as an empty file does, so a caller has
// to know that the file is readable before it trusts a comparison.
std::string content_of(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The lines of `text`, sorted.
std::vector<std::string> sorted_lines(const std::string& text) {
  // Messages about several files come in whatever order the program visits them, so both sides are
  // sorted before they are compared.
  std::vector<std::string> lines = lines_of(text);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Goes on after the inserted text, so a `to` that contains `from` is not replaced again. `from`
// must not be empty: it would be found at every position and the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// Saves the board, works out from the row's FIFOs and modes which files cannot be copied, and
// compares the messages, the devices and the files with that. Where nothing stood in the way, it
// also runs the check on the copy and on the board and compares the two reports.
void expect_saved(const Board& board, const SysfsBoard& tree) {
  const std::string dir = tree.class_dir();
  // Lies beside the class directory in the tree's root and does not exist yet, so the program has
  // to create it as the user that the row runs as.
  const fs::path saved = tree.root() / "saved";
  const CheckRun run = run_check({"--sysfs", dir, "--save", saved.string()});

  // What cannot be saved: the FIFOs, and the files that this user cannot read.
  std::set<std::string> unsaved(board.fifos.begin(), board.fifos.end());
  std::vector<std::string> failures;
  for (const std::string& fifo : board.fifos) {
    failures.push_back("qorlight-check: --save: cannot read " + dir + "/" + fifo +
                       ": it is not a regular file, as every file of sysfs is");
  }
  for (const auto& [file, mode] : board.modes) {
    // The owner's read bit decides: a file of mode 0200 cannot be copied, one of 0444 can. Entries
    // that are not regular files are passed over, as FIFOs already have their own message above.
    if (fs::is_regular_file(fs::path(dir) / file) && (mode & S_IRUSR) == 0) {
      unsaved.insert(file);
      failures.push_back("qorlight-check: --save: cannot read " + dir + "/" + file +
                         ": Permission denied");
    }
  }
  std::sort(failures.begin(), failures.end());
  EXPECT_EQ(sorted_lines(run.err), failures);
  // One file that could not be copied makes the status 1 whatever the report says. With none,
  // saving leaves the board's own status as it is.
  EXPECT_EQ(run.status, failures.empty() ? board.exit_status : 1) << run.err;
  EXPECT_NE(run.out.find("\nindicator: "), std::string::npos) << "the report goes with it";

  const fs::path saved_class_dir = saved / "sys/class/leds";
  std::set<std::string> devices;
  for (const fs::directory_entry& entry : fs::directory_iterator(saved_class_dir)) {
    // is_directory follows links, so the second test is what shows that a board whose entries are
    // links was saved as real directories.
    EXPECT_TRUE(entry.is_directory() && !entry.is_symlink()) << entry.path();
    devices.insert(entry.path().filename().string());
  }
  std::set<std::string> expected_devices;
  for (const BoardLed& led : board.leds) {
    expected_devices.insert(led.name);
  }
  // Compared as sets, which catches both a device that is missing and one that the board does not
  // have.
  EXPECT_EQ(devices, expected_devices);
  for (const BoardLed& led : board.leds) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(saved_class_dir / led.name)) {
      files.insert(entry.path().filename().string());
      // Taken without following links, so a saved link to a regular file would show as a link and
      // fail.
      const fs::file_status status = entry.symlink_status();
      EXPECT_EQ(status.type(), fs::file_type::regular) << entry.path();
      // The mode is 0644 whatever the board's file had, so a source of mode 0444 is not carried
      // over as read-only.
      EXPECT_EQ(status.permissions(), static_cast<fs::perms>(0644)) << entry.path();
    }
    std::set<std::string> expected_files;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(dir) / led.name)) {
      const std::string file = entry.path().filename().string();
      // Guards the other direction: a file that the tree holds but kSavedFiles lacks fails here,
      // so a new file in the board's trees also needs an entry in that list.
      EXPECT_EQ(kSavedFiles.count(file), 1U) << file;
      // The key has the form "red:status/brightness", the same as in the row's modes and fifos,
      // from which `unsaved` was filled.
      if (unsaved.count(led.name + "/" + file) == 0) {
        expected_files.insert(file);
        EXPECT_EQ(content_of(saved_class_dir / led.name / file), content_of(entry.path()))
            << led.name << "/" << file;
      }
    }
    EXPECT_EQ(files, expected_files) << led.name;
  }

  // Where the saved files hold what the board's hold and with the same modes, the saved tree is
  // reported as the board is.
  if (board.modes.empty() && board.fifos.empty()) {
    const std::string saved_dir = saved_class_dir.string();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
      std::vector<std::string> original_run = {"--sysfs", dir};
      std::vector<std::string> saved_run = {"--sysfs", saved_dir};
      original_run.insert(original_run.end(), arguments.begin(), arguments.end());
      saved_run.insert(saved_run.end(), arguments.begin(), arguments.end());
      const CheckRun original = run_check(original_run);
      const CheckRun copy = run_check(saved_run);
      EXPECT_EQ(copy.status, original.status);
      // The reports name the directory they were made from, so the copy's path is turned back into
      // the board's before the texts are compared in full.
      EXPECT_EQ(replaced(copy.out, saved_dir, dir), original.out);
    }
  }
}

class BoardSaveTest : public ::testing::TestWithParam<Board> {};

TEST_P(BoardSaveTest, SavesEveryLedClassDeviceAsPlainFiles) {
  const SysfsBoard tree(GetParam().leds, GetParam().as_links);
  run_as_board_user(GetParam(), tree, expect_saved);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardSaveTest, ::testing::ValuesIn(boards()),
                         [](const auto& info) { return board_name(info.param); });

// Where --save does not write: anything but a new directory in an existing one, or an empty one.
struct SaveTargetCase {
  std::string name;
  /// Makes what stands at "target" in the tree's root, given the root.
  void (*make)(const fs::path& root);
  std::string target;  ///< under the root
  std::string error;   ///< the message after "qorlight-check: --save: ", "{target}" the path
};

class SaveTargetTest : public ::testing::TestWithParam<SaveTargetCase> {};

TEST_P(SaveTargetTest, IsRefusedAndNothingIsWritten) {
  const SysfsBoard tree({BoardLed{"red"}, BoardLed{"green"}, BoardLed{"blue"}}, false);
  // Runs after the tree is built and before the program, so what the case makes stands beside the
  // class directory when --save looks at its target.
  GetParam().make(tree.root());
  const fs::path target = tree.root() / GetParam().target;
  const CheckRun run = run_check({"--sysfs", tree.class_dir(), "--save", target.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "qorlight-check: --save: " +
                         replaced(GetParam().error, "{target}", target.string()) + "\n");
  // Both places are checked in every case: "elsewhere" is where the links lead, and a write
  // through a link would show up there. For a target that is a file or is missing, exists simply
  // gives false.
  EXPECT_FALSE(fs::exists(tree.root() / "elsewhere/sys"));
  EXPECT_FALSE(fs::exists(tree.root() / "target/sys"));
}

// The two link cases expect the same message although one link leads to an empty directory and the
// other to nothing: the refusal is for the link itself, not for what it leads to.
INSTANTIATE_TEST_SUITE_P(
    Targets, SaveTargetTest,
    ::testing::Values(
        SaveTargetCase{"not_empty",
                       [](const fs::path& root) {
                         fs::create_directory(root / "target");
                         std::ofstream(root / "target/notes") << "kept\n";
                       },
                       "target", "cannot save into {target}: it is not an empty directory"},
        SaveTargetCase{"a_link_to_an_empty_directory",
                       [](const fs::path& root) {
                         fs::create_directory(root / "elsewhere");
                         fs::create_directory_symlink(root / "elsewhere", root / "target");
                       },
                       "target",
                       "cannot save into {target}: it is a symbolic link, which is not followed"},
        SaveTargetCase{"a_dangling_link",
                       [](const fs::path& root) {
                         fs::create_directory_symlink(root / "elsewhere", root / "target");
                       },
                       "target",
                       "cannot save into {target}: it is a symbolic link, which is not followed"},
        SaveTargetCase{"a_file",
                       [](const fs::path& root) { std::ofstream(root / "target") << "kept\n"; },
                       "target",
                       "cannot save into {target}: Not a directory (it must be an empty "
                       "directory or a new one)"},
        SaveTargetCase{"parent_missing", [](const fs::path&) {}, "missing/target",
                       "cannot create {target}: No such file or directory"}),
    [](const auto& info) { return info.param.name; });

// An empty directory is taken, and a write that fails is reported: as the unprivileged user, in
// an empty directory that only root may write.
TEST(SaveTest, ReportsAWriteThatFails) {
  // Only root can switch to another user, and root itself would not be stopped by the directory's
  // mode.
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root, to run as the unprivileged user";
  }
  const SysfsBoard tree({BoardLed{"red"}, BoardLed{"green"}, BoardLed{"blue"}}, false);
  const fs::path target = tree.root() / "target";
  fs::create_directory(target);
  // Lets the other user enter and read the tree's root without writing to it. The target was made
  // by root and stays root's, so creating "sys" inside it is what fails.
  fs::permissions(tree.root(), static_cast<fs::perms>(0755));
  run_as_unprivileged_user([&] {
    const CheckRun run =
        run_check({"--sysfs", tree.class_dir(), "--json", "--save", target.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "qorlight-check: --save: cannot create " + target.string() +
                           "/sys: Permission denied\n");
    // The failed save does not cut the report short: it is still one whole JSON value, and its
    // exit_status is the 1 that the program exits with.
    EXPECT_EQ(json_syntax_error(run.out), "") << run.out;
    EXPECT_NE(run.out.find("\"exit_status\": 1\n}"), std::string::npos) << run.out;
  });
  // Looked at after the unprivileged part has ended: the target still exists and holds nothing,
  // not even a partly made tree.
  EXPECT_TRUE(fs::is_empty(target));
}

}  // namespace
}  // namespace qorlight::testing
