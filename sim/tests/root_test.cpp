// SPDX-License-Identifier: MIT
// The roots the simulator takes: which commands make a missing one, and, in the discover build,
// a board saved from a device, shown as it is, driven as the library finds it and put back as the
// session found it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "led_tree/configured_led_mode.h"
#include "program_fixture.h"

namespace qorlight::sim {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Only the discover build drives a board saved from a device as it is, and runs the tour in a
// root of its own; elsewhere the saved boards' cases are not instantiated.
constexpr bool kDiscovers = testing::kConfiguredLedMode.has(led::kDiscover);

// What a missing --root becomes: run and demo make it, but only in a parent that exists; show
// never makes one.
struct MissingRootCase {
  const char* name;
  const char* arguments;
  int exit_status;
  const char* err;      ///< part of standard error
  const char* created;  ///< the directory that exists afterwards, or null for none
};

void PrintTo(const MissingRootCase& missing, std::ostream* out) { *out << missing.name; }

class MissingRootTest : public ProgramFixture,
                        public ::testing::WithParamInterface<MissingRootCase> {};

TEST_P(MissingRootTest, OnlyRunAndDemoMakeItAndOnlyInAParentThatExists) {
  const MissingRootCase& missing = GetParam();
  const Outcome outcome = run(missing.arguments);
  EXPECT_EQ(outcome.exit_status, missing.exit_status) << outcome.out << outcome.err;
  EXPECT_THAT(outcome.err, HasSubstr(missing.err));
  std::error_code ignored;
  EXPECT_EQ(fs::exists(directory() / "missing", ignored), missing.created != nullptr);
  if (missing.created != nullptr) {
    EXPECT_TRUE(fs::is_directory(directory() / missing.created / "sys/class/leds", ignored));
  }
}

constexpr const char* kNoParent =
    "qorlight-sim: cannot create missing/x/y: No such file or directory (the simulator makes the "
    "root, not the directories above it)\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, MissingRootTest,
    ::testing::Values(
        MissingRootCase{"ShowWithoutParent", "--root missing/x/y show", 2,
                        "qorlight-sim: cannot show missing/x/y: it does not exist, and show makes "
                        "no root (run and demo make one)\n",
                        nullptr},
        MissingRootCase{"ShowInAParentThatExists", "--root missing show", 2,
                        "cannot show missing: it does not exist", nullptr},
        MissingRootCase{"RunWithoutParent", "--root missing/x/y run", 2, kNoParent, nullptr},
        MissingRootCase{"DemoWithoutParent", "--root missing/x/y demo", 2, kNoParent, nullptr},
        MissingRootCase{"RunInAParentThatExists", "--root missing run", 0, "", "missing"},
        MissingRootCase{"DemoInAParentThatExists", "--root missing demo", 0, "",
                        kDiscovers ? "missing/demo" : "missing"}),
    [](const ::testing::TestParamInfo<MissingRootCase>& info) { return info.param.name; });

// One LED class device as `qorlight-check --save DIR` writes it: a directory of regular files,
// holding what the kernel's attributes showed.
struct SavedLed {
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;
};
using SavedBoard = std::vector<SavedLed>;

// Writes `board` under `root` as ROOT/sys/class/leds/DEVICE/FILE.
void save(const fs::path& root, const SavedBoard& board) {
  for (const SavedLed& led : board) {
    const fs::path device = root / "sys/class/leds" / led.name;
    fs::create_directories(device);
    for (const auto& [file, content] : led.files) {
      std::ofstream(device / file) << content;
    }
  }
}

// The flash LED beside a phone's indicator, never part of it.
const SavedLed kFlash = {
    "white:flash",
    {{"brightness", "0\n"}, {"max_brightness", "1\n"}, {"trigger", "[none] timer\n"}}};

// A phone's multicolor indicator of maximum 511, its sub-LEDs blue, green, red.
SavedBoard phone() {
  return {{"rgb:status",
           {{"brightness", "0\n"},
            {"max_brightness", "511\n"},
            {"multi_index", "blue green red\n"},
            {"multi_intensity", "0 0 0\n"},
            {"trigger", "[none] timer pattern\n"}}},
          kFlash};
}

// A PinePhone's three GPIO LEDs of maximum 1, of the function "indicator".
SavedBoard pinephone() {
  SavedBoard board;
  for (const char* color : {"red", "green", "blue"}) {
    board.push_back({std::string(color) + ":indicator",
                     {{"brightness", "0\n"},
                      {"max_brightness", "1\n"},
                      {"trigger", "[none] timer pattern\n"}}});
  }
  board.push_back(kFlash);
  return board;
}

// A phone's only notification LED, white and of maximum 255, beside its flash.
SavedBoard white_status() {
  return {
      {"white:status",
       {{"brightness", "0\n"}, {"max_brightness", "255\n"}, {"trigger", "[none] timer pattern\n"}}},
      kFlash};
}

// The paths of `entries` (a `snapshot`), without what they hold.
std::set<std::string> paths_of(const std::map<std::string, std::string>& entries) {
  std::set<std::string> paths;
  for (const auto& entry : entries) {
    paths.insert(entry.first);
  }
  return paths;
}

struct SavedCase {
  const char* name;
  SavedBoard (*board)();
  const char* indicator;  ///< the line of show that names what discovery picked
  const char* flash;      ///< the line of the LED outside the indicator
  /// After "on battery FF8000": files of sys/class/leds with what they hold, and the light line.
  std::map<std::string, std::string> lit;
  const char* light;
  const char* broken;  ///< a file of the indicator that the reset test breaks
};

void PrintTo(const SavedCase& saved, std::ostream* out) { *out << saved.name; }

class SavedBoardTest : public ProgramFixture, public ::testing::WithParamInterface<SavedCase> {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    save(directory() / "board", GetParam().board());
    found_ = snapshot(tree());
  }

  fs::path tree() const { return directory() / "board/sys"; }

  /// The tree as the test saved it.
  const std::map<std::string, std::string>& found() const { return found_; }

 private:
  std::map<std::string, std::string> found_;
};

TEST_P(SavedBoardTest, ShowNamesTheIndicatorAndEveryLedAndAddsNothing) {
  const Outcome shown = run("--root board show");
  EXPECT_EQ(shown.exit_status, 0) << shown.out << shown.err;
  EXPECT_THAT(shown.out, HasSubstr(GetParam().indicator));
  EXPECT_THAT(shown.out, HasSubstr(GetParam().flash));
  EXPECT_THAT(shown.out, HasSubstr("  white:flash: function \"flash\" is not an indicator's"));
  EXPECT_EQ(snapshot(tree()), found());
}

TEST_P(SavedBoardTest, TheLibrarysWritesShowAsTheColor) {
  const Outcome lit = run("--root board run", "on battery FF8000\n");
  EXPECT_EQ(lit.exit_status, 0) << lit.out << lit.err;
  EXPECT_THAT(lit.out, HasSubstr(GetParam().light));
  EXPECT_THAT(lit.out, HasSubstr(GetParam().flash));
  for (const auto& [file, content] : GetParam().lit) {
    EXPECT_EQ(read_file(tree() / "class/leds" / file), content) << file;
  }
  EXPECT_EQ(paths_of(snapshot(tree())), paths_of(found()));
}

TEST_P(SavedBoardTest, ResetPutsTheTreeBackAsFound) {
  const Outcome reset =
      run("--root board run", "on battery FF8000 blink 500 500\nbreak " +
                                  std::string(GetParam().broken) + "\nprivacy off\nreset\n");
  EXPECT_EQ(reset.exit_status, 0) << reset.out << reset.err;
  EXPECT_THAT(reset.out, HasSubstr("  both lights off: turn_off battery status 0, notifications "
                                   "status 0\n  the tree's files as the session found them, "
                                   "privacy on, debug off\n"));
  EXPECT_EQ(snapshot(tree()), found());
}

TEST_P(SavedBoardTest, TheTourRunsOnABoardOfItsOwn) {
  const Outcome tour = run("--root board demo");
  EXPECT_EQ(tour.exit_status, 0) << tour.out << tour.err;
  EXPECT_THAT(tour.out, HasSubstr("on simulated LEDs in board/demo/sys/class/leds.\n"));
  EXPECT_EQ(snapshot(tree()), found());
}

const std::vector<SavedCase> kSavedBoards = {
    // FF8000 on 511, multi_index blue green red: intensities 0 257 511 at brightness 511.
    SavedCase{"MulticolorPhone",
              phone,
              "  indicator: the multicolor LED rgb:status (multi_index \"blue green red\", "
              "function \"status\") is the preferred of 1 candidate",
              "  white:flash  brightness 0  max_brightness 1  trigger [none]\n",
              {{"rgb:status/multi_intensity", "0 257 511"}, {"rgb:status/brightness", "511"}},
              "  light  #FF8000  steady\n",
              "rgb:status/brightness"},
    // Each LED at its own maximum of 1: any byte but 0 lights it fully.
    SavedCase{"IndicatorLeds",
              pinephone,
              "  indicator: the separate LEDs red:indicator green:indicator blue:indicator "
              "(function \"indicator\") is the preferred of 1 candidate",
              "  white:flash  brightness 0  max_brightness 1  trigger [none]\n",
              {{"red:indicator/brightness", "1"},
               {"green:indicator/brightness", "1"},
               {"blue:indicator/brightness", "0"}},
              "  light  #FFFF00  steady\n",
              "green:indicator/brightness"},
    // One color: the brightest byte's level, shown as gray.
    SavedCase{"SingleColorLed",
              white_status,
              "  indicator: the single-color LED white:status (function \"status\") is the "
              "board's one status LED",
              "  white:flash  brightness 0  max_brightness 1  trigger [none]\n",
              {{"white:status/brightness", "255"}},
              "  light  #FFFFFF  steady\n",
              "white:status/brightness"}};

INSTANTIATE_TEST_SUITE_P(Boards, SavedBoardTest,
                         ::testing::ValuesIn(kDiscovers ? kSavedBoards : std::vector<SavedCase>{}),
                         [](const ::testing::TestParamInfo<SavedCase>& info) {
                           return info.param.name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SavedBoardTest);

// A saved board that someone has changed: what stands in it is shown and left as it is, names
// reach the terminal escaped, and nothing that could change the tree's meaning is accepted.
struct ChangedBoardCase {
  const char* name;
  /// Changes the phone saved in `board` (ROOT) of the test's `directory`.
  void (*change)(const fs::path& board, const fs::path& directory);
  const char* arguments;
  const char* input;
  int exit_status;
  const char* shown;  ///< part of standard output and error together
};

void PrintTo(const ChangedBoardCase& changed, std::ostream* out) { *out << changed.name; }

class ChangedBoardTest : public ProgramFixture,
                         public ::testing::WithParamInterface<ChangedBoardCase> {};

TEST_P(ChangedBoardTest, IsShownAndLeftAsItIs) {
  const ChangedBoardCase& changed = GetParam();
  const fs::path board = directory() / "board";
  save(board, phone());
  fs::create_directory(directory() / "outside");
  changed.change(board, directory());
  std::map<std::string, std::string> before = snapshot(board / "sys");
  before.merge(snapshot(directory() / "outside"));

  const Outcome outcome = run(changed.arguments, changed.input);
  EXPECT_EQ(outcome.exit_status, changed.exit_status) << outcome.out << outcome.err;
  EXPECT_THAT(outcome.out + outcome.err, HasSubstr(changed.shown));
  EXPECT_THAT(outcome.out + outcome.err, Not(HasSubstr("\x1b")));
  std::map<std::string, std::string> after = snapshot(board / "sys");
  after.merge(snapshot(directory() / "outside"));
  EXPECT_EQ(after, before);
}

const std::vector<ChangedBoardCase> kChangedBoards = {
    // Discovery follows the directory link, as it does on sysfs; the library must not write
    // through it.
    ChangedBoardCase{"LedDirectoryLinkedOutside",
                     [](const fs::path& board, const fs::path& directory) {
                       const fs::path led = board / "sys/class/leds/rgb:status";
                       fs::rename(led, directory / "outside/rgb");
                       fs::create_directory_symlink(directory / "outside/rgb", led);
                     },
                     "--root board run", "on battery FF8000\n", 1,
                     "  library not called: its write to rgb:status/multi_intensity would "
                     "follow a directory link\n"},
    ChangedBoardCase{"FifoAtBrightness",
                     [](const fs::path& board, const fs::path& /*directory*/) {
                       const fs::path brightness = board / "sys/class/leds/rgb:status/brightness";
                       fs::remove(brightness);
                       mkfifo(brightness.c_str(), 0644);
                     },
                     "--root board run", "off battery\n", 1,
                     "  library not called: its write to rgb:status/brightness would wait "
                     "for a reader\n"},
    ChangedBoardCase{"NameWithControlCharacters",
                     [](const fs::path& board, const fs::path& /*directory*/) {
                       save(board, {{"x\x1b]0;t\x07:white:flash", kFlash.files}});
                     },
                     "--root board show", "", 0,
                     "  x\\x1b]0;t\\x07:white:flash  brightness 0  max_brightness 1"},
    ChangedBoardCase{"MaximaRefused", [](const fs::path&, const fs::path&) {},
                     "--root board --max-brightness 255 show", "", 2,
                     "qorlight-sim: --max-brightness is for the simulator's example board: "
                     "the LEDs saved in board keep their own max_brightness\n"},
    ChangedBoardCase{
        "TourRootHoldingASavedBoard",
        [](const fs::path& board, const fs::path& /*directory*/) { save(board / "demo", phone()); },
        "--root board demo", "", 2,
        "qorlight-sim: the tour runs only on the simulator's own example board, "
        "and board/demo holds LEDs that it did not make"},
    ChangedBoardCase{"FileTooLongToPutBack",
                     [](const fs::path& board, const fs::path& /*directory*/) {
                       std::ofstream(board / "sys/class/leds/white:flash/trigger")
                           << std::string((std::size_t{1} << 20) + 1, 'x');
                     },
                     "--root board show", "", 2,
                     "sys/class/leds/white:flash/trigger holds more than 1 MiB"}};

INSTANTIATE_TEST_SUITE_P(Changes, ChangedBoardTest,
                         ::testing::ValuesIn(kDiscovers ? kChangedBoards
                                                        : std::vector<ChangedBoardCase>{}),
                         [](const ::testing::TestParamInfo<ChangedBoardCase>& info) {
                           return info.param.name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ChangedBoardTest);

}  // namespace
}  // namespace qorlight::sim
