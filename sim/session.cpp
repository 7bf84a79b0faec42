#include "session.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "display.h"
#include "led_tree.h"
#include "qorlight/qorlight.h"
#include "zelog/zelog_test.h"

namespace qorlight::sim {
namespace {

// Every library call starts with an empty capture, so it shows exactly its own records.
void start_records() { ZeLogTestStartCapture(); }

}  // namespace

Session::Session(std::ostream& out, bool swatch) : out_(out), swatch_(swatch) {
  ZeLogTestSetEcho(false);
  start_records();
}

int32_t Session::execute(const Request& request) {
  return std::visit([this](const auto& typed) { return carry_out(typed); }, request);
}

void Session::print_records() {
  ZeLogTestRecord record{};
  for (std::size_t index = 0; ZeLogTestGetRecord(index, &record); ++index) {
    print_record(out_, record);
  }
}

void Session::show_leds() { print_leds(out_, read_tree(), swatch_); }

int32_t Session::carry_out(const InfoRequest& /*request*/) {
  start_records();
  std::vector<QorLightInfo> lights;
  const int32_t status = get_info(lights);
  print_status(out_, status);
  print_lights(out_, lights);
  print_records();
  return status;
}

template <typename Call>
int32_t Session::drive_leds(Call call) {
  start_records();
  const int32_t status = call();
  print_status(out_, status);
  print_records();
  show_leds();
  return status;
}

int32_t Session::carry_out(const TurnOnRequest& request) {
  return drive_leds([&request] { return turn_on(request.light_id, request.effect); });
}

int32_t Session::carry_out(const TurnOnMultiRequest& request) {
  return drive_leds([&request] { return turn_on_multi(request.light_id, request.colors); });
}

int32_t Session::carry_out(const TurnOffRequest& request) {
  return drive_leds([&request] { return turn_off(request.light_id); });
}

int32_t Session::carry_out(const ShowRequest& /*request*/) {
  show_leds();
  return 0;
}

int32_t Session::carry_out(const SwitchRequest& request) {
  if (request.which == LogSwitch::kPrivacy) {
    ZeLogTestSetPrivateSwitch(request.on);
    out_ << (request.on ? "  privacy switch on: values in records are hidden unless debug is on\n"
                        : "  privacy switch off: values in records are shown\n");
  } else {
    ZeLogTestSetDebug(request.on);
    out_ << (request.on ? "  debug on: values in records are shown\n"
                        : "  debug off: values in records are hidden while privacy is on\n");
  }
  return 0;
}

int32_t Session::carry_out(const BreakRequest& request) {
  std::error_code error;
  if (!break_led_file(request.file, error)) {
    out_ << "  cannot break " << request.file << ": " << error.message() << '\n';
    return -1;
  }
  out_ << "  " << request.file << " now fails every write\n";
  show_leds();
  return 0;
}

int32_t Session::carry_out(const RepairRequest& /*request*/) {
  std::error_code error;
  int repaired = 0;
  if (!repair_tree(repaired, error)) {
    out_ << "  cannot repair: " << error.message() << '\n';
    return -1;
  }
  out_ << "  " << repaired << (repaired == 1 ? " file" : " files") << " repaired, holding 0\n";
  show_leds();
  return 0;
}

}  // namespace qorlight::sim
