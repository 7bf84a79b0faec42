// One light service's session with the library: requests carried out in order in one process,
// so the battery light's remembered state carries from one request to the next.
#ifndef QORLIGHT_SIM_SESSION_H
#define QORLIGHT_SIM_SESSION_H

#include <cstdint>
#include <ostream>

#include "request.h"

namespace qorlight::sim {

class Session {
 public:
  /// Prints to `out`; with `swatch`, the LEDs' color in 24-bit terminal color as well. Takes the
  /// log stand-in over: its records are captured per request and shown with it, not echoed.
  /// Works on the LED tree under the working directory.
  Session(std::ostream& out, bool swatch);

  /// Carries out `request` and prints its outcome: a library call's status with its meaning, the
  /// records the call produced and then the LEDs; for the simulator's own requests what changed.
  /// Returns the library's status; 0 or -1 for the simulator's own requests.
  int32_t execute(const Request& request);

 private:
  int32_t carry_out(const InfoRequest& request);
  int32_t carry_out(const TurnOnRequest& request);
  int32_t carry_out(const TurnOnMultiRequest& request);
  int32_t carry_out(const TurnOffRequest& request);
  int32_t carry_out(const ShowRequest& request);
  int32_t carry_out(const SwitchRequest& request);
  int32_t carry_out(const BreakRequest& request);
  int32_t carry_out(const RepairRequest& request);

  /// Makes the library call `call`, then prints its status, records and the LEDs.
  template <typename Call>
  int32_t drive_leds(Call call);
  /// Prints the records captured since the call began, as the log stand-in prints them.
  void print_records();
  void show_leds();

  std::ostream& out_;
  bool swatch_;
};

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_SESSION_H
