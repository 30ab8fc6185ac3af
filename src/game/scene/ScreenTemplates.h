// ScreenTemplates: the recipes of the main screen's repeated parts: a tab's page, a tab's
// button, a generator row, a row of the add-generator dialog and a rank of the manager list. Each template builds the
// part's objects and sets the fields of its component, the way a scene file would hold them.
#pragma once

#include <string>

#include "engine/scene/Template.h"
#include "game/scene/ScreenArt.h"

namespace game {

class ScreenTemplates {
 public:
  ScreenTemplates() = delete;

  // A tab's page: a canvas over the safe area with the tab's rows in a scroll view and its
  // add-generator button. Named "Page_" + the tab's name.
  static engine::Template TabPage(const std::string& tabName, const ScreenArt& art);
  static engine::Template TabButton(const ScreenArt& art);
  static engine::Template GeneratorRow(const ScreenArt& art);
  static engine::Template Offer(const ScreenArt& art);
  // A rank of the manager list: portrait, name, boosts, price and its state.
  static engine::Template ManagerRank();
  // A row of the settings panel: the caption on the left, the value's button on the right.
  static engine::Template SettingRow(const ScreenArt& art);
};

}  // namespace game
