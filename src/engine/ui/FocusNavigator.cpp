#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

// A control with where it sits: the scroll views around it, outermost first, and its
// rectangle in world units.
struct Placed {
  Button* Control = nullptr;
  std::vector<ScrollView*> Blocks;
  Rect Bounds;
};

Rect ViewportOf(const ScrollView& scroll) {
  if (const RectTransform* viewport = scroll.Viewport.Get()) return viewport->WorldRect();
  const RectTransform* own = scroll.GetSceneObject().GetComponent<RectTransform>();
  return own ? own->WorldRect() : Rect{};
}

Placed Place(Button& button) {
  Placed placed;
  placed.Control = &button;
  if (const RectTransform* rect = button.Rect()) placed.Bounds = rect->WorldRect();
  for (SceneObject* at = button.GetSceneObject().GetParent(); at; at = at->GetParent()) {
    if (ScrollView* scroll = at->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled()) {
      placed.Blocks.insert(placed.Blocks.begin(), scroll);
    }
  }
  return placed;
}

ScrollView* InnermostBlock(const Placed& placed) { return placed.Blocks.empty() ? nullptr : placed.Blocks.back(); }

// Sorts rectangles into reading order: lines from the top, a line holding whatever has its
// middle within the height of the line's first (topmost) rectangle, each line from the left.
template <class Entry, class BoundsOf>
void SortReading(std::vector<Entry>& entries, BoundsOf bounds) {
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return bounds(a).YMax() > bounds(b).YMax();
  });
  std::size_t lineStart = 0;
  while (lineStart < entries.size()) {
    const float lineBottom = bounds(entries[lineStart]).Y;
    std::size_t lineEnd = lineStart + 1;
    while (lineEnd < entries.size() && bounds(entries[lineEnd]).Center().Y >= lineBottom) ++lineEnd;
    std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(lineStart),
                     entries.begin() + static_cast<std::ptrdiff_t>(lineEnd),
                     [&](const Entry& a, const Entry& b) { return bounds(a).X < bounds(b).X; });
    lineStart = lineEnd;
  }
}

// Reading order where a scroll view's controls stay together: at each depth a scroll view
// is one block, placed where its viewport is, and read through before what follows it.
void ReadingOrder(std::vector<const Placed*> items, std::size_t depth, std::vector<Button*>& out) {
  struct Entry {
    Rect Bounds;
    ScrollView* Block = nullptr;
    std::vector<const Placed*> Members;
  };
  std::vector<Entry> entries;
  std::map<ScrollView*, std::size_t> blockEntry;
  for (const Placed* item : items) {
    if (item->Blocks.size() > depth) {
      ScrollView* block = item->Blocks[depth];
      auto [at, added] = blockEntry.try_emplace(block, entries.size());
      if (added) entries.push_back({ViewportOf(*block), block, {}});
      entries[at->second].Members.push_back(item);
    } else {
      entries.push_back({item->Bounds, nullptr, {item}});
    }
  }
  SortReading(entries, [](const Entry& entry) -> const Rect& { return entry.Bounds; });
  for (const Entry& entry : entries) {
    if (entry.Block) {
      ReadingOrder(entry.Members, depth + 1, out);
    } else {
      out.push_back(entry.Members.front()->Control);
    }
  }
}

bool IsBelow(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* at = &object; at; at = at->GetParent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

const SceneObject& RootOf(const SceneObject& object) {
  const SceneObject* at = &object;
  while (at->GetParent()) at = at->GetParent();
  return *at;
}

bool OverlapsVertically(const Rect& a, const Rect& b) { return a.Y < b.YMax() && b.Y < a.YMax(); }

}  // namespace

void FocusNavigator::RefreshRegistry() {
  const Scene& scene = GetScene();
  if (scene.ComponentsVersion() == registryVersion) return;
  registryVersion = scene.ComponentsVersion();
  buttons.clear();
  scopes.clear();
  for (Button* button : scene.FindComponents<Button>()) buttons.emplace_back(button);
  for (FocusScope* scope : scene.FindComponents<FocusScope>()) scopes.emplace_back(scope);
}

FocusScope* FocusNavigator::TopmostOpenScope() {
  RefreshRegistry();
  // The scope drawn last is on top: the canvases' drawing order, then the latest made.
  UiTraversal::RootCanvasesInDrawOrder(GetScene(), canvases);
  FocusScope* topmost = nullptr;
  std::ptrdiff_t topmostLayer = -1;
  for (const Ref<FocusScope>& held : scopes) {
    FocusScope* scope = held.Get();
    if (!scope || !scope->IsOpen()) continue;
    const SceneObject& root = RootOf(scope->GetSceneObject());
    auto at = std::find_if(canvases.begin(), canvases.end(),
                           [&](const Canvas* canvas) { return &canvas->GetSceneObject() == &root; });
    const std::ptrdiff_t layer = at - canvases.begin();
    if (layer >= topmostLayer) {
      topmost = scope;
      topmostLayer = layer;
    }
  }
  return topmost;
}

bool FocusNavigator::CanFocus(const Button& button) { return Takes(button, TopmostOpenScope()); }

bool FocusNavigator::Takes(const Button& button, const FocusScope* scope) const {
  if (!button.Focusable || !button.IsActiveAndEnabled() || button.IsDestroyed()) return false;
  const SceneObject& object = button.GetSceneObject();
  // A dialog that fades in takes the focus from its first frame, while it is still clear.
  if (!button.Rect() || !CanvasGroup::InteractableAt(object)) return false;
  if (!UiTraversal::CanvasesAllowDrawing(object)) return false;
  if (const Canvas* canvas = Canvas::Of(object); canvas && !canvas->IsShown()) return false;
  return !scope || IsBelow(object, scope->GetSceneObject());
}

std::vector<Button*> FocusNavigator::Candidates() {
  const FocusScope* scope = TopmostOpenScope();
  std::vector<Placed> placed;
  for (const Ref<Button>& held : buttons) {
    Button* button = held.Get();
    if (button && Takes(*button, scope)) placed.push_back(Place(*button));
  }
  std::vector<const Placed*> items;
  for (const Placed& each : placed) items.push_back(&each);
  std::vector<Button*> ordered;
  ReadingOrder(items, 0, ordered);
  return ordered;
}

bool FocusNavigator::SetFocus(Button* button) {
  if (!button) {
    focused.Reset();
    return true;
  }
  // A dialog that opened this frame takes the focus first, so that its closing gives the
  // focus back to where it was before it opened, not to this button.
  FollowScopes();
  if (!CanFocus(*button)) return false;
  focused = Ref<Button>(button);
  ScrollIntoView(*button);
  return true;
}

void FocusNavigator::ShowRing() {
  ringVisible = true;
  if (!focused || !CanFocus(*focused)) FocusFirst(FocusMove::Next);
}

bool FocusNavigator::FocusFirst(FocusMove move) {
  if (Button* preferred = PreferredFocus.Get(); preferred && CanFocus(*preferred)) return SetFocus(preferred);
  std::vector<Button*> candidates = Candidates();
  if (candidates.empty()) {
    focused.Reset();
    return false;
  }
  const bool fromTheEnd = move == FocusMove::Previous;
  return SetFocus(fromTheEnd ? candidates.back() : candidates.front());
}

bool FocusNavigator::Move(FocusMove move) {
  if (!ringVisible) {
    // The first key after the mouse only shows where the focus is.
    ringVisible = true;
    if (focused && CanFocus(*focused)) {
      ScrollIntoView(*focused);
      return true;
    }
    return FocusFirst(move);
  }
  Button* from = focused.Get();
  if (!from || !CanFocus(*from)) return FocusFirst(move);
  Button* target = nullptr;
  if (move == FocusMove::Next || move == FocusMove::Previous) {
    std::vector<Button*> candidates = Candidates();
    auto at = std::find(candidates.begin(), candidates.end(), from);
    if (at == candidates.end() || candidates.size() < 2) return false;
    const auto count = static_cast<std::ptrdiff_t>(candidates.size());
    const std::ptrdiff_t index = at - candidates.begin();
    // Past the last control the focus starts again at the first, within the scope.
    target = candidates[static_cast<std::size_t>((index + (move == FocusMove::Next ? 1 : count - 1)) % count)];
  } else {
    target = Nearest(move, *from);
  }
  if (!target) return false;
  return SetFocus(target);
}

Button* FocusNavigator::Nearest(FocusMove move, Button& from) {
  const Placed origin = Place(from);
  const Rect& here = origin.Bounds;
  const Vector2 centre = here.Center();
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* candidate : Candidates()) {
    if (candidate == &from) continue;
    Placed there = Place(*candidate);
    // A control in another scroll view counts only for its part in view, so the arrows go
    // to what the player sees there; within the focused one's own list, rows out of view
    // count too, and the list scrolls to them.
    if (InnermostBlock(there) != InnermostBlock(origin)) {
      for (ScrollView* block : there.Blocks) there.Bounds = Rect::Intersect(there.Bounds, ViewportOf(*block));
      if (there.Bounds.IsEmpty()) continue;
    }
    const Rect& rect = there.Bounds;
    const Vector2 middle = rect.Center();
    float gap = 0;
    float across = 0;
    switch (move) {
      case FocusMove::Up:
        if (middle.Y < here.YMax()) continue;
        gap = std::max(0.0f, rect.Y - here.YMax());
        across = std::abs(middle.X - centre.X);
        break;
      case FocusMove::Down:
        if (middle.Y > here.Y) continue;
        gap = std::max(0.0f, here.Y - rect.YMax());
        across = std::abs(middle.X - centre.X);
        break;
      case FocusMove::Left:
        if (middle.X > here.X || !OverlapsVertically(rect, here)) continue;
        gap = std::max(0.0f, here.X - rect.XMax());
        across = std::abs(middle.Y - centre.Y);
        break;
      case FocusMove::Right:
        if (middle.X < here.XMax() || !OverlapsVertically(rect, here)) continue;
        gap = std::max(0.0f, rect.X - here.XMax());
        across = std::abs(middle.Y - centre.Y);
        break;
      case FocusMove::Next:
      case FocusMove::Previous: return nullptr;
    }
    // Straight on counts more than near: a control a little further but in line wins over
    // one close by at the side.
    const float score = gap + 2 * across;
    if (!best || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

void FocusNavigator::ScrollIntoView(Button& button) {
  const RectTransform* rect = button.Rect();
  if (!rect) return;
  for (SceneObject* at = button.GetSceneObject().GetParent(); at; at = at->GetParent()) {
    if (ScrollView* scroll = at->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled()) {
      scroll->ScrollToShow(rect->WorldRect(), ScrollMargin);
    }
  }
}

bool FocusNavigator::PressFocused() {
  Button* button = focused.Get();
  if (!button || !button->CanBePressed()) return false;
  if (!Engine::HasCurrent()) return button->Press();
  UiSystem::Of(Engine::Current()).UpdateLayout();
  EventSystem::SendClick(button->GetSceneObject());
  return true;
}

void FocusNavigator::PointerPressed(SceneObject* hit) {
  ringVisible = false;
  Button* button = hit ? hit->GetComponentInParent<Button>() : nullptr;
  if (button && button->Focusable && CanFocus(*button)) focused = Ref<Button>(button);
}

void FocusNavigator::FollowScopes() {
  RefreshRegistry();
  while (!saved.empty() && !(saved.back().Scope && saved.back().Scope->IsOpen())) {
    Ref<Button> back = saved.back().ReturnTo;
    saved.pop_back();
    focused = back;
  }
  FocusScope* top = TopmostOpenScope();
  if (!top || (!saved.empty() && saved.back().Scope.Get() == top)) return;
  saved.push_back({Ref<FocusScope>(top), focused});
  Button* initial = top->InitialFocus ? top->InitialFocus() : nullptr;
  if (!initial || !CanFocus(*initial)) {
    std::vector<Button*> candidates = Candidates();
    initial = candidates.empty() ? nullptr : candidates.front();
  }
  focused = Ref<Button>(initial);
  if (initial) ScrollIntoView(*initial);
}

void FocusNavigator::LateUpdate() { FollowScopes(); }

std::optional<FocusMove> FocusNavigator::PadDirection(const Input& input) const {
  if (input.GetPadButton(PadButton::DpadUp)) return FocusMove::Up;
  if (input.GetPadButton(PadButton::DpadDown)) return FocusMove::Down;
  if (input.GetPadButton(PadButton::DpadLeft)) return FocusMove::Left;
  if (input.GetPadButton(PadButton::DpadRight)) return FocusMove::Right;
  const Vector2 stick = input.PadStick();
  if (std::max(std::abs(stick.X), std::abs(stick.Y)) < StickDeadZone) return std::nullopt;
  if (std::abs(stick.Y) >= std::abs(stick.X)) return stick.Y > 0 ? FocusMove::Up : FocusMove::Down;
  return stick.X > 0 ? FocusMove::Right : FocusMove::Left;
}

void FocusNavigator::NavigateWithPad(Input& input, float unscaledSeconds) {
  // A press of the d-pad moves at once, even one let go within the same frame.
  constexpr std::pair<PadButton, FocusMove> Pad[] = {{PadButton::DpadUp, FocusMove::Up},
                                                     {PadButton::DpadDown, FocusMove::Down},
                                                     {PadButton::DpadLeft, FocusMove::Left},
                                                     {PadButton::DpadRight, FocusMove::Right}};
  bool pressed = false;
  for (const auto& [button, move] : Pad) {
    if (!input.GetPadButtonDown(button)) continue;
    input.TakePadButton(button);
    Move(move);
    pressed = true;
  }
  std::optional<FocusMove> direction = PadDirection(input);
  if (pressed || direction != heldDirection) {
    if (!pressed && direction) Move(*direction);
    heldDirection = direction;
    secondsToRepeat = RepeatDelaySeconds;
    return;
  }
  if (!direction) return;
  secondsToRepeat -= unscaledSeconds;
  if (secondsToRepeat > 0) return;
  Move(*direction);
  secondsToRepeat += RepeatIntervalSeconds;
}

void FocusNavigator::ProcessFrame(Input& input, float unscaledSeconds) {
  FollowScopes();
  // The mouse in use hides the ring until the next key of navigation.
  if (!input.PointerEvents().empty()) ringVisible = false;
  if (input.GetKeyDown(Key::Tab) && !input.ControlWith(Key::Tab)) {
    input.Take(Key::Tab);
    Move(input.ShiftWith(Key::Tab) ? FocusMove::Previous : FocusMove::Next);
  }
  constexpr std::pair<Key, FocusMove> Arrows[] = {
      {Key::Up, FocusMove::Up}, {Key::Down, FocusMove::Down}, {Key::Left, FocusMove::Left}, {Key::Right, FocusMove::Right}};
  for (const auto& [key, move] : Arrows) {
    if (!input.GetKeyDown(key)) continue;
    input.Take(key);
    Move(move);
  }
  // Enter and Space press the focused control only while its ring shows: with the mouse in
  // use they keep their other meanings (a dialog's main button).
  for (Key key : {Key::Return, Key::Space}) {
    if (!input.GetKeyDown(key) || input.ControlWith(key) || !IsRingVisible()) continue;
    input.Take(key);
    PressFocused();
  }
  NavigateWithPad(input, unscaledSeconds);
  if (input.GetPadButtonDown(PadButton::A)) {
    input.TakePadButton(PadButton::A);
    if (IsRingVisible()) {
      PressFocused();
    } else {
      ShowRing();
    }
  }
}

std::optional<FocusNavigator::Ring> FocusNavigator::VisibleRing() const {
  if (!IsRingVisible()) return std::nullopt;
  const Button* button = focused.Get();
  const RectTransform* rect = button ? button->Rect() : nullptr;
  if (!rect || !button->IsActiveAndEnabled()) return std::nullopt;
  const Canvas* canvas = RootOf(button->GetSceneObject()).GetComponent<Canvas>();
  if (!canvas) return std::nullopt;
  return Ring{rect->WorldRect(), canvas};
}

FocusNavigator* FocusNavigator::Of(const Scene& scene) {
  FocusNavigator* found = nullptr;
  scene.ForEachComponent<FocusNavigator>([&](FocusNavigator& navigator) {
    if (navigator.IsActiveAndEnabled()) found = &navigator;
  });
  return found;
}

}  // namespace engine
