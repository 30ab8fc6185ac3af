/*
 * Opens one SDL window, turns SDL's events into input for the engine, and paints scenes into the
 * window. Open builds in a fixed order: video subsystem, window, renderer, painter, controllers.
 * Close takes down whatever exists of these, so every failed step in Open can end with it. A null
 * window means closed, and most methods check for that first. Run repeats one cycle: PumpEvents
 * hands each event to HandleEvent, the engine runs a frame, and the loop sleeps out the rest of
 * the frame's time. A close request is remembered in closeRequested until the next Open.
 */
#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GamepadInput.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {

// The keys that move the focus repeat while held, as in any list a desktop shows; every
// other key counts once per press.
bool Repeats(Key key) {
  return key == Key::Tab || key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
}

// Returns false for a key the engine has no use for and then leaves the output unwritten, so
// callers must test the result before reading it.
bool TranslateKey(const SDL_Keysym& symbol, Key& key) {
  switch (symbol.sym) {
    case SDLK_F1: key = Key::F1; return true;
    case SDLK_F2: key = Key::F2; return true;
    case SDLK_ESCAPE: key = Key::Escape; return true;
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Return; return true;
    case SDLK_i: key = Key::I; return true;
    case SDLK_m: key = Key::M; return true;
    case SDLK_n: key = Key::N; return true;
    case SDLK_s: key = Key::S; return true;
    case SDLK_QUESTION: key = Key::Question; return true;
    case SDLK_TAB: key = Key::Tab; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    // "?" is Shift and "/" on most layouts; SDL reports the unshifted key.
    case SDLK_SLASH:
      if ((symbol.mod & KMOD_SHIFT) == 0) return false;
      key = Key::Question;
      return true;
    default: break;
  }
  // SDL's digit codes follow one another, and Digit1 to Digit9 must do so in Key as well: SDLK_4
  // becomes Digit1 + 3. Zero is not mapped.
  if (symbol.sym >= SDLK_1 && symbol.sym <= SDLK_9) {
    key = static_cast<Key>(static_cast<int>(Key::Digit1) + (symbol.sym - SDLK_1));
    return true;
  }
  return false;
}

}  // namespace

// Defined here rather than in the header, where SdlPainter and GamepadInput are only declared: the
// unique_ptr members need the full types to destroy them.
WindowRenderer::WindowRenderer() = default;

WindowRenderer::~WindowRenderer() { Close(); }

bool WindowRenderer::Open(const WindowOptions& options) {
  // Opening again replaces the current window. Close also resets the renderer to null, which the
  // fallback to software below relies on.
  Close();
  error.clear();
  closeRequested = false;
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // A mouse press should not also arrive as a touch, nor a touch as a mouse press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  // SDL reads the class from its environment when it makes the window.
  if (!options.ClassName.empty()) {
    // The final 0 leaves a variable that is already set alone, so a class from the user's
    // environment wins, and so does one from an earlier Open.
    setenv("SDL_VIDEO_X11_WMCLASS", options.ClassName.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.ClassName.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    Log::Error("Render: " + error);
    return false;
  }
  // Set only once the subsystem has started, so that Close pairs its quit with a start that
  // succeeded.
  startedVideo = true;
  // With no display at all SDL falls back to drivers that draw nowhere. Unless the user asked
  // for one of those by name, that is no window a player could see.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=dummy the dummy driver is accepted; with the variable unset the same
  // driver counts as no display.
  if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
    error = "cannot open a window: no display found";
    Log::Error("Render: " + error);
    Close();
    return false;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                            options.Height, flags);
  if (!window) {
    // SDL's message is copied before Close, whose own SDL calls could replace it. Close leaves the
    // error member alone, so Error() still tells the reason afterwards.
    error = std::string("cannot open a window: ") + SDL_GetError();
    Log::Error("Render: " + error);
    Close();
    return false;
  }
  minimumWidth = options.MinimumWidth;
  minimumHeight = options.MinimumHeight;
  // The limit needs both sides: a zero in either turns it off here and in KeepMinimumSize.
  if (minimumWidth > 0 && minimumHeight > 0) SDL_SetWindowMinimumSize(window, minimumWidth, minimumHeight);
  if (!options.ForceSoftware) {
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.VerticalSync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, rendererFlags);
  }
  // Reached with a null renderer in two cases: software was forced, or the hardware one failed.
  // Only the second is worth a warning.
  if (!renderer) {
    if (!options.ForceSoftware) Log::Warning(std::string("Render: no hardware renderer, drawing in software: ") + SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    Log::Error("Render: " + error);
    Close();
    return false;
  }
  painter = std::make_unique<SdlPainter>(renderer);
  gamepads = std::make_unique<GamepadInput>();
  return true;
}

// Works on a half-opened window and when called twice, as each part is checked and then reset. The
// painter goes before the renderer it draws with, and the renderer before its window.
void WindowRenderer::Close() {
  gamepads.reset();
  painter.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  renderer = nullptr;
  window = nullptr;
  if (startedVideo) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With nothing else of SDL running, a full quit also lets go of what the video driver
    // left behind (the desktop bus connection among it).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  startedVideo = false;
}

void WindowRenderer::KeepMinimumSize() {
  // The minimum size is a request to the window manager; without one (a bare X server) a
  // client can still make the window smaller, so the window grows back by itself.
  if (!window || minimumWidth <= 0 || minimumHeight <= 0) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width >= minimumWidth && height >= minimumHeight) return;
  // Each side grows on its own: with a minimum of 360 x 640, a window of 300 x 800 becomes 360 x
  // 800. The size event this causes leads back here, where the check above ends the cycle.
  SDL_SetWindowSize(window, std::max(width, minimumWidth), std::max(height, minimumHeight));
}

std::string WindowRenderer::RendererName() const {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return {};
  return info.name ? info.name : "";
}

// Also false when no renderer exists, so false alone does not mean that hardware is drawing.
bool WindowRenderer::IsSoftware() const {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return false;
  return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

WindowPlacement WindowRenderer::Placement() const {
  WindowPlacement placement;
  if (!window) return placement;
  SDL_GetWindowPosition(window, &placement.X, &placement.Y);
  SDL_GetWindowSize(window, &placement.Width, &placement.Height);
  return placement;
}

bool WindowRenderer::RestorePlacement(const WindowPlacement& placement) {
  if (!window) return false;
  std::vector<Rect> displays;
  for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
    SDL_Rect bounds;
    // Usable bounds leave out task bars and docks. The full bounds stand in when SDL cannot tell
    // them, and a display that gives neither is skipped.
    if (SDL_GetDisplayUsableBounds(index, &bounds) != 0 && SDL_GetDisplayBounds(index, &bounds) != 0) continue;
    displays.push_back({static_cast<float>(bounds.x), static_cast<float>(bounds.y), static_cast<float>(bounds.w),
                        static_cast<float>(bounds.h)});
  }
  if (!PlacementFits(placement, displays, minimumWidth, minimumHeight)) return false;
  SDL_SetWindowSize(window, placement.Width, placement.Height);
  SDL_SetWindowPosition(window, placement.X, placement.Y);
  return true;
}

void WindowRenderer::Show() {
  if (window) SDL_ShowWindow(window);
}

void WindowRenderer::SizeInPoints(int& width, int& height) const {
  width = height = 0;
  if (window) SDL_GetWindowSize(window, &width, &height);
}

void WindowRenderer::SizeInPixels(int& width, int& height) const {
  width = height = 0;
  if (renderer) SDL_GetRendererOutputSize(renderer, &width, &height);
}

void WindowRenderer::UpdateScreen(Engine& engine) const {
  int pixelWidth = 0;
  int pixelHeight = 0;
  SizeInPixels(pixelWidth, pixelHeight);
  // Without a size the engine's screen keeps its last values instead of dropping to zero.
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  Screen& screen = engine.GetScreen();
  screen.Width = pixelWidth;
  screen.Height = pixelHeight;
  int pointWidth = 0;
  int pointHeight = 0;
  SizeInPoints(pointWidth, pointHeight);
  // 540 points shown with 1080 pixels give a density of 2, so the smallest text becomes 12 * 2 =
  // 24 pixels.
  float density = pointWidth > 0 ? static_cast<float>(pixelWidth) / pointWidth : 1.0f;
  screen.MinimumTextPixels = MinimumTextPoints * density;
  float diagonal = 0;
  int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
  if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0) {
    screen.Dpi = diagonal * density;
  } else {
    // A display that reports no density counts as 96 dots per inch, times the window's own: 192 at
    // a density of 2.
    screen.Dpi = 96 * density;
  }
}

void WindowRenderer::HandleEvent(const SDL_Event& event, Engine& engine) {
  Input& input = engine.GetInput();
  // Controllers see each event first, and one they take goes no further.
  if (gamepads && gamepads->HandleEvent(event, input)) return;
  // Window points to screen pixels with the origin at the lower-left corner.
  auto toScreen = [&](int x, int y) {
    int pointWidth = 0;
    int pointHeight = 0;
    SizeInPoints(pointWidth, pointHeight);
    int pixelWidth = 0;
    int pixelHeight = 0;
    SizeInPixels(pixelWidth, pixelHeight);
    float scaleX = pointWidth > 0 ? static_cast<float>(pixelWidth) / pointWidth : 1;
    float scaleY = pointHeight > 0 ? static_cast<float>(pixelHeight) / pointHeight : 1;
    // The half point aims at the middle of a point. In a window of 540 x 960 points and 1080 x
    // 1920 pixels, (0, 0) becomes (1, 1919) and (539, 959) becomes (1079, 1).
    return Vector2{(x + 0.5f) * scaleX, pixelHeight - (y + 0.5f) * scaleY};
  };
  switch (event.type) {
    case SDL_QUIT:
      // Closing the last window brings both a window close event and SDL_QUIT; the flag lets the
      // callback run for the first one only.
      if (!closeRequested && Callbacks.OnCloseRequested) Callbacks.OnCloseRequested();
      closeRequested = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (!closeRequested && Callbacks.OnCloseRequested) Callbacks.OnCloseRequested();
          closeRequested = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (Callbacks.OnMinimized) Callbacks.OnMinimized();
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (Callbacks.OnRestored) Callbacks.OnRestored();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // One resize can arrive as both events. Handling it twice gives the same result.
        case SDL_WINDOWEVENT_RESIZED:
          KeepMinimumSize();
          UpdateScreen(engine);
          break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        input.QueuePointer({event.type == SDL_MOUSEBUTTONDOWN ? PointerEventKind::Down : PointerEventKind::Up,
                            toScreen(event.button.x, event.button.y)});
      }
      break;
    case SDL_MOUSEMOTION: input.QueuePointer({PointerEventKind::Move, toScreen(event.motion.x, event.motion.y)}); break;
    case SDL_MOUSEWHEEL: {
      int x = 0;
      int y = 0;
      // The pointer's place comes from SDL's mouse state, in window points as toScreen expects.
      SDL_GetMouseState(&x, &y);
      float steps = event.wheel.preciseY;
      // With natural scrolling SDL reports the steps reversed; negating them gives the same sign
      // for both settings.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      input.QueuePointer({PointerEventKind::Wheel, toScreen(x, y), steps});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key;
      // TranslateKey must come first, since it fills the key that Repeats reads. Holding Space
      // queues one press, holding Down queues many.
      if (TranslateKey(event.key.keysym, key) && (event.key.repeat == 0 || Repeats(key))) {
        if (event.type == SDL_KEYDOWN) {
          input.QueueKeyDown(key, (event.key.keysym.mod & KMOD_CTRL) != 0, (event.key.keysym.mod & KMOD_SHIFT) != 0);
        } else {
          input.QueueKeyUp(key);
        }
      }
      break;
    }
    default: break;
  }
}

bool WindowRenderer::PumpEvents(Engine& engine) {
  if (!window) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, engine);
  // The queue is emptied even after a close request, so events behind it still reach the engine.
  return !closeRequested;
}

void WindowRenderer::DrawFrame(Scene& scene, const Screen& screen) {
  if (!painter) return;
  SceneDrawer::Build(scene, screen, drawList);
  // Set after Build, so this window's background is the one painted whatever Build left in the
  // list.
  drawList.Background = Background;
  painter->Paint(drawList);
  SDL_RenderPresent(renderer);
}

void WindowRenderer::Run(Engine& engine) {
  using Clock = std::chrono::steady_clock;
  // The first frame needs a screen size before any resize event has come.
  UpdateScreen(engine);
  auto previous = Clock::now();
  while (IsOpen() && !engine.HasQuit()) {
    if (!PumpEvents(engine)) break;
    auto now = Clock::now();
    // Measured from the start of one turn to the start of the next, so it includes the sleep. The
    // first value is close to zero.
    double dt = std::chrono::duration<double>(now - previous).count();
    previous = now;
    engine.RunFrame(dt);
    int rate = engine.TargetFrameRate > 0 ? engine.TargetFrameRate : 60;
    // At a rate of 60 a turn lasts about 16.7 ms: after 5 ms of work the loop sleeps 11.7, after
    // 20 ms not at all. Lost time is not caught up, as each end is counted from its own start.
    auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // Vertical sync usually paces the loop already; this keeps the rate without it.
    if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
  }
}

bool WindowRenderer::SetIcon(const std::string& svgPath) {
  if (!window) return false;
  // Desktops show window icons at up to 256 pixels; they scale this one down themselves.
  constexpr int IconPixels = 256;
  SDL_RWops* file = SDL_RWFromFile(svgPath.c_str(), "rb");
  SDL_Surface* picture = file ? IMG_LoadSizedSVG_RW(file, IconPixels, IconPixels) : nullptr;
  // The SVG loader leaves the stream open, so it is closed here whether or not a picture came out.
  if (file) SDL_RWclose(file);
  if (!picture) {
    Log::Warning("Render: cannot read the window icon " + svgPath + ": " + IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window, picture);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(picture);
  return true;
}

bool WindowRenderer::SetClipboardText(const std::string& text) const {
  if (!window) return false;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("Window: the clipboard did not take the text: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::optional<std::string> WindowRenderer::ClipboardText() const {
  if (!window || !SDL_HasClipboardText()) return std::nullopt;
  char* text = SDL_GetClipboardText();
  if (!text) return std::nullopt;
  std::string copy(text);
  // SDL hands over a buffer that the caller must release with SDL_free, hence the copy before it.
  SDL_free(text);
  return copy;
}

}  // namespace engine
