// Every text the scene draws, on the main screen and in each dialog, against what lies behind
// it: the colour of the text over the colour of its background must reach a contrast of 4.5
// to 1 (relative luminance as the web's accessibility guidelines define it), so no text is
// readable only to eyes that see every colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/render/PngRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTraversal.h"
#include "game/scene/EconomyDialogs.h"
#include "game/scene/MainScreen.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using testing::ScreenHarness;

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Colour {
  double R = 0, G = 0, B = 0;
  double Luminance() const { return game::Luminance(R, G, B); }
  std::string Hex() const {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(R * 255)),
                  static_cast<int>(std::lround(G * 255)), static_cast<int>(std::lround(B * 255)));
    return text;
  }
};

bool IsBelow(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
  for (const engine::SceneObject* at = &object; at; at = at->GetParent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

TEST(PaletteContrast, TheLuminanceAndTheRatioAreTheGuidelinesOwn) {
  // Black on white is 21 to 1, a colour on itself 1 to 1, and mid grey #777777 on white
  // just misses 4.5 to 1 (4.48).
  EXPECT_NEAR(Contrast(Luminance(0, 0, 0), Luminance(1, 1, 1)), 21, 1e-9);
  EXPECT_NEAR(Contrast(Luminance(0.3, 0.6, 0.2), Luminance(0.3, 0.6, 0.2)), 1, 1e-9);
  const double grey = 0x77 / 255.0;
  EXPECT_NEAR(Contrast(Luminance(grey, grey, grey), Luminance(1, 1, 1)), 4.48, 0.01);
}

// The screen as a player sees it, measured text by text.
class ContrastCheck {
 public:
  explicit ContrastCheck(ScreenHarness& screen) : screen(screen) {}

  // Every text drawn on one root canvas (every canvas when empty).
  void Measure(const std::string& view, const engine::Canvas* only = nullptr) {
    engine::Scene& scene = screen.Engine().GetScene();
    const engine::Screen& shown = screen.Engine().GetScreen();
    int layer = -1;
    if (only) {
      int index = 0;
      for (const engine::Canvas* canvas : engine::UiTraversal::RootCanvasesInDrawOrder(scene)) {
        if (!canvas->IsEnabled()) continue;
        if (canvas == only) layer = index;
        ++index;
      }
    }
    // The captions of buttons that cannot be pressed now are left out, as the guidelines
    // leave out controls that are not active.
    std::vector<std::pair<engine::Label*, float>> alphas;
    auto hide = [&](engine::Label& label) {
      alphas.emplace_back(&label, label.Color.A);
      label.Color.A = 0;
    };
    // Texts of other canvases are left out too: one lying over a text measured here (a toast
    // over a dialog) would be taken for its glyphs.
    for (engine::Label* label : scene.FindComponents<engine::Label>()) {
      const engine::Button* button = label->GetSceneObject().GetComponentInParent<engine::Button>();
      const bool inactive = button && button->IsActiveAndEnabled() && !button->IsInteractable();
      if (inactive || (only && !IsBelow(label->GetSceneObject(), only->GetSceneObject()))) hide(*label);
    }
    engine::PngRenderer withText;
    withText.DrawFrame(scene, shown);
    // The same frame with every text made clear shows what lies behind each one.
    for (engine::Label* label : scene.FindComponents<engine::Label>()) {
      if (label->Color.A > 0) hide(*label);
    }
    engine::PngRenderer behind;
    behind.DrawFrame(scene, shown);
    for (auto it = alphas.rbegin(); it != alphas.rend(); ++it) it->first->Color.A = it->second;

    const engine::DrawList& list = withText.LastDrawList();
    for (const engine::DrawCommand& command : list.Commands) {
      if (command.Type != engine::DrawCommand::Kind::Text || (layer >= 0 && command.Layer != layer)) continue;
      std::optional<Colour> found = BehindGlyphs(withText, behind, command.Bounds);
      if (!found) continue;
      const Colour back = *found;
      const double alpha = command.Tint.A;
      const Colour text{alpha * command.Tint.R + (1 - alpha) * back.R, alpha * command.Tint.G + (1 - alpha) * back.G,
                        alpha * command.Tint.B + (1 - alpha) * back.B};
      const double ratio = Contrast(text.Luminance(), back.Luminance());
      const std::string pair = text.Hex() + " on " + back.Hex();
      std::string words;
      for (const engine::RichTextRun& run : list.Texts[static_cast<std::size_t>(command.TextIndex)].Runs) words += run.Value;
      ++measured;
      if (ratio < 4.5 && failing.count(pair) == 0) {
        char figure[16];
        std::snprintf(figure, sizeof figure, "%.2f", ratio);
        failing[pair] = view + ": \"" + words + "\" " + figure + ":1 at " + command.Bounds.ToString();
      }
    }
  }

  int measured = 0;
  // By colour pair, one example text each.
  std::map<std::string, std::string> failing;

 private:
  // What lies behind the text's glyphs: where the two pictures differ inside the text's box
  // the text was drawn, and the middle colour by luminance of the picture without texts
  // there is its background. Empty for a text that drew nothing on screen.
  static std::optional<Colour> BehindGlyphs(const engine::PngRenderer& withText, const engine::PngRenderer& behind,
                                            const engine::Rect& box) {
    std::vector<Colour> colours;
    const int x0 = std::max(0, static_cast<int>(box.X)), y0 = std::max(0, static_cast<int>(box.Y));
    const int x1 = std::min(behind.Width(), static_cast<int>(box.XMax())), y1 = std::min(behind.Height(), static_cast<int>(box.YMax()));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const engine::Rgba drawn = withText.PixelAt(x, y);
        const engine::Rgba pixel = behind.PixelAt(x, y);
        if (std::abs(drawn.R - pixel.R) + std::abs(drawn.G - pixel.G) + std::abs(drawn.B - pixel.B) < 60) continue;
        colours.push_back({pixel.R / 255.0, pixel.G / 255.0, pixel.B / 255.0});
      }
    }
    if (colours.size() < 4) return std::nullopt;
    std::nth_element(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(colours.size() / 2), colours.end(),
                     [](const Colour& a, const Colour& b) { return a.Luminance() < b.Luminance(); });
    return colours[colours.size() / 2];
  }

  ScreenHarness& screen;
};

TEST(PaletteContrast, EveryTextOfTheScreenAndOfEachDialogStandsOutFromWhatIsBehindIt) {
  std::map<std::string, std::string> failing;
  int measured = 0;
  {
    // A new player: the tutorial's words and the first row.
    ScreenHarness screen;
    screen.Engine().GetScreen().Width = 1080;
    screen.Engine().GetScreen().Height = 1920;
    screen.Frames(60);
    ContrastCheck check(screen);
    check.Measure("tutorial");
    failing.insert(check.failing.begin(), check.failing.end());
    measured += check.measured;
  }
  auto store = testing::StoreWithLevels({{"wood", 20}, {"stick", 2}});
  store->SetString("vimble_Amount", "5000");
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  screen.Engine().GetScreen().Width = 1080;
  screen.Engine().GetScreen().Height = 1920;
  screen.Frames(60);
  ContrastCheck check(screen);
  check.Measure("main screen");
  for (const char* dialog : {MainScreen::SettingsDialogName, MainScreen::StatisticsDialogName, ShopDialogName,
                             AchievementsDialogName, MainScreen::PrestigeDialogName, MainScreen::ManagerListDialogName,
                             MainScreen::AddGeneratorDialogName, MainScreen::IdleProgressDialogName, MainScreen::KeysOverlayName}) {
    Modal& modal = *screen.Engine().GetScene().Find(dialog)->GetComponent<Modal>();
    modal.Show();
    screen.Frames(40);
    check.Measure(dialog, screen.Engine().GetScene().Find(dialog)->GetComponent<engine::Canvas>());
    modal.Hide();
    screen.Frames(40);
  }
  failing.insert(check.failing.begin(), check.failing.end());
  measured += check.measured;

  EXPECT_GT(measured, 100) << "the check saw the scene's texts";
  std::string list;
  for (const auto& [pair, example] : failing) list += "  " + pair + ", e.g. " + example + "\n";
  EXPECT_TRUE(failing.empty()) << failing.size() << " pairs of colours below 4.5:1:\n" << list;
}

// A button that can be bought from differs from one that cannot in more than its hue: it is
// raised where the other lies flat, so its top edge stands higher, and its face is clearly
// darker (at least 1.5 to 1), so that the two tell apart in a picture without colour too.
TEST(PaletteContrast, AnAffordableButtonDiffersInLightnessAndInShape) {
  struct Look {
    double FaceLuminance = 0;
    int TopRow = -1;
  };
  auto lookOf = [](double money) {
    auto store = testing::StoreWithLevels({{"wood", 1}});
    store->SetString("vimble_Amount", std::to_string(money));
    store->SetInt("FinishedTutorial", 1);
    ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
    screen.Engine().GetScreen().Width = 1080;
    screen.Engine().GetScreen().Height = 1920;
    screen.Frames(30);
    engine::Button& button = *screen.FindButton("Row_wood/Card/UpgradeButton");
    EXPECT_EQ(button.IsInteractable(), money > 1000) << money;
    engine::PngRenderer png;
    png.DrawFrame(screen.Engine().GetScene(), screen.Engine().GetScreen());
    const engine::Canvas* canvas = engine::Canvas::Of(button.GetSceneObject());
    const engine::Rect world = button.Rect()->WorldRect();
    const engine::Screen& shown = screen.Engine().GetScreen();
    const engine::Vector2 low = canvas->View().WorldToScreen({world.X, world.Y, 0}, shown);
    const engine::Vector2 high = canvas->View().WorldToScreen({world.XMax(), world.YMax(), 0}, shown);
    // Down the column a fifth of the way in, clear of the caption: the first row of the face,
    // and the face's colour at the middle of the button's height.
    const int x = static_cast<int>(low.X + (high.X - low.X) / 5);
    const int top = static_cast<int>(shown.Height - high.Y), bottom = static_cast<int>(shown.Height - low.Y);
    const engine::Rgba card = png.PixelAt(x, top - 4);
    Look look;
    for (int y = top - 2; y < bottom && look.TopRow < 0; ++y) {
      const engine::Rgba pixel = png.PixelAt(x, y);
      if (std::abs(pixel.R - card.R) + std::abs(pixel.G - card.G) + std::abs(pixel.B - card.B) > 60) look.TopRow = y;
    }
    const engine::Rgba face = png.PixelAt(x, (top + bottom) / 2);
    look.FaceLuminance = Luminance(face.R / 255.0, face.G / 255.0, face.B / 255.0);
    return look;
  };
  const Look affordable = lookOf(1e6);
  const Look greyed = lookOf(0);
  EXPECT_GE(Contrast(affordable.FaceLuminance, greyed.FaceLuminance), 1.5);
  ASSERT_GE(affordable.TopRow, 0);
  ASSERT_GE(greyed.TopRow, 0);
  EXPECT_LT(affordable.TopRow, greyed.TopRow) << "the raised face starts higher than the flat one";
}

}  // namespace
}  // namespace game
