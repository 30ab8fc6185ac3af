#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#if CRAFTER_SANITIZED_BUILD
#include <sanitizer/lsan_interface.h>
#endif
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "../ui/UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using engine::testing::UiScene;

namespace {

// A display for the window: the one the session has, or a virtual one started here and
// stopped when the tests end.
class VirtualDisplay {
 public:
  static VirtualDisplay& Get() {
    static VirtualDisplay display;
    return display;
  }
  bool Available() const { return available; }
  const std::string& Reason() const { return reason; }

  ~VirtualDisplay() {
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
  }

 private:
  VirtualDisplay() {
    const char* existing = std::getenv("DISPLAY");
    if (existing && *existing) {
      available = true;
      return;
    }
    std::string program;
    for (const char* candidate : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
      if (access(candidate, X_OK) == 0) program = candidate;
    }
    if (program.empty()) {
      reason = "no DISPLAY and no Xvfb to start one (install the xvfb package)";
      return;
    }
    // Xvfb picks a free display itself and tells its number through a pipe, so test
    // processes that run side by side never share one.
    int channel[2];
    if (pipe(channel) != 0) {
      reason = "cannot make a pipe for Xvfb";
      return;
    }
    server = fork();
    if (server == 0) {
      close(channel[0]);
      int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      std::string fd = std::to_string(channel[1]);
      execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
            "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(channel[1]);
    std::string number;
    char c = 0;
    while (read(channel[0], &c, 1) == 1 && c != '\n') number += c;
    close(channel[0]);
    if (number.empty()) {
      reason = "Xvfb did not start";
      return;
    }
    std::string name = ":" + number;
    setenv("DISPLAY", name.c_str(), 1);
    available = true;
  }

  bool available = false;
  std::string reason;
  pid_t server = -1;
};

struct WindowFixture : ::testing::Test {
  void SetUp() override {
    if (!VirtualDisplay::Get().Available()) GTEST_SKIP() << "Skipped: " << VirtualDisplay::Get().Reason();
#if CRAFTER_SANITIZED_BUILD
    // The X11 and desktop-bus libraries under SDL keep a few allocations for the life of the
    // process; they are not ours to free, so the leak checker looks away while a window lives.
    __lsan_disable();
#endif
  }
  void TearDown() override {
#if CRAFTER_SANITIZED_BUILD
    if (VirtualDisplay::Get().Available()) __lsan_enable();
#endif
  }
};

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// A virtual display started by a test process next to many others now and then refuses the
// first connection while the machine is busy; a player's display does not, so a few tries
// here keep the test about the window rather than about the machine's load.
bool OpenForTest(WindowRenderer& window, const WindowOptions& options = {}) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (window.Open(options)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

}  // namespace

TEST_F(WindowFixture, OpensAPortraitWindowAndDrawsTheScene) {
  UiScene ui;
  Canvas& canvas = UiFactory::CreateCanvas(ui.scene, "Canvas");
  UiFactory::CreateImage(canvas.GetSceneObject(), "Panel", Color{0.2f, 0.4f, 0.8f, 1}).Rect()->StretchToParent();
  WindowRenderer window;
  ASSERT_TRUE(OpenForTest(window)) << window.Error();
  int width = 0;
  int height = 0;
  window.SizeInPoints(width, height);
  EXPECT_EQ(width, 540);
  EXPECT_EQ(height, 960);
  window.UpdateScreen(ui.engine);
  window.SizeInPixels(width, height);
  EXPECT_EQ(ui.engine.GetScreen().Width, width);
  EXPECT_EQ(ui.engine.GetScreen().Height, height);
  EXPECT_GT(ui.engine.GetScreen().Dpi, 0);
  EXPECT_FALSE(window.RendererName().empty());

  window.AttachTo(ui.engine);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(window.PumpEvents(ui.engine));
    ui.engine.RunFrame(1.0 / 60);
  }

  // A larger window is a larger screen for the layout.
  SDL_SetWindowSize(window.NativeWindow(), 600, 800);
  window.UpdateScreen(ui.engine);
  window.SizeInPixels(width, height);
  EXPECT_EQ(ui.engine.GetScreen().Width, width);
  EXPECT_EQ(ui.engine.GetScreen().Height, height);
  ui.engine.RunFrame(1.0 / 60);
}

TEST_F(WindowFixture, PointerAndKeysReachTheEngine) {
  UiScene ui;
  Canvas& canvas = UiFactory::CreateCanvas(ui.scene, "Canvas");
  UiFactory::CreateEventSystem(ui.scene);
  Button& button = UiFactory::CreateButton(canvas.GetSceneObject(), "Centre", Color::White(), "Press");
  int presses = 0;
  button.OnClick.AddListener([&] { ++presses; });
  WindowRenderer window;
  ASSERT_TRUE(OpenForTest(window, {"test", 540, 960, false, false, true, false})) << window.Error();
  EXPECT_TRUE(window.IsSoftware());
  window.UpdateScreen(ui.engine);
  window.AttachTo(ui.engine);

  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 270;
  event.button.y = 480;
  Push(event);
  event.type = SDL_MOUSEBUTTONUP;
  Push(event);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F2;
  Push(key);
  ASSERT_TRUE(window.PumpEvents(ui.engine));
  ui.engine.RunFrame(1.0 / 60);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(ui.engine.GetInput().GetKeyDown(Key::F2));

  // Window points map to screen pixels with y up: the top of the window is the top pixel row.
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 0;
  event.motion.y = 0;
  Push(event);
  window.PumpEvents(ui.engine);
  ui.engine.RunFrame(1.0 / 60);
  EXPECT_NEAR(ui.engine.GetInput().PointerPosition().Y, ui.engine.GetScreen().Height, 1.0f);
}

TEST_F(WindowFixture, MinimiseRestoreAndCloseReachTheHost) {
  UiScene ui;
  WindowRenderer window;
  ASSERT_TRUE(OpenForTest(window)) << window.Error();
  std::string heard;
  window.Callbacks.OnMinimized = [&] { heard += "minimised "; };
  window.Callbacks.OnRestored = [&] { heard += "restored "; };
  window.Callbacks.OnCloseRequested = [&] { heard += "close "; };
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(window.NativeWindow());
  event.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(event);
  event.window.event = SDL_WINDOWEVENT_RESTORED;
  Push(event);
  EXPECT_TRUE(window.PumpEvents(ui.engine));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(window.PumpEvents(ui.engine));
  EXPECT_EQ(heard, "minimised restored close ");
}
