#include "game/scene/ScreenDialogs.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FitToParentHeight.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/scene/ScreenKit.h"
#include "game/scene/ScreenStyle.h"
#include "game/ui/Modal.h"
#include "game/ui/TextRoom.h"

namespace game::kit {

engine::Canvas& RootCanvas(engine::Scene& scene, const char* name, int sortOrder) {
  engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, name, sortOrder);
  // A portrait column that fits any window: a taller phone shows more rows, never squeezed
  // ones, and a landscape window shows the whole column in its middle; a phone held sideways
  // shows a shorter column rather than text too small to read.
  auto* scaler = canvas.GetSceneObject().GetComponent<engine::CanvasScaler>();
  scaler->MatchMode = engine::ScreenMatchMode::Column;
  scaler->SmallestTextUnits = style::SmallFont;
  scaler->ShortestHeight = style::ShortestColumnHeight;
  return canvas;
}

Dialog BuildDialog(engine::Scene& scene, const char* name, int sortOrder, engine::Vector2 panelSize) {
  engine::Canvas& canvas = RootCanvas(scene, name, sortOrder);
  engine::SceneObject& root = canvas.GetSceneObject();
  auto& group = root.AddComponent<engine::CanvasGroup>();
  group.Alpha = 0;
  group.Interactable = false;
  group.BlocksRaycasts = false;
  auto& modal = root.AddComponent<game::Modal>();
  modal.CanvasGroup = &group;
  // While the dialog is open the keys stay inside it, and its closing gives the focus back.
  root.AddComponent<engine::FocusScope>();

  // The shade reaches far past the column's sides: on a wide screen (a phone held sideways,
  // a desktop window) the main screen spreads beyond the column, and a tap there must close
  // the dialog rather than press what lies under the shade.
  constexpr float ShadeOverhang = 10000;
  engine::RectTransform& backdrop = Fill(root, "Backdrop", -ShadeOverhang, 0, -ShadeOverhang, 0);
  Paint(backdrop, style::Shade);
  auto& close = backdrop.GetSceneObject().AddComponent<engine::Button>();
  close.TintColors = false;
  close.Focusable = false;
  engine::Ref<game::Modal> bound(&modal);
  close.OnClick.AddListener([bound] {
    if (bound) bound->Hide();
  });

  // The panel sits in the middle of the screen, well inside any safe area; on a short screen
  // it grows no taller than the screen, and its list scrolls.
  engine::RectTransform& shadow = Box(root, "PanelShadow", Center, {0, -12}, panelSize);
  Paint(shadow, style::Shade, 48);
  engine::RectTransform& panel = Box(root, "Panel", Center, {0, 0}, panelSize);
  Paint(panel, style::Paper, 48);
  for (engine::RectTransform* fitted : {&shadow, &panel}) {
    auto& fit = fitted->GetSceneObject().AddComponent<engine::FitToParentHeight>();
    fit.WantedHeight = panelSize.Y;
    fit.Margin = style::Margin;
  }
  return {&root, &modal, &group, &panel.GetSceneObject()};
}

TextRoom& DialogRoom(const Dialog& dialog, float grows) {
  auto& room = dialog.Root->AddComponent<TextRoom>();
  // The panel's fit takes the larger height as the one it wants, and still keeps the panel
  // within a short screen.
  room.Add(*dialog.Panel->GetComponent<engine::RectTransform>(), 0, grows);
  if (engine::SceneObject* shadow = dialog.Root->Find("PanelShadow")) {
    room.Add(*shadow->GetComponent<engine::RectTransform>(), 0, grows);
  }
  return room;
}

void DialogTitle(engine::SceneObject& panel, std::string_view titleId, float width) {
  engine::RectTransform& header = Band(panel, "Header", Edge::Top, 150);
  Paint(header, style::Chocolate, 48).RaycastTarget = false;
  engine::RectTransform& place = Box(header.GetSceneObject(), "Title", Left, {48, 0}, {width - 220, 110});
  const TextStyle look{style::TitleFont, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 36};
  if (titleId.empty()) {
    Text(place, "", look);
  } else {
    Caption(place, titleId, look);
  }
}

engine::Button& CloseButton(engine::SceneObject& panel, game::Modal& modal, const ScreenArt& art) {
  engine::RectTransform& rect = Box(panel, "CloseButton", TopRight, {26, 20}, {112, 112});
  PushButton close = Push(rect, art.Close);
  Text(Fill(close.FaceRect->GetSceneObject(), "Caption", 0, 0, 0, 10), "X",
            {52, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center});
  engine::Ref<game::Modal> bound(&modal);
  close.Button->OnClick.AddListener([bound] {
    if (bound) bound->Hide();
  });
  return *close.Button;
}

Dialog BuildTitledDialog(engine::Scene& scene, const ScreenArt& art, const char* name, int sortOrder, engine::Vector2 panelSize,
                         std::string_view titleId) {
  Dialog dialog = BuildDialog(scene, name, sortOrder, panelSize);
  DialogTitle(*dialog.Panel, titleId, panelSize.X);
  CloseButton(*dialog.Panel, *dialog.Modal, art);
  return dialog;
}

}  // namespace game::kit
