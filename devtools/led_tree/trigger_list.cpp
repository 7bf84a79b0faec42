// SPDX-License-Identifier: MIT
#include "led_tree/trigger_list.h"

#include <string>

#include "led_tree/led_file_ops.h"

namespace qorlight::testing {
namespace {

// More than any list of triggers a kernel shows.
constexpr std::size_t kListLimit = 4096;

// Calls `visit` with each word of `content`, separated by spaces and a line end, until it returns
// true; true when one did.
template <typename Visit>
bool any_word(std::string_view content, Visit visit) {
  // "[none] timer\n" yields "[none]", then "timer"; two separators in a row yield an empty word,
  // which is not visited.
  while (!content.empty()) {
    const std::size_t end = content.find_first_of(" \n");
    const std::string_view word = content.substr(0, end);
    if (!word.empty() && visit(word)) {
      return true;
    }
    // The last word had no separator after it. Going on would wrap npos + 1 to 0, remove nothing
    // and loop forever.
    if (end == std::string_view::npos) {
      break;
    }
    content.remove_prefix(end + 1);
  }
  return false;
}

bool bracketed(std::string_view word) {
  // The size check keeps `front` and `back` off an empty word; "[]" passes, with an empty name
  // inside.
  return word.size() >= 2 && word.front() == '[' && word.back() == ']';
}

}  // namespace

bool is_trigger_list(std::string_view content) { return any_word(content, bracketed); }

bool offers_trigger(std::string_view content, std::string_view name) {
  // "[none] timer pattern\n" offers "none" and "timer" but not "heartbeat", while plain "none"
  // offers all three.
  return !is_trigger_list(content) || any_word(content, [name](std::string_view word) {
    return (bracketed(word) ? word.substr(1, word.size() - 2) : word) == name;
  });
}

std::string trigger_list_with_active(std::string_view list, std::string_view trigger) {
  std::string text;
  // Returning false for each word makes `any_word` walk the whole list. With "timer", "[none]
  // timer pattern\n" becomes "none [timer] pattern\n"; a trigger the list lacks leaves no name in
  // brackets.
  any_word(list, [&](std::string_view word) {
    const std::string_view name = bracketed(word) ? word.substr(1, word.size() - 2) : word;
    if (!name.empty()) {
      text += text.empty() ? "" : " ";
      text += name == trigger ? "[" + std::string(name) + "]" : std::string(name);
    }
    return false;
  });
  return text + "\n";
}

bool refused_by_trigger_list(const char* path, std::string_view text) {
  const std::string_view file(path);
  const std::size_t slash = file.rfind('/');
  // A path without a slash is compared whole.
  if (file.substr(slash == std::string_view::npos ? 0 : slash + 1) != "trigger") {
    return false;
  }
  const LedFile trigger = read_led_file(path, kListLimit, DirectoryLinks::kFollowed);
  return trigger.state == LedFile::State::kOrdinary && !offers_trigger(trigger.content, text);
}

}  // namespace qorlight::testing
