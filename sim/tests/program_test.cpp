// Runs the built qorlight-sim as a user does, in a temporary directory of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qorlight::sim {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
  int exit_status = -1;
  std::string out;
  std::string err;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The lines of `text` that start with `prefix`.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) {
      found.push_back(line);
    }
  }
  return found;
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    std::string pattern = (fs::temp_directory_path() / "qorlight-sim-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      directory_ = pattern;
    }
  }
  ~ProgramTest() override {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  void SetUp() override { ASSERT_FALSE(directory_.empty()); }

  /// Runs the program with `arguments` in the test's directory, `input` on standard input.
  Outcome run(const std::string& arguments, const std::string& input = "") const {
    std::ofstream(directory_ / "input") << input;
    const std::string command = "cd '" + directory_.string() + "' && " QORLIGHT_SIM_PROGRAM " " +
                                arguments + " <input >out 2>err";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(directory_ / "out"),
            read_file(directory_ / "err")};
  }

  void write(const std::string& name, const std::string& content) const {
    std::ofstream(directory_ / name) << content;
  }

  /// An LED file of the default root, e.g. "green/brightness"; "<broken>" for a non-file.
  std::string led(const std::string& name) const {
    const fs::path path = directory_ / "qorlight-sim-root/sys/class/leds" / name;
    return fs::is_regular_file(fs::symlink_status(path)) ? read_file(path) : "<broken>";
  }

 private:
  fs::path directory_;
};

TEST_F(ProgramTest, DemoTourShowsEachStepAsExpectedAndPlainInAPipe) {
  const Outcome demo = run("demo");
  EXPECT_EQ(demo.exit_status, 0) << demo.out << demo.err;
  EXPECT_EQ(demo.err, "");
  EXPECT_THAT(lines_starting(demo.out, "  status"),
              ElementsAre("  status 0 (success)", "  status 0 (success)", "  status 0 (success)",
                          "  status 0 (success)", "  status 0 (success)",
                          "  status -2 (light id not supported)", "  status -3 (invalid parameter)",
                          "  status -3 (invalid parameter)",
                          "  status -1 (an LED file could not be written)"));
  EXPECT_THAT(
      lines_starting(demo.out, "  log:"),
      ElementsAre("  log: ERROR 0xD002500 light_obj: not support light name: <private>",
                  "  log: ERROR 0xD002500 light_obj: not support light name: <private>",
                  "  log: INFO 0xD002500 light_obj: set_light_notification not set for "
                  "battery_light is on",
                  "  log: ERROR 0xD002500 light_obj: on_light_validity_judgment: id not supported",
                  "  log: ERROR 0xD002500 light_obj: turn_on_light: parameter is false, ret is "
                  "%<private>",
                  "  log: ERROR 0xD002500 light_obj: flashMode not supported",
                  "  log: ERROR 0xD002500 light_obj: turn_on_light: parameter is false, ret is %-3",
                  "  log: ERROR 0xD002500 light_obj: num of multiLights out of range",
                  "  log: ERROR 0xD002500 light_obj: turn_on_multi_lights: parameter is false, "
                  "ret is %-3",
                  "  log: ERROR 0xD002500 light_obj: write delay_on_file error",
                  "  log: ERROR 0xD002500 light_obj: operate G_GREEN_LED error"));
  EXPECT_THAT(demo.out, HasSubstr("light  #0000FF  blinking 500 ms on, 500 ms off"));
  EXPECT_THAT(demo.out, Not(HasSubstr("\x1b")));
  // The failed cyan blink: red written in full, green up to its broken delay_on, blue untouched.
  EXPECT_EQ(led("red/brightness") + led("red/delay_on") + led("red/delay_off"), "0200200");
  EXPECT_EQ(led("green/brightness") + led("green/delay_on") + led("green/delay_off"), "2550500");
  EXPECT_EQ(led("blue/brightness") + led("blue/delay_on") + led("blue/delay_off"), "255500500");
}

TEST_F(ProgramTest, DemoStartsFromAFreshTreeEachTime) {
  ASSERT_EQ(run("run", "on battery FFFFFF\nbreak red/brightness\n").exit_status, 0);
  const Outcome demo = run("demo");
  EXPECT_EQ(demo.exit_status, 0) << demo.out;
  EXPECT_THAT(demo.out, Not(HasSubstr("unexpected")));
}

// One session: the battery light's state carries from request to request, malformed lines are
// named by number and skipped, and the tree stays for the next command.
TEST_F(ProgramTest, RunCarriesOutAScriptInOneSession) {
  write("script.txt",
        "# the battery light holds notifications back\n"
        "on battery 00FF00\n"
        "on notifications 0000FF   # held back\n"
        "multi notifications FF0000 00FF00\n"
        "off notifications\n"
        "on notifications 0000FF\n"
        "bogus request\n"
        "off battery\n"
        "on notifications 0000FF blink 300 700\n"
        "on battery 12345\n"
        "on 2147483648 FF0000\n"
        "on notifications FF0000 mode 4294967296 1 1\n"
        "privacy off\n"
        "off 7\n"
        "on notifications FFFFFF mode 1 0 5\n"
        "break red/brightness\n"
        "on battery FF8000\n"
        "on notifications 00FF00\n");
  const Outcome run_outcome = run("run script.txt");
  EXPECT_EQ(run_outcome.exit_status, 1);
  EXPECT_THAT(
      lines_starting(run_outcome.out, "  status"),
      ElementsAre("  status 0 (success)", "  status 0 (success)", "  status -3 (invalid parameter)",
                  "  status 0 (success)", "  status 0 (success)", "  status 0 (success)",
                  "  status 0 (success)", "  status -2 (light id not supported)",
                  "  status -3 (invalid parameter)",
                  "  status -1 (an LED file could not be written)", "  status 0 (success)"));
  const std::string info = "  log: INFO 0xD002500 light_obj: ";
  const std::string error = "  log: ERROR 0xD002500 light_obj: ";
  EXPECT_THAT(
      lines_starting(run_outcome.out, "  log:"),
      ElementsAre(info + "set_light_notification not set for battery_light is on",
                  error + "num of multiLights out of range",
                  error + "turn_on_multi_lights: parameter is false, ret is %<private>",
                  info + "set_light_notification not set for battery_light is on",
                  error + "light id is error, id is %7", error + "flash_effect parameter error",
                  error + "turn_on_light: parameter is false, ret is %-3",
                  error + "write led_file error", error + "operate G_RED_LED error",
                  info + "set_light_notification not set for battery_light is on"));
  const std::string on_form =
      "; expected: on LIGHT COLOR [blink ON_MS OFF_MS | mode N ON_MS OFF_MS]\n";
  EXPECT_EQ(run_outcome.err,
            "line 7: unknown request \"bogus\"; expected: info, on, multi, off, show, privacy, "
            "debug, break or repair\n"
            "line 10: \"12345\" is not a COLOR (RRGGBB or #RRGGBB hex)" +
                on_form +
                "line 11: \"2147483648\" is outside the 32-bit range of a LIGHT (a number, "
                "battery or notifications)" +
                on_form + "line 12: \"4294967296\" is outside the 32-bit range of a flash mode N" +
                on_form);
  // The failed battery turn-on wrote nothing: blue still blinks the notification's blue.
  EXPECT_EQ(led("red/brightness"), "<broken>");
  EXPECT_EQ(led("green/brightness") + led("green/delay_on") + led("green/delay_off"), "0300700");
  EXPECT_EQ(led("blue/brightness") + led("blue/delay_on") + led("blue/delay_off"), "255300700");

  const Outcome show = run("show");
  EXPECT_EQ(show.exit_status, 0);
  EXPECT_THAT(show.out, HasSubstr("blue   brightness 255     delay_on 300     delay_off 700     "
                                  "blinking 300 ms on, 700 ms off"));
  EXPECT_THAT(show.out, HasSubstr("light  #0000FF  unknown: red brightness is broken"));
}

TEST_F(ProgramTest, DebugShowsValuesWhileThePrivacySwitchIsOn) {
  const Outcome outcome = run("run", "off 9\ndebug on\noff 9\ndebug off\noff 9\n");
  EXPECT_THAT(lines_starting(outcome.out, "  log:"),
              ElementsAre("  log: ERROR 0xD002500 light_obj: light id is error, id is %<private>",
                          "  log: ERROR 0xD002500 light_obj: light id is error, id is %9",
                          "  log: ERROR 0xD002500 light_obj: light id is error, id is %<private>"));
}

struct ExitCase {
  const char* arguments;
  const char* input;
  int exit_status;
  const char* shown;  ///< part of the standard output, or of the error output for status 2
};

class ExitStatusTest : public ProgramTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitStatusTest, SaysHowTheCommandWent) {
  const Outcome outcome = run(GetParam().arguments, GetParam().input);
  EXPECT_EQ(outcome.exit_status, GetParam().exit_status) << outcome.out << outcome.err;
  EXPECT_THAT(GetParam().exit_status == 2 ? outcome.err : outcome.out, HasSubstr(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExitStatusTest,
    ::testing::Values(
        ExitCase{"run", "info\n# nothing else\n\non 1 FF0000\noff 1\n", 0, "> off 1"},
        ExitCase{"run", "on 2 FF0000 blink 0 5\n", 1, "status -3"},
        ExitCase{"run", "on 2\n", 1, ""}, ExitCase{"show", "", 0, "light  #000000  off"},
        ExitCase{"--root leds show", "", 0, "red    brightness 0"},
        ExitCase{"show --root leds", "", 0, "red    brightness 0"},
        ExitCase{"--help", "", 0, "demo"}, ExitCase{"run --help", "", 0, "break FILE"},
        ExitCase{"", "", 2, "a command is required"}, ExitCase{"paint", "", 2, "paint"},
        ExitCase{"run no-such-script", "", 2, "no-such-script"},
        ExitCase{"show extra", "", 2, "extra"}, ExitCase{"--root", "", 2, "root"},
        ExitCase{"--root input show", "", 2, "input"}));

}  // namespace
}  // namespace qorlight::sim
