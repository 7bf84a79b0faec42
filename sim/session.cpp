// SPDX-License-Identifier: MIT
#include "session.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "display.h"
#include "led_tree.h"
#include "led_tree/trigger_list.h"
#include "light/led/flash.h"
#include "light/led/write_refusal.h"
#include "printable.h"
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

// Goes through the snapshot in its own order and stops at the first hit. For each file the write
// is tested before the read, so a file that is hazardous both ways is reported as a write. The
// result points into `tree`, so the caller must keep that snapshot alive while it uses the result.
Hazard hazardous_file(const Board& board, const LedTreeSnapshot& tree, LibraryWrites writes) {
  const std::optional<LedMode> indicator = board.indicator();
  if (!indicator) {
    return {};  // the library finds nothing to write
  }
  for (const LedTreeSnapshot::Entry& entry : tree.entries) {
    if (!board.drives(entry.name)) {
      continue;
    }
    if (may_write(*indicator, writes, entry.name) && !library_hazard(entry.file).empty()) {
      return {&entry, Access::kWrite};
    }
    if (may_read(*indicator, writes, entry.name) &&
        !library_hazard(entry.file, Access::kRead).empty()) {
      return {&entry, Access::kRead};
    }
  }
  return {};
}

// "library not called: its write to red/brightness would ...".
std::string not_called(const Hazard& hazard) {
  return "library not called: its " +
         std::string(hazard.access == Access::kRead ? "read of " : "write to ") +
         printable(hazard.entry->name) + " " +
         std::string(library_hazard(hazard.entry->file, hazard.access));
}

// "holding 0", or the different `contents`, once each and without a line end ("holding 0 or
// none"), an empty one as "" (a pattern file as the pattern trigger makes it).
std::string holding(const std::vector<std::string>& contents) {
  std::vector<std::string> shown;
  for (std::string content : contents) {
    if (!content.empty() && content.back() == '\n') {
      content.pop_back();
    }
    content = content.empty() ? "\"\"" : printable(content);
    // Compared after the line end is gone and the text is printable, so "0\n" and "0" count as
    // one: the contents "0\n", "0" and "none\n" give "holding 0 or none".
    if (std::find(shown.begin(), shown.end(), content) == shown.end()) {
      shown.push_back(std::move(content));
    }
  }
  std::string text = "holding ";
  for (std::size_t index = 0; index < shown.size(); ++index) {
    text.append(index == 0 ? "" : " or ").append(shown[index]);
  }
  // With no contents the text is still "holding 0", so a repair that found nothing broken reads "0
  // files repaired, holding 0".
  return shown.empty() ? "holding 0" : text;
}

// ": left in place, not the simulator's: a, b", or nothing for no `files`.
std::string left_in_place(const std::vector<std::string>& files) {
  std::string text;
  for (std::size_t index = 0; index < files.size(); ++index) {
    text +=
        (index == 0 ? "; left in place, not the simulator's: " : ", ") + printable(files[index]);
  }
  return text;
}

}  // namespace

Session::Session(std::ostream& out, bool swatch, Board board)
    : out_(out), swatch_(swatch), board_(std::move(board)) {
  ZeLogTestSetEcho(false);
  start_records();
  led::set_write_refusal(testing::refused_by_trigger_list);
}

Outcome Session::execute(const Request& request) {
  // The type held in the variant selects the `carry_out` overload at compile time, so every
  // alternative of `Request` needs one.
  return std::visit([this](const auto& typed) { return carry_out(typed); }, request);
}

void Session::print_records() {
  ZeLogTestRecord record{};
  for (std::size_t index = 0; ZeLogTestGetRecord(index, &record); ++index) {
    print_record(out_, record);
  }
}

bool Session::show_leds(bool discovery) { return show_leds(read_tree(board_.layout()), discovery); }

// The result speaks of foreign files only, and callers pass it on as `Outcome::tree_whole`; a
// library failure travels separately in the status.
bool Session::show_leds(const LedTreeSnapshot& tree, bool discovery) {
  print_board(out_, board_, tree, swatch_, discovery);
  return !has_foreign(tree);
}

Outcome Session::carry_out(const InfoRequest& /*request*/) {
  start_records();
  std::vector<QorLightInfo> lights;
  const int32_t status = get_info(lights);
  print_status(out_, status);
  print_lights(out_, lights);
  print_records();
  // `tree_whole` keeps its default of true, as this request neither reads nor shows the tree.
  return {status};
}

template <typename Call>
Outcome Session::drive_leds(Call call, LibraryWrites writes) {
  // One snapshot serves twice: the hazard check reads it before the call, and `follow_kernel` gets
  // it afterwards as the state the call started from. It must be read before `call` runs.
  const LedTreeSnapshot before = read_tree(board_.layout());
  if (const Hazard hazard = hazardous_file(board_, before, writes); hazard.entry != nullptr) {
    out_ << "  " << not_called(hazard) << '\n';
    show_leds(before);
    // There is no library status to report here, so it stays 0; the false `tree_whole` is what
    // makes `succeeded()` false.
    return {0, false};
  }
  start_records();
  const int32_t status = call();
  print_status(out_, status);
  print_records();
  // The library's status is what it returned on the plain files; only they follow the kernel.
  const bool followed = follow_kernel_or_say(&before);
  // `show_leds` stands first because `&&` would otherwise skip it after a failed `follow_kernel`,
  // and the LEDs would not be printed.
  return {status, show_leds() && followed};
}

// The set of files to check depends on what the effect comes to under the simulator's flags: one
// that `flash_of` resolves to `Steady` is checked as a steady write, any other as a blinking one.
// The lambda may hold `request` by reference because `drive_leds` runs it before returning.
Outcome Session::carry_out(const TurnOnRequest& request) {
  return drive_leds([&request] { return turn_on(request.light_id, request.effect); },
                    std::holds_alternative<led::Steady>(
                        led::flash_of(request.effect.flash_effect, kSimMode.flags))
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

Outcome Session::carry_out(const ShowRequest& /*request*/) { return {0, show_leds(true)}; }

// The two switches work together: values are hidden only while privacy is on and debug is off.
// Neither touches the LED files, so the default outcome (status 0, tree whole) is returned and no
// LEDs are printed.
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
    out_ << "  not broken: " << printable(error) << '\n';
    // The LEDs are shown after a refusal too, so a foreign file is still reported in `tree_whole`
    // beside the status of -1.
    return {-1, show_leds()};
  }
  out_ << "  " << printable(request.file)
       << (is_max_brightness(request.file) ? " now fails every read\n"
                                           : " now fails every write\n");
  return {0, show_leds()};
}

bool Session::follow_kernel_or_say(const LedTreeSnapshot* before) {
  std::string error;
  if (!follow_kernel(board_.driven_leds(), error, before)) {
    out_ << "  cannot make the files what the kernel would leave: " << printable(error) << '\n';
    return false;
  }
  return true;
}

// Reads the tree afresh, since `reset` has just rewritten files and the hazard check must see them
// as they are now. One check with `kTurnOff` covers both calls below.
int32_t Session::turn_both_off() {
  const LedTreeSnapshot before = read_tree(board_.layout());
  if (const Hazard hazard = hazardous_file(board_, before, LibraryWrites::kTurnOff);
      hazard.entry != nullptr) {
    out_ << "  " << not_called(hazard) << "; it keeps the lights' state\n";
    return -1;
  }
  start_records();
  // Light 1 is the battery and 2 the notifications. The second call is made even when the first
  // fails, and one capture holds the records of both.
  const int32_t battery = turn_off(1);
  const int32_t notifications = turn_off(2);
  out_ << "  both lights off: turn_off battery status " << battery << ", notifications status "
       << notifications << '\n';
  print_records();
  // The battery's failure wins when both fail: statuses -1 and -2 give -1, while 0 and -2 give -2.
  return battery != 0 ? battery : notifications;
}

// The switches go back first, so they are reset even when the files cannot be, and the records of
// the turn-off calls are already printed under the default switches. A saved board's files are
// restored from `board_.found()`, the example board's are created anew from the maxima.
Outcome Session::carry_out(const ResetRequest& /*request*/) {
  ZeLogTestSetPrivateSwitch(true);
  ZeLogTestSetDebug(false);
  std::string error;
  std::vector<std::string> left;
  if (board_.saved()) {
    // The files as found for the library's writes, and again after them, which they changed.
    const bool restored = restore_tree(board_.found(), left, error);
    // The library is called only on files that were restored.
    const int32_t status = restored ? turn_both_off() : -1;
    // The second restore is skipped when the first failed, so `error` still tells of the first
    // failure.
    if (!restored || !restore_tree(board_.found(), left, error)) {
      out_ << "  cannot reset the files: " << printable(error) << '\n';
      show_leds();
      return {-1, false};
    }
    out_ << "  the tree's files as the session found them, privacy on, debug off"
         << left_in_place(left) << '\n';
    // A nonzero status from turning the lights off does not stop the second restore; it is only
    // passed on here.
    return {status, show_leds()};
  }
  // The tree must be created before its own files are reset; a failure in the first step leaves
  // the second undone.
  if (!create_tree(board_.maxima(), error) || !reset_own_files(board_.maxima(), left, error)) {
    out_ << "  cannot reset the files: " << printable(error) << '\n';
    show_leds();
    return {-1, false};
  }
  // Through the library, on the new files.
  const LedTreeSnapshot before = read_tree(board_.layout());
  const int32_t status = turn_both_off();
  const bool followed = follow_kernel_or_say(&before);
  out_ << "  the tree's own files as new, privacy on, debug off" << left_in_place(left) << '\n';
  // As in `drive_leds`, the LEDs are printed first so that a failed `follow_kernel` cannot
  // suppress them.
  return {status, show_leds() && followed};
}

Outcome Session::carry_out(const HelpRequest& /*request*/) {
  out_ << request_help(board_.layout());
  if (board_.saved()) {
    out_ << "On this board, saved from a device, reset and repair put its files back as the "
            "session found them.\n";
  }
  return {};
}

Outcome Session::carry_out(const QuitRequest& /*request*/) { return {}; }

Outcome Session::carry_out(const RepairRequest& /*request*/) {
  std::string error;
  std::vector<std::string> repaired;
  // Used twice, by `repair_tree` and again below to name the contents in the message, so both draw
  // on the same source.
  const OriginalContent original = [this](const std::string& file) {
    return board_.original_content(file);
  };
  // The kernel's view is applied only after a successful repair, and without an earlier snapshot,
  // since no library call came between.
  if (!repair_tree(board_.layout(), original, repaired, error) ||
      !follow_kernel(board_.driven_leds(), error)) {
    out_ << "  cannot repair: " << printable(error) << '\n';
    return {-1, show_leds()};
  }
  std::vector<std::string> contents;
  contents.reserve(repaired.size());
  for (const std::string& file : repaired) {
    contents.push_back(original(file));
  }
  // Two files that both held "0\n" give "2 files repaired, holding 0".
  out_ << "  " << repaired.size() << (repaired.size() == 1 ? " file" : " files") << " repaired, "
       << holding(contents) << '\n';
  return {0, show_leds()};
}

}  // namespace qorlight::sim
