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

std::optional<int32_t> number_in(const LedFile& file) {
  if (file.state != LedFile::State::kOrdinary) {
    return std::nullopt;
  }
  int32_t value = 0;
  const char* const end = file.content.data() + file.content.size();
  const auto result = std::from_chars(file.content.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) {
    return std::nullopt;
  }
  return value;
}

std::string shown(const LedFile& file) {
  switch (file.state) {
    case LedFile::State::kOrdinary:
      return file.content.empty() ? "\"\"" : printable(file.content);
    case LedFile::State::kBroken:
      return "broken";
    case LedFile::State::kMissing:
      break;
  }
  return "missing";
}

// What one channel shows, as the kernel would drive it from these files. Empty when the
// brightness is not a number.
std::string channel_state(const LedChannel& channel) {
  const std::optional<int32_t> brightness = number_in(channel.brightness);
  if (!brightness) {
    return {};
  }
  if (*brightness == 0) {
    return "off";
  }
  const std::optional<int32_t> on_time = number_in(channel.delay_on);
  const std::optional<int32_t> off_time = number_in(channel.delay_off);
  if (on_time && off_time && *on_time >= 1 && *off_time >= 1) {
    return "blinking " + std::to_string(*on_time) + " ms on, " + std::to_string(*off_time) +
           " ms off";
  }
  return "steady";
}

uint8_t channel_byte(const LedChannel& channel) {
  return static_cast<uint8_t>(std::clamp(number_in(channel.brightness).value_or(0), 0, 255));
}

// Shared by all lit channels, or "mixed" when they disagree, as after a failed write.
std::string light_state(const std::array<LedChannel, 3>& channels) {
  std::string common = "off";
  for (const LedChannel& channel : channels) {
    const std::string state = channel_state(channel);
    if (state.empty()) {
      return "unknown: " + std::string(channel.name) + " brightness " +
             (channel.brightness.state == LedFile::State::kOrdinary
                  ? "is not a number"
                  : "is " + shown(channel.brightness));
    }
    if (state == "off" || state == common) {
      continue;
    }
    if (common != "off") {
      return "mixed (the channels differ)";
    }
    common = state;
  }
  return common;
}

}  // namespace

bool terminal_colors_wanted() {
  const char* const no_color = std::getenv("NO_COLOR");
  return isatty(STDOUT_FILENO) == 1 && (no_color == nullptr || *no_color == '\0');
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

void print_leds(std::ostream& out, const std::array<LedChannel, 3>& channels, bool swatch) {
  for (const LedChannel& channel : channels) {
    const std::string state = channel_state(channel);
    out << "  " << std::left << std::setw(6) << channel.name << " brightness "
        << std::setw(kValueWidth) << shown(channel.brightness) << "  delay_on "
        << std::setw(kValueWidth) << shown(channel.delay_on) << "  delay_off "
        << std::setw(kValueWidth) << shown(channel.delay_off) << std::right << "  "
        << (state.empty() ? "unknown" : state) << '\n';
  }
  const int red = channel_byte(channels[0]);
  const int green = channel_byte(channels[1]);
  const int blue = channel_byte(channels[2]);
  out << "  light  #" << std::hex << std::uppercase << std::setfill('0') << std::setw(2) << red
      << std::setw(2) << green << std::setw(2) << blue << std::dec << std::nouppercase
      << std::setfill(' ') << "  " << light_state(channels);
  if (swatch) {
    out << "  \x1b[48;2;" << red << ';' << green << ';' << blue << 'm' << kSwatch << "\x1b[0m";
  }
  out << '\n';
}

}  // namespace qorlight::sim
