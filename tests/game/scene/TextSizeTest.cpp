// Larger text as a player turns it on: at every text size, on a small phone and on the
// reference phone, every text the screen draws stays inside its box, which the screen lays
// inside its control. Pictures of each go to the tests' output folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ScreenHarness.h"
#include "engine/base/Log.h"
#include "engine/runtime/Input.h"
#include "engine/storage/Catalogue.h"
#include "game/core/Game.h"
#include "game/scene/GameScene.h"
#include "game/support/NumberText.h"
#include "game/support/PlayerSettings.h"
#include "game/support/Texts.h"

namespace game {
namespace {

using testing::ScreenHarness;

struct Size {
  int Width;
  int Height;
};
constexpr Size Sizes[] = {{360, 640}, {540, 960}};

std::unique_ptr<engine::MemoryPreferenceStore> Workshop() {
  auto store = testing::StoreWithLevels({{"wood", 60}, {"stick", 30}, {"fiber", 12}, {"plank", 4}});
  store->SetString("vimble_Amount", "98765432");
  store->SetString("wood_Amount", "123456");
  return store;
}

TEST(TextSize, EveryTextStaysInsideItsBoxAtEverySize) {
  engine::LogCapture quiet;
  for (const int percent : {100, 125, 150}) {
    auto store = Workshop();
    store->SetInt(PlayerSettings::TextSizeKey, percent);
    ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    screen.Frames(30);
    for (const Size size : Sizes) {
      SCOPED_TRACE(std::to_string(percent) + " % at " + std::to_string(size.Width) + " x " + std::to_string(size.Height));
      screen.Shot("text-size-" + std::to_string(percent), size.Width, size.Height);
      for (const engine::DrawnText& text : screen.Texts()) EXPECT_TRUE(text.Fits) << "\"" << text.Text << "\" runs out of its box";
    }
  }
}

// Two texts overlap when their letters share more than a sliver of the screen. Texts of
// different canvases (a message over the screen) or clips (the list's rows scroll under the
// floating add button) lie in different layers on purpose, so only texts of one layer and
// clip are compared.
bool Overlap(const engine::DrawnText& a, const engine::DrawnText& b) {
  const engine::Rect& p = a.Ink;
  const engine::Rect& q = b.Ink;
  const float across = std::min(p.X + p.Width, q.X + q.Width) - std::max(p.X, q.X);
  const float down = std::min(p.Y + p.Height, q.Y + q.Height) - std::max(p.Y, q.Y);
  const bool sameClip = a.Clip.X == b.Clip.X && a.Clip.Y == b.Clip.Y && a.Clip.Width == b.Clip.Width &&
                        a.Clip.Height == b.Clip.Height;
  return a.Layer == b.Layer && sameClip && across > 1 && down > 1;
}

TEST(TextSize, NoTwoTextsRunIntoEachOther) {
  engine::LogCapture quiet;
  for (const int percent : {100, 150}) {
    auto store = Workshop();
    store->SetInt(PlayerSettings::TextSizeKey, percent);
    ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
    ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    screen.Frames(30);
    for (const Size size : {Size{360, 640}, Size{540, 960}, Size{1920, 1080}}) {
      SCOPED_TRACE(std::to_string(percent) + " % at " + std::to_string(size.Width) + " x " + std::to_string(size.Height));
      screen.Shot("text-overlap-" + std::to_string(percent), size.Width, size.Height);
      const std::vector<engine::DrawnText> texts = screen.Texts();
      for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
          EXPECT_FALSE(Overlap(texts[i], texts[j])) << "\"" << texts[i].Text << "\" runs into \"" << texts[j].Text << "\"";
        }
      }
    }
  }
}

// The size a text is drawn at, or 0 when the frame draws no such text.
int SizeOf(const std::vector<engine::DrawnText>& texts, const std::string& wanted) {
  for (const engine::DrawnText& text : texts) {
    if (text.Text == wanted) return text.PixelSize;
  }
  return 0;
}

TEST(TextSize, TheRowsAndTabsTextsAreDrawnLargerAt150) {
  engine::LogCapture quiet;
  // A crafter's name, its rate, a stock count on its tile and a tab's caption.
  const std::string texts[] = {"Stick x30", "60/s", "0", "Stone"};
  for (const Size size : Sizes) {
    SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
    int drawn[2][std::size(texts)] = {};
    for (int step = 0; step < 2; ++step) {
      auto store = Workshop();
      store->SetInt(PlayerSettings::TextSizeKey, step == 0 ? 100 : 150);
      ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
      screen.Frames(30);
      screen.Shot("text-larger-" + std::to_string(step == 0 ? 100 : 150), size.Width, size.Height);
      const std::vector<engine::DrawnText> seen = screen.Texts();
      for (std::size_t i = 0; i < std::size(texts); ++i) drawn[step][i] = SizeOf(seen, texts[i]);
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      ASSERT_GT(drawn[0][i], 0) << "\"" << texts[i] << "\" is not drawn";
      // Well over a pixel or two: the row makes room, so the text is not shrunk back.
      EXPECT_GE(drawn[1][i], drawn[0][i] * 4 / 3) << "\"" << texts[i] << "\" at 150 %";
    }
  }
}


// The walk: every screen and dialog a player can open, at each window size and each text
// size, the smallest window the game allows among them. Every text must be drawn whole (none
// left out of its box, none running off the window), lie on its control (the button, card or
// pill it is drawn on) and keep clear of the texts beside it; at 125 % and
// 150 % every text must be drawn larger than at 100 %, since a size that a box shrinks back
// gives the player nothing.
struct Opening {
  const char* Name;
  // Presses or keys that open it on a fresh screen; a store of its own where it needs one.
  std::function<void(ScreenHarness&)> Open;
  std::function<void(engine::PreferenceStore&)> Prepare = {};
};

void PressAll(ScreenHarness& screen, std::initializer_list<const char*> ids) {
  for (const char* id : ids) {
    ASSERT_TRUE(screen.Press(id)) << id;
    screen.Frames(30);
  }
}

void PressKey(ScreenHarness& screen, engine::Key key, bool control = false) {
  screen.Engine().GetInput().QueueKeyDown(key, control);
  screen.Engine().GetInput().QueueKeyUp(key);
  screen.Frames(20);
}

constexpr const char* ExportedLine =
    "Exported to /home/player/.local/share/idle-crafter/\nidle-crafter-save-20270104T230000Z.json\nand copied to the "
    "clipboard";
constexpr const char* ImportRefusal = "The clipboard holds no save of this game; nothing was changed";

// Named in the list of tests by its name alone.
void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.Name; }

const Opening Openings[] = {
    {"main-screen", [](ScreenHarness&) {}},
    {"locked-tab-hint", [](ScreenHarness& s) { PressAll(s, {"MainScreen/TabBar/Tabs/stone/Locked"}); }},
    {"settings", [](ScreenHarness& s) { PressAll(s, {"MainScreen/TopBar/SettingsButton"}); }},
    {"export-message", [](ScreenHarness& s) { PressAll(s, {"MainScreen/TopBar/SettingsButton", "Setting_export/Button"}); }},
    {"import-message", [](ScreenHarness& s) { PressAll(s, {"MainScreen/TopBar/SettingsButton", "Setting_import/Button"}); }},
    {"manager-list", [](ScreenHarness& s) { PressAll(s, {"Row_fiber/Card/ManagerListButton"}); }},
    {"prestige", [](ScreenHarness& s) { PressAll(s, {"MainScreen/TopBar/PrestigeButton"}); }},
    {"shop", [](ScreenHarness& s) { PressAll(s, {"MainScreen/TopBar/ShopButton"}); }},
    {"achievements", [](ScreenHarness& s) { PressAll(s, {"MainScreen/TopBar/NextGoalButton"}); }},
    {"statistics", [](ScreenHarness& s) { PressAll(s, {"MainScreen/TopBar/StatisticsButton"}); }},
    {"add-crafter", [](ScreenHarness& s) { PressAll(s, {"Page_wood/AddGeneratorButton"}); }},
    {"keys",
     [](ScreenHarness& s) {
       s.Engine().GetInput().QueueKeyDown(engine::Key::Question);
       s.Frames(30);
     }},
    {"saved-mark", [](ScreenHarness& s) { PressKey(s, engine::Key::S, true); }},
    {"bot-mark", [](ScreenHarness& s) { PressKey(s, engine::Key::F2); }},
    {"welcome-back", [](ScreenHarness&) {},
     [](engine::PreferenceStore& store) {
       store.SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - 2 * 3600));
     }},
};

// Every window shape the game lays out for: a small phone (the smallest window), the
// reference phone, and two wide windows.
constexpr Size WalkSizes[] = {{360, 640}, {540, 960}, {1280, 720}, {1920, 1080}};
constexpr int TextSizes[] = {100, 125, 150};

// English, the languages on offer whose words run longest, and the pseudo-language: every
// English text of the template 40 % longer and in accented letters, which no translation is
// likely to outgrow.
constexpr const char* PseudoLanguage = "pseudo";
constexpr const char* WalkLanguages[] = {"en", "de", PseudoLanguage};

class TextWalk : public ::testing::TestWithParam<std::tuple<Opening, const char*>> {
 protected:
  const Opening& TheOpening() const { return std::get<0>(GetParam()); }
  std::string Language() const { return std::get<1>(GetParam()); }

  // The texts of the opening at each window size, at one text size.
  std::vector<std::vector<engine::DrawnText>> Walk(int percent) {
    auto store = Workshop();
    store->SetInt(PlayerSettings::TextSizeKey, percent);
    if (Language() != PseudoLanguage) store->SetString(PlayerSettings::LanguageKey, Language());
    if (TheOpening().Prepare) TheOpening().Prepare(*store);
    GameSceneOptions scene;
    scene.SaveTransfer.Export = [] { return std::string(ExportedLine); };
    scene.SaveTransfer.Import = [] { return std::string(ImportRefusal); };
    ScreenHarness screen(scene, std::move(store));
    EXPECT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
    if (Language() == PseudoLanguage) {
      const engine::Catalogue pseudo = engine::Catalogue::Load(CRAFTER_PSEUDO_CATALOGUE);
      EXPECT_TRUE(pseudo.Errors().empty()) << pseudo.Errors().front().Describe();
      Texts::Current().UseCatalogue(PseudoLanguage, pseudo);
    }
    EXPECT_EQ(Texts::Current().LanguageCode(), Language());
    screen.Frames(30);
    TheOpening().Open(screen);
    std::vector<std::vector<engine::DrawnText>> seen;
    for (const Size size : WalkSizes) {
      screen.Shot(std::string("walk-") + TheOpening().Name + "-" + Language() + "-text-" + std::to_string(percent), size.Width,
                  size.Height);
      seen.push_back(screen.Texts());
    }
    return seen;
  }
  engine::LogCapture quiet;
};

std::string Box(const engine::Rect& box) {
  return std::to_string(static_cast<int>(box.Width)) + " x " + std::to_string(static_cast<int>(box.Height)) + " at " +
         std::to_string(static_cast<int>(box.X)) + ", " + std::to_string(static_cast<int>(box.Y));
}

std::string Where(const engine::DrawnText& text) {
  return "\"" + text.Text + "\" at " + std::to_string(static_cast<int>(text.Bounds.X)) + ", " +
         std::to_string(static_cast<int>(text.Bounds.Y));
}

TEST_P(TextWalk, EveryTextIsWholeOnItsControlAndGrowsWithTheTextSize) {
  std::vector<std::vector<engine::DrawnText>> bySize[std::size(TextSizes)];
  for (std::size_t t = 0; t < std::size(TextSizes); ++t) bySize[t] = Walk(TextSizes[t]);
  // Each fault once, however many frames show it, so that the list reads as a list of mends.
  std::set<std::string> faults;
  for (std::size_t t = 0; t < std::size(TextSizes); ++t) {
    for (std::size_t w = 0; w < std::size(WalkSizes); ++w) {
      const Size size = WalkSizes[w];
      const std::string at = " (" + std::to_string(TextSizes[t]) + " % at " + std::to_string(size.Width) + " x " +
                             std::to_string(size.Height) + ")";
      const std::vector<engine::DrawnText>& texts = bySize[t][w];
      if (texts.empty()) faults.insert("nothing is drawn" + at);
      for (const engine::DrawnText& text : texts) {
        if (!text.Fits) faults.insert(Where(text) + " runs out of its box" + at);
        if (!text.InsideFrame()) {
          faults.insert(Where(text) + " leaves its control, " + Box(text.Ink) + " on " + Box(text.Frame) + at);
        }
        if (!text.OnScreen(size.Width, size.Height)) faults.insert(Where(text) + " is cut by the window's edge" + at);
      }
      for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
          if (Overlap(texts[i], texts[j])) faults.insert(Where(texts[i]) + " runs into " + Where(texts[j]) + at);
        }
      }
      if (t == 0) continue;
      // The same texts as at 100 %, in the same order, each drawn larger: by at least half of
      // what the text size adds, unless it is as large as its room lets it be (a number as
      // wide as its tile); and never smaller than at 100 %.
      const std::vector<engine::DrawnText>& base = bySize[0][w];
      const float least = 1 + (static_cast<float>(TextSizes[t]) / 100 - 1) / 2;
      std::map<std::string, int> seenBefore;
      std::map<std::string, int> countAtBase;
      std::map<std::string, int> count;
      for (const engine::DrawnText& text : base) ++countAtBase[text.Text];
      for (const engine::DrawnText& text : texts) ++count[text.Text];
      for (const engine::DrawnText& text : texts) {
        // A text shown a different number of times (a graph's axis, which labels fewer
        // steps at a larger size) cannot be paired with its own at 100 %.
        if (count[text.Text] != countAtBase[text.Text]) continue;
        int skip = seenBefore[text.Text]++;
        for (const engine::DrawnText& earlier : base) {
          if (earlier.Text != text.Text || skip-- > 0) continue;
          const bool fillsItsRoom = text.Ink.Width >= 0.9f * text.Bounds.Width && text.PixelSize >= earlier.PixelSize;
          if (!fillsItsRoom && static_cast<float>(text.PixelSize) < std::floor(static_cast<float>(earlier.PixelSize) * least)) {
            faults.insert(Where(text) + " keeps its size: " + std::to_string(text.PixelSize) + " px, " +
                          std::to_string(earlier.PixelSize) + " px at 100 %" + at);
          }
          break;
        }
      }
    }
  }
  std::string list;
  for (const std::string& fault : faults) list += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << list;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TextWalk, ::testing::Combine(::testing::ValuesIn(Openings), ::testing::ValuesIn(WalkLanguages)),
                         [](const ::testing::TestParamInfo<std::tuple<Opening, const char*>>& info) {
                           std::string name;
                           for (const char* c = std::get<0>(info.param).Name; *c; ++c) {
                             if (*c != '-') name += *c;
                           }
                           return name + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace game
