#pragma once
// How the pin set counts standing pins over a list of balls, apart from the calculator: what the
// score tests feed it ball by ball.

#include <vector>

namespace scoring_test {

// Each ball as the pin set sees it: the pins standing after it, and whether it met a fresh rack.
// The rack is fresh before the first ball of a frame and again after a strike or spare in the
// tenth frame; otherwise a ball meets what the previous ball left.
struct RackBall {
  int left;
  bool freshRack;
};

inline std::vector<RackBall> Rack(const std::vector<int>& felled) {
  std::vector<RackBall> balls;
  int standing = 10;
  bool fresh = true;
  int frame = 0;
  for (int pins : felled) {
    standing -= pins;
    balls.push_back({standing, fresh});
    const bool frameOver = frame < 9 && (standing == 0 || !fresh);
    if (frameOver) ++frame;
    if (frameOver || standing == 0) {
      standing = 10;
      fresh = true;
    } else {
      fresh = false;
    }
  }
  return balls;
}

inline std::vector<int> PinsLeftAfterEachBall(const std::vector<int>& felled) {
  std::vector<int> left;
  for (const RackBall& b : Rack(felled)) left.push_back(b.left);
  return left;
}

}  // namespace scoring_test
