// SPDX-License-Identifier: MIT
#include "tools/json_syntax.h"

#include <cstddef>

namespace qorlight::testing {
namespace {

// The length of the UTF-8 sequence at `at`, 0 when it is not valid (overlong forms, surrogates
// and code points above U+10FFFF are not).
std::size_t utf8_length(std::string_view text, std::size_t at) {
  // Reading past the end gives 0, which is no continuation byte and lies below every second-byte
  // range here, so a sequence cut off by the end of the text comes out as invalid without a length
  // check of its own.
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0U;
  };
  const unsigned lead = byte(0);
  const auto continuation = [&](std::size_t i) { return (byte(i) & 0xc0U) == 0x80U; };
  if (lead < 0x80) {
    return 1;
  }
  // 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII. With the
  // bytes 0x80 to 0xbf, which cannot lead, they fall through to the final 0.
  if (lead >= 0xc2 && lead <= 0xdf) {
    return continuation(1) ? 2 : 0;
  }
  if (lead >= 0xe0 && lead <= 0xef) {
    // The second byte carries the limits: after 0xe0 anything below 0xa0 would be overlong, and
    // after 0xed anything above 0x9f would be a surrogate (ed a0 80 is U+D800).
    const unsigned low = lead == 0xe0 ? 0xa0 : 0x80;
    const unsigned high = lead == 0xed ? 0x9f : 0xbf;
    return byte(1) >= low && byte(1) <= high && continuation(2) ? 3 : 0;
  }
  if (lead >= 0xf0 && lead <= 0xf4) {
    // After 0xf0 a second byte below 0x90 would be overlong; after 0xf4 one above 0x8f would pass
    // U+10FFFF, as f4 90 80 80 would be U+110000.
    const unsigned low = lead == 0xf0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xf4 ? 0x8f : 0xbf;
    return byte(1) >= low && byte(1) <= high && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

// Recursive descent over one text: value() picks a rule by the next character, and the rules
// advance at_ and return false once fail() has recorded why. An instance is good for a single
// error() call, since at_ and failure_ are not reset.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::string error() {
    // The encoding is checked first, so string() can pass over bytes from 0x80 up without decoding
    // them.
    if (std::string error = utf8_error(text_); !error.empty()) {
      return error;
    }
    if (!value()) {
      return failure_;
    }
    skip_space();
    return at_ == text_.size() ? "" : fail("text after the value");
  }

 private:
  std::string fail(const char* what) {
    // The first failure is kept, as it is the innermost: in {"\x"} string() records "a bad escape
    // at byte 4", and the "a bad key" that follows on the way out changes nothing.
    if (failure_.empty()) {
      failure_ = std::string(what) + " at byte " + std::to_string(at_);
    }
    return failure_;
  }

  void skip_space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool take(char c) {
    skip_space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) {
      fail("a bad literal");
      return false;
    }
    at_ += word.size();
    return true;
  }

  bool digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      ++at_;
    }
    return at_ > start;
  }

  // Takes the next character when it is one of `chars`.
  bool next_of(std::string_view chars) {
    if (at_ < text_.size() && chars.find(text_[at_]) != std::string_view::npos) {
      ++at_;
      return true;
    }
    return false;
  }

  bool number() {
    next_of("-");
    // A leading 0 stands alone: "01" is read as 0, and the 1 left over is then reported as text
    // after the value at byte 1.
    if (!next_of("0") && !digits()) {
      fail("a bad number");
      return false;
    }
    if (next_of(".") && !digits()) {
      fail("a bad fraction");
      return false;
    }
    if (next_of("eE")) {
      next_of("+-");
      if (!digits()) {
        fail("a bad exponent");
        return false;
      }
    }
    return true;
  }

  bool string() {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') {
        return true;
      }
      if (c < 0x20) {
        fail("a control character in a string");
        return false;
      }
      if (c != '\\') {
        continue;
      }
      // At the end of the text the escape becomes a NUL, which is not among the allowed
      // characters, so a trailing backslash is a bad escape.
      const char escape = at_ < text_.size() ? text_[at_++] : '\0';
      if (escape == 'u') {
        for (int i = 0; i < 4; ++i, ++at_) {
          const char h = at_ < text_.size() ? text_[at_] : '\0';
          if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F'))) {
            fail("a bad \\u escape");
            return false;
          }
        }
      } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
        fail("a bad escape");
        return false;
      }
    }
    fail("an unterminated string");
    return false;
  }

  // Closing at once is accepted only before the first member. After a comma a member must follow,
  // so "[1,]" calls value() on the bracket and fails with "a bad number at byte 3".
  template <typename Member>
  bool sequence(char close, Member member) {
    ++at_;  // the opening bracket
    if (take(close)) {
      return true;
    }
    do {
      if (!member()) {
        return false;
      }
    } while (take(','));
    if (!take(close)) {
      fail("a missing comma or closing bracket");
      return false;
    }
    return true;
  }

  bool value() {
    skip_space();
    if (at_ >= text_.size()) {
      fail("a missing value");
      return false;
    }
    switch (text_[at_]) {
      case '{':
        return sequence('}', [this] {
          skip_space();
          if (at_ >= text_.size() || text_[at_] != '"' || !string()) {
            fail("a bad key");
            return false;
          }
          if (!take(':')) {
            fail("a missing colon");
            return false;
          }
          return value();
        });
      case '[':
        return sequence(']', [this] { return value(); });
      case '"':
        return string();
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      // Whatever starts no other value lands here, so a stray letter is reported as a bad number.
      default:
        return number();
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string failure_;
};

}  // namespace

std::string utf8_error(std::string_view text) {
  // The step is the sequence's own length, so `at` stands on a lead byte at each turn and the
  // reported byte is where the bad sequence begins.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_length(text, at);
    if (length == 0) {
      return "not UTF-8 at byte " + std::to_string(at);
    }
    at += length;
  }
  return "";
}

std::string json_syntax_error(std::string_view text) { return Parser(text).error(); }

}  // namespace qorlight::testing
