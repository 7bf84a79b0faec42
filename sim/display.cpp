#include "display.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <optional>
#include <string>
#include <string_view>

#include "printable.h"
#include "qorlight/status.h"

namespace qorlight::sim {
namespace {

// Wide enough for "broken" and the values the library writes, so the columns line up.
constexpr int kValueWidth = 6;
constexpr std::string_view kSwatch = "      ";

std::string_view status_meaning(int32_t status) {
  switch (status) {
    case kStatusSuccess:
      return "success";
    case kStatusFailure:
      return "an LED file could not be written";
    case kStatusLightNotSupported:
      return "light id not supported";
    case kStatusInvalidParameter:
      return "invalid parameter";
    default:
      return "not a status of the library";
  }
}

// The stand-in's names for the levels 3 to 7.
std::string_view level_name(int32_t level) {
  constexpr std::array<std::string_view, 5> kNames = {"DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
  constexpr int32_t kFirst = 3;
  if (level < kFirst || level >= kFirst + static_cast<int32_t>(kNames.size())) {
    return "LEVEL?";
  }
  return kNames[static_cast<std::size_t>(level - kFirst)];
}

// The content without the one line end that a kernel's own attribute files end with.
std::string_view value_text(const LedFile& file) {
  std::string_view text = file.content;
  if (!file.cut && !text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<int32_t> number_in(const LedFile& file) {
  if (file.state != LedFile::State::kOrdinary) {
    return std::nullopt;
  }
  const std::string_view text = value_text(file);
  int32_t value = 0;
  const char* const end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (file.cut || result.ec != std::errc() || result.ptr != end) {
    return std::nullopt;
  }
  return value;
}

std::string shown(const LedFile& file) {
  switch (file.state) {
    case LedFile::State::kOrdinary:
      return file.content.empty() ? "\"\"" : printable(value_text(file)) + (file.cut ? "..." : "");
    case LedFile::State::kBroken:
      return "broken";
    case LedFile::State::kForeign:
      return std::string(foreign_name(file.foreign).column);
    case LedFile::State::kMissing:
      break;
  }
  return "missing";
}

// How one channel shows, as the kernel would drive it from these files: "off", "steady" or
// "blinking ...", empty when the brightness is not a number. `left_over`: lit, with delay
// values that a steady request did not write.
struct ChannelState {
  std::string shows;
  bool left_over = false;
};

ChannelState channel_state(const LedChannel& channel, bool steady_requested) {
  const std::optional<int32_t> brightness = number_in(channel.brightness());
  if (!brightness) {
    return {};
  }
  if (*brightness == 0) {
    return {"off"};
  }
  const std::optional<int32_t> on_time = number_in(channel.delay_on());
  const std::optional<int32_t> off_time = number_in(channel.delay_off());
  if (!on_time || !off_time || *on_time < 1 || *off_time < 1) {
    return {"steady"};
  }
  if (steady_requested) {
    return {"steady", true};
  }
  return {"blinking " + std::to_string(*on_time) + " ms on, " + std::to_string(*off_time) +
          " ms off"};
}

uint8_t channel_byte(const LedChannel& channel) {
  return static_cast<uint8_t>(std::clamp(number_in(channel.brightness()).value_or(0), 0, 255));
}

// Shared by all lit channels, or "mixed" when they disagree, as after a failed write.
std::string light_state(const LedTree& tree, bool steady_requested) {
  std::string common = "off";
  bool left_over = false;
  for (const LedChannel& channel : tree) {
    const ChannelState state = channel_state(channel, steady_requested);
    if (state.shows.empty()) {
      return "unknown: " + std::string(channel.name) + " brightness " +
             (channel.brightness().state == LedFile::State::kOrdinary ? "is not a number"
              : channel.brightness().state == LedFile::State::kForeign
                  ? "is " + std::string(foreign_name(channel.brightness().foreign).sentence)
                  : "is " + shown(channel.brightness()));
    }
    left_over = left_over || state.left_over;
    if (state.shows == "off" || state.shows == common) {
      continue;
    }
    if (common != "off") {
      return "mixed (the channels differ)";
    }
    common = state.shows;
  }
  return left_over ? common +
                         " (the delay files still hold an earlier blink's times: a steady "
                         "request leaves them)"
                   : common;
}

void print_foreign_notes(std::ostream& out, const LedTree& tree) {
  for (const LedChannel& channel : tree) {
    for (std::size_t index = 0; index < channel.files.size(); ++index) {
      const LedFile& file = channel.files[index];
      if (file.state != LedFile::State::kForeign) {
        continue;
      }
      out << "  note: " << channel.name << '/' << kLedAttributes[index] << " is "
          << foreign_name(file.foreign).sentence << ", not the simulator's: left in place, "
          << (blocks_library(file) ? "the library is not called\n" : "every write fails\n");
    }
  }
}

}  // namespace

bool colors_wanted(bool terminal, const char* term, const char* no_color) {
  return terminal && term != nullptr && *term != '\0' && std::string_view(term) != "dumb" &&
         (no_color == nullptr || *no_color == '\0');
}

bool terminal_colors_wanted() {
  return colors_wanted(isatty(STDOUT_FILENO) == 1, std::getenv("TERM"), std::getenv("NO_COLOR"));
}

void print_status(std::ostream& out, int32_t status) {
  out << "  status " << status << " (" << status_meaning(status) << ")\n";
}

void print_record(std::ostream& out, const ZeLogTestRecord& record) {
  out << "  log: " << level_name(record.level) << " 0x" << std::hex << std::uppercase
      << record.domain << std::dec << std::nouppercase << ' ' << record.tag << ": " << record.text
      << '\n';
}

void print_lights(std::ostream& out, const std::vector<QorLightInfo>& lights) {
  for (const QorLightInfo& light : lights) {
    out << "  light " << light.light_name << ": light_id " << light.light_id << ", light_number "
        << light.light_number << ", light_type " << light.light_type << '\n';
  }
}

void print_leds(std::ostream& out, const LedTree& tree, bool swatch, bool steady_requested) {
  for (const LedChannel& channel : tree) {
    const ChannelState state = channel_state(channel, steady_requested);
    out << "  " << std::left << std::setw(6) << channel.name;
    for (std::size_t index = 0; index < channel.files.size(); ++index) {
      out << (index == 0 ? " " : "  ") << kLedAttributes[index] << ' ' << std::setw(kValueWidth)
          << shown(channel.files[index]);
    }
    out << std::right << "  " << (state.shows.empty() ? "unknown" : state.shows)
        << (state.left_over ? ", delays left from an earlier blink" : "") << '\n';
  }
  const int red = channel_byte(tree[0]);
  const int green = channel_byte(tree[1]);
  const int blue = channel_byte(tree[2]);
  out << "  light  #" << std::hex << std::uppercase << std::setfill('0') << std::setw(2) << red
      << std::setw(2) << green << std::setw(2) << blue << std::dec << std::nouppercase
      << std::setfill(' ') << "  " << light_state(tree, steady_requested);
  if (swatch) {
    out << "  \x1b[48;2;" << red << ';' << green << ';' << blue << 'm' << kSwatch << "\x1b[0m";
  }
  out << '\n';
  print_foreign_notes(out, tree);
}

}  // namespace qorlight::sim
