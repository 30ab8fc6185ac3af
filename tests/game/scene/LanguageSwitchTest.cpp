// The language setting as a player uses it: chosen in the settings panel, applied to every
// text on screen at once (the dialogs that are closed included), kept over a restart, and
// followed from the desktop's locale on a first start.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "game/config/Configurations.h"
#include "game/config/ContentNames.h"
#include "game/scene/MainScreen.h"
#include "game/support/CatalogueCheck.h"
#include "game/support/PlayerSettings.h"
#include "game/support/Texts.h"

namespace game {
namespace {

using testing::ScreenHarness;

std::unique_ptr<engine::MemoryPreferenceStore> CopyOf(const engine::PreferenceStore& store) {
  auto copy = std::make_unique<engine::MemoryPreferenceStore>();
  for (const auto& [key, value] : store.Values()) {
    if (auto* number = std::get_if<std::int32_t>(&value)) copy->SetInt(key, *number);
    if (auto* real = std::get_if<float>(&value)) copy->SetFloat(key, *real);
    if (auto* text = std::get_if<std::string>(&value)) copy->SetString(key, *text);
  }
  return copy;
}

// Every label of the scene by its place, shown or not.
std::map<std::string, std::string> EveryLabel(engine::Engine& engine) {
  std::map<std::string, std::string> labels;
  for (engine::Label* label : engine.GetScene().FindComponents<engine::Label>()) {
    std::string place = label->GetSceneObject().Name;
    for (engine::SceneObject* up = label->GetSceneObject().GetParent(); up; up = up->GetParent()) place = up->Name + "/" + place;
    while (labels.count(place)) place += "+";
    labels[place] = label->Text;
  }
  return labels;
}

// The English texts of the template that the language words differently: a label still
// showing one after the switch was built once and never written again.
std::set<std::string> EnglishThatTranslates(const std::string& code) {
  Texts language;
  language.SetContentDirectory(engine::build::ContentDirectory);
  language.SetLanguage(code);
  std::set<std::string> english;
  for (const engine::CatalogueEntry& entry : language.Template().Entries()) {
    if (entry.HasPlural() || !engine::PlaceholderNames(entry.Source).empty()) continue;
    if (language.Get(entry.Context) != entry.Source) english.insert(entry.Source);
  }
  return english;
}

class LanguageSwitch : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0); }
  engine::LogCapture capture;
};

TEST_F(LanguageSwitch, TheSettingRewritesEveryTextAtOnceAndBackAgain) {
  ScreenHarness screen;
  screen.Frames(10);
  const std::map<std::string, std::string> english = EveryLabel(screen.Engine());
  ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
  ASSERT_TRUE(screen.Press("Setting_language/Button"));
  EXPECT_EQ(screen.Settings().Language(), "de");
  for (const std::string code : {"de", "es"}) {
    if (code == "es") {
      ASSERT_TRUE(screen.Press("Setting_language/Button"));
    }
    ASSERT_EQ(screen.Settings().Language(), code);
    // No frame in between: the switch itself rewrites the texts.
    const std::set<std::string> untranslated = EnglishThatTranslates(code);
    int translated = 0;
    for (const auto& [place, text] : EveryLabel(screen.Engine())) {
      EXPECT_EQ(untranslated.count(text), 0u) << code << ": " << place << " still reads \"" << text << "\"";
      if (english.count(place) && english.at(place) != text) ++translated;
    }
    EXPECT_GT(translated, 0) << code;
  }
  ASSERT_TRUE(screen.Press("Setting_language/Button"));
  EXPECT_EQ(screen.Settings().Language(), "en") << "the languages go round";
  const std::set<std::string> german = EnglishThatTranslates("de");
  const std::map<std::string, std::string> back = EveryLabel(screen.Engine());
  for (const auto& [place, text] : english) {
    if (german.count(text)) {
      EXPECT_EQ(back.at(place), text) << place;
    }
  }
}

TEST_F(LanguageSwitch, TheChosenLanguageSurvivesARestart) {
  std::unique_ptr<engine::MemoryPreferenceStore> saved;
  {
    ScreenHarness screen;
    screen.Frames(5);
    screen.Settings().SetLanguage("es");
    EXPECT_EQ(screen.Game().Store().GetString(PlayerSettings::LanguageKey), "es") << "stored at once";
    saved = CopyOf(screen.Game().Store());
  }
  EXPECT_EQ(Texts::Current().LanguageCode(), "en") << "a game that ends leaves the language to the next";
  ScreenHarness restarted(engine::build::ContentDirectory, std::move(saved));
  restarted.Frames(5);
  EXPECT_EQ(restarted.Settings().Language(), "es");
  int captions = 0;
  for (const auto& [place, text] : EveryLabel(restarted.Engine())) {
    if (place.find("Setting_language/") == std::string::npos || place.find("/Caption") == std::string::npos) continue;
    EXPECT_EQ(text, "Idioma") << place;
    ++captions;
  }
  EXPECT_EQ(captions, 1);
  // The captions built with the screen, before the settings were read, are in it too.
  const std::map<std::string, std::string> labels = EveryLabel(restarted.Engine());
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const auto& label) { return label.second == "Vender todo"; }))
      << "the header's sell-all button";
}

TEST_F(LanguageSwitch, AFirstStartFollowsTheLocaleUntilThePlayerChooses) {
  struct Case {
    const char* Given;
    const char* Stored;  // empty: nothing stored yet
    const char* Shown;
    int Warnings;
  };
  const Case cases[] = {
      {"de", "", "de", 0},
      // A choice, once made, wins over the locale.
      {"de", "es", "es", 0},
      {"", "", "en", 0},
      // A setting naming no catalogue the game has: English, with one warning.
      {"en", "klingon", "en", 1},
  };
  for (const Case& c : cases) {
    GameSceneOptions options{engine::build::ContentDirectory};
    options.FirstStartLanguage = c.Given;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    if (*c.Stored) store->SetString(PlayerSettings::LanguageKey, c.Stored);
    capture.Clear();
    ScreenHarness screen(options, std::move(store));
    screen.Frames(2);
    EXPECT_EQ(screen.Settings().Language(), c.Shown) << c.Given << " / " << c.Stored;
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), c.Warnings) << c.Given << " / " << c.Stored;
    EXPECT_EQ(screen.Game().Store().HasKey(PlayerSettings::LanguageKey), *c.Stored != 0)
        << "following the locale stores nothing";
  }
}

// The template holds every name the sheets give, with the sheets' English, and nothing of
// content that no sheet has any more: the part of it that `crafter texts --template` writes.
// Each language translates all of it, with no fault.
TEST_F(LanguageSwitch, TheCataloguesCoverEveryTextAndEveryNameOfTheSheets) {
  ScreenHarness screen;
  const engine::Catalogue& english = Texts::Current().Template();
  std::set<std::string> named;
  for (const ContentName& name : ContentNames::List(*screen.TheGame().Configs)) {
    named.insert(name.Id);
    const engine::CatalogueEntry* entry = english.Find(name.Id);
    if (!entry) {
      ADD_FAILURE() << name.Id << " (\"" << name.English << "\" in " << name.Sheet << ") is not in the template";
      continue;
    }
    EXPECT_EQ(entry->Source, name.English) << name.Id;
  }
  ASSERT_FALSE(named.empty());
  for (const engine::CatalogueEntry& entry : english.Entries()) {
    for (const char* prefix : {"currency.", "manager.", "renown.", "shop.", "achievement."}) {
      if (entry.Context.rfind(prefix, 0) == 0 && entry.Context.size() > 6 && entry.Context != "shop.title" &&
          entry.Context != "shop.empty") {
        EXPECT_EQ(named.count(entry.Context), 1u) << entry.Context << " names content no sheet has";
      }
    }
  }
  for (const Language& language : Texts::Languages) {
    if (language.Code == Texts::English) continue;
    const engine::Catalogue catalogue = engine::Catalogue::Load(std::string(engine::build::ContentDirectory) + "/" +
                                                                Texts::Folder + "/" + std::string(language.Code) + ".po");
    for (const CatalogueFault& fault : CheckCatalogue(english, catalogue)) {
      ADD_FAILURE() << DescribeFault(catalogue, fault);
    }
  }
}

}  // namespace
}  // namespace game
