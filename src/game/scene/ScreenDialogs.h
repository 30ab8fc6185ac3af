// ScreenDialogs: how every dialog of the screen opens: its own canvas over the main screen,
// a shade that closes it when tapped, a rounded panel, a title bar and a close button, and
// the panel component that runs it. The main screen's dialogs and the economy's share them.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/ScreenArt.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Scene;
}  // namespace engine

namespace game {
class Modal;
}

namespace game {
class TextRoom;
}  // namespace game

namespace game::kit {

// A canvas over the whole window holding a portrait column that fits any window.
engine::Canvas& RootCanvas(engine::Scene& scene, const char* name, int sortOrder);

// A dialog, closed at the start.
struct Dialog {
  engine::SceneObject* Root;
  game::Modal* Modal;
  engine::CanvasGroup* Group;
  engine::SceneObject* Panel;
};

Dialog BuildDialog(engine::Scene& scene, const char* name, int sortOrder, engine::Vector2 panelSize);
// Makes room in a dialog for larger text: the panel and its shadow grow taller by so much
// (as TextRoom counts), and the room returned moves and grows what lies on the panel.
TextRoom& DialogRoom(const Dialog& dialog, float grows);
// The title is a text id (see Texts); an empty one leaves the title for the panel to write.
void DialogTitle(engine::SceneObject& panel, std::string_view titleId, float width);
engine::Button& CloseButton(engine::SceneObject& panel, game::Modal& modal, const ScreenArt& art);
// A dialog with a title bar and a close button, the opening every panel of the screen shares.
Dialog BuildTitledDialog(engine::Scene& scene, const ScreenArt& art, const char* name, int sortOrder,
                         engine::Vector2 panelSize, std::string_view titleId);

// The same, run by a panel component on its root that opens and closes through the dialog's
// modal.
template <typename Panel>
struct PanelDialog {
  Dialog Frame;
  Panel* Component;
};

template <typename Panel>
PanelDialog<Panel> BuildPanelDialog(engine::Scene& scene, const ScreenArt& art, const char* name, int sortOrder,
                                    engine::Vector2 panelSize, std::string_view titleId) {
  Dialog dialog = BuildTitledDialog(scene, art, name, sortOrder, panelSize, titleId);
  auto& panel = dialog.Root->AddComponent<Panel>();
  panel.Modal = dialog.Modal;
  return {dialog, &panel};
}

}  // namespace game::kit
