// SPDX-License-Identifier: MIT
#include "session.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "display.h"
#include "led_tree.h"
#include "light/led/flash.h"
#include "qorlight/qorlight.h"
#include "zelog/zelog_test.h"

namespace qorlight::sim {
namespace {

// Every library call starts with an empty capture, so it shows exactly its own records.
void start_records() { ZeLogTestStartCapture(); }

// The first file that a call of kind `writes` may write and that must keep it from being called;
// null when there is none.
// Its access with it.
struct Hazard {
  const LedTreeSnapshot::Entry* entry = nullptr;
  Access access = Access::kWrite;
};

Hazard hazardous_file(const LedTreeSnapshot& tree, LibraryWrites writes) {
  for (const LedTreeSnapshot::Entry& entry : tree.entries) {
    if (may_write(kSimMode, writes, entry.name) && !library_hazard(entry.file).empty()) {
      return {&entry, Access::kWrite};
    }
    if (may_read(kSimMode, writes, entry.name) &&
        !library_hazard(entry.file, Access::kRead).empty()) {
      return {&entry, Access::kRead};
    }
  }
  return {};
}

// "holding 0", or what the repaired files hold, once each and without a line end ("holding 0 or
// none").
std::string holding(const std::vector<std::string>& repaired, const Maxima& maxima) {
  std::vector<std::string> contents;
  for (const std::string& name : repaired) {
    std::string content = initial_content(name, maxima);
    if (!content.empty() && content.back() == '\n') {
      content.pop_back();
    }
    if (std::find(contents.begin(), contents.end(), content) == contents.end()) {
      contents.push_back(std::move(content));
    }
  }
  std::string text = "holding ";
  for (std::size_t index = 0; index < contents.size(); ++index) {
    text.append(index == 0 ? "" : " or ").append(contents[index]);
  }
  return contents.empty() ? "holding 0" : text;
}

}  // namespace

Session::Session(std::ostream& out, bool swatch, Maxima maxima)
    : out_(out), swatch_(swatch), maxima_(std::move(maxima)) {
  ZeLogTestSetEcho(false);
  start_records();
}

Outcome Session::execute(const Request& request) {
  return std::visit([this](const auto& typed) { return carry_out(typed); }, request);
}

void Session::print_records() {
  ZeLogTestRecord record{};
  for (std::size_t index = 0; ZeLogTestGetRecord(index, &record); ++index) {
    print_record(out_, record);
  }
}

bool Session::show_leds(const LedTreeSnapshot& tree) {
  print_leds(out_, kSimMode, tree, swatch_);
  return !has_foreign(tree);
}

Outcome Session::carry_out(const InfoRequest& /*request*/) {
  start_records();
  std::vector<QorLightInfo> lights;
  const int32_t status = get_info(lights);
  print_status(out_, status);
  print_lights(out_, lights);
  print_records();
  return {status};
}

template <typename Call>
Outcome Session::drive_leds(Call call, LibraryWrites writes) {
  const LedTreeSnapshot before = read_tree();
  if (const Hazard hazard = hazardous_file(before, writes); hazard.entry != nullptr) {
    out_ << "  library not called: its "
         << (hazard.access == Access::kRead ? "read of " : "write to ") << hazard.entry->name << ' '
         << library_hazard(hazard.entry->file, hazard.access) << '\n';
    show_leds(before);
    return {0, false};
  }
  start_records();
  const int32_t status = call();
  print_status(out_, status);
  print_records();
  // The library's status is what it returned on the plain files; only they follow the kernel.
  const bool followed = follow_kernel_or_say(&before);
  return {status, show_leds(read_tree()) && followed};
}

Outcome Session::carry_out(const TurnOnRequest& request) {
  return drive_leds([&request] { return turn_on(request.light_id, request.effect); },
                    std::holds_alternative<led::Steady>(led::flash_of(request.effect.flash_effect))
                        ? LibraryWrites::kSteady
                        : LibraryWrites::kBlinking);
}

Outcome Session::carry_out(const TurnOnMultiRequest& request) {
  return drive_leds([&request] { return turn_on_multi(request.light_id, request.colors); },
                    LibraryWrites::kSteady);
}

Outcome Session::carry_out(const TurnOffRequest& request) {
  return drive_leds([&request] { return turn_off(request.light_id); }, LibraryWrites::kTurnOff);
}

Outcome Session::carry_out(const ShowRequest& /*request*/) { return {0, show_leds(read_tree())}; }

Outcome Session::carry_out(const SwitchRequest& request) {
  if (request.which == LogSwitch::kPrivacy) {
    ZeLogTestSetPrivateSwitch(request.on);
    out_ << (request.on ? "  privacy switch on: values in records are hidden unless debug is on\n"
                        : "  privacy switch off: values in records are shown\n");
  } else {
    ZeLogTestSetDebug(request.on);
    out_ << (request.on ? "  debug on: values in records are shown\n"
                        : "  debug off: values in records are hidden while privacy is on\n");
  }
  return {};
}

Outcome Session::carry_out(const BreakRequest& request) {
  std::string error;
  if (!break_led_file(request.file, error)) {
    out_ << "  not broken: " << error << '\n';
    return {-1, show_leds(read_tree())};
  }
  out_ << "  " << request.file
       << (is_max_brightness(request.file) ? " now fails every read\n"
                                           : " now fails every write\n");
  return {0, show_leds(read_tree())};
}

bool Session::follow_kernel_or_say(const LedTreeSnapshot* before) {
  std::string error;
  if (!follow_kernel(error, before)) {
    out_ << "  cannot make the files what the kernel would leave: " << error << '\n';
    return false;
  }
  return true;
}

Outcome Session::carry_out(const ResetRequest& /*request*/) {
  ZeLogTestSetPrivateSwitch(true);
  ZeLogTestSetDebug(false);
  std::string error;
  std::vector<std::string> foreign;
  if (!create_tree(maxima_, error) || !reset_own_files(maxima_, foreign, error)) {
    out_ << "  cannot reset the files: " << error << '\n';
    show_leds(read_tree());
    return {-1, false};
  }
  // Through the library, on the new files, so that it no longer remembers a battery light that
  // holds notifications back.
  const LedTreeSnapshot before = read_tree();
  int32_t status = 0;
  if (const Hazard hazard = hazardous_file(before, LibraryWrites::kTurnOff);
      hazard.entry != nullptr) {
    out_ << "  library not called: its write to " << hazard.entry->name << ' '
         << library_hazard(hazard.entry->file) << "; it keeps the lights' state\n";
    status = -1;
  } else {
    start_records();
    const int32_t battery = turn_off(1);
    const int32_t notifications = turn_off(2);
    status = battery != 0 ? battery : notifications;
    out_ << "  both lights off: turn_off battery status " << battery << ", notifications status "
         << notifications << '\n';
    print_records();
  }
  const bool followed = follow_kernel_or_say(&before);
  out_ << "  the tree's own files as new, privacy on, debug off";
  for (std::size_t index = 0; index < foreign.size(); ++index) {
    out_ << (index == 0 ? "; left in place, not the simulator's: " : ", ") << foreign[index];
  }
  out_ << '\n';
  return {status, show_leds(read_tree()) && followed};
}

Outcome Session::carry_out(const HelpRequest& /*request*/) {
  out_ << request_help();
  return {};
}

Outcome Session::carry_out(const QuitRequest& /*request*/) { return {}; }

Outcome Session::carry_out(const RepairRequest& /*request*/) {
  std::string error;
  std::vector<std::string> repaired;
  if (!repair_tree(maxima_, repaired, error) || !follow_kernel(error)) {
    out_ << "  cannot repair: " << error << '\n';
    return {-1, show_leds(read_tree())};
  }
  out_ << "  " << repaired.size() << (repaired.size() == 1 ? " file" : " files") << " repaired, "
       << holding(repaired, maxima_) << '\n';
  return {0, show_leds(read_tree())};
}

}  // namespace qorlight::sim
