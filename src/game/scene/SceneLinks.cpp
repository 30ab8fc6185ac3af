#include "game/scene/SceneLinks.h"

#include <algorithm>

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/world/World.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/config/Configurations.h"
#include "game/progression/Achievements.h"
#include "game/progression/Prestige.h"
#include "game/support/AmountNotation.h"
#include "game/ui/Toast.h"
#include "game/effects/CurrencySprayer.h"
#include "game/effects/SceneObjectPool.h"
#include "game/progression/PlayStatistics.h"
#include "game/scene/EffectsScene.h"
#include "game/scene/MainScreen.h"
#include "game/support/AmountNotation.h"
#include "game/support/Krel.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/CatchUpOverlay.h"
#include "game/ui/CurrencyText.h"
#include "game/ui/DisplayNumber.h"
#include "game/ui/GameUI.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/ManagerListPanel.h"
#include "game/ui/Modal.h"
#include "game/ui/PrestigePanel.h"
#include "game/ui/StatisticsPanel.h"
#include "game/support/Texts.h"

namespace game {

namespace {

void ConnectStartup(Game& game, const MainScreen& screen, const EffectsSceneParts& effects, SceneLinks& links) {
  // Start-up steps 11 to 13, in this order: the screen, the spray's icons, the pool.
  links.Connections.push_back(game.WorldLoaded.Connect([ui = screen.UI] {
    if (GameUI* live = ui.Get()) live->Initialize();
  }));
  links.Connections.push_back(game.WorldLoaded.Connect([sprayer = effects.CurrencySprayer] {
    if (CurrencySprayer* live = sprayer.Get()) live->Initialize();
  }));
  links.Connections.push_back(game.WorldLoaded.Connect([pool = effects.Pool] {
    if (pool) SceneObjectPool::Instance = pool;
  }));
  // Step 15.
  links.Connections.push_back(game.Started.Connect([tutorial = effects.TutorialManager] {
    if (TutorialManager* live = tutorial.Get()) live->TryStartTutorial();
  }));
  // A prestige rebuilds the roster; the screen follows it as a restart would show it.
  links.Connections.push_back(game.RosterLoaded.Connect(screen.UI, [](GameUI& ui) { ui.ShowRoster(); }));
}

// Under the sentence: how long the player was away, how much of it counted, and what the
// goods are worth.
std::string WelcomeBackDetails(const OfflineProgress& progress) {
  const std::string away = DisplayNumber::Duration(progress.SecondsAway);
  std::string text;
  if (progress.SecondsAway > static_cast<double>(progress.SecondsCounted) + 1) {
    // Counted time is the cap in force (the prestige shop lengthens it).
    text = TextOf("welcome.away_capped", {{"away", away}, {"counted", DisplayNumber::Duration(progress.SecondsCounted)}});
  } else {
    text = TextOf("welcome.away_counted", {{"away", away}});
  }
  if (progress.SoldMoney > 0) {
    // The automatic sales sold part of it already: the money they brought, then the goods kept.
    text += "\n" + TextOf("welcome.sold", {{"sold", CurrencyText::MakeCurrencyString(Economy::MoneyCurrency, progress.SoldMoney)},
                                           {"kept", CurrencyText::MakeCurrencyString(
                                                        Economy::MoneyCurrency, std::max(progress.MoneyValue - progress.SoldMoney, 0.0))}});
  } else {
    text += "\n" + TextOf("welcome.worth", {{"worth", CurrencyText::MakeCurrencyString(Economy::MoneyCurrency, progress.MoneyValue)}});
  }
  return text;
}

void ConnectOfflineDialog(Game& game, const MainScreen& screen, SceneLinks& links) {
  // The bar of a catch-up that spans frames; its last report, just before the dialog below
  // is filled, takes the bar away.
  links.Connections.push_back(game.CatchUpProgressed.Connect(screen.CatchUp, [](CatchUpOverlay& overlay, float progress) {
    overlay.SetProgress(progress);
  }));
  links.Connections.push_back(game.OfflineProgressMade.Connect(
      [dialog = screen.IdleProgressModal, details = screen.IdleProgressDetails,
       moreDetails = screen.IdleProgressMore](const OfflineProgress& progress) {
        if (!progress.IsWorthTelling()) return;
        if (engine::Label* line = details.Get()) {
          // The count in the player's notation, as every other amount on the screen.
          line->Text = TextOf("welcome.made", {{"items", AmountNotation::Format(progress.ItemsMade)}});
        }
        if (engine::Label* more = moreDetails.Get()) more->Text = WelcomeBackDetails(progress);
        if (Modal* live = dialog.Get()) live->Show();
      }));
}

void ConnectSales(Game& game, const MainScreen& screen, const EffectsSceneParts& effects, SceneLinks& links) {
  if (!game.Economy) return;
  // The money flies from where the sale was made (the sell button) to the money counter.
  links.Connections.push_back(
      game.Economy->Sold.Connect([ui = screen.UI, sprayer = effects.CurrencySprayer](const Sale& sale) {
        GameUI* screenUi = ui.Get();
        CurrencySprayer* spray = sprayer.Get();
        engine::SceneObject* source = sale.Source.Get();
        if (!source || !screenUi || !spray || !spray->IsEnabled() || !screenUi->VimbleSprayLerpTarget) return;
        spray->Spray(Economy::MoneyCurrency, source->Position(),
                     screenUi->VimbleSprayLerpTarget->GetSceneObject().Position(), sale.Value);
      }));
}

void ConnectRows(Game& game, const MainScreen& screen, SceneLinks& links) {
  // Every generator that a purchase makes the player's gets its row, whoever bought it.
  links.Connections.push_back(
      game.GeneratorOwned.Connect(screen.UI, [](GameUI& ui, Generator& bought) { ui.SpawnGenerator(bought); }));
  // The game sums the production rates after each frame's own simulation, which a frame of
  // a catch-up that spans frames does not run. Summed after each of its slices, the rows
  // behind the bar show what the crafters make rather than "0/s" until the present.
  links.Connections.push_back(game.CatchUpProgressed.Connect([economy = game.Economy](float) {
    if (Economy* live = economy.Get()) live->GameUpdate();
  }));
  game.ShownGeneratorRows = [ui = screen.UI] {
    const GameUI* live = ui.Get();
    return live ? static_cast<int>(live->AllGenerators.size()) : 0;
  };
}

// A hire, by the player or the bot, shows at once in an open manager list; the row hears of
// the new boosts from its generator.
void ConnectManagers(Game& game, const MainScreen& screen, SceneLinks& links) {
  if (!game.Managers) return;
  links.Connections.push_back(game.Managers->ManagerHired.Connect(
      screen.ManagerList, [](ManagerListPanel& list, const std::string&, std::int32_t) { list.Refresh(); }));
}

// A prestige closes its dialog and says the new multiplier; the money and the stock it
// emptied show as empty at once, not after a glide down from the old amounts.
void ConnectPrestige(Game& game, const MainScreen& screen, SceneLinks& links) {
  if (!game.Prestige) return;
  links.Connections.push_back(game.Prestige->Prestiged.Connect(
      screen.Prestige, [](PrestigePanel& panel, std::int32_t level) { panel.OnPrestiged(level); }));
  links.Connections.push_back(
      game.Prestige->Prestiged.Connect(screen.UI, [](GameUI& ui, std::int32_t) { ui.SnapToBalances(); }));
}

// A goal reached says so for a moment, with the stars it paid.
void ConnectGoals(Game& game, const MainScreen& screen, SceneLinks& links) {
  if (!game.Achievements) return;
  links.Connections.push_back(game.Achievements->Unlocked.Connect(screen.UI, [](GameUI& ui, const Achievement& goal) {
    Toast* hint = ui.Hint.Get();
    const game::World* running = ui.World.Get();
    if (!hint || !running || !running->Configs) return;
    const std::string currency = running->Configs->Renown.Present ? running->Configs->Renown.Name : TextOf("goals.stars");
    hint->Show(goal.Reward > 0 ? TextOf("goals.reached_reward", {{"name", goal.Name},
                                                                  {"reward", AmountNotation::Format(goal.Reward)},
                                                                  {"currency", currency}})
                               : TextOf("goals.reached", {{"name", goal.Name}}));
  }));
}

void ConnectSaving(Game& game, const MainScreen& screen) {
  // Ctrl+S writes the game now, as a pause would.
  if (KeyboardShortcuts* keyboard = screen.Keyboard.Get()) {
    keyboard->SaveNow = [bound = engine::Ref<Game>(&game)] {
      if (Game* live = bound.Get()) live->SaveAndWrite();
    };
  }
}

void ConnectStatistics(Game& game, const MainScreen& screen, SceneLinks& links) {
  StatisticsPanel* panel = screen.Statistics.Get();
  PlayStatistics* statistics = game.Statistics.Get();
  if (!panel || !statistics) return;
  panel->Statistics = statistics;
  // A new minute's sample shows at once in an open panel; a closed one reads it when it opens.
  links.Connections.push_back(statistics->Sampled.Connect(screen.Statistics, [](StatisticsPanel& shown) {
    if (shown.IsOpen()) shown.Refresh();
  }));
}

void HandTutorialState(const MainScreen& screen, const EffectsSceneParts& effects) {
  TutorialQuery query = [tutorial = effects.TutorialManager] {
    const TutorialManager* live = tutorial.Get();
    return live ? live->State() : TutorialState{};
  };
  if (GameUI* ui = screen.UI.Get()) ui->Tutorial = query;
  if (AddGeneratorModal* dialog = screen.AddGeneratorModal.Get()) dialog->Tutorial = query;
}

}  // namespace

void ConnectScreenToGame(Game& game, const MainScreen& screen, const EffectsSceneParts& effects, SceneLinks& links) {
  ConnectStartup(game, screen, effects, links);
  ConnectOfflineDialog(game, screen, links);
  ConnectSales(game, screen, effects, links);
  ConnectRows(game, screen, links);
  ConnectManagers(game, screen, links);
  ConnectPrestige(game, screen, links);
  ConnectGoals(game, screen, links);
  ConnectSaving(game, screen);
  ConnectStatistics(game, screen, links);
  HandTutorialState(screen, effects);
}

}  // namespace game
