// SPDX-License-Identifier: MIT
#include "board.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qorlight::sim {
namespace {

// The files an LED class device may offer, in the order an LED outside the indicator shows them.
constexpr std::array<std::string_view, 9> kLedClassFiles = {
    "brightness", "max_brightness", "trigger", "multi_index", "multi_intensity",
    "delay_on",   "delay_off",      "pattern", "repeat"};

// Cuts at the last slash: "rgb:status/brightness" gives "rgb:status". A name without a slash comes
// back whole, since rfind's npos then counts as the full length. The result is a view into `file`
// and must not outlive it.
std::string_view led_of(std::string_view file) { return file.substr(0, file.rfind('/')); }

bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Board Board::configured(Maxima maxima) {
  // discovery_ and found_ stay empty here, and other methods rely on that: `indicator` then
  // answers with kSimMode, and `original_content` with `initial_content` for every file.
  Board board;
  board.layout_ = example_layout();
  board.driven_ = example_layout().leds;
  board.maxima_ = std::move(maxima);
  return board;
}

std::optional<Board> Board::discovered(bool saved, Maxima maxima, std::string& error) {
  Board board;
  board.saved_ = saved;
  board.maxima_ = std::move(maxima);
  const led::Discovery& discovery =
      board.discovery_.emplace(led::discover_indicator(std::string(kLedDirectory)));
  LedLayout used;  // the files the library writes and reads, of the indicator's LEDs
  if (discovery.indicator) {
    const led::Indicator& indicator = *discovery.indicator;
    board.kind_ = indicator.kind;
    board.driven_ = indicator.devices;
    // Channels not reached here keep kSimMode's colors; an index past the board's three throws
    // from at().
    for (std::size_t index = 0; index < indicator.multi_index.size(); ++index) {
      // The names of the channels are literals, so the pointers hold for the process.
      board.multi_index_.at(index) = led::color_of_channel(indicator.multi_index.at(index)).data();
    }
    // Must follow the assignments above: `indicator` builds its mode from driven_, kind_ and
    // multi_index_, and gives none, which could not be dereferenced, while driven_ is empty.
    used = layout_of(*board.indicator());
  }
  LedLayout& layout = board.layout_;
  layout.leds = used.leds;
  for (const led::LedDevice& device : discovery.devices) {
    if (!listed(layout.leds, device.name)) {
      layout.leds.push_back(device.name);
    }
  }
  // Files go in LED by LED, first those the library uses, whether or not they exist, then the
  // class files found on disk. So a missing file of the indicator stays listed, while one of
  // another LED is left out.
  for (const std::string& led : layout.leds) {
    for (const std::string& file : used.files) {
      if (led_of(file) == led) {
        layout.files.push_back(file);
      }
    }
    for (const std::string_view attribute : kLedClassFiles) {
      std::string file = led + "/" + std::string(attribute);
      // Beyond a directory link nothing is looked at: its brightness stands for it.
      const LedFile found = testing::survey_led_file(testing::led_path(file));
      const bool beyond_link = found.state == LedFile::State::kForeign &&
                               found.foreign == LedFile::Foreign::kThroughLink;
      if (!listed(layout.files, file) && found.state != LedFile::State::kMissing &&
          (!beyond_link || attribute == "brightness")) {
        layout.files.push_back(std::move(file));
      }
    }
  }
  layout.example_file = discovery.indicator    ? used.example_file
                        : layout.files.empty() ? std::string()
                                               : layout.files.front();
  layout.by_channel = discovery.indicator && used.by_channel;
  if (saved) {
    // Read once the layout is complete, because the snapshot is of the files in `layout`, and
    // `original_content` later looks files up in it.
    board.found_ = read_tree(layout);
    for (const LedTreeSnapshot::Entry& entry : board.found_.entries) {
      if (entry.file.cut) {
        // Shifting by 20 turns bytes into MiB: a limit of 4194304 would print as 4.
        error = testing::led_path(entry.name) + " holds more than " +
                std::to_string(kFileLimit >> 20) +
                " MiB, more than an LED class file does: reset could not put it back";
        return std::nullopt;
      }
    }
  }
  return board;
}

std::optional<LedMode> Board::indicator() const {
  if (!discovery_) {
    return kSimMode;
  }
  if (driven_.empty()) {
    return std::nullopt;
  }
  LedMode mode = kSimMode;
  mode.kind = kind_;
  // Separate LEDs are one device a channel; a multicolor or single-color LED is its one device
  // for every channel.
  for (std::size_t channel = 0; channel < mode.leds.size(); ++channel) {
    // Channel 2 takes driven_[2] for separate LEDs and driven_[0] for the other kinds.
    mode.leds.at(channel) = driven_.at(kind_ == led::LedKind::kSeparate ? channel : 0).c_str();
  }
  mode.multi_index = multi_index_;
  return mode;
}

// Compares the directory alone, so any file name under a driven LED counts; `print_board`
// therefore asks `written_by_library` as well.
bool Board::drives(std::string_view file) const { return listed(driven_, led_of(file)); }

std::string Board::original_content(const std::string& file) const {
  // A file that was missing, broken or foreign when found has no content to go back to, so it gets
  // the same fallback as a file the snapshot does not list.
  const auto found =
      std::find_if(found_.entries.begin(), found_.entries.end(),
                   [&file](const LedTreeSnapshot::Entry& entry) { return entry.name == file; });
  return found != found_.entries.end() && found->file.state == LedFile::State::kOrdinary
             ? found->file.content
             : initial_content(file, maxima_);
}

}  // namespace qorlight::sim
