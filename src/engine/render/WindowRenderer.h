// The game's window: SDL2 with a hardware renderer (the software one when there is none),
// portrait 540 x 960 by default, resizable and sharp on high-density screens. It forwards
// pointer and key events into the engine's input, keeps the engine's screen at the window's
// size in pixels, and tells the host when the window is minimised, restored or closed. The
// game controllers plugged in while it is open reach the engine's input through it too.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Engine;
class GamepadInput;
class SdlPainter;

struct WindowOptions {
  std::string Title = "Idle Crafter";
  int Width = 540;   // in window points; the screen in pixels may be larger on dense displays
  int Height = 960;
  bool Resizable = true;
  bool VerticalSync = true;
  bool ForceSoftware = false;
  bool Hidden = false;  // for tests: a real window that is never mapped on screen
  // Below this no text of a portrait layout stays readable, so the window never gets smaller.
  int MinimumWidth = 360;
  int MinimumHeight = 640;
  // The window's class (X11) or app id (Wayland), which desktops match against the desktop
  // entry to show its icon. Empty: SDL's own; a class set in SDL's environment wins.
  std::string ClassName;
};

struct WindowCallbacks {
  std::function<void()> OnCloseRequested;
  std::function<void()> OnMinimized;
  std::function<void()> OnRestored;
};

class WindowRenderer final : public Renderer {
 public:
  WindowRenderer();
  ~WindowRenderer() override;

  // Opens the window; false with one error line (and Error() set) when there is no display
  // or SDL cannot make a window.
  bool Open(const WindowOptions& options = {});
  void Close();
  bool IsOpen() const { return window != nullptr; }
  const std::string& Error() const { return error; }
  // Shows the SVG picture as the window's icon (the task bar's and the title bar's). False
  // with one warning line when the picture cannot be read; the window keeps SDL's icon.
  bool SetIcon(const std::string& svgPath);
  // The renderer SDL chose ("opengl", "software", ...).
  std::string RendererName() const;
  bool IsSoftware() const;

  Color Background = Color::Black();
  WindowCallbacks Callbacks;
  // The smallest text drawn, in window points (CSS pixels on a page): smaller than this, a
  // phone's text is hard to read at arm's length.
  static constexpr float MinimumTextPoints = 12;

  // Reads every waiting window event: pointer and keys go to the engine's input, size
  // changes to its screen, minimise, restore and close to the callbacks. Returns false once
  // the window was asked to close.
  bool PumpEvents(Engine& engine);
  // Handles one event as PumpEvents would.
  void HandleEvent(const SDL_Event& event, Engine& engine);
  void DrawFrame(Scene& scene, const Screen& screen) override;

  // Runs frames until the window closes or the engine quits, at the engine's target frame
  // rate (60 when it has none), drawing each one.
  void Run(Engine& engine);

  // Window size in points and in pixels.
  void SizeInPoints(int& width, int& height) const;
  void SizeInPixels(int& width, int& height) const;
  // Copies the engine screen's size and density from the window, and the smallest text's
  // size in pixels.
  void UpdateScreen(Engine& engine) const;
  // Grows a window that was made smaller than the minimum size back to it.
  void KeepMinimumSize();
  // The window's place on the desktop in points; all zero when it is closed.
  WindowPlacement Placement() const;
  // Moves and resizes the window to a remembered place if that lies wholly on one of the
  // displays connected now and is not below the minimum size; false, and the window stays
  // where it is, otherwise.
  bool RestorePlacement(const WindowPlacement& placement);
  // Shows a window that was opened hidden.
  void Show();
  // The desktop's clipboard, as text: false, or nothing, when the window is closed or the
  // desktop does not answer.
  bool SetClipboardText(const std::string& text) const;
  std::optional<std::string> ClipboardText() const;

  // The SDL window, for what this class does not cover (its title, its icon).
  SDL_Window* NativeWindow() const { return window; }

 private:
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlPainter> painter;
  // The game controllers, from the window's opening to its closing.
  std::unique_ptr<GamepadInput> gamepads;
  DrawList drawList;
  std::string error;
  bool closeRequested = false;
  bool startedVideo = false;
  int minimumWidth = 0;
  int minimumHeight = 0;
};

}  // namespace engine
