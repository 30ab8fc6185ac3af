// A sprite or a plain coloured rectangle on a canvas. An image without a sprite fills its
// rectangle with its colour, optionally with rounded corners; a sliced image keeps the
// borders of its sprite at their size and stretches the middle, for panels and buttons.
#pragma once

#include "engine/storage/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced };

// Border widths of a sliced sprite, in the sprite's pixels.
struct SliceBorders {
  float Left = 0;
  float Bottom = 0;
  float Right = 0;
  float Top = 0;
};

class Image : public Graphic {
 public:
  engine::Sprite Sprite;
  // Drawn instead of Sprite while set; a button's sprite states use it, so the image's own
  // sprite stays what the game set.
  engine::Sprite OverrideSprite;
  ImageType Type = ImageType::Simple;
  SliceBorders Borders;
  // Layout units per sprite pixel of the borders of a sliced image.
  float BorderScale = 1;
  // Corner radius in layout units of an image without a sprite.
  float CornerRadius = 0;
  // Fits the sprite inside the rectangle without distorting it.
  bool PreserveAspect = false;

  const engine::Sprite& ActiveSprite() const { return OverrideSprite ? OverrideSprite : Sprite; }
};

}  // namespace engine
