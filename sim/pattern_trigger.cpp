// SPDX-License-Identifier: MIT
#include "pattern_trigger.h"

#include <algorithm>
#include <charconv>

namespace qorlight::sim {
namespace {

// The kernel recomputes a ramp every this many ms (UPDATE_INTERVAL).
constexpr int64_t kRampStep = 50;

// The least pairs of a pattern that the kernel plays in software.
constexpr std::size_t kLeastSteps = 2;

// The next number of `rest`, which it leaves after the number and one separator: a space, or a
// line end at the very end.
template <typename Number>
std::optional<Number> next_number(std::string_view& rest) {
  Number number{};
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
  if (error != std::errc() || end == rest.data()) {
    return std::nullopt;
  }
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  if (rest == "\n") {
    rest.remove_prefix(1);
  } else if (!rest.empty()) {
    if (rest.front() != ' ' || rest.size() == 1) {
      return std::nullopt;
    }
    rest.remove_prefix(1);
  }
  return number;
}

}  // namespace

std::optional<std::vector<PatternStep>> pattern_steps(std::string_view content) {
  std::vector<PatternStep> steps;
  while (!content.empty()) {
    const std::optional<int32_t> brightness = next_number<int32_t>(content);
    const std::optional<uint32_t> duration =
        brightness ? next_number<uint32_t>(content) : std::nullopt;
    if (!duration || *brightness < 0) {
      return std::nullopt;
    }
    steps.push_back({*brightness, *duration});
  }
  return steps.size() >= kLeastSteps ? std::optional(std::move(steps)) : std::nullopt;
}

std::optional<std::vector<PatternStep>> pattern_steps(const testing::LedFile& file) {
  return file.state == testing::LedFile::State::kOrdinary && !file.cut ? pattern_steps(file.content)
                                                                       : std::nullopt;
}

std::string shown_pattern(const std::vector<PatternStep>& steps) {
  std::string text;
  for (const PatternStep& step : steps) {
    text += (text.empty() ? "" : " ") + std::to_string(step.brightness) + " " +
            std::to_string(step.duration);
  }
  return text + "\n";
}

PatternPlay played(const std::vector<PatternStep>& steps) {
  PatternPlay play{0, 0, 0};
  for (std::size_t index = 0; index < steps.size(); ++index) {
    const PatternStep& step = steps[index];
    const PatternStep& next = steps[(index + 1) % steps.size()];
    const int64_t duration = step.duration;
    if (step.brightness == next.brightness) {
      (step.brightness == 0 ? play.dark_time : play.lit_time) += duration;
    } else {
      play.lit_time += duration / kRampStep * kRampStep + kRampStep;
    }
    play.peak = std::max(play.peak, step.brightness);
  }
  return play;
}

}  // namespace qorlight::sim
