// SPDX-License-Identifier: MIT
#include "led_tree.h"

#include <algorithm>
#include <optional>

#include "led_tree/trigger_list.h"
#include "pattern_trigger.h"

namespace qorlight::sim {
namespace {

// Maintains the simulated LED files on disk and makes them react as the kernel's LED class would.
// A layout derived from the LED mode says which files belong to the tree, and creating, resetting
// or breaking a file starts with a survey of its path, so that foreign files stay as they are.
// Plain writes have none of the kernel's side effects, so `follow_kernel` applies them afterwards,
// and a snapshot taken before a library call tells it which trigger that call selected. The same
// kind of snapshot lets `restore_tree` put the files back later.
constexpr std::string_view kMaxBrightness = "max_brightness";
constexpr std::string_view kPattern = "pattern";
constexpr std::string_view kRepeat = "repeat";
// What the kernel's repeat holds while the pattern trigger is active, as it makes it: forever.
constexpr std::string_view kRepeatForever = "-1\n";

// "rgb:status/trigger" gives "trigger". Without a slash, rfind returns npos, npos + 1 wraps to 0,
// and the whole name comes back. The result is a view into `name` and must not outlive it.
std::string_view attribute_of(std::string_view name) { return name.substr(name.rfind('/') + 1); }

// The part before the last slash, "rgb:status" for "rgb:status/trigger". A name without a slash is
// returned whole, as by `attribute_of`.
std::string_view led_of(std::string_view name) { return name.substr(0, name.rfind('/')); }

// True for a file that the kernel makes with a trigger and removes with it: the timer's delay
// files, the pattern trigger's pattern and repeat.
bool made_by_a_trigger(std::string_view attribute) {
  return attribute == "delay_on" || attribute == "delay_off" || attribute == kPattern ||
         attribute == kRepeat;
}

// True for a file that a new LED has (see `create_tree`).
bool exists_when_new(std::string_view name) {
  // Where the LEDs have no kernel triggers, the delay files belong to the device itself, so there
  // a new LED has every file of the layout.
  return !kKernelTriggers || !made_by_a_trigger(attribute_of(name));
}

std::string foreign_error(const std::string& path, const LedFile& file) {
  return path + " is " + std::string(foreign_name(file.foreign).sentence) +
         ", not the simulator's; left in place";
}

// Calls `visit` with each file's name of the example board until it returns false.
template <typename Visit>
bool for_each_led_file(Visit visit) {
  // all_of stops at the first false, so a visitor that fails leaves the later files unvisited. Its
  // two iterators come from separate calls, which works because `example_layout` returns the same
  // object each time.
  return std::all_of(example_layout().files.begin(), example_layout().files.end(), visit);
}

// False with `error` set when a foreign file stands at an example LED path of `attribute` (any,
// for an empty one).
bool no_foreign_file(std::string_view attribute, std::string& error) {
  return for_each_led_file([&](const std::string& name) {
    if (!attribute.empty() && attribute_of(name) != attribute) {
      return true;
    }
    const std::string path = testing::led_path(name);
    const LedFile file = testing::survey_led_file(path);
    if (file.state == LedFile::State::kForeign) {
      error = foreign_error(path, file);
      return false;
    }
    return true;
  });
}

// The simulator's own file `name`, broken or not, holding `content`.
bool replace_own_file(const std::string& name, const std::string& content, std::string& error) {
  const std::string path = testing::led_path(name);
  // A broken file is a link rather than a regular file, so it has to be mended into one; an
  // ordinary file just gets new content.
  return testing::survey_led_file(path).state == LedFile::State::kBroken
             ? testing::mend_led_file(path, content, error)
             : testing::rewrite_led_file(path, content, error);
}

// The content of a whole file of the simulator's, without the one line end the kernel's
// attributes end with; empty for anything else.
std::string value_of(const LedFile& file) {
  std::string_view text = file.content;
  if (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
  }
  // A cut file counts as unknown, because its end was not read. An ordinary but empty file gives
  // the same empty result, so callers cannot tell the two apart.
  return file.state == LedFile::State::kOrdinary && !file.cut ? std::string(text) : std::string();
}

// Gives the trigger file at `path`, whole and the simulator's (`file`), the content that shows
// `trigger` active: as the kernel lists its triggers where the file holds that list, or held it
// before the call (`before`, replaced by the library's write of a name); else the name alone, as
// the library writes it.
bool show_trigger(const std::string& path, const LedFile& file, const LedFile* before,
                  std::string_view trigger, std::string& error) {
  // The file's present content is preferred. The content before the call serves when a plain name
  // such as "timer" has since overwritten the list, which would otherwise lose the names of the
  // other triggers.
  const LedFile* const listed = testing::is_trigger_list(file.content) ? &file
                                : before != nullptr && before->state == LedFile::State::kOrdinary &&
                                        !before->cut && testing::is_trigger_list(before->content)
                                    ? before
                                    : nullptr;
  std::string shown;
  if (listed != nullptr && testing::offers_trigger(listed->content, trigger)) {
    shown = testing::trigger_list_with_active(listed->content, trigger);
  } else if (active_trigger(value_of(file)) != trigger) {
    // Reached without a list, or with one that does not offer `trigger`. A file holding "timer" or
    // "timer\n" already shows timer, so it is left alone, line end included.
    shown = trigger;
  } else {
    return true;
  }
  // Content that is already right is not written again.
  return shown == file.content || testing::rewrite_led_file(path, shown, error);
}

// The pattern trigger of the LED `led` as the kernel keeps it: its pattern and repeat files
// exist, and where the trigger was selected in the call (`selected`), repeat holds -1 as the
// kernel makes it and a pattern that the library wrote is shown as the kernel shows it, with the
// LED's brightness at its peak. `pattern` is its pattern file as the call left it.
bool play_pattern(const std::string& led, const LedFile& pattern, bool selected,
                  std::string& error) {
  const std::string pattern_path = testing::led_path(led + "/" + std::string(kPattern));
  const std::string repeat_path = testing::led_path(led + "/" + std::string(kRepeat));
  const LedFile repeat = testing::survey_led_file(repeat_path);
  // Only a missing file is made here. A foreign file or a broken link at either path stays, and
  // does not count as a failure.
  if ((repeat.state == LedFile::State::kMissing &&
       !testing::create_led_file(repeat_path, kRepeatForever, error)) ||
      (pattern.state == LedFile::State::kMissing &&
       !testing::create_led_file(pattern_path, "", error))) {
    return false;
  }
  // A pattern that was already playing before the call keeps the repeat and pattern it has.
  if (!selected) {
    return true;
  }
  // `repeat` was surveyed before the creation above, so a file made just now still counts as
  // missing here and is not written twice.
  if (repeat.state == LedFile::State::kOrdinary &&
      !testing::rewrite_led_file(repeat_path, kRepeatForever, error)) {
    return false;
  }
  // `pattern` is the content as the call left it. When it yields no steps, the pattern file and
  // the brightness stay unchanged.
  const std::optional<std::vector<PatternStep>> steps = pattern_steps(pattern);
  const std::string brightness_path = testing::led_path(led + "/brightness");
  // For a pattern that peaks at 255, brightness becomes "255". Left at "0", it would make a later
  // `follow_kernel` without a snapshot take the LED as turned off and end the trigger.
  return !steps ||
         (testing::rewrite_led_file(pattern_path, shown_pattern(*steps), error) &&
          (testing::survey_led_file(brightness_path).state != LedFile::State::kOrdinary ||
           testing::rewrite_led_file(brightness_path, std::to_string(played(*steps).peak), error)));
}

// Puts the file `name` back as `found` says it stood, from `now`, which is the simulator's own.
bool restore_file(const std::string& name, const LedFile& found, const LedFile& now,
                  std::string& error) {
  const std::string path = testing::led_path(name);
  switch (found.state) {
    case LedFile::State::kOrdinary:
      // An equal file is not written. A missing one has to be created, while one with other
      // content or a broken link goes through `replace_own_file`, which handles both.
      return (now.state == LedFile::State::kOrdinary && now == found) ||
             (now.state == LedFile::State::kMissing
                  ? testing::create_led_file(path, found.content, error)
                  : replace_own_file(name, found.content, error));
    case LedFile::State::kBroken:
      return testing::break_led_file_at(path, error);
    case LedFile::State::kMissing:
      // `break`'s link is made a file first, so that it is removed as one.
      return (now.state != LedFile::State::kBroken || testing::mend_led_file(path, "", error)) &&
             testing::remove_led_file(path, error);
    // `restore_tree` sets such entries aside before calling, so this case only completes the
    // switch and changes nothing.
    case LedFile::State::kForeign:
      break;
  }
  return true;
}

}  // namespace

bool LedLayout::contains(std::string_view name) const {
  return std::find(files.begin(), files.end(), name) != files.end();
}

bool LedLayout::breakable(std::string_view name) const {
  return attribute_of(name) != "multi_index" && contains(name);
}

std::string LedLayout::file_form() const {
  // The example is optional: with an empty `example_file` the text is just "CHANNEL/NAME" or
  // "LED/NAME".
  return std::string(by_channel ? "CHANNEL" : "LED") + "/NAME" +
         (example_file.empty() ? "" : " such as " + example_file);
}

LedLayout layout_of(const LedMode& mode) {
  LedLayout layout;
  for (const char* led : mode.leds) {
    // Several entries of `mode.leds` may name the same LED. It is kept once, at its first
    // position; otherwise its files would be listed repeatedly.
    if (std::find(layout.leds.begin(), layout.leds.end(), led) == layout.leds.end()) {
      layout.leds.emplace_back(led);
    }
  }
  const std::vector<std::string> mode_files = testing::led_mode_files(mode);
  for (const std::string& led : layout.leds) {
    // Going through all mode files once per LED groups them by LED while keeping their order from
    // `led_mode_files` within each group.
    for (const std::string& name : mode_files) {
      if (led_of(name) == led) {
        layout.files.push_back(name);
      }
    }
    // These two are appended here, after the mode's own files, and max_brightness follows them;
    // reading and restoring a snapshot go in this same order.
    if (mode.has(led::kBreathing)) {
      layout.files.push_back(led + "/" + std::string(kPattern));
      layout.files.push_back(led + "/" + std::string(kRepeat));
    }
    if (mode.max_brightness == 0) {
      layout.files.push_back(led + "/" + std::string(kMaxBrightness));
    }
  }
  layout.example_file = example_led_file(mode);
  layout.by_channel = mode.kind != led::LedKind::kMulticolor;
  return layout;
}

const LedLayout& example_layout() {
  // Built on the first call and kept until the program ends, so references and iterators into it
  // stay valid.
  static const LedLayout layout = layout_of(kSimMode);
  return layout;
}

std::string_view library_hazard(const LedFile& file, Access access) {
  if (file.state != LedFile::State::kForeign) {
    return {};
  }
  // Reading changes nothing and does not wait, which leaves a device as the one hazard.
  if (access == Access::kRead) {
    return file.foreign == LedFile::Foreign::kDevice ? "would reach a device" : "";
  }
  switch (file.foreign) {
    case LedFile::Foreign::kFifo:
      return "would wait for a reader";
    case LedFile::Foreign::kDevice:
      return "would reach a device";
    case LedFile::Foreign::kHardLinked:
      return "would change a file that has another name as well";
    case LedFile::Foreign::kThroughLink:
      return "would follow a directory link";
    // For these kinds the library's write just fails, so there is no hazard to report. They are
    // listed instead of using a default so that a compiler can point out a kind added later.
    case LedFile::Foreign::kDirectory:
    case LedFile::Foreign::kLink:
    case LedFile::Foreign::kSocket:
    case LedFile::Foreign::kUnreadable:
      break;
  }
  return {};
}

bool has_foreign(const LedTreeSnapshot& tree) {
  return std::any_of(tree.entries.begin(), tree.entries.end(),
                     [](const LedTreeSnapshot::Entry& entry) {
                       return entry.file.state == LedFile::State::kForeign;
                     });
}

std::string example_led_file(const LedMode& mode) {
  // Takes the second entry of `mode.leds`, so the mode must have at least two.
  return std::string(mode.leds[1]) + "/delay_on";
}

bool written_by_library(const LedMode& mode, std::string_view name) {
  const std::string_view attribute = attribute_of(name);
  // Judges by the attribute alone: it does not check that the mode has such an LED or file.
  // `LedLayout::contains` answers that.
  return attribute == "brightness" || attribute == "delay_on" || attribute == "delay_off" ||
         attribute == "multi_intensity" || (attribute == "trigger" && mode.has(led::kTriggers)) ||
         (attribute == kPattern && mode.has(led::kBreathing));
}

bool may_write(const LedMode& mode, LibraryWrites writes, std::string_view name) {
  const std::string_view attribute = attribute_of(name);
  switch (writes) {
    case LibraryWrites::kTurnOff:
      return attribute == "brightness";
    case LibraryWrites::kSteady:
      // The trigger goes through `written_by_library` because some modes leave it alone. The delay
      // files and the pattern are absent here, since only a blinking call writes them.
      return attribute == "brightness" || attribute == "multi_intensity" ||
             (attribute == "trigger" && written_by_library(mode, name));
    case LibraryWrites::kBlinking:
      break;
  }
  return written_by_library(mode, name);
}

bool is_max_brightness(std::string_view name) { return attribute_of(name) == kMaxBrightness; }

bool may_read(const LedMode& mode, LibraryWrites writes, std::string_view name) {
  return mode.max_brightness == 0 && writes != LibraryWrites::kTurnOff && is_max_brightness(name);
}

std::string initial_content(std::string_view name, const Maxima& maxima) {
  const std::string_view attribute = attribute_of(name);
  if (attribute == kMaxBrightness) {
    // For "red/max_brightness" the key is "red"; an LED that `maxima` does not list gets
    // kDefaultMaximum.
    const auto given = maxima.find(led_of(name));
    return maximum_content(given == maxima.end() ? kDefaultMaximum : given->second);
  }
  if (attribute == kPattern || attribute == kRepeat) {
    return std::string(attribute == kPattern ? "" : kRepeatForever);
  }
  return attribute == "trigger" ? "none" : "0";
}

std::string_view active_trigger(std::string_view content) {
  // In "none [timer]\n" the brackets stand at 5 and 11, so 5 characters from position 6 are taken:
  // "timer". Without an opening bracket, the second search starts at npos and finds nothing
  // either.
  const std::size_t open = content.find('[');
  const std::size_t close = content.find(']', open);
  if (open != std::string_view::npos && close != std::string_view::npos) {
    return content.substr(open + 1, close - open - 1);
  }
  if (!content.empty() && content.back() == '\n') {
    content.remove_suffix(1);
  }
  return content;
}

// The returned reference points into `entries`, or to a shared static file when nothing matches,
// so it holds only while the snapshot lives and its entries are unchanged.
const LedFile& LedTreeSnapshot::file(std::string_view led, std::string_view attribute) const {
  static const LedFile kMissing;
  for (const Entry& entry : entries) {
    // Comparing sizes first keeps the index below in range and rules out longer names.
    // "rgb:status/trigger" must have 10 + 1 + 7 = 18 characters. No joined string has to be built
    // for each entry.
    if (entry.name.size() == led.size() + 1 + attribute.size() &&
        std::string_view(entry.name).substr(0, led.size()) == led &&
        entry.name[led.size()] == '/' && attribute_of(entry.name) == attribute) {
      return entry.file;
    }
  }
  return kMissing;
}

bool create_tree(const Maxima& maxima, std::string& error) {
  // Directories come first, as the files are created inside them.
  for (const std::string& led : example_layout().leds) {
    if (!testing::make_led_directories(testing::led_path(led), error)) {
      return false;
    }
  }
  return for_each_led_file([&](const std::string& name) {
    const std::string path = testing::led_path(name);
    // Evaluation stops at the first true condition, so creation is tried only for a file that a
    // new LED has and that is missing. A foreign or broken file there passes as success and is
    // left alone.
    return !exists_when_new(name) ||
           testing::survey_led_file(path).state != LedFile::State::kMissing ||
           testing::create_led_file(path, initial_content(name, maxima), error);
  });
}

bool follow_kernel(const std::vector<std::string>& leds, std::string& error,
                   const LedTreeSnapshot* before) {
  if (!kKernelTriggers) {
    return true;
  }
  for (const std::string& led : leds) {
    const auto path = [&led](std::string_view attribute) {
      return testing::led_path(led + "/" + std::string(attribute));
    };
    const auto read = [&path](std::string_view attribute) {
      return testing::read_led_file(path(attribute), kFileLimit, testing::DirectoryLinks::kRefused);
    };
    const LedFile trigger_file = read("trigger");
    // The view from `active_trigger` points into the temporary string of `value_of`, which is gone
    // after this statement, so the name is copied into a string of its own.
    std::string trigger(active_trigger(value_of(trigger_file)));
    if (trigger.empty()) {
      continue;  // not the simulator's file, or unreadable: the kernel's state is unknown
    }
    // The library writes a pattern only right after selecting its trigger, which may not change
    // the trigger file ("pattern" again).
    const LedFile pattern_file = read(kPattern);
    // If the trigger file went from "none" to "timer" during the call, timer was selected last and
    // survives a brightness of 0. Without `before` this is false, and brightness 0 ends the
    // trigger.
    const bool selected_last =
        before != nullptr &&
        (!(before->file(led, "trigger") == trigger_file) ||
         (trigger == kPattern && !(before->file(led, kPattern) == pattern_file)));
    // With brightness "0" and trigger "timer" from an earlier call, the trigger becomes "none" and
    // the loop below removes the delay files. A missing or foreign brightness file reads as empty,
    // so the trigger is then kept.
    if (value_of(read("brightness")) == "0" && trigger != "none" && !selected_last) {
      trigger = "none";
    }
    const LedFile* listed_before = before != nullptr ? &before->file(led, "trigger") : nullptr;
    if (!show_trigger(path("trigger"), trigger_file, listed_before, trigger, error)) {
      return false;
    }
    // Under "timer" the pattern and repeat files go, under "pattern" the delay files, and under
    // any other trigger all four. Only ordinary files are removed, so foreign files and broken
    // links stay.
    for (const std::string_view attribute : {"delay_on", "delay_off", "pattern", "repeat"}) {
      const bool kept =
          attribute == kPattern || attribute == kRepeat ? trigger == kPattern : trigger == "timer";
      if (!kept && testing::survey_led_file(path(attribute)).state == LedFile::State::kOrdinary &&
          !testing::remove_led_file(path(attribute), error)) {
        return false;
      }
    }
    // `pattern_file` was read before the changes above, but is still current: under this trigger
    // the loop keeps the pattern file.
    if (trigger == kPattern && !play_pattern(led, pattern_file, selected_last, error)) {
      return false;
    }
  }
  return true;
}

bool write_maxima(const Maxima& maxima, std::string& error) {
  // All max_brightness paths are checked before the first write, so a foreign file at the last LED
  // prevents changes to the earlier ones too.
  return no_foreign_file(kMaxBrightness, error) && for_each_led_file([&](const std::string& name) {
           return attribute_of(name) != kMaxBrightness ||
                  replace_own_file(name, initial_content(name, maxima), error);
         });
}

Maxima maxima_of_tree() {
  Maxima maxima;
  for (const std::string& led : example_layout().leds) {
    const LedFile file =
        testing::read_led_file(testing::led_path(led + "/" + std::string(kMaxBrightness)),
                               kFileLimit, testing::DirectoryLinks::kRefused);
    // A cut file could hold only part of its content, so it is not parsed. Each LED gets an entry
    // in the result, with the default where no maximum could be read.
    const std::optional<int32_t> max = file.state == LedFile::State::kOrdinary && !file.cut
                                           ? maximum_in(file.content)
                                           : std::nullopt;
    maxima[led] = max.value_or(kDefaultMaximum);
  }
  return maxima;
}

bool reset_tree(const Maxima& maxima, std::string& error) {
  std::vector<std::string> foreign;
  // The foreign check precedes any rewriting of existing files. Once it has passed, `foreign` is
  // needed only to satisfy the signature of `reset_own_files`.
  return create_tree(maxima, error) && no_foreign_file({}, error) &&
         reset_own_files(maxima, foreign, error);
}

bool reset_own_files(const Maxima& maxima, std::vector<std::string>& foreign, std::string& error) {
  foreign.clear();
  return for_each_led_file([&](const std::string& name) {
           const std::string path = testing::led_path(name);
           switch (testing::survey_led_file(path).state) {
             case LedFile::State::kForeign:
               // A foreign file is reported and the walk goes on; only a failed change ends it.
               foreign.push_back(name);
               return true;
             case LedFile::State::kMissing:
               return !exists_when_new(name) ||
                      testing::create_led_file(path, initial_content(name, maxima), error);
             case LedFile::State::kOrdinary:
             case LedFile::State::kBroken:
               break;
           }
           // This covers files made by a trigger as well: red/delay_on gets "0" although a new LED
           // has no such file. The trigger becomes "none" in the same walk, and `follow_kernel`
           // then removes the delay file, so it must run last.
           return replace_own_file(name, initial_content(name, maxima), error);
         }) &&
         follow_kernel(example_layout().leds, error);
}

bool restore_tree(const LedTreeSnapshot& found, std::vector<std::string>& left,
                  std::string& error) {
  left.clear();
  return std::all_of(
      found.entries.begin(), found.entries.end(), [&](const LedTreeSnapshot::Entry& entry) {
        // The content is read, not just surveyed, because `restore_file` compares it with the
        // snapshot to skip files that have not changed.
        const LedFile now = testing::read_led_file(testing::led_path(entry.name), kFileLimit,
                                                   testing::DirectoryLinks::kRefused);
        // Content is not restored over a foreign file, nor from an entry that was foreign when the
        // snapshot was taken. Such entries do not stop the walk, whereas a failed change does and
        // leaves later entries unrestored.
        if (now.state == LedFile::State::kForeign || entry.file.state == LedFile::State::kForeign) {
          left.push_back(entry.name);
          return true;
        }
        return restore_file(entry.name, entry.file, now, error);
      });
}

bool break_led_file(std::string_view name, std::string& error) {
  const std::string path = testing::led_path(name);
  const LedFile file = testing::survey_led_file(path);
  // `name` is not checked against a layout here; `LedLayout::breakable` is the test for that.
  if (file.state == LedFile::State::kForeign) {
    error = foreign_error(path, file);
    return false;
  }
  return testing::break_led_file_at(path, error);
}

bool repair_tree(const LedLayout& layout, const OriginalContent& original,
                 std::vector<std::string>& repaired, std::string& error) {
  repaired.clear();
  return std::all_of(layout.files.begin(), layout.files.end(), [&](const std::string& name) {
    const std::string path = testing::led_path(name);
    if (testing::survey_led_file(path).state != LedFile::State::kBroken) {
      return true;
    }
    // Recorded before mending, so when mending fails, the last name in `repaired` is the file that
    // could not be mended.
    repaired.push_back(name);
    return testing::mend_led_file(path, original(name), error);
  });
}

LedTreeSnapshot read_tree(const LedLayout& layout) {
  LedTreeSnapshot tree;
  for (const std::string& name : layout.files) {
    // A missing file gets an entry too. `restore_tree` relies on it to remove a file that appeared
    // after the snapshot.
    tree.entries.push_back({name, testing::read_led_file(testing::led_path(name), kFileLimit,
                                                         testing::DirectoryLinks::kRefused)});
  }
  return tree;
}

}  // namespace qorlight::sim
