// The game in a browser page: the same session, scene and renderer as `crafter play`, with
// the browser in charge of the frames (one per animation frame), the page's local storage as
// the save, and the tab's visibility as the phone's pause and resume. The page fills the
// screen; the canvas follows its size in CSS pixels, drawn at the device's pixel density,
// with the safe area read from the page's own insets. The settings panel's Export is a
// download and its Import a file picker (or a paste), and an import restarts the game on the
// new save between two frames, as the window's game does.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/ButtonPress.h"
#include "app/GameSession.h"
#include "app/MessageOverlay.h"
#include "app/SaveExchange.h"
#include "app/SaveFailureNotice.h"
#include "app/WindowSaveTransfer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/base/Log.h"
#include "engine/render/DrawnTexts.h"
#include "engine/render/FontCache.h"
#include "engine/render/WindowRenderer.h"
#include "engine/storage/TextPreferenceStore.h"
#include "engine/ui/ScrollView.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/ui/GameUI.h"
#include "game/ui/Toast.h"
#include "game/ui/KeyboardShortcuts.h"
#include "web/BrowserStorage.h"
#include "game/support/Texts.h"

namespace {

struct Page {
  engine::WindowRenderer Window;
  app::SessionSetup Setup;
  std::unique_ptr<app::GameSession> Session;
  // A checked save to restart the game on after this frame, and what takes the text of a file
  // the player chose (or pasted) to import.
  std::optional<engine::ExportedSave> PendingImport;
  app::ReceivedImport ReceiveImport;
  double PreviousMilliseconds = 0;
  long long Frames = 0;
  bool Hidden = false;
  bool DialogWasOpen = false;
  app::SaveFailureNotice SaveFailures;
  // For the page's measure of its texts; opened at the first question, not before.
  std::unique_ptr<engine::FontCache> Fonts;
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

// The export as a file the browser downloads; 0 when the browser would not make one.
EM_JS(int, OfferDownload, (const char* name, const char* text), {
  try {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([UTF8ToString(text)], { type: "application/json" }));
    link.download = UTF8ToString(name);
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    return 1;
  } catch (error) {
    console.warn("Export: the browser refused the download: " + error);
    return 0;
  }
});

// Starts copying the export to the clipboard where the browser lets a page write it (a secure
// page); 0 where it does not. A refusal that comes later is said by the page.
EM_JS(int, CopyToClipboard, (const char* text), {
  if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(() => window.crafterPage.say("clipboardRefused"));
  return 1;
});

// Opens the browser's file picker; the chosen file's text comes back through the page's
// importText, read no further than one byte past what an export can be.
EM_JS(int, ChooseFile, (int maximumBytes), {
  const input = document.createElement("input");
  input.type = "file";
  input.accept = ".json,application/json,text/plain";
  input.addEventListener("change", () => {
    const file = input.files && input.files[0];
    if (!file) return;
    file.slice(0, maximumBytes + 1).text().then((text) => window.crafterPage.importText(text, true),
                                                () => window.crafterPage.say("fileUnreadable"));
  });
  input.click();
  return 1;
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

game::KeyboardShortcuts* Shortcuts() {
  auto found = page->Session->Engine().GetScene().FindComponents<game::KeyboardShortcuts>();
  return found.empty() ? nullptr : found.front();
}

void ShowHint(const std::string& line) {
  game::Game* live = page->Session ? page->Session->GetGame().Get() : nullptr;
  if (game::GameUI* ui = live ? live->UI.Get() : nullptr; ui && ui->Hint) ui->Hint->Show(line);
}

// Starts the game again on an imported save: the play so far is saved, kept aside under a key
// of its own and replaced whole; then a new session opens on the store and says what happened.
void RestartOnImport(engine::ExportedSave save) {
  if (!page->Session->Quit()) std::fprintf(stderr, "crafter: %s\n", page->Session->SaveError().c_str());
  page->Session.reset();
  const std::string kept = web::KeepSaveAside(".before-import");
  web::BrowserStoreResult store = web::OpenBrowserStore();
  std::string why;
  const bool replaced = app::ReplaceStoreContents(*store.Store, save, why);
  app::GameSession::OpenResult opened = app::GameSession::Open(page->Setup, std::move(store.Store));
  if (!opened.Session) {
    std::fprintf(stderr, "crafter: %s\n", opened.Error.c_str());
    TellPage("failed");
    return;
  }
  page->Session = std::move(opened.Session);
  engine::Engine& engine = page->Session->Engine();
  page->Window.UpdateScreen(engine);
  UpdateSafeArea(engine);
  page->Session->Start();
  page->SaveFailures.Follow(engine.GetPreferences());
  page->Window.AttachTo(engine);
  if (page->Session->StartupFailed()) {
    app::ShowMessageOverlay(engine.GetScene(), "Idle Crafter could not start", page->Session->StartupError(),
                            app::MessageKind::Fatal);
    return;
  }
  if (!replaced) {
    ShowHint("Import failed: " + why);
  } else {
    ShowHint(kept.empty() ? "Imported the save" : "Imported the save; the one before is kept in " + kept);
  }
}

app::WindowSaveTransfer PageSaveTransfer() {
  app::WindowSaveTransfer transfer;
  transfer.SetClipboard = [](const std::string& text) { return CopyToClipboard(text.c_str()) != 0; };
  transfer.OfferDownload = [](const std::string& name, const std::string& text) {
    return OfferDownload(name.c_str(), text.c_str()) != 0;
  };
  transfer.ChooseFile = [] { return ChooseFile(static_cast<int>(engine::ExportedSave::MaximumBytes)) != 0; };
  transfer.ReplaceSave = [](engine::ExportedSave save) { page->PendingImport = std::move(save); };
  return transfer;
}

bool DialogOpen() {
  const game::KeyboardShortcuts* keys = Shortcuts();
  return keys && keys->HasOpenDialog();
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
  page->SaveFailures.Check(engine);
  if (page->PendingImport) {
    engine::ExportedSave save = std::move(*page->PendingImport);
    page->PendingImport.reset();
    RestartOnImport(std::move(save));
    return;
  }
  if (++page->Frames == 1) TellPage("first-frame");
  // The page keeps a history entry while a dialog is open, so that Back closes the dialog
  // rather than leaving the game.
  const bool dialogOpen = DialogOpen();
  if (dialogOpen != page->DialogWasOpen) TellPage(dialogOpen ? "dialog-opened" : "dialog-closed");
  page->DialogWasOpen = dialogOpen;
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

// What the page's script and its tests can ask, as JSON: the frames drawn, whether the game
// is paused, the renderer SDL chose, each crafter's level and the balance of what it makes,
// whether a dialog is open, how far each list has scrolled, and the store's values as they
// stand (in the save's own form).
EMSCRIPTEN_KEEPALIVE const char* crafter_page_state() {
  std::string& out = page->Answer;
  out = "{\"frames\":" + std::to_string(page->Frames) + ",\"paused\":" + (page->Hidden ? "true" : "false");
  out += ",\"renderer\":";
  AppendJsonString(out, page->Window.RendererName());
  // Each crafter's level, and the balance of what it makes as it stands now.
  std::string levels;
  std::string balances;
  game::Game* live = page->Session->GetGame().Get();
  if (live) {
    for (const auto& [id, generator] : live->Generators) {
      if (!generator) continue;
      const char* comma = levels.empty() ? "" : ",";
      levels += comma;
      AppendJsonString(levels, id);
      levels += ":" + std::to_string(generator->CurrentLevel());
      char amount[40];
      std::snprintf(amount, sizeof amount, ":%.17g", live->Economy.Get() ? live->Economy->Get(id) : 0.0);
      balances += comma;
      AppendJsonString(balances, id);
      balances += amount;
    }
  }
  out += ",\"levels\":{" + levels + "},\"balances\":{" + balances + "}";
  out += std::string(",\"dialog\":") + (DialogOpen() ? "true" : "false");
  // Where each list on the screen has scrolled to, in layout units from its top.
  out += ",\"scrolled\":[";
  bool firstList = true;
  for (const engine::ScrollView* list : page->Session->Engine().GetScene().FindComponents<engine::ScrollView>()) {
    if (!list->IsActiveAndEnabled() || !list->Content.IsValid()) continue;
    if (!firstList) out += ",";
    firstList = false;
    out += std::to_string(list->Content->AnchoredPosition().Y);
  }
  out += "]";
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

// A text to import: a file the player chose (fromFile 1) or pasted into the page (0). Checked
// whole as the window's import is; the outcome is said in the game's hint.
EMSCRIPTEN_KEEPALIVE void crafter_page_import(const char* text, int fromFile) {
  if (!page->Session || !page->ReceiveImport) return;
  ShowHint(page->ReceiveImport(text, fromFile ? app::ImportSource::File : app::ImportSource::Clipboard));
}

// A notice from the page over the game, which plays on under it once it is closed (progress
// that lasts only this session, in a private window).
EMSCRIPTEN_KEEPALIVE void crafter_page_notice(const char* title, const char* text) {
  if (!page->Session || page->Session->StartupFailed()) return;
  app::ShowMessageOverlay(page->Session->Engine().GetScene(), title, text, app::MessageKind::Notice);
}

// A line from the page for the game's hint (a copy to the clipboard the browser refused, say).
EMSCRIPTEN_KEEPALIVE void crafter_page_say(const char* line) {
  if (page->Session) ShowHint(line);
}

// The browser's Back: closes the topmost dialog as Escape does. 1 when a dialog is still
// open after it (the page then keeps its history entry), 0 when none is.
EMSCRIPTEN_KEEPALIVE int crafter_page_back() {
  game::KeyboardShortcuts* keys = Shortcuts();
  if (!keys) return 0;
  keys->CloseTopmostDialog();
  page->DialogWasOpen = keys->HasOpenDialog();
  return page->DialogWasOpen ? 1 : 0;
}

// Every text on the screen as drawn, with its size in CSS pixels, as a JSON list of
// {"text", "px", "x", "y"}: what a check of readable text on the page measures.
EMSCRIPTEN_KEEPALIVE const char* crafter_page_texts() {
  if (!page->Fonts) page->Fonts = std::make_unique<engine::FontCache>();
  engine::Engine& engine = page->Session->Engine();
  const double ratio = PixelRatio();
  std::string& out = page->Answer;
  out = "[";
  bool first = true;
  for (const engine::DrawnText& text : engine::ListDrawnTexts(engine.GetScene(), engine.GetScreen(), *page->Fonts)) {
    if (!first) out += ",";
    first = false;
    out += "{\"text\":";
    AppendJsonString(out, text.Text);
    out += ",\"px\":" + std::to_string(text.PixelSize / ratio);
    out += ",\"x\":" + std::to_string(text.Bounds.X / ratio) + ",\"y\":" + std::to_string(text.Bounds.Y / ratio) + "}";
  }
  out += "]";
  return out.c_str();
}

}  // extern "C"

int main() {
  page = new Page();
  engine::WindowOptions options;
  options.Width = static_cast<int>(PageWidth());
  options.Height = static_cast<int>(PageHeight());
  // The canvas is the page's whole viewport, whatever its size: a window's smallest size
  // would stretch the picture over a phone held sideways. The layout keeps the text readable.
  options.MinimumWidth = 0;
  options.MinimumHeight = 0;
  if (!page->Window.Open(options)) {
    std::fprintf(stderr, "crafter: %s\n", page->Window.Error().c_str());
    TellPage("failed");
    return 1;
  }
  web::BrowserStoreResult store = web::OpenBrowserStore();
  app::SessionSetup& setup = page->Setup;
  setup.Autosave = true;  // as the window's game: a page can be closed at any moment
  // Until the player chooses, the page speaks the browser's language ("de-AT" gives German).
  if (const char* language = emscripten_run_script_string("navigator.language || ''")) {
    setup.FirstStartLanguage = std::string(game::Texts::LanguageOfLocale(language));
  }
  setup.CatchUpPace = app::FramePacedCatchUp;
  setup.OpenSound = [] { return engine::AudioOutput::Open(); };
  setup.SaveTransfer = app::MakeSaveTransferHooks(PageSaveTransfer(), &page->ReceiveImport);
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
  } else if (!store.Unwritable.empty()) {
    // Every save would fail: said once now, and not again at each autosave.
    page->SaveFailures.Follow(engine.GetPreferences());
    page->SaveFailures.ShowNow(engine, store.Unwritable);
  } else if (!store.DamageNotice.empty()) {
    app::ShowMessageOverlay(engine.GetScene(), "Your save was damaged", store.DamageNotice, app::MessageKind::Notice);
  }
  if (store.Unwritable.empty()) page->SaveFailures.Follow(engine.GetPreferences());
  page->Window.AttachTo(engine);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_beforeunload_callback(nullptr, OnLeave);
  page->PreviousMilliseconds = emscripten_get_now();
  emscripten_set_main_loop(RunFrame, 0, 0);
  return 0;
}
