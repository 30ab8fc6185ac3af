// ScreenArt: the pictures the main screen uses: a raised, a pressed and a greyed face for
// each button colour, and the interface icons of the content (padlock, alert badge).
// Made once per scene build and shared by every template.
#pragma once

#include <vector>

#include "engine/storage/Sprite.h"
#include "game/scene/ScreenKit.h"

namespace engine {
class Resources;
}

namespace game {

struct ScreenArt {
  kit::ButtonSprites Buy;
  kit::ButtonSprites Sell;
  kit::ButtonSprites Hire;
  kit::ButtonSprites Make;
  kit::ButtonSprites Add;
  kit::ButtonSprites Alert;
  kit::ButtonSprites Close;
  // A white face, coloured by the image it is drawn with (tab tiles, product tiles).
  kit::ButtonSprites Plain;
  // One per upgrade multiplier, in the multipliers' order.
  std::vector<kit::ButtonSprites> Multipliers;
  // The header's square buttons.
  kit::ButtonSprites Header;
  engine::Sprite Gear;
  // The statistics button's bars and rising line.
  engine::Sprite Chart;
  engine::Sprite Star;
  engine::Sprite Lock;
  engine::Sprite AlertBadge;

  static ScreenArt Load(engine::Resources& resources);
};

}  // namespace game
