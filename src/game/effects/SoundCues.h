// SoundCues: the game's few sounds and when they play. The scene turns what happened (a
// press, an opened dialog, a sale, a purchase, a milestone) into a request; at the end of
// the frame the most telling request of that frame plays, once. So one press that sells is
// heard as coins, not as a tap and coins on top of each other, and a purchase that reaches
// a milestone rings the milestone alone.
//
// A cue that started a moment ago is not started again (RepeatGapSeconds): the bot buying
// every frame, or a finger drumming on a button, is a patter rather than a buzz.
#pragma once

#include <array>
#include <optional>

#include "engine/scene/Component.h"

namespace game {

// In rising importance: where two come in one frame, the later in this list plays.
enum class SoundCue { Tap, DialogOpened, Sale, Purchase, Milestone };

class SoundCues : public engine::Component {
 public:
  static constexpr int CueCount = 5;
  static constexpr float RepeatGapSeconds = 0.08f;

  // The sound's name in the content's sounds/ folder.
  static const char* SoundName(SoundCue cue);

  void Request(SoundCue cue);
  // The cue the current frame will play, if any.
  std::optional<SoundCue> Pending() const { return pending; }

  // Reads every sound before the first frame, so the first press is not held up by a file.
  void Start() override;
  void LateUpdate() override;

 private:
  std::optional<SoundCue> pending;
  double secondsRunning = 0;
  std::array<std::optional<double>, CueCount> lastStarted{};
};

}  // namespace game
