// SPDX-License-Identifier: MIT
// Every LED file broken in every way, under each operation that writes LED files. What the call
// returns, logs and writes follows from one rule: the operation makes its planned writes in order,
// and a turn-on stops at the first write that meets a broken file, while a turn-off makes every
// write and fails when any did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "light/light_obj/light_state.h"
#include "support/light_fixture.h"
#include "support/unprivileged_user.h"

namespace qorlight::testing {
namespace {

enum class Operation { kBlinkingTurnOn, kMultiColorTurnOn, kTurnOff };

struct Write {
  std::string file;
  std::string value;
};

// Blinking 0x112233 on light 1 with times 100 and 200; 0x445566 from a one-color list on light 2;
// turn-off of light 1.
std::vector<Write> planned_writes(Operation operation) {
  switch (operation) {
    case Operation::kBlinkingTurnOn:
      return {{"red/brightness", "17"},   {"red/delay_on", "100"},   {"red/delay_off", "200"},
              {"green/brightness", "34"}, {"green/delay_on", "100"}, {"green/delay_off", "200"},
              {"blue/brightness", "51"},  {"blue/delay_on", "100"},  {"blue/delay_off", "200"}};
    case Operation::kMultiColorTurnOn:
      return {{"red/brightness", "68"}, {"green/brightness", "85"}, {"blue/brightness", "102"}};
    case Operation::kTurnOff:
      break;
  }
  return {{"red/brightness", "0"}, {"green/brightness", "0"}, {"blue/brightness", "0"}};
}

int32_t run(Operation operation) {
  switch (operation) {
    case Operation::kBlinkingTurnOn:
      return turn_on(1, effect_of(0x112233, 1, 100, 200));
    case Operation::kMultiColorTurnOn:
      return turn_on_multi(2, colors_of(0x445566));
    case Operation::kTurnOff:
      break;
  }
  return turn_off(1);
}

std::string device_of(const std::string& file) { return file.substr(0, file.find('/')); }

// A missing device directory takes all three of its files with it.
std::vector<std::string> files_broken_by(const std::string& file, FileFault fault) {
  if (fault != FileFault::kMissingDevice) {
    return {file};
  }
  const std::string device = device_of(file);
  return {device + "/brightness", device + "/delay_on", device + "/delay_off"};
}

std::string file_record(const std::string& file) {
  const std::string kind = file.substr(file.find('/') + 1);
  return kind == "brightness" ? "write led_file error" : "write " + kind + "_file error";
}

std::string led_record(const std::string& file) {
  static const std::map<std::string, std::string> kLedNames = {
      {"red", "G_RED_LED"}, {"green", "G_GREEN_LED"}, {"blue", "G_BLUE_LED"}};
  return "operate " + kLedNames.at(device_of(file)) + " error";
}

struct Expectation {
  int32_t status = 0;
  std::vector<Record> records;
  std::vector<std::string> written;  // in order
  std::map<std::string, std::string> contents;
};

Expectation expect(Operation operation, const std::string& file, FileFault fault) {
  const std::vector<std::string> broken = files_broken_by(file, fault);
  const auto is_broken = [&](const std::string& name) {
    return std::find(broken.begin(), broken.end(), name) != broken.end();
  };
  Expectation expected;
  expected.contents = LedTree::uniform_contents(kUntouched);
  if (fault != FileFault::kReadOnly) {
    for (const std::string& name : broken) {
      expected.contents[name] = "<missing>";
    }
  }
  for (const Write& write : planned_writes(operation)) {
    if (!is_broken(write.file)) {
      expected.written.push_back(write.file);
      expected.contents[write.file] = write.value;
      continue;
    }
    expected.status = -1;
    expected.records.push_back({kError, file_record(write.file)});
    if (operation == Operation::kTurnOff) {
      continue;
    }
    expected.records.push_back({kError, led_record(write.file)});
    if (operation == Operation::kMultiColorTurnOn) {
      expected.records.push_back({kError, "turn_on_multi_lights: turn_on_light failed"});
    }
    break;
  }
  return expected;
}

constexpr std::array<const char*, 3> kOperationNames = {"BlinkingTurnOn", "MultiColorTurnOn",
                                                        "TurnOff"};
constexpr std::array<const char*, 4> kFaultNames = {"MissingDevice", "DirectoryInPlace",
                                                    "LinkToDevFull", "ReadOnly"};

using FaultCase = std::tuple<Operation, std::string, FileFault>;

class FaultMatrixTest : public LightTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void check_case() {
    const auto& [operation, file, fault] = GetParam();
    // The battery light on before a turn-off, so that it has a color to forget.
    if (operation == Operation::kTurnOff) {
      ASSERT_EQ(turn_on(1, effect_of(0x0000FF)), 0);
    }
    tree.reset();
    tree.break_file(file, fault);
    WriteRecorder writes(tree);
    log.clear();

    const Expectation expected = expect(operation, file, fault);
    EXPECT_EQ(run(operation), expected.status);
    EXPECT_EQ(log.records(), expected.records);
    EXPECT_EQ(writes.take(), expected.written);
    EXPECT_EQ(tree.contents(), expected.contents);
    const uint32_t battery_color = operation == Operation::kBlinkingTurnOn ? 0x112233U : 0U;
    EXPECT_EQ(detail::battery_light_state.color, battery_color)
        << "the battery light is remembered or forgotten whatever the LEDs did";
  }
};

TEST_P(FaultMatrixTest, StatusRecordsAndWrittenFilesFollowTheFirstBrokenWrite) {
  if (std::get<FileFault>(GetParam()) == FileFault::kReadOnly && geteuid() == 0) {
    // Root writes a read-only file all the same: the case runs as a user bound by the file's mode,
    // in this test's tree, given over to that user.
    give_to_unprivileged_user(tree.root());
    run_as_unprivileged_user([this] { check_case(); });
    return;
  }
  check_case();
}

INSTANTIATE_TEST_SUITE_P(
    AllFilesAllFaults, FaultMatrixTest,
    ::testing::Combine(::testing::Values(Operation::kBlinkingTurnOn, Operation::kMultiColorTurnOn,
                                         Operation::kTurnOff),
                       ::testing::ValuesIn(LedTree::file_names()),
                       ::testing::Values(FileFault::kMissingDevice, FileFault::kDirectoryInPlace,
                                         FileFault::kLinkToDevFull, FileFault::kReadOnly)),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
      std::string file = std::get<1>(info.param);
      std::replace(file.begin(), file.end(), '/', '_');
      return std::string(kOperationNames[static_cast<std::size_t>(std::get<0>(info.param))]) + "_" +
             file + "_" + kFaultNames[static_cast<std::size_t>(std::get<2>(info.param))];
    });

}  // namespace
}  // namespace qorlight::testing
