// The game in a browser page: the same session, scene and renderer as `crafter play`, with
// the browser in charge of the frames (one per animation frame), the page's local storage as
// the save, and the tab's visibility as the phone's pause and resume. The page fills the
// screen; the canvas follows its size in CSS pixels, drawn at the device's pixel density,
// with the safe area read from the page's own insets.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/ButtonPress.h"
#include "app/GameSession.h"
#include "app/MessageOverlay.h"
#include "engine/base/Log.h"
#include "engine/render/WindowRenderer.h"
#include "engine/storage/TextPreferenceStore.h"
#include "game/core/Generator.h"
#include "web/BrowserStorage.h"

namespace {

struct Page {
  engine::WindowRenderer Window;
  std::unique_ptr<app::GameSession> Session;
  double PreviousMilliseconds = 0;
  long long Frames = 0;
  bool Hidden = false;
  std::string Answer;  // the last text handed to the page's script; it stays valid until the next
};

// The page outlives main, which returns into the browser's own loop.
Page* page = nullptr;

EM_JS(double, PageWidth, (), { return window.innerWidth; });
EM_JS(double, PageHeight, (), { return window.innerHeight; });
EM_JS(double, PixelRatio, (), { return window.devicePixelRatio || 1; });
// The safe area's insets in CSS pixels (top, right, bottom, left), measured from the page's
// probe element, whose padding is env(safe-area-inset-*).
EM_JS(double, SafeInset, (int side), {
  const probe = document.getElementById("safe-area");
  if (!probe) return 0;
  const style = getComputedStyle(probe);
  const names = ["padding-top", "padding-right", "padding-bottom", "padding-left"];
  return parseFloat(style.getPropertyValue(names[side])) || 0;
});
EM_JS(void, TellPage, (const char* what), {
  if (window.crafterPage && window.crafterPage.onEvent) window.crafterPage.onEvent(UTF8ToString(what));
});

void UpdateSafeArea(engine::Engine& engine) {
  engine::Screen& screen = engine.GetScreen();
  double ratio = PixelRatio();
  float top = static_cast<float>(SafeInset(0) * ratio);
  float right = static_cast<float>(SafeInset(1) * ratio);
  float bottom = static_cast<float>(SafeInset(2) * ratio);
  float left = static_cast<float>(SafeInset(3) * ratio);
  if (top + right + bottom + left <= 0) {
    screen.SafeArea = {};
    return;
  }
  screen.SafeArea = {left, bottom, screen.Width - left - right, screen.Height - top - bottom};
}

void SetPaused(bool hidden) {
  if (!page || !page->Session || page->Hidden == hidden) return;
  page->Hidden = hidden;
  // The pause notice saves the game, as a phone's engine does when an app goes to the background.
  page->Session->Engine().SendPause(hidden);
  page->PreviousMilliseconds = emscripten_get_now();
  TellPage(hidden ? "paused" : "resumed");
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  SetPaused(event->hidden != 0);
  return EM_FALSE;
}

const char* OnLeave(int, const void*, void*) {
  SetPaused(true);
  return nullptr;  // no question to the player: the game is saved
}

void RunFrame() {
  engine::Engine& engine = page->Session->Engine();
  if (!page->Window.PumpEvents(engine)) return;
  double now = emscripten_get_now();
  double dt = (now - page->PreviousMilliseconds) / 1000.0;
  page->PreviousMilliseconds = now;
  if (page->Hidden) return;
  page->Window.UpdateScreen(engine);
  UpdateSafeArea(engine);
  engine.RunFrame(dt);
  if (++page->Frames == 1) TellPage("first-frame");
}

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

extern "C" {

// What the page's script and its tests can ask: the frames drawn, whether the game is paused,
// the renderer SDL chose, each crafter's level, and the store's values as they stand (in the save's own form), as JSON.
EMSCRIPTEN_KEEPALIVE const char* crafter_page_state() {
  std::string& out = page->Answer;
  out = "{\"frames\":" + std::to_string(page->Frames) + ",\"paused\":" + (page->Hidden ? "true" : "false");
  out += ",\"renderer\":";
  AppendJsonString(out, page->Window.RendererName());
  out += ",\"levels\":{";
  if (game::Game* live = page->Session->GetGame().Get()) {
    bool first = true;
    for (const auto& [id, generator] : live->Generators) {
      if (!generator) continue;
      if (!first) out += ",";
      first = false;
      AppendJsonString(out, id);
      out += ":" + std::to_string(generator->CurrentLevel());
    }
  }
  out += "}";
  out += ",\"preferences\":";
  AppendJsonString(out, engine::TextPreferenceStore::Encode(page->Session->Engine().GetPreferences().Values()));
  out += "}";
  return out.c_str();
}

// Where the button with an id is, in CSS pixels from the page's upper-left corner, as
// "x,y"; empty when it cannot be pressed (hidden, unknown).
EMSCRIPTEN_KEEPALIVE const char* crafter_page_locate(const char* id) {
  float x = 0;
  float y = 0;
  engine::Engine& engine = page->Session->Engine();
  app::PressResult located = app::LocateOnScreen(engine, id, x, y);
  page->Answer.clear();
  if (located.Queued) {
    double ratio = PixelRatio();
    page->Answer = std::to_string(x / ratio) + "," + std::to_string((engine.GetScreen().Height - y) / ratio);
  }
  return page->Answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void crafter_page_pause(int hidden) { SetPaused(hidden != 0); }

}  // extern "C"

int main() {
  page = new Page();
  engine::WindowOptions options;
  options.Width = static_cast<int>(PageWidth());
  options.Height = static_cast<int>(PageHeight());
  if (!page->Window.Open(options)) {
    std::fprintf(stderr, "crafter: %s\n", page->Window.Error().c_str());
    TellPage("failed");
    return 1;
  }
  web::BrowserStoreResult store = web::OpenBrowserStore();
  app::SessionSetup setup;
  setup.Autosave = true;  // as the window's game: a page can be closed at any moment
  setup.CatchUpPace = app::FramePacedCatchUp;
  app::GameSession::OpenResult opened = app::GameSession::Open(setup, std::move(store.Store));
  if (!opened.Session) {
    std::fprintf(stderr, "crafter: %s\n", opened.Error.c_str());
    TellPage("failed");
    return 1;
  }
  page->Session = std::move(opened.Session);
  engine::Engine& engine = page->Session->Engine();
  page->Window.UpdateScreen(engine);
  UpdateSafeArea(engine);
  if (!page->Session->Start()) {
    std::fprintf(stderr, "crafter: the game could not start: %s\n", page->Session->StartupError().c_str());
    app::ShowMessageOverlay(engine.GetScene(), "Idle Crafter could not start", page->Session->StartupError(),
                            app::MessageKind::Fatal);
  } else if (!store.DamageNotice.empty()) {
    app::ShowMessageOverlay(engine.GetScene(), "Your save was damaged", store.DamageNotice, app::MessageKind::Notice);
  }
  page->Window.AttachTo(engine);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_beforeunload_callback(nullptr, OnLeave);
  page->PreviousMilliseconds = emscripten_get_now();
  emscripten_set_main_loop(RunFrame, 0, 0);
  return 0;
}
