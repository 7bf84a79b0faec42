// SPDX-License-Identifier: MIT
// The fuzz target. An input is a program: each step calls one of the four exported functions with
// an id, an effect or a color list taken from the bytes, or breaks or restores an LED file, or
// gives an LED's max_brightness a content, or flips the log service's privacy and debug switches,
// or gives an LED's trigger file the kernel's list of its triggers, which stands for a kernel with
// only those (led_tree/trigger_list.h). After every call the library must agree with LightModel on
// the status, the log records, every LED file of the mode and the battery light's state; the first
// disagreement is printed and aborts the process, which libFuzzer reports as a crash. The library
// keeps each LED's maximum from the first read, and a build that discovers its LEDs the LEDs it
// found, for the life of the process, and so does the model, across inputs.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzed_mode.h"
#include "led_tree/trigger_list.h"
#include "light/led/write_refusal.h"
#include "light/light_obj/light_state.h"
#include "light_model.h"
#include "model_led_files.h"
#include "qorlight/qorlight.h"
#include "reused_led_tree.h"
#include "zelog/zelog_test.h"

namespace qorlight::fuzz {
namespace {

// Debug builds check the tree's own bookkeeping too: that each input starts from a tree equal to
// a fresh one, and that the contents it keeps are those of the files.
#ifdef NDEBUG
constexpr bool kCheckTree = false;
#else
constexpr bool kCheckTree = true;
#endif

constexpr std::string_view kHealed = "healed";

/// The input bytes in order; once they run out every read gives zeros.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return offset_ == size_; }

  void copy_to(void* destination, std::size_t length) {
    if (length == 0) {
      return;
    }
    const std::size_t available = std::min(length, size_ - offset_);
    std::memset(destination, 0, length);
    std::memcpy(destination, data_ + offset_, available);
    offset_ += available;
  }

  uint8_t byte() {
    uint8_t value = 0;
    copy_to(&value, sizeof value);
    return value;
  }

  template <typename Integer>
  Integer integer() {
    Integer value = 0;
    copy_to(&value, sizeof value);
    return value;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

enum class Step : uint8_t {
  kTurnOn,
  kTurnOnMulti,
  kTurnOff,
  kGetInfo,
  kSwitches,
  kBreakFile,
  kHealFile,
  kSetMaximum,
  kListTriggers,
  kCount,
};

// Trigger lists as kernels show them: without the pattern trigger's module, with it, with another
// trigger active, and without even the timer trigger's.
constexpr std::array<std::string_view, 4> kTriggerLists = {
    "[none] timer\n", "[none] timer pattern\n", "none [timer] heartbeat\n", "[none]\n"};

// The tests' faults by their numbers, then two that only the fuzzer's tree makes.
constexpr uint8_t kFileFaults = static_cast<uint8_t>(FileFault::kCount);
constexpr uint8_t kMissingFile = kFileFaults;
constexpr uint8_t kFifo = kFileFaults + 1;
constexpr uint8_t kFaults = kFileFaults + 2;

// Mostly the two drivable lights, often a near miss, sometimes any 32-bit id.
int32_t take_light_id(ByteReader& in) {
  const uint8_t choice = in.byte();
  if (choice < 0xC0) {
    return 1 + choice % 2;
  }
  if (choice < 0xF0) {
    return static_cast<int32_t>(choice % 8) - 2;
  }
  return in.integer<int32_t>();
}

// Mostly one color, sometimes none or a few, sometimes up to 65535.
std::vector<QorLightColor> take_colors(ByteReader& in) {
  const uint8_t choice = in.byte();
  std::size_t count = choice % 4;
  if (choice < 0x80) {
    count = 1;
  } else if (choice >= 0xF0) {
    count = in.integer<uint16_t>();
  }
  std::vector<QorLightColor> colors(count);
  in.copy_to(colors.data(), count * sizeof(QorLightColor));
  return colors;
}

// A max_brightness content: mostly the maximum of a real LED or the largest there is, sometimes
// any maximum, with or without its newline, sometimes any short text.
std::string take_maximum_content(ByteReader& in) {
  constexpr std::array<const char*, 8> kMaxima = {"1",   "6",   "192",  "248",
                                                  "255", "511", "4095", "2147483647"};
  const uint8_t choice = in.byte();
  if (choice < 0xC0) {
    return std::string(kMaxima[choice % kMaxima.size()]) + "\n";
  }
  if (choice < 0xE0) {
    const uint32_t max = 1 + in.integer<uint32_t>() % 2147483647U;
    return std::to_string(max) + ((choice & 1U) == 0 ? "\n" : "");
  }
  std::string text(in.byte() % 16, '\0');
  in.copy_to(text.data(), text.size());
  return text;
}

std::string describe(const QorLightEffect& effect) {
  const ColorValue& rgb = effect.light_color.color_value;
  const QorLightFlashEffect& flash = effect.flash_effect;
  return "{" + std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," +
         std::to_string(rgb.blue) + "," + std::to_string(rgb.reserved) + " | " +
         std::to_string(flash.flash_mode) + "," + std::to_string(flash.on_time) + "," +
         std::to_string(flash.off_time) + "}";
}

std::string describe(const std::vector<Record>& records) {
  std::string text;
  for (const Record& record : records) {
    text += "\n    " + std::to_string(record.level) + " \"" + record.text + "\"";
  }
  return text.empty() ? " (none)" : text;
}

std::string describe(const std::string* content) {
  return content == nullptr ? "<missing>" : "\"" + *content + "\"";
}

std::vector<Record> captured_records() {
  std::vector<Record> all;
  ZeLogTestRecord record{};
  for (std::size_t index = 0; ZeLogTestGetRecord(index, &record); ++index) {
    all.push_back({record.level, record.text});
  }
  return all;
}

// Compares in place: no copy of the records unless they differ.
bool captured_records_are(const std::vector<Record>& expected) {
  if (ZeLogTestRecordCount() != expected.size()) {
    return false;
  }
  ZeLogTestRecord record{};
  for (std::size_t index = 0; index < expected.size(); ++index) {
    if (!ZeLogTestGetRecord(index, &record) || record.level != expected[index].level ||
        expected[index].text != record.text) {
      return false;
    }
  }
  return true;
}

bool same(const LightState& a, const LightState& b) {
  return a.color == b.color && a.flash_mode == b.flash_mode && a.on_time == b.on_time &&
         a.off_time == b.off_time;
}

bool same(const QorLightInfo& a, const QorLightInfo& b) {
  return a.light_name == b.light_name && a.light_id == b.light_id &&
         a.light_number == b.light_number && a.light_type == b.light_type;
}

/// The library under test in its LED tree, beside the model; one per process, kept for every
/// input.
class Harness {
 public:
  Harness()
      : layout_(fuzzed_layout()),
        tree_(layout_),
        files_(layout_, geteuid() == 0),
        model_(layout_, files_) {
    ZeLogTestReset();
    ZeLogTestSetEcho(false);
    ZeLogTestStartCapture();
    // The tree's trigger files decide which triggers the kernel has, as the model assumes.
    led::set_write_refusal(testing::refused_by_trigger_list);
  }

  /// A freshly loaded library as far as can be told: a fresh tree, battery light dark, the log
  /// switches at their defaults; the LED maxima the library keeps stay. Only the files the last
  /// input changed are put back.
  void start() {
    detail::battery_light_state = LightState{};
    for (FileIndex file = 0; file < layout_.file_count; ++file) {
      if (!files_.fresh(file)) {
        tree_.restore(file, layout_.fresh_content(file));
        files_.renew(file);
      }
    }
    model_.reset();
    ZeLogTestSetPrivateSwitch(true);
    ZeLogTestSetDebug(false);
    std::string difference;
    if (kCheckTree && !tree_.fresh(difference)) {
      fail("the tree at the start of an input differs from a fresh one: " + difference);
    }
  }

  void run_step(ByteReader& in) {
    switch (static_cast<Step>(in.byte() % static_cast<uint8_t>(Step::kCount))) {
      case Step::kTurnOn: {
        const int32_t light_id = take_light_id(in);
        QorLightEffect raw{};
        in.copy_to(&raw, sizeof raw);
        const QorLightEffect effect = QorLightEffect::from_ptr(&raw);
        ZeLogTestStartCapture();
        const int32_t status = qorlight::turn_on(light_id, effect);
        check([&] { return "turn_on(" + std::to_string(light_id) + ", " + describe(effect) + ")"; },
              model_.turn_on(light_id, effect), status);
        break;
      }
      case Step::kTurnOnMulti: {
        const int32_t light_id = take_light_id(in);
        std::vector<QorLightColor> colors = take_colors(in);
        const std::size_t count = colors.size();
        const Outcome expected = model_.turn_on_multi(light_id, colors);
        ZeLogTestStartCapture();
        const int32_t status = qorlight::turn_on_multi(light_id, std::move(colors));
        check(
            [&] {
              return "turn_on_multi(" + std::to_string(light_id) + ", " + std::to_string(count) +
                     " colors)";
            },
            expected, status);
        break;
      }
      case Step::kTurnOff: {
        const int32_t light_id = take_light_id(in);
        ZeLogTestStartCapture();
        const int32_t status = qorlight::turn_off(light_id);
        check([&] { return "turn_off(" + std::to_string(light_id) + ")"; },
              model_.turn_off(light_id), status);
        break;
      }
      case Step::kGetInfo:
        check_get_info(in.byte() % 4);
        break;
      case Step::kSwitches: {
        const uint8_t switches = in.byte();
        const bool privacy_switch = (switches & 1U) != 0;
        const bool debug = (switches & 2U) != 0;
        ZeLogTestSetPrivateSwitch(privacy_switch);
        ZeLogTestSetDebug(debug);
        model_.set_switches(privacy_switch, debug);
        break;
      }
      case Step::kBreakFile: {
        // The file's byte first, then the fault's: not left to the compiler's order of evaluating
        // arguments, so that an input means the same to every build.
        const FileIndex file = in.byte() % layout_.file_count;
        break_file(file, in.byte() % kFaults);
        break;
      }
      case Step::kHealFile:
        heal(in.byte() % layout_.file_count);
        break;
      case Step::kSetMaximum: {
        const FileIndex file =
            layout_.file_of(in.byte() % layout_.device_count, FileRole::kMaxBrightness);
        const std::string content = take_maximum_content(in);
        tree_.restore(file, content);
        files_.restore(file, content);
        break;
      }
      case Step::kListTriggers: {
        const FileIndex file =
            layout_.file_of(in.byte() % layout_.device_count, FileRole::kTrigger);
        const std::string_view list = kTriggerLists[in.byte() % kTriggerLists.size()];
        tree_.restore(file, list);
        files_.restore(file, list);
        break;
      }
      case Step::kCount:
        break;
    }
  }

 private:
  [[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s build: %s\n", fuzzed_layout().mode_name, what.c_str());
    tree_.remove();
    std::abort();
  }

  template <typename Describe>
  [[noreturn]] void report_mismatch(const Describe& call, const std::string& what) {
    // The maxima may have been read, and the LEDs found, in an earlier input of the process.
    std::string known = "\n  maxima the model knows (0: none read):";
    for (std::size_t device = 0; device < layout_.device_count; ++device) {
      known += " " + std::to_string(model_.known_maxima()[device]);
    }
    if (layout_.discovers()) {
      known += model_.knows_leds() ? "\n  the LEDs were found" : "\n  no LEDs were found yet";
    }
    fail("library and model differ after " + call() + ": " + what + known);
  }

  void heal(FileIndex file) {
    tree_.restore(file, kHealed);
    files_.restore(file, kHealed);
  }

  // A fault is made on a regular file. A regular file made read-only keeps its content, as a
  // max_brightness is read-only in sysfs.
  void break_file(FileIndex file, uint8_t fault) {
    if (fault != static_cast<uint8_t>(FileFault::kReadOnly) || files_.read(file) == nullptr) {
      heal(file);
    }
    if (fault == kMissingFile) {
      tree_.remove_file(file);
      files_.remove_file(file);
    } else if (fault == kFifo) {
      tree_.make_fifo(file);
      files_.make_fifo(file);
    } else {
      tree_.break_file(file, static_cast<FileFault>(fault));
      files_.break_file(file, static_cast<FileFault>(fault));
    }
  }

  template <typename Describe>
  void check(const Describe& call, const Outcome& expected, int32_t status) {
    if (status != expected.status) {
      report_mismatch(
          call, "status " + std::to_string(status) + ", model " + std::to_string(expected.status));
    }
    if (!captured_records_are(expected.records)) {
      report_mismatch(call, "records" + describe(captured_records()) + "\n  model" +
                                describe(expected.records));
    }
    check_files(call);
  }

  template <typename Describe>
  void check_files(const Describe& call) {
    std::string stray;
    if (!tree_.refresh(stray)) {
      report_mismatch(call, "\"" + stray + "\" was made, which is no LED file of the mode");
    }
    std::string difference;
    if (kCheckTree && !tree_.contents_current(difference)) {
      fail("the LED tree's view of its files is out of date: " + difference);
    }
    for (FileIndex file = 0; file < layout_.file_count; ++file) {
      const ReusedLedTree::Content& actual = tree_.content(file);
      const std::string* expected = files_.read(file);
      const bool agree =
          expected == nullptr ? !actual.present() : actual.present() && actual.text() == *expected;
      if (!agree) {
        const LayoutFile& entry = layout_.files[file];
        const std::string shown =
            actual.present() ? "\"" + std::string(actual.text()) + "\"" : "<missing>";
        report_mismatch(call, std::string(layout_.devices[entry.device]) + "/" + entry.name +
                                  " holds " + shown + ", model " + describe(expected));
      }
    }
    if (!same(detail::battery_light_state, model_.battery())) {
      report_mismatch(call, "battery light state differs from the model's");
    }
  }

  // The records and the appended lights come in the light table's order, which is not fixed.
  void check_get_info(std::size_t records_before) {
    const auto call = [&] { return "get_info(" + std::to_string(records_before) + " records)"; };
    const QorLightInfo caller_record{"caller", 9, 8, 7};
    std::vector<QorLightInfo> lights(records_before, caller_record);
    ZeLogTestStartCapture();
    const int32_t status = get_info(lights);
    Outcome expected = model_.get_info();
    if (status != expected.status) {
      report_mismatch(call, "status " + std::to_string(status));
    }
    std::vector<Record> actual = captured_records();
    const auto by_text = [](const Record& a, const Record& b) { return a.text < b.text; };
    std::sort(actual.begin(), actual.end(), by_text);
    std::sort(expected.records.begin(), expected.records.end(), by_text);
    const auto same_record = [](const Record& a, const Record& b) {
      return a.level == b.level && a.text == b.text;
    };
    if (!std::equal(actual.begin(), actual.end(), expected.records.begin(), expected.records.end(),
                    same_record)) {
      report_mismatch(call,
                      "records" + describe(actual) + "\n  model" + describe(expected.records));
    }

    const bool kept =
        lights.size() == records_before + 2 &&
        std::all_of(lights.begin(), lights.begin() + static_cast<std::ptrdiff_t>(records_before),
                    [&](const QorLightInfo& info) { return same(info, caller_record); });
    if (!kept) {
      report_mismatch(call, "the caller's records were not kept, or not two were appended");
    }
    const QorLightInfo battery{"battery", 1, 1, 2};
    const QorLightInfo notifications{"notifications", 2, 1, 2};
    const QorLightInfo& first = lights[records_before];
    const QorLightInfo& second = lights[records_before + 1];
    if (!(same(first, battery) && same(second, notifications)) &&
        !(same(first, notifications) && same(second, battery))) {
      report_mismatch(call, "the appended lights are not battery and notifications");
    }
    check_files(call);
  }

  const LedLayout& layout_;
  ReusedLedTree tree_;
  ModelLedFiles files_;
  LightModel model_;
};

}  // namespace
}  // namespace qorlight::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Destroyed at exit, which removes the LED tree.
  static qorlight::fuzz::Harness harness;
  harness.start();
  qorlight::fuzz::ByteReader in(data, size);
  while (!in.empty()) {
    harness.run_step(in);
  }
  return 0;
}
