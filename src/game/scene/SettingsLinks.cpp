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
#include "game/support/Texts.h"
#include "game/ui/GameUI.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/Toast.h"

namespace game {

namespace {

std::string OnOff(bool on) { return TextOf(on ? "settings.on" : "settings.off"); }
std::string Percent(int percent) { return TextOf("settings.percent", {{"percent", std::to_string(percent)}}); }

std::string LanguageName(const std::string& code) {
  for (const Language& language : Texts::Languages) {
    if (language.Code == code) return std::string(language.Name);
  }
  return code;
}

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
  // Each language is offered in its own words, so a player lost in a language they cannot
  // read still finds theirs.
  panel.AddRow({"language", "settings.language", value([](const PlayerSettings& s) { return LanguageName(s.Language()); }),
                press([](PlayerSettings& s) { s.StepLanguage(); })});
  panel.AddRow({"notation", "settings.notation",
                value([](const PlayerSettings& s) { return AmountNotation::Name(s.GetNotation()); }),
                press([](PlayerSettings& s) { s.StepNotation(); })});
  panel.AddRow({"motion", "settings.motion", value([](const PlayerSettings& s) { return OnOff(s.ReducesMotion()); }),
                press([](PlayerSettings& s) { s.SetReduceMotion(!s.ReducesMotion()); })});
  panel.AddRow({"text-size", "settings.text_size", value([](const PlayerSettings& s) { return Percent(s.TextSizePercent()); }),
                press([](PlayerSettings& s) { s.StepTextSize(); })});
  // The setting is kept either way, for a later start on a machine with sound; the row says
  // why nothing is heard.
  panel.AddRow({"sound", "settings.sound", value([](const PlayerSettings& s) {
                  const bool silent = engine::Engine::HasCurrent() &&
                                      engine::SoundPlayer::Of(engine::Engine::Current()).FoundNoDevice();
                  return silent ? TextOf("settings.sound_without_device", {{"state", OnOff(s.SoundOn())}}) : OnOff(s.SoundOn());
                }),
                press([](PlayerSettings& s) { s.SetSoundOn(!s.SoundOn()); })});
  panel.AddRow({"volume", "settings.volume", value([](const PlayerSettings& s) { return Percent(s.VolumePercent()); }),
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
    // The multiplier's caption is written when it changes; a new language writes it again.
    ui->RewordUpgradeMultiplier();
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
  // The handler outlives this call, so it copies the effects and screen parts. The scene is held
  // by reference and must outlive the connection.
  links.Connections.push_back(settings.Changed.Connect(
      engine::Ref<PlayerSettings>(&settings), [&scene, effects, screen](PlayerSettings& live) {
        // The new values take effect before the rows' texts are refreshed.
        Apply(live, scene, effects, screen);
        if (SettingsPanel* shown = screen.Settings.Get()) shown->Refresh();
      }));
  // Brings the screen in line with the present values at once, without waiting for a first change.
  Apply(settings, scene, effects, screen);
}

}  // namespace game
