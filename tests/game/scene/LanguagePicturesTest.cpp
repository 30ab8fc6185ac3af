// Pictures of the game in German and in Spanish on the reference phone, for a person to
// judge: the main screen, a manager list, the prestige dialog and the settings panel, each
// at 100 % and at the largest text, written into the tests' output folder. Each is checked
// as the walk checks every screen: every text whole, on its control and clear of the others.

#include <gtest/gtest.h>

#include <string>

#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "game/support/PlayerSettings.h"
#include "game/support/Texts.h"

namespace game {
namespace {

using testing::ScreenHarness;

struct View {
  const char* Name;
  const char* Opens;  // the button that opens it, or none for the main screen
  const char* Closes;
};
constexpr View Views[] = {
    {"main-screen", nullptr, nullptr},
    {"manager-list", "Row_fiber/Card/ManagerListButton", "ManagerListDialog/Panel/CloseButton"},
    {"prestige", "MainScreen/TopBar/PrestigeButton", "PrestigeDialog/Panel/CloseButton"},
    {"settings", "MainScreen/TopBar/SettingsButton", "SettingsDialog/Panel/CloseButton"},
};

TEST(LanguagePictures, TheMainViewsInGermanAndSpanish) {
  engine::LogCapture quiet;
  for (const char* language : {"de", "es"}) {
    for (const int percent : {100, 150}) {
      SCOPED_TRACE(std::string(language) + " at " + std::to_string(percent) + " %");
      auto store = testing::StoreWithLevels({{"wood", 40}, {"stick", 20}, {"fiber", 10}, {"plank", 6}, {"rope", 3}});
      store->SetInt("FinishedTutorial", 1);
      store->SetString("vimble_Amount", "52000");
      store->SetString(PlayerSettings::LanguageKey, language);
      store->SetInt(PlayerSettings::TextSizeKey, percent);
      ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
      ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
      ASSERT_EQ(Texts::Current().LanguageCode(), language);
      // Long enough for the messages of the start (a goal reached) to have gone.
      screen.Frames(60 * 10);
      for (const View& view : Views) {
        SCOPED_TRACE(view.Name);
        if (view.Opens) {
          ASSERT_TRUE(screen.Press(view.Opens));
          screen.Frames(30);
        }
        screen.Shot(std::string("language-") + language + "-" + view.Name + "-text-" + std::to_string(percent), 540, 960);
        const std::vector<engine::DrawnText> texts = screen.Texts();
        for (const engine::DrawnText& text : texts) {
          EXPECT_TRUE(text.Fits && text.InsideFrame() && text.OnScreen(540, 960)) << "\"" << text.Text << "\" is cut";
        }
        if (view.Closes) {
          ASSERT_TRUE(screen.Press(view.Closes));
          screen.Frames(30);
        }
      }
    }
  }
}

}  // namespace
}  // namespace game
