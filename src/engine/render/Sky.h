#pragma once
// The sky and time of day of a scene: a calendar date and an hour that place the sun, and whether
// it is day or night at that hour.

#include "engine/core/Component.h"

namespace engine {

class Sky : public Component {
 public:
  int year = 2000;
  int month = 6;   ///< 1..12
  int day = 21;    ///< 1..31
  float hour = 12.0f;  ///< 0..24, fractional: 14.5 is half past two in the afternoon

  /// Sets the date and hour of the cycle (from the device clock, say).
  void SetCycle(int y, int m, int d, float h) {
    year = y;
    month = m;
    day = d;
    hour = h;
  }
  /// Daylight between 6:00 and 18:00.
  bool IsDay() const { return hour >= 6.0f && hour < 18.0f; }
};

}  // namespace engine
