/*
 * Holds at most one requested cue at a time and plays it in LateUpdate, using the enum value both
 * as the rank between requests and as the index into the name and last-start arrays.
 */
#include "game/effects/SoundCues.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/runtime/Engine.h"

namespace game {

namespace {

constexpr std::array<const char*, SoundCues::CueCount> SoundNames = {"tap", "dialog", "coins", "purchase", "milestone"};

std::size_t IndexOf(SoundCue cue) { return static_cast<std::size_t>(cue); }

}  // namespace

const char* SoundCues::SoundName(SoundCue cue) { return SoundNames[IndexOf(cue)]; }

void SoundCues::Request(SoundCue cue) {
  if (!pending || IndexOf(cue) > IndexOf(*pending)) pending = cue;
}

void SoundCues::Start() {
  engine::SoundPlayer& player = engine::SoundPlayer::Of(engine::Engine::Current());
  for (const char* name : SoundNames) player.Load(name);
}

void SoundCues::LateUpdate() {
  // Real time, not game time: a slowed or paused game still answers a press at once.
  secondsRunning += engine::Engine::Current().GetTime().UnscaledDeltaTime;
  if (!pending) return;
  const SoundCue cue = *pending;
  pending.reset();
  std::optional<double>& last = lastStarted[IndexOf(cue)];
  // The request is already cleared here, so a cue inside the gap is dropped, not delayed. A
  // dropped cue leaves last unchanged, so steady requests cannot postpone the next start.
  if (last && secondsRunning - *last < RepeatGapSeconds) return;
  last = secondsRunning;
  engine::SoundPlayer::Of(engine::Engine::Current()).Play(SoundName(cue));
}

}  // namespace game
