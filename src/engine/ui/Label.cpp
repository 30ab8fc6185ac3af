#include "engine/ui/Label.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const std::vector<RichTextRun>& Label::Runs() const {
  if (!parsed || parsedText != Text) {
    parsedText = Text;
    runs = ParseRichText(Text);
    parsed = true;
  }
  return runs;
}

Sprite Label::FindSprite(const std::string& name) const {
  if (Sprites) {
    if (Sprite own = Sprites->Find(name)) return own;
  }
  if (!Engine::HasCurrent()) return {};
  return UiSystem::Of(Engine::Current()).InlineSprites().Find(name);
}

}  // namespace engine
