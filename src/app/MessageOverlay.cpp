/*
 * Shows a message above the game on a canvas of its own, in one of two layouts. A banner is a
 * strip along the top that leaves the game usable; the other kinds put a panel on a full-screen
 * shade that takes the presses. Of those, a fatal message stays up with a hint, while the rest
 * carry a button that destroys the whole canvas. Each call adds a new canvas and leaves earlier
 * ones in place.
 */
#include "app/MessageOverlay.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace app {

namespace {

// Above the game's canvases, whatever their order.
constexpr int OverlaySortOrder = 1000;

const engine::Color Shade{0.05f, 0.04f, 0.03f, 0.92f};
const engine::Color Paper{0.99f, 0.96f, 0.90f, 1};
const engine::Color Ink{0.20f, 0.14f, 0.10f, 1};
const engine::Color Accent{0.85f, 0.45f, 0.20f, 1};

}  // namespace

void ShowMessageOverlay(engine::Scene& scene, const std::string& title, const std::string& message, MessageKind kind) {
  // Buttons need an event system to get their presses; one already in the scene is used, so that a
  // second is not added.
  if (scene.FindComponents<engine::EventSystem>().empty()) engine::UiFactory::CreateEventSystem(scene);
  engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, "MessageOverlay", OverlaySortOrder);
  engine::SceneObject& root = canvas.GetSceneObject();

  if (kind == MessageKind::Banner) {
    // No shade and no press taken: the game goes on under the strip.
    engine::Image& strip = engine::UiFactory::CreateImage(root, "Banner", Paper.WithAlpha(0.96f));
    engine::RectTransform& stripRect = *strip.GetComponent<engine::RectTransform>();
    // Anchored to both top corners, the strip follows the canvas width, and the zero in its size
    // delta adds nothing to that. With the pivot on its top edge, position zero hangs all 300
    // units of height down from the top.
    stripRect.SetAnchors({0, 1}, {1, 1});
    stripRect.SetPivot({0.5f, 1});
    stripRect.SetSizeDelta({0, 300});
    stripRect.SetAnchoredPosition({0, 0});
    strip.RaycastTarget = false;
    engine::Label& heading = engine::UiFactory::CreateLabel(strip.GetSceneObject(), "Title", title, 44, {1000, 70});
    heading.Weight = engine::FontWeight::Bold;
    heading.Color = Accent;
    heading.HorizontalAlign = engine::HorizontalAlignment::Center;
    // Offsets count from the middle of the strip, which reaches from 150 to -150: the title covers
    // 135 to 65 and the message 60 to -130, so a change to one height moves the other.
    heading.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 100});
    engine::Label& body = engine::UiFactory::CreateLabel(strip.GetSceneObject(), "Message", message, 32, {1000, 190});
    body.Color = Ink;
    body.HorizontalAlign = engine::HorizontalAlignment::Center;
    body.VerticalAlign = engine::VerticalAlignment::Top;
    body.AutoSize = true;
    body.MinFontSize = 18;
    body.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -35});
    // The banner gets no button, so it stays until something outside this function removes it.
    return;
  }

  // The shade takes every press, so nothing underneath can be used while the message shows.
  engine::Image& shade = engine::UiFactory::CreateImage(root, "Shade", Shade);
  engine::RectTransform& shadeRect = *shade.GetComponent<engine::RectTransform>();
  shadeRect.SetAnchors({0, 0}, {1, 1});
  // With anchors in opposite corners, a zero size delta makes the shade exactly as large as the
  // canvas.
  shadeRect.SetSizeDelta({0, 0});
  shade.RaycastTarget = true;

  engine::Image& panel = engine::UiFactory::CreateImage(shade.GetSceneObject(), "Panel", Paper, {940, 900});
  engine::SceneObject& panelObject = panel.GetSceneObject();

  engine::Label& heading = engine::UiFactory::CreateLabel(panelObject, "Title", title, 64, {860, 120});
  // A long title ("Your progress could not be saved") shrinks onto its line rather than
  // wrapping down over the message.
  heading.AutoSize = true;
  heading.MinFontSize = 40;
  heading.Weight = engine::FontWeight::Bold;
  heading.Color = Accent;
  heading.HorizontalAlign = engine::HorizontalAlignment::Center;
  heading.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 340});

  engine::Label& body = engine::UiFactory::CreateLabel(panelObject, "Message", message, 40, {860, 560});
  body.Color = Ink;
  body.HorizontalAlign = engine::HorizontalAlignment::Center;
  body.VerticalAlign = engine::VerticalAlignment::Top;
  body.AutoSize = true;
  body.MinFontSize = 22;
  body.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -10});

  // No button here: the shade goes on blocking the game. The hint promises that nothing was saved,
  // which holds for a failed start because GameSession::Quit then returns before it saves, so use
  // this kind only for such cases.
  if (kind == MessageKind::Fatal) {
    engine::Label& hint = engine::UiFactory::CreateLabel(
        panelObject, "Hint", "Nothing was saved, so your progress is as you left it. Close the game, mend what the "
        "message names and start it again.", 32, {860, 160});
    hint.Color = Ink.WithAlpha(0.7f);
    hint.HorizontalAlign = engine::HorizontalAlignment::Center;
    hint.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -340});
  } else {
    engine::Button& close = engine::UiFactory::CreateButton(panelObject, "CloseMessageButton", Accent, "OK", {360, 120});
    // The button covers -300 to -420, just below the message, which ends at -290.
    close.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -360});
    // The handler outlives this call, so it keeps its own Ref by value. If the canvas is already
    // gone, Get gives null and the press does nothing.
    engine::Ref<engine::SceneObject> overlay(&root);
    close.OnClick.AddListener([overlay] {
      if (engine::SceneObject* live = overlay.Get()) engine::Destroy(*live);
    });
  }
}

}  // namespace app
