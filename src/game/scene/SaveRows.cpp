// The settings panel's rows about the save: how often the game saves by itself, and the
// export and import of the save. The autosave row changes the interval at once when the game
// autosaves, and otherwise only the stored preference, which the next autosaving game reads.
#include <array>
#include <string>

#include "engine/runtime/Engine.h"
#include "game/core/Autosave.h"
#include "game/scene/MainScreen.h"
#include "game/scene/SceneLinks.h"
#include "game/ui/GameUI.h"
#include "game/support/Texts.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/Toast.h"

namespace game {

namespace {

// The intervals a press of the row steps through, in seconds.
constexpr std::array<int, 5> AutosaveSteps = {10, 30, 60, 120, 300};

int CurrentInterval(const engine::Ref<Autosave>& autosave) {
  if (Autosave* live = autosave.Get()) return live->IntervalSeconds();
  return engine::Engine::HasCurrent() ? Autosave::ReadInterval(engine::Engine::Current().GetPreferences())
                                      : Autosave::DefaultIntervalSeconds;
}

void StepInterval(const engine::Ref<Autosave>& autosave) {
  const int current = CurrentInterval(autosave);
  int next = AutosaveSteps.front();
  for (int step : AutosaveSteps) {
    if (step > current) {
      next = step;
      break;
    }
  }
  if (Autosave* live = autosave.Get()) {
    live->SetIntervalSeconds(next);
  } else if (engine::Engine::HasCurrent()) {
    engine::Engine::Current().GetPreferences().SetInt(Autosave::IntervalKey, next);
  }
}

}  // namespace

void ConnectSaveRows(const MainScreen& screen, engine::Ref<Autosave> autosave, const SaveTransferHooks& hooks) {
  SettingsPanel* panel = screen.Settings.Get();
  if (!panel) return;
  panel->AddRow({"autosave", "settings.autosave",
                 [autosave] { return TextOf("settings.autosave_every", {{"seconds", std::to_string(CurrentInterval(autosave))}}); },
                 [autosave] { StepInterval(autosave); }});
  // The line an action gives goes into the hint at the foot of the screen.
  engine::Ref<GameUI> ui = screen.UI;
  const auto say = [ui](const std::function<std::string()>& action, const char* missingId) {
    return [ui, action, missingId] {
      const std::string line = action ? action() : TextOf(missingId);
      if (GameUI* live = ui.Get(); live && live->Hint) live->Hint->Show(line);
    };
  };
  panel->AddRow({"export", "settings.export", [caption = hooks.ExportCaptionId] { return TextOf(caption); },
                 say(hooks.Export, "settings.export_unavailable")});
  panel->AddRow({"import", "settings.import", [caption = hooks.ImportCaptionId] { return TextOf(caption); },
                 say(hooks.Import, "settings.import_unavailable")});
}

}  // namespace game
