/*
 * Parses a label's text lazily into cached runs and resolves inline sprite names, own table first.
 */
#include "engine/ui/Label.h"

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const std::vector<RichTextRun>& Label::Runs() const {
  // Callers hold a reference into this cache, so the first call after Text changes replaces the
  // runs they see.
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
  // Without a current engine, a miss returns empty and logs nothing.
  if (!Engine::HasCurrent()) return {};
  UiSystem& system = UiSystem::Of(Engine::Current());
  Sprite found = system.InlineSprites().Find(name);
  if (!found && system.FirstTimeMissing(name)) {
    Log::Warning("UI: no sprite named '" + name + "' for the inline sprite of " + GetSceneObject().GetPath());
  }
  return found;
}

}  // namespace engine
