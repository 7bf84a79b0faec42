// The fuzz target. An input is a program: each step calls one of the four exported functions with
// an id, an effect or a color list taken from the bytes, or breaks or heals an LED file, or flips
// the log service's privacy and debug switches. After every call the library must agree with
// LightModel on the status, the log records, the nine LED files and the battery light's state;
// the first disagreement is printed and aborts the process, which libFuzzer reports as a crash.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "light/light_obj/light_state.h"
#include "light_model.h"
#include "model_led_files.h"
#include "qorlight/qorlight.h"
#include "support/led_tree.h"
#include "support/log_capture.h"
#include "zelog/zelog_test.h"

namespace qorlight::fuzz {
namespace {

using testing::FileFault;
using testing::LedTree;
using testing::Record;

/// The input bytes in order; once they run out every read gives zeros.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return offset_ == size_; }

  void copy_to(void* destination, std::size_t length) {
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
  kCount,
};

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
  for (QorLightColor& color : colors) {
    in.copy_to(&color, sizeof color);
  }
  return colors;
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

[[noreturn]] void report_mismatch(const std::string& call, const std::string& what) {
  std::fprintf(stderr, "library and model differ after %s: %s\n", call.c_str(), what.c_str());
  std::abort();
}

/// The library under test in its temporary LED tree, beside the model; one per process.
class Harness {
 public:
  Harness() : files_(geteuid() == 0), model_(files_) { ZeLogTestSetEcho(false); }

  /// A freshly loaded library as far as can be told: healthy tree, battery light dark.
  void start() {
    turn_off(1);
    tree_.reset();
    files_.reset();
    model_.reset();
    log_.set_privacy_switch(true);
    log_.set_debug(false);
  }

  void run_step(ByteReader& in) {
    switch (static_cast<Step>(in.byte() % static_cast<uint8_t>(Step::kCount))) {
      case Step::kTurnOn: {
        const int32_t light_id = take_light_id(in);
        QorLightEffect raw{};
        in.copy_to(&raw, sizeof raw);
        const QorLightEffect effect = QorLightEffect::from_ptr(&raw);
        log_.clear();
        const int32_t status = qorlight::turn_on(light_id, effect);
        check("turn_on(" + std::to_string(light_id) + ", " + describe(effect) + ")",
              model_.turn_on(light_id, effect), status);
        break;
      }
      case Step::kTurnOnMulti: {
        const int32_t light_id = take_light_id(in);
        std::vector<QorLightColor> colors = take_colors(in);
        const std::string call = "turn_on_multi(" + std::to_string(light_id) + ", " +
                                 std::to_string(colors.size()) + " colors)";
        const Outcome expected = model_.turn_on_multi(light_id, colors);
        log_.clear();
        const int32_t status = qorlight::turn_on_multi(light_id, std::move(colors));
        check(call, expected, status);
        break;
      }
      case Step::kTurnOff: {
        const int32_t light_id = take_light_id(in);
        log_.clear();
        const int32_t status = qorlight::turn_off(light_id);
        check("turn_off(" + std::to_string(light_id) + ")", model_.turn_off(light_id), status);
        break;
      }
      case Step::kGetInfo:
        check_get_info(in.byte() % 4);
        break;
      case Step::kSwitches: {
        const uint8_t switches = in.byte();
        const bool privacy_switch = (switches & 1U) != 0;
        const bool debug = (switches & 2U) != 0;
        log_.set_privacy_switch(privacy_switch);
        log_.set_debug(debug);
        model_.set_switches(privacy_switch, debug);
        break;
      }
      case Step::kBreakFile: {
        const FileIndex file = in.byte() % kFileCount;
        const auto fault = static_cast<FileFault>(in.byte() % 4);
        heal(file);
        tree_.break_file(LedTree::file_names()[file], fault);
        files_.break_file(file, fault);
        break;
      }
      case Step::kHealFile: {
        const FileIndex file = in.byte() % kFileCount;
        heal(file);
        files_.heal(file);
        break;
      }
      case Step::kCount:
        break;
    }
  }

 private:
  void heal(FileIndex file) {
    namespace fs = std::filesystem;
    const fs::path path = tree_.root() / LedTree::path_of(LedTree::file_names()[file]);
    fs::create_directories(path.parent_path());
    fs::remove_all(path);
    std::ofstream(path, std::ios::binary) << ModelLedFiles::kHealed;
  }

  void check(const std::string& call, const Outcome& expected, int32_t status) const {
    if (status != expected.status) {
      report_mismatch(
          call, "status " + std::to_string(status) + ", model " + std::to_string(expected.status));
    }
    check_records(call, expected.records, log_.records());
    check_files(call);
  }

  static void check_records(const std::string& call, const std::vector<Record>& expected,
                            const std::vector<Record>& actual) {
    if (actual != expected) {
      report_mismatch(call, "records" + describe(actual) + "\n  model" + describe(expected));
    }
  }

  void check_files(const std::string& call) const {
    for (FileIndex file = 0; file < kFileCount; ++file) {
      const std::string& name = LedTree::file_names()[file];
      const std::string actual = tree_.read(name);
      if (actual != files_.read(file)) {
        report_mismatch(call,
                        name + " holds \"" + actual + "\", model \"" + files_.read(file) + "\"");
      }
    }
    const LightState& actual = detail::battery_light_state;
    const LightState& expected = model_.battery();
    if (actual.color != expected.color || actual.flash_mode != expected.flash_mode ||
        actual.on_time != expected.on_time || actual.off_time != expected.off_time) {
      report_mismatch(call, "battery light state differs from the model's");
    }
  }

  // The records and the appended lights come in the light table's order, which is not fixed.
  void check_get_info(std::size_t records_before) {
    const std::string call = "get_info(" + std::to_string(records_before) + " records)";
    const QorLightInfo caller_record{"caller", 9, 8, 7};
    std::vector<QorLightInfo> lights(records_before, caller_record);
    log_.clear();
    const int32_t status = get_info(lights);
    Outcome expected = model_.get_info();
    if (status != expected.status) {
      report_mismatch(call, "status " + std::to_string(status));
    }
    std::vector<Record> actual = log_.records();
    const auto by_text = [](const Record& a, const Record& b) { return a.text < b.text; };
    std::sort(actual.begin(), actual.end(), by_text);
    std::sort(expected.records.begin(), expected.records.end(), by_text);
    check_records(call, expected.records, actual);

    const auto same = [](const QorLightInfo& a, const QorLightInfo& b) {
      return a.light_name == b.light_name && a.light_id == b.light_id &&
             a.light_number == b.light_number && a.light_type == b.light_type;
    };
    const bool kept =
        lights.size() == records_before + 2 &&
        std::all_of(lights.begin(), lights.begin() + records_before,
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

  LedTree tree_;
  testing::LogCapture log_;
  ModelLedFiles files_;
  LightModel model_;
};

}  // namespace
}  // namespace qorlight::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Destroyed at exit, which removes the temporary LED tree.
  static qorlight::fuzz::Harness harness;
  harness.start();
  qorlight::fuzz::ByteReader in(data, size);
  while (!in.empty()) {
    harness.run_step(in);
  }
  return 0;
}
