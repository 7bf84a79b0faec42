// SPDX-License-Identifier: MIT
#include "report.h"

#include <string>

#include "escaped_text.h"

namespace qorlight::check {
namespace {

using led::Indicator;
using led::LedDevice;
using led::MultiIndex;

// Both reports use these words, so changing one changes the JSON values too. The switch has no
// default, which lets a compiler warn when a new verdict is not handled.
std::string_view verdict_name(LedDevice::Verdict verdict) {
  switch (verdict) {
    case LedDevice::Verdict::kChosen:
      return "chosen";
    case LedDevice::Verdict::kCandidate:
      return "candidate";
    case LedDevice::Verdict::kIgnored:
      return "ignored";
  }
  return "";
}

// The word of the table of LED modes for `kind` (led_kind.h).
std::string_view kind_name(led::LedKind kind) {
  switch (kind) {
    case led::LedKind::kSeparate:
      return "separate";
    case led::LedKind::kMulticolor:
      return "multicolor";
    case led::LedKind::kSingle:
      return "single";
  }
  return "";
}

// For the text report only: a quote inside `text` stays as it is, because `escaped` changes
// backslashes, control characters and invalid bytes but not quotes. JSON strings go through
// json_string instead.
std::string quoted(std::string_view text) { return "\"" + escaped(text) + "\""; }

// Leaves the words unescaped; callers escape the joined result once, as a second pass would double
// the backslashes.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() ? "" : " ") + word;
  }
  return text;
}

// A multi_index that is absent and one that discovery did not read both give "no"; only a failed
// read gives "unknown".
std::string multicolor_text(const MultiIndex& multi_index) {
  switch (multi_index.state) {
    case MultiIndex::State::kRead:
      return "yes, multi_index " + quoted(joined(multi_index.colors));
    case MultiIndex::State::kError:
      return "unknown: its multi_index cannot be read: " + led::error_text(multi_index.error);
    case MultiIndex::State::kAbsent:
    case MultiIndex::State::kNotRead:
      break;
  }
  return "no";
}

// The system's error text is left out together with its separator when it is empty, so a finding
// without one reads "kind: path: message".
void print_finding(std::ostream& out, const char* kind, const Finding& finding) {
  out << kind << ": " << escaped(finding.path) << ": ";
  if (!finding.error.empty()) {
    out << escaped(finding.error) << ": ";
  }
  out << escaped(finding.message) << "\n";
}

// A JSON string of `shown`, text that is printable UTF-8 already (escaped_text.h): only quotes and
// backslashes need escaping.
std::string json_string(std::string_view shown) {
  // A newline byte in a name arrives here as the four characters \x0a and leaves with its
  // backslash doubled, so a JSON parser gets back the same \x0a that the text report shows.
  std::string text = "\"";
  for (const char c : shown) {
    if (c == '"' || c == '\\') {
      text += '\\';
    }
    text += c;
  }
  return text + "\"";
}

// JSON values. Names and file contents are shown as the text report shows them.
std::string json(std::string_view text) { return json_string(escaped(text)); }

std::string json_bool(bool value) { return value ? "true" : "false"; }

// Empty text becomes null, so a reader can tell "no error" without comparing strings.
std::string json_or_null(const std::string& text) { return text.empty() ? "null" : json(text); }

// The list starts as "[", so a size above 1 means that a word is already in it and a comma is due:
// "a" and "b" give ["a", "b"].
std::string json(const std::vector<std::string>& words) {
  std::string list = "[";
  for (const std::string& word : words) {
    list += (list.size() > 1 ? ", " : "") + json(word);
  }
  return list + "]";
}

// Puts each finding on a line of its own, and the closing bracket too, while an empty list stays
// "[]".
std::string json(const std::vector<Finding>& findings) {
  std::string list = "[";
  for (const Finding& finding : findings) {
    // The std::string around the separator is needed because two plain character literals cannot
    // be joined with +.
    list += std::string(list.size() > 1 ? "," : "") + "\n    {\"path\": " + json(finding.path) +
            ", \"error\": " + json_or_null(finding.error) +
            ", \"message\": " + json(finding.message) + "}";
  }
  return list + (findings.empty() ? "]" : "\n  ]");
}

// `facts` must be the entry at the same index as `device`. Values that could not be found out are
// null, with the reason in the matching _error key; "multicolor" is null, not false, when
// multi_index could not be read.
std::string json(const LedDevice& device, const LedFacts& facts) {
  const MultiIndex& multi_index = device.multi_index;
  const bool read = multi_index.state == MultiIndex::State::kRead;
  const bool error = multi_index.state == MultiIndex::State::kError;
  // The escaped form is ambiguous to a program that needs the real bytes, so name_hex gives them
  // whenever escaping changed the name: "a" followed by a newline gives "610a", while "red" gives
  // null.
  const bool name_changed = escaped(device.name) != device.name;
  return "{\"name\": " + json(device.name) +
         ", \"name_hex\": " + (name_changed ? json(hex_of(device.name)) : "null") +
         ", \"device\": " + json(device.parts.device) + ", \"color\": " + json(device.parts.color) +
         ", \"function\": " + json(device.parts.function) +
         ", \"multicolor\": " + (error ? "null" : json_bool(read)) +
         ", \"multi_index\": " + (read ? json(multi_index.colors) : "null") +
         ", \"multi_index_error\": " + (error ? json(led::error_text(multi_index.error)) : "null") +
         ", \"max_brightness\": " +
         (facts.max_brightness ? std::to_string(*facts.max_brightness) : "null") +
         ", \"max_brightness_error\": " + json_or_null(facts.max_brightness_error) +
         ", \"trigger\": " + (facts.trigger ? json(*facts.trigger) : "null") +
         ", \"trigger_error\": " + json_or_null(facts.trigger_error) +
         ", \"timer\": " + json_bool(facts.offers("timer")) +
         ", \"pattern\": " + json_bool(facts.offers("pattern")) +
         ", \"verdict\": " + json(verdict_name(device.verdict)) +
         ", \"reason\": " + json(device.reason) + "}";
}

// The channel order is printed only for a multicolor LED; the other kinds get null for
// "multi_index", whatever the field holds.
std::string json(const Indicator& indicator) {
  std::vector<std::string> colors;
  for (const led::Channel channel : indicator.multi_index) {
    colors.emplace_back(led::color_of_channel(channel));
  }
  const bool multicolor = indicator.kind == led::LedKind::kMulticolor;
  return "{\"kind\": " + json(kind_name(indicator.kind)) +
         ", \"function\": " + json(indicator.function) + ", \"leds\": " + json(indicator.devices) +
         ", \"multi_index\": " + (multicolor ? json(colors) : "null") +
         ", \"reason\": " + json(indicator.reason) + "}";
}

}  // namespace

// Text from the board passes through `escaped` or `quoted` on its way out. The configure line does
// not, because configure_line already returns printable text and its backslashes would be doubled.
void print_text(const BoardCheck& check, std::ostream& out) {
  const led::Discovery& discovery = check.discovery;
  out << "LED class devices in " << escaped(discovery.class_dir) << ":"
      << (discovery.list_error != 0   ? " cannot be listed"
          : discovery.devices.empty() ? " none"
                                      : "")
      << "\n";
  // Relies on check.facts having one entry per device in the same order; a shorter list would be
  // read past its end.
  for (std::size_t i = 0; i < discovery.devices.size(); ++i) {
    const LedDevice& device = discovery.devices[i];
    const LedFacts& facts = check.facts[i];
    out << "  " << escaped(device.name) << "\n"
        << "    name parts: device " << quoted(device.parts.device) << ", color "
        << quoted(device.parts.color) << ", function " << quoted(device.parts.function) << "\n"
        << "    multicolor: " << multicolor_text(device.multi_index) << "\n"
        << "    max_brightness: "
        << (facts.max_brightness ? std::to_string(*facts.max_brightness)
                                 : "cannot be read: " + escaped(facts.max_brightness_error))
        << "\n"
        << "    trigger: "
        << (facts.trigger ? quoted(*facts.trigger)
                          : "cannot be read: " + escaped(facts.trigger_error))
        << ", timer " << (facts.offers("timer") ? "offered" : "not offered") << ", pattern "
        << (facts.offers("pattern") ? "offered" : "not offered") << "\n"
        << "    " << verdict_name(device.verdict) << ": " << escaped(device.reason) << "\n";
  }
  // An indicator may still have no settings, when configure refuses one of its names; the reason
  // then takes the place of the command line.
  if (discovery.indicator) {
    out << "indicator: " << escaped(joined(discovery.indicator->devices)) << "\n"
        << "  why: " << escaped(discovery.indicator->reason) << "\n"
        << "configure a fixed build for this board: "
        << (check.settings.empty() ? "none: " + escaped(check.no_configure_reason)
                                   : configure_line(check.settings))
        << "\n";
  } else {
    out << "indicator: none: " << escaped(discovery.reason) << "\n";
  }
  for (const Finding& problem : check.problems) {
    print_finding(out, "problem", problem);
  }
  for (const Finding& warning : check.warnings) {
    print_finding(out, "warning", warning);
  }
}

// `exit_status` comes from the caller and is not worked out from `check`, because main also sets
// it to 1 when --save failed.
void print_json(const BoardCheck& check, int exit_status, std::ostream& out) {
  const led::Discovery& discovery = check.discovery;
  out << "{\n  \"sysfs\": " << json(discovery.class_dir) << ",\n  \"leds\": [";
  for (std::size_t i = 0; i < discovery.devices.size(); ++i) {
    out << (i > 0 ? "," : "") << "\n    " << json(discovery.devices[i], check.facts[i]);
  }
  // The "configure" value uses json_string directly, since configure_line is already escaped and
  // `json` would escape it a second time. Keys without a value are written as null or an empty
  // list, not left out, so the set of keys stays the same for every board.
  out << (discovery.devices.empty() ? "]" : "\n  ]")
      << ",\n  \"indicator\": " << (discovery.indicator ? json(*discovery.indicator) : "null")
      << ",\n  \"no_indicator_reason\": " << json_or_null(discovery.reason)
      << ",\n  \"configure\": "
      << (check.settings.empty() ? "null" : json_string(configure_line(check.settings)))
      << ",\n  \"no_configure_reason\": " << json_or_null(check.no_configure_reason)
      << ",\n  \"settings\": " << json(check.settings)
      << ",\n  \"needed_files\": " << json(check.needed_files)
      << ",\n  \"problems\": " << json(check.problems)
      << ",\n  \"warnings\": " << json(check.warnings) << ",\n  \"exit_status\": " << exit_status
      << "\n}\n";
}

}  // namespace qorlight::check
