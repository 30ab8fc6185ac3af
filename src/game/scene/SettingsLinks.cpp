// The settings panel's rows and what each setting changes on screen.
#include <string>

#include "engine/audio/SoundPlayer.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTraversal.h"
#include "game/effects/CurrencySprayer.h"
#include "game/scene/EffectsScene.h"
#include "game/scene/MainScreen.h"
#include "game/scene/SceneLinks.h"
#include "game/support/PlayerSettings.h"
#include "game/ui/GameUI.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/Toast.h"

namespace game {

namespace {

std::string OnOff(bool on) { return on ? "On" : "Off"; }
std::string Percent(int percent) { return std::to_string(percent) + " %"; }

void AddRows(PlayerSettings& settings, SettingsPanel& panel) {
  engine::Ref<PlayerSettings> bound(&settings);
  // Each row reads and steps its setting through the Ref, so a row pressed after the game
  // was torn down does nothing.
  auto value = [bound](auto read) {
    return [bound, read]() -> std::string { return bound ? read(*bound.Get()) : std::string(); };
  };
  auto press = [bound](auto change) {
    return [bound, change] {
      if (PlayerSettings* live = bound.Get()) change(*live);
    };
  };
  panel.AddRow({"notation", "Numbers",
                value([](const PlayerSettings& s) { return std::string(AmountNotation::Name(s.GetNotation())); }),
                press([](PlayerSettings& s) { s.StepNotation(); })});
  panel.AddRow({"motion", "Reduce motion", value([](const PlayerSettings& s) { return OnOff(s.ReducesMotion()); }),
                press([](PlayerSettings& s) { s.SetReduceMotion(!s.ReducesMotion()); })});
  panel.AddRow({"text-size", "Text size", value([](const PlayerSettings& s) { return Percent(s.TextSizePercent()); }),
                press([](PlayerSettings& s) { s.StepTextSize(); })});
  // The setting is kept either way, for a later start on a machine with sound; the row says
  // why nothing is heard.
  panel.AddRow({"sound", "Sound", value([](const PlayerSettings& s) {
                  const bool silent = engine::Engine::HasCurrent() &&
                                      engine::SoundPlayer::Of(engine::Engine::Current()).FoundNoDevice();
                  return OnOff(s.SoundOn()) + (silent ? ", no audio device" : "");
                }),
                press([](PlayerSettings& s) { s.SetSoundOn(!s.SoundOn()); })});
  panel.AddRow({"volume", "Volume", value([](const PlayerSettings& s) { return Percent(s.VolumePercent()); }),
                press([](PlayerSettings& s) { s.StepVolume(); })});
}

void Apply(const PlayerSettings& settings, engine::Scene& scene, const EffectsSceneParts& effects, const MainScreen& screen) {
  for (engine::Canvas* canvas : engine::UiTraversal::RootCanvasesInDrawOrder(scene)) {
    canvas->TextScale = settings.TextScale();
  }
  if (engine::Engine::HasCurrent()) engine::TweenManager::Current().SetJumpToEnd(settings.ReducesMotion());
  // The money's flight to the counter is motion only: the sale is counted either way.
  if (CurrencySprayer* spray = effects.CurrencySprayer.Get()) spray->SetEnabled(!settings.ReducesMotion());
  // The "Saved" mark and the hints stay up as still text instead of fading away.
  if (GameUI* ui = screen.UI.Get()) {
    // Counters show each amount at once.
    ui->CountersGlide = !settings.ReducesMotion();
    // The prices in the empty tabs' lines follow the notation.
    ui->RewordEmptyTabHints();
    for (Toast* toast : {ui->SavedMark.Get(), ui->Hint.Get()}) {
      if (toast) toast->Fades = !settings.ReducesMotion();
    }
  }
  if (engine::Engine::HasCurrent()) {
    engine::SoundPlayer& sound = engine::SoundPlayer::Of(engine::Engine::Current());
    sound.SetEnabled(settings.SoundOn());
    sound.SetVolume(static_cast<float>(settings.VolumePercent()) / 100.0f);
  }
}

}  // namespace

void ConnectSettings(PlayerSettings& settings, const MainScreen& screen, const EffectsSceneParts& effects,
                     SceneLinks& links) {
  if (SettingsPanel* panel = screen.Settings.Get()) AddRows(settings, *panel);
  engine::Scene& scene = settings.GetScene();
  links.Connections.push_back(settings.Changed.Connect(
      engine::Ref<PlayerSettings>(&settings), [&scene, effects, screen](PlayerSettings& live) {
        Apply(live, scene, effects, screen);
        if (SettingsPanel* shown = screen.Settings.Get()) shown->Refresh();
      }));
  Apply(settings, scene, effects, screen);
}

}  // namespace game
