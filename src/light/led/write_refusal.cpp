// SPDX-License-Identifier: MIT
#include "light/led/write_refusal.h"

namespace qorlight::led {
namespace {

WriteRefusal judge = nullptr;  // constant-initialised: refuses nothing until a test sets one

}  // namespace

void set_write_refusal(WriteRefusal refusal) { judge = refusal; }

bool write_refused(const char* path, std::string_view text) {
  return judge != nullptr && judge(path, text);
}

}  // namespace qorlight::led
