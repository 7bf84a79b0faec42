// SPDX-License-Identifier: MIT
#include "request.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "led_tree.h"
#include "printable.h"

namespace qorlight::sim {
namespace {

// Turns one line of a script into a typed request or an error message. parse_line strips the
// comment and the outer blanks, takes the first word as the request's name and lets parse_request
// choose the steps for it. One RequestParser carries the unread text through these steps, which
// are chained with && so that the first failure stops the rest and its message stands. The
// expected form has to be set before a step that can fail, because fail quotes it.
bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Six hex digits, the color's form after an optional '#'.
bool is_rrggbb(std::string_view word) {
  bool all_hex = word.size() == 6;
  for (const char c : word) {
    all_hex = all_hex && std::isxdigit(static_cast<unsigned char>(c)) != 0;
  }
  return all_hex;
}

// Takes the next blank-separated word off the front of `rest`.
std::optional<std::string_view> next_word_of(std::string_view& rest) {
  while (!rest.empty() && is_blank(rest.front())) {
    rest.remove_prefix(1);
  }
  if (rest.empty()) {
    return std::nullopt;
  }
  std::size_t length = 0;
  while (length < rest.size() && !is_blank(rest[length])) {
    ++length;
  }
  // The word is a view into the caller's text, not a copy; comment_start relies on this to turn
  // its address into an offset.
  const std::string_view word = rest.substr(0, length);
  rest.remove_prefix(length);
  return word;
}

// Where the comment of `line` begins: at a word that starts with '#', except a #RRGGBB color
// after the request's name, so that a color copied from the display reads as a color.
std::size_t comment_start(std::string_view line) {
  std::string_view rest = line;
  bool first_word = true;
  while (const std::optional<std::string_view> word = next_word_of(rest)) {
    // In "on 1 #ff0000 # red" the comment begins at the second '#'. As the first word, "#ff0000"
    // begins one itself, and a '#' inside a word does not. Six hex digits after the name stay in
    // the request even if meant as a remark, so "show #facade" is refused for an extra word.
    if (word->front() == '#' && (first_word || !is_rrggbb(word->substr(1)))) {
      return static_cast<std::size_t>(word->data() - line.data());
    }
    first_word = false;
  }
  return line.size();
}

// How a FILE names an LED file of this build: "CHANNEL/NAME such as green/delay_on".
std::string led_file_form() {
  return std::string(kSimMode.kind == led::LedKind::kMulticolor ? "LED" : "CHANNEL") +
         "/NAME such as " + example_led_file(kSimMode);
}

// Parses the words of one request from the front. Each `take_` step stores what it read and
// returns true, or records what is wrong, together with the request's form, and returns false.
class RequestParser {
 public:
  // Only views of the text and of the forms are kept, so both must outlive the parser.
  explicit RequestParser(std::string_view text) : rest_(text) {}

  std::optional<std::string_view> next_word() { return next_word_of(rest_); }

  /// The form quoted in every error of the current request.
  void expect_form(std::string_view form) { form_ = form; }

  // Returns false so that a step can report and end in one `return fail(...)`.
  bool fail(const std::string& what) {
    error_ = what + "; expected: " + std::string(form_);
    return false;
  }

  bool take_word(std::string_view what, std::string_view& word) {
    const std::optional<std::string_view> taken = next_word();
    if (!taken) {
      return fail("missing " + std::string(what));
    }
    word = *taken;
    return true;
  }

  bool take_int32(std::string_view what, int32_t& value) {
    std::string_view word;
    return take_word(what, word) && read_int32(word, what, value);
  }

  // A whole word as a signed 32-bit decimal; values outside the range are refused, not wrapped.
  bool read_int32(std::string_view word, std::string_view what, int32_t& value) {
    // Takes a leading minus but no plus sign.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Checked before the trailing characters, so "2147483648x" is reported as out of range.
    if (error == std::errc::result_out_of_range) {
      return fail(quoted(word) + " is outside the 32-bit range of " + std::string(what));
    }
    // from_chars stops happily after the 12 of "12ab"; comparing the end refuses such a word.
    if (error != std::errc() || end != word.data() + word.size()) {
      return fail(quoted(word) + " is not " + std::string(what));
    }
    return true;
  }

  bool take_light(int32_t& light_id) {
    std::string_view word;
    if (!take_word("LIGHT", word)) {
      return false;
    }
    // The two names are shorthands for 1 and 2. Any other 32-bit number passes as given, negative
    // ones included.
    if (word == "battery" || word == "notifications") {
      light_id = word == "battery" ? 1 : 2;
      return true;
    }
    return read_int32(word, "a LIGHT (a number, battery or notifications)", light_id);
  }

  bool take_color(std::string_view word, ColorValue& color) {
    // rfind from position 0 looks at the first character alone, so just one '#' is dropped.
    const std::string_view hex = word.substr(word.rfind('#', 0) == 0 ? 1 : 0);
    uint32_t rgb = 0;
    // The form is checked first because from_chars would also accept shorter numbers, such as
    // "fff".
    if (!is_rrggbb(hex) ||
        std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16).ec != std::errc()) {
      return fail(quoted(word) + " is not a COLOR (RRGGBB or #RRGGBB hex)");
    }
    // "1280ff" gives red 0x12, green 0x80 and blue 0xff; each cast keeps the lowest eight bits.
    color.red = static_cast<uint8_t>(rgb >> 16);
    color.green = static_cast<uint8_t>(rgb >> 8);
    color.blue = static_cast<uint8_t>(rgb);
    return true;
  }

  bool take_flash_effect(QorLightFlashEffect& flash) {
    const std::optional<std::string_view> kind = next_word();
    // The effect is optional: without a further word, `flash` stays as the caller made it.
    if (!kind) {
      return true;  // steady
    }
    if (*kind == "blink") {
      flash.flash_mode = 1;
    } else if (*kind != "mode") {
      // After "mode" the number is read here, so that both forms go on to the same pair of times.
      return fail("unexpected " + quoted(*kind) + " where blink or mode may follow");
    } else if (!take_int32("a flash mode N", flash.flash_mode)) {
      return false;
    }
    return take_int32("an ON_MS time", flash.on_time) &&
           take_int32("an OFF_MS time", flash.off_time);
  }

  bool take_on_off(bool& on) {
    std::string_view word;
    if (!take_word("on or off", word)) {
      return false;
    }
    if (word != "on" && word != "off") {
      return fail(quoted(word) + " is not on or off");
    }
    on = word == "on";
    return true;
  }

  bool take_led_file(std::string& file) {
    std::string_view word;
    if (!take_word("FILE", word)) {
      return false;
    }
    if (!is_led_file(word)) {
      return fail(quoted(word) + " is not an LED FILE (" + led_file_form() + ")");
    }
    // Copied, because the word is only a view into the line and the request may be kept longer.
    file = std::string(word);
    return true;
  }

  bool at_end() {
    const std::optional<std::string_view> extra = next_word();
    // A leftover word fails the whole request, so "off 1 2" does not pass as "off 1".
    return !extra || fail("unexpected " + quoted(*extra));
  }

  std::string& error() { return error_; }

 private:
  std::string_view rest_;
  std::string_view form_;
  std::string error_;
};

bool parse_on(RequestParser& parser, TurnOnRequest& request) {
  parser.expect_form("on LIGHT COLOR [blink ON_MS OFF_MS | mode N ON_MS OFF_MS]");
  std::string_view color;
  // The order of the operands is the order of the words on the line. The color is first taken as a
  // plain word, so a missing one is reported differently from a malformed one.
  return parser.take_light(request.light_id) && parser.take_word("COLOR", color) &&
         parser.take_color(color, request.effect.light_color.color_value) &&
         parser.take_flash_effect(request.effect.flash_effect) && parser.at_end();
}

// The list may be empty: the library's answer to an empty list is worth seeing.
bool parse_multi(RequestParser& parser, TurnOnMultiRequest& request) {
  parser.expect_form("multi LIGHT COLOR...");
  if (!parser.take_light(request.light_id)) {
    return false;
  }
  // The loop runs until no word is left, which makes a closing at_end needless.
  while (const std::optional<std::string_view> word = parser.next_word()) {
    // The entry is added before its color is checked; after a bad color parse_request drops the
    // request with it.
    if (!parser.take_color(*word, request.colors.emplace_back().color_value)) {
      return false;
    }
  }
  return true;
}

std::optional<Request> parse_request(RequestParser& parser, std::string_view name) {
  // The name alone is the whole form of the requests without arguments; the other branches replace
  // it.
  parser.expect_form(name);
  bool parsed = false;
  Request request;
  if (name == "info" || name == "show" || name == "repair" || name == "reset" || name == "help" ||
      name == "quit") {
    parsed = parser.at_end();
    // The last case stands for quit by elimination, so a name added to the condition above needs
    // its own case here.
    request = name == "info"     ? Request{InfoRequest{}}
              : name == "show"   ? Request{ShowRequest{}}
              : name == "repair" ? Request{RepairRequest{}}
              : name == "reset"  ? Request{ResetRequest{}}
              : name == "help"   ? Request{HelpRequest{}}
                                 : Request{QuitRequest{}};
  } else if (name == "on") {
    // emplace makes the request one of this type and returns it, so the parser fills its fields in
    // place.
    parsed = parse_on(parser, request.emplace<TurnOnRequest>());
  } else if (name == "multi") {
    parsed = parse_multi(parser, request.emplace<TurnOnMultiRequest>());
  } else if (name == "off") {
    parser.expect_form("off LIGHT");
    parsed = parser.take_light(request.emplace<TurnOffRequest>().light_id) && parser.at_end();
  } else if (name == "privacy" || name == "debug") {
    auto& toggle = request.emplace<SwitchRequest>();
    toggle.which = name == "privacy" ? LogSwitch::kPrivacy : LogSwitch::kDebug;
    parser.expect_form(name == "privacy" ? "privacy on|off" : "debug on|off");
    parsed = parser.take_on_off(toggle.on) && parser.at_end();
  } else if (name == "break") {
    parser.expect_form("break FILE");
    parsed = parser.take_led_file(request.emplace<BreakRequest>().file) && parser.at_end();
  } else {
    parser.expect_form(
        "info, on, multi, off, show, privacy, debug, break, repair, reset, help or quit");
    // fail returns false, so an unknown name takes the same way out as a malformed request.
    parsed = parser.fail("unknown request " + quoted(name));
  }
  // A request that failed midway is partly filled and is not handed on.
  return parsed ? std::optional<Request>(std::move(request)) : std::nullopt;
}

}  // namespace

std::string request_help() {
  return std::string(R"(Requests, one a line:
  info                                  list the lights (get_info)
  on LIGHT COLOR                        steady color (turn_on, flash mode 0)
  on LIGHT COLOR blink ON_MS OFF_MS     blinking color (flash mode 1)
  on LIGHT COLOR mode N ON_MS OFF_MS    any flash mode, as given
  multi LIGHT COLOR...                  color list (turn_on_multi)
  off LIGHT                             darken the LEDs (turn_off)
  show                                  print the LEDs
  privacy on|off, debug on|off          the log service's switches (privacy starts on)
  break FILE                            make one LED file fail every write (a max_brightness, every read)
  repair                                make every file that break broke whole again
  reset                                 both lights off, the tree's files and the switches as new
  help                                  this list
  quit                                  end the run, as the end of the input does
LIGHT is a number or battery/notifications; COLOR is RRGGBB or #RRGGBB hex; numbers are 32-bit.
FILE is one of the LED files of this build's LED mode, such as )") +
         example_led_file(kSimMode) + " (the " + kSimMode.title + R"( LED mode).
A word starting with # begins a comment, except a #RRGGBB color after the request's name.
Each request prints its status, the log records it produced and the LEDs. Anything else at an
LED file's place (a link, a hard-linked file, a fifo, ...) or a link in place of one of the tree's
directories is shown, left there and counts as a failure.
)";
}

std::string_view request_text(std::string_view line) {
  // The comment goes first, so that the blanks before it are trimmed too: "  off 1  # night"
  // becomes "off 1".
  line = line.substr(0, comment_start(line));
  while (!line.empty() && is_blank(line.front())) {
    line.remove_prefix(1);
  }
  while (!line.empty() && is_blank(line.back())) {
    line.remove_suffix(1);
  }
  return line;
}

ParsedLine parse_line(std::string_view line) {
  RequestParser parser(request_text(line));
  const std::optional<std::string_view> name = parser.next_word();
  // A blank line or a mere comment is no error: the result is empty.
  if (!name) {
    return {};
  }
  std::optional<Request> request = parse_request(parser, *name);
  // The error is moved out after parsing is done. Only fail writes it, and a step that fails makes
  // the request fail, so a parsed request comes with an empty error.
  return {std::move(request), std::move(parser.error())};
}

}  // namespace qorlight::sim
