// Frame time as components see it: the scaled, capped span of the current frame.
#pragma once

namespace engine {

struct Time {
  // Longest frame span handed to components, as common engines cap it.
  static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

  float DeltaTime = 0;          // scaled by TimeScale and capped
  float UnscaledDeltaTime = 0;  // capped, not scaled
  float TimeScale = 1;
  double TimeSinceStart = 0;    // sum of scaled frame spans
  long long FrameCount = 0;
};

}  // namespace engine
