// The settings panel as a player uses it: opened from the header, each row pressed, every
// choice applied to the screen at once and kept over a restart.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTraversal.h"
#include "game/economy/Economy.h"
#include "game/scene/MainScreen.h"
#include "game/ui/GeneratorEntry.h"
#include "game/support/AmountNotation.h"
#include "game/support/PlayerSettings.h"
#include "game/ui/CurrencyText.h"
#include "game/ui/GameUI.h"
#include "game/ui/Modal.h"
#include "game/ui/Toast.h"

namespace game {
namespace {

using testing::ScreenHarness;

// A game far enough along that the screen shows amounts of every size.
std::unique_ptr<engine::MemoryPreferenceStore> RichGame() {
  // The levels alone do not set the stock, so both amounts are stored beside them, as text under
  // the currency's id with _Amount behind it. 987654321 is the number the notation test formats
  // again at its end.
  auto store = testing::StoreWithLevels({{"wood", 112}, {"stick", 64}, {"fiber", 48}});
  store->SetString("vimble_Amount", "987654321");
  store->SetString("wood_Amount", "123456");
  return store;
}

// Each value goes through the setter of its own type, so a number stays a number and a text a
// text; settings read from a value of another type fall back to their default. std::get_if gives
// null for the types a value does not hold, so one of the three branches runs per key.
std::unique_ptr<engine::MemoryPreferenceStore> CopyOf(const engine::PreferenceStore& store) {
  auto copy = std::make_unique<engine::MemoryPreferenceStore>();
  for (const auto& [key, value] : store.Values()) {
    if (auto* number = std::get_if<std::int32_t>(&value)) copy->SetInt(key, *number);
    if (auto* real = std::get_if<float>(&value)) copy->SetFloat(key, *real);
    if (auto* text = std::get_if<std::string>(&value)) copy->SetString(key, *text);
  }
  return copy;
}

// Depth first, an object before its children. An inactive object ends its whole branch, so a
// closed dialog or a hidden page adds no texts.
void CollectTexts(const engine::SceneObject& object, std::vector<std::string>& texts) {
  if (!object.ActiveInHierarchy()) return;
  if (const auto* label = object.GetComponent<engine::Label>()) texts.push_back(label->Text);
  for (int index = 0; index < object.ChildCount(); ++index) CollectTexts(object.GetChild(index), texts);
}

// Every text of the main screen, its rows and its header.
std::vector<std::string> ScreenTexts(ScreenHarness& screen) {
  std::vector<std::string> texts;
  for (engine::Canvas* canvas : engine::UiTraversal::RootCanvasesInDrawOrder(screen.Engine().GetScene())) {
    CollectTexts(canvas->GetSceneObject(), texts);
  }
  return texts;
}

PlayerSettings& SettingsOf(ScreenHarness& screen) {
  return screen.Settings();
}

// The capture is a member, so it is there before a test builds its screen. TearDown runs after the
// test body has ended and its screens are gone, so an error logged while a game closes counts as
// well.
class SettingsPanelInPlay : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0); }
  engine::LogCapture capture;
};

TEST_F(SettingsPanelInPlay, OpensFromTheHeaderAndEveryRowStepsItsSetting) {
  ScreenHarness screen(engine::build::ContentDirectory, RichGame());
  screen.Frames(10);
  ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
  screen.Frames(20);
  EXPECT_TRUE(screen.Engine().GetScene().Find(MainScreen::SettingsDialogName)->GetComponent<Modal>()->IsOpen());

  PlayerSettings& settings = SettingsOf(screen);
  // Nothing is stored for the notation, so it starts at Letters. Three presses go to Scientific,
  // to Engineering and back to Letters.
  ASSERT_TRUE(screen.Press("Setting_notation/Button"));
  EXPECT_EQ(settings.GetNotation(), Notation::Scientific);
  ASSERT_TRUE(screen.Press("Setting_notation/Button"));
  EXPECT_EQ(settings.GetNotation(), Notation::Engineering);
  ASSERT_TRUE(screen.Press("Setting_notation/Button"));
  EXPECT_EQ(settings.GetNotation(), Notation::Letters) << "the notations go round";

  // The steps are 100, 125, 150 and then 100 again: the first press gives 125, the next two pass
  // 150 and come round.
  ASSERT_TRUE(screen.Press("Setting_text-size/Button"));
  EXPECT_EQ(settings.TextSizePercent(), 125);
  ASSERT_TRUE(screen.Press("Setting_text-size/Button"));
  ASSERT_TRUE(screen.Press("Setting_text-size/Button"));
  EXPECT_EQ(settings.TextSizePercent(), 100) << "150 % steps back to 100 %";

  ASSERT_TRUE(screen.Press("Setting_sound/Button"));
  EXPECT_FALSE(settings.SoundOn());
  // Read before the press, so the check holds for whichever volume a new player starts with: from
  // 100 the press goes to 0, from a lower value it goes up by one VolumeStep.
  const int volume = settings.VolumePercent();
  ASSERT_TRUE(screen.Press("Setting_volume/Button"));
  EXPECT_EQ(settings.VolumePercent(), volume >= 100 ? 0 : volume + PlayerSettings::VolumeStep);

  // The button shows the value it set, at once.
  screen.Frames(1);
  std::vector<std::string> texts = ScreenTexts(screen);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Off"), texts.end()) << "the sound row reads Off";

  // No frame runs between this press and the check: the dialog counts as closed from the press
  // itself.
  ASSERT_TRUE(screen.Press("SettingsDialog/Panel/CloseButton"));
  EXPECT_FALSE(screen.Engine().GetScene().Find(MainScreen::SettingsDialogName)->GetComponent<Modal>()->IsOpen());
}

TEST_F(SettingsPanelInPlay, TheNotationReachesEveryAmountOnScreen) {
  ScreenHarness screen(engine::build::ContentDirectory, RichGame());
  // Two seconds at 60 frames a second, so that counters which count towards their amounts have had
  // time to arrive before the texts are read.
  screen.Frames(120);
  // The letters' suffixes after a number: 1.23K, 987.65M, 4.56AA.
  const std::regex letters(R"(\d(K|M|B|T|[A-Z]{2})\b)");
  bool sawLetters = false;
  for (const std::string& text : ScreenTexts(screen)) sawLetters = sawLetters || std::regex_search(text, letters);
  // Without letters at the start, the loop below would find none left and prove nothing, so the
  // test stops here.
  ASSERT_TRUE(sawLetters) << "the far-along game shows amounts in letters to begin with";

  ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
  ASSERT_TRUE(screen.Press("Setting_notation/Button"));
  screen.Frames(2);
  // One digit, a point, two decimals and the exponent, as in 9.87e8.
  const std::regex scientific(R"(\d\.\d\de\d+)");
  bool sawScientific = false;
  for (const std::string& text : ScreenTexts(screen)) {
    EXPECT_FALSE(std::regex_search(text, letters)) << "still in letters: " << text;
    sawScientific = sawScientific || std::regex_search(text, scientific);
  }
  EXPECT_TRUE(sawScientific);
  // No notation is passed in, so this shows that the press reached the shared notation the
  // formatter reads. The decimals are cut, not rounded: 987654321 is 9.8765e8 and gives 9.87,
  // where rounding would give 9.88.
  EXPECT_EQ(CurrencyText::FormatCurrency(987654321), "9.87e8");
}

TEST_F(SettingsPanelInPlay, ChoicesAreAppliedAtOnceAndSurviveARestart) {
  // Declared outside the block, since the copy has to outlive the first game and its store.
  std::unique_ptr<engine::MemoryPreferenceStore> saved;
  {
    ScreenHarness screen(engine::build::ContentDirectory, RichGame());
    screen.Frames(10);
    ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
    // Two presses take the notation from Letters past Scientific to Engineering, and two on the
    // text size go from 100 past 125 to 150. Motion and sound need one press each.
    ASSERT_TRUE(screen.Press("Setting_notation/Button"));
    ASSERT_TRUE(screen.Press("Setting_notation/Button"));
    ASSERT_TRUE(screen.Press("Setting_motion/Button"));
    ASSERT_TRUE(screen.Press("Setting_text-size/Button"));
    ASSERT_TRUE(screen.Press("Setting_text-size/Button"));
    ASSERT_TRUE(screen.Press("Setting_sound/Button"));
    // Checked with no frame run since the presses, so the settings themselves must pass their
    // values on, not a later update.
    EXPECT_TRUE(engine::TweenManager::Current().JumpsToEnd());
    for (engine::Canvas* canvas : engine::UiTraversal::RootCanvasesInDrawOrder(screen.Engine().GetScene())) {
      EXPECT_FLOAT_EQ(canvas->TextScale, 1.5f) << canvas->GetSceneObject().Name;
    }
    // Stored at once, without waiting for the next save of the game.
    EXPECT_EQ(screen.Game().Store().GetString(PlayerSettings::NotationKey), "engineering");
    // Copied while the first game still runs, so the copy holds what the presses stored and
    // nothing that closing the game might write.
    saved = CopyOf(screen.Game().Store());
  }
  EXPECT_EQ(AmountNotation::Current(), Notation::Letters) << "a game that ends leaves the notation to the next";

  // With the notation back at Letters, the Engineering found below can only come from the copied
  // store.
  ScreenHarness restarted(engine::build::ContentDirectory, std::move(saved));
  restarted.Frames(5);
  PlayerSettings& settings = SettingsOf(restarted);
  EXPECT_EQ(settings.GetNotation(), Notation::Engineering);
  EXPECT_EQ(AmountNotation::Current(), Notation::Engineering);
  EXPECT_TRUE(settings.ReducesMotion());
  EXPECT_TRUE(engine::TweenManager::Current().JumpsToEnd());
  EXPECT_EQ(settings.TextSizePercent(), 150);
  EXPECT_FALSE(settings.SoundOn());
  for (engine::Canvas* canvas : engine::UiTraversal::RootCanvasesInDrawOrder(restarted.Engine().GetScene())) {
    EXPECT_FLOAT_EQ(canvas->TextScale, 1.5f) << canvas->GetSceneObject().Name;
  }
}

TEST_F(SettingsPanelInPlay, StoredValuesOutsideTheChoicesReadAsTheNearestChoice) {
  auto store = RichGame();
  // No notation has this name, so it reads as Letters. 400 lies above the largest text size and
  // becomes 150, and -30 lies below silence and becomes 0. The sound switch is stored as an
  // integer, so a text there is passed over and the sound stays on.
  store->SetString(PlayerSettings::NotationKey, "roman");
  store->SetInt(PlayerSettings::TextSizeKey, 400);
  store->SetInt(PlayerSettings::VolumeKey, -30);
  store->SetString(PlayerSettings::SoundOnKey, "yes");
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  PlayerSettings& settings = SettingsOf(screen);
  EXPECT_EQ(settings.GetNotation(), Notation::Letters);
  EXPECT_EQ(settings.TextSizePercent(), 150);
  EXPECT_EQ(settings.VolumePercent(), 0);
  EXPECT_TRUE(settings.SoundOn()) << "a value of the wrong type keeps the default";
}

// Less motion keeps the "Saved" mark (and every hint) as still text: fully shown for its
// whole time, then gone, never a fade.
TEST_F(SettingsPanelInPlay, UnderReducedMotionTheSavedMarkIsStill) {
  ScreenHarness screen(engine::build::ContentDirectory, RichGame());
  screen.Frames(2);
  GameUI& ui = *screen.Game().TheGame().UI;
  Toast& mark = *ui.SavedMark;
  // The shown time in frames and six more, a tenth of a second into the fade.
  const int fadeStart = static_cast<int>(Toast::ShownSeconds * 60) + 6;
  // Shows the mark anew on each call, so that every count of frames starts from a fresh showing
  // and not from where the call before stopped.
  const auto alphaAfter = [&](int frames) {
    mark.Show("Saved");
    screen.Frames(frames);
    return mark.Group->Alpha;
  };
  // Measured before the switch is pressed: the same number of frames must give a different result
  // with motion than without it.
  EXPECT_LT(alphaAfter(fadeStart), 1.0f) << "with motion the mark fades";
  ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
  ASSERT_TRUE(screen.Press("Setting_motion/Button"));
  ASSERT_TRUE(SettingsOf(screen).ReducesMotion());
  EXPECT_EQ(alphaAfter(1), 1.0f);
  EXPECT_EQ(alphaAfter(fadeStart), 1.0f) << "without motion it stays still until its time is up";
  // The still mark also stays for the time the fade would have taken. Two frames after both times
  // together it must be gone, with no value between 1 and 0 on the way.
  EXPECT_EQ(alphaAfter(static_cast<int>((Toast::ShownSeconds + Toast::FadeSeconds) * 60) + 2), 0.0f);
  EXPECT_FALSE(mark.IsShown());
  EXPECT_FALSE(ui.Hint->Fades);
}

// Less motion stops the counting too: after a sale the money counter and the sold row's
// stock show their new amounts in the next frame, where with motion they count towards them.
TEST_F(SettingsPanelInPlay, UnderReducedMotionTheCountersShowTheirAmountsAtOnce) {
  // The same sale runs twice, and the flag itself is the expected result: with motion the label
  // must not yet equal the final amount after one frame, without motion it must.
  for (const bool reduced : {false, true}) {
    ScreenHarness screen(engine::build::ContentDirectory, RichGame());
    screen.Settings().SetReduceMotion(reduced);
    // Lets the counters settle on the loaded amounts first, so that a difference after the sale
    // comes from the sale alone.
    screen.Frames(120);
    ASSERT_TRUE(screen.Press("Row_wood/Card/SellButton"));
    screen.Frames(1);
    // The expected text is made from the economy's amount after the sale, with the money format,
    // and so does not depend on the price of wood.
    const std::string money = CurrencyText::MakeCurrencyString(Economy::MoneyCurrency, screen.TheEconomy().Get("vimble"));
    EXPECT_EQ(screen.UI().VimblesText->Text == money, reduced) << "money, reduced motion " << reduced;
    const std::string stock = AmountNotation::Format(screen.TheEconomy().Get("wood"));
    EXPECT_EQ(screen.UI().FindRow("wood")->CraftingOutput.Count->Text == stock, reduced)
        << "the stock, reduced motion " << reduced;
  }
}

}  // namespace
}  // namespace game
