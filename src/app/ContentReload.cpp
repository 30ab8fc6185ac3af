/*
 * Swaps a running game session for a new one when its content folder changes. Update throttles the
 * polling, ContentWatcher decides when a change has settled, and ReloadNow saves, drops and
 * reopens the session. A session that starts well on the edited folder refreshes lastGood, which
 * is the fallback when a later edit fails to start.
 */
#include "app/ContentReload.h"

#include <unistd.h>

#include "app/MessageOverlay.h"
#include "engine/base/Log.h"

namespace app {

namespace fs = std::filesystem;

ContentWatcher::ContentWatcher(fs::path contentDirectory) : directory(std::move(contentDirectory)), current(Read()) {}

ContentWatcher::Stamps ContentWatcher::Read() const {
  Stamps stamps;
  std::error_code error;
  // The error_code overloads keep a file that vanishes mid-scan from throwing. Added and deleted
  // files count as changes too, since they alter the map's keys.
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code statError;
    if (!it->is_regular_file(statError) || statError) continue;
    const auto time = it->last_write_time(statError);
    const auto size = it->file_size(statError);
    if (!statError) stamps[it->path().string()] = {time, size};
  }
  return stamps;
}

bool ContentWatcher::PollChanged() {
  Stamps now = Read();
  if (now == current) {
    // Stamps back at the accepted state drop the pending change, so an edit undone before the next
    // poll causes no reload.
    pending.reset();
    return false;
  }
  // With stamps A accepted, polls reading B, C, C return false, false, true: each new difference
  // restarts the wait.
  if (pending && *pending == now) {
    current = std::move(now);
    pending.reset();
    return true;
  }
  pending = std::move(now);
  return false;
}

ContentReload::ContentReload(SessionSetup givenSetup, std::function<void(engine::Engine&)> prepare)
    : setup(std::move(givenSetup)), beforeStart(std::move(prepare)), watcher(setup.ContentDirectory) {
  // The watcher took its first stamps before this open, so an edit made while the session starts
  // is still noticed by a later poll.
  if (Open(setup.ContentDirectory) && !session->StartupFailed()) KeepAsLastGood();
  if (session && session->StartupFailed()) contentError = session->StartupError();
}

ContentReload::~ContentReload() {
  // The session may be running on the copy in lastGood, so it goes before the folder is deleted.
  session.reset();
  std::error_code ignored;
  if (!lastGood.empty()) fs::remove_all(lastGood, ignored);
}

bool ContentReload::Open(const std::string& contentDirectory) {
  SessionSetup attempt = setup;
  attempt.ContentDirectory = contentDirectory;
  GameSession::OpenResult opened = GameSession::Open(attempt);
  if (!opened.Session) {
    error = opened.Error;
    return false;
  }
  session = std::move(opened.Session);
  if (beforeStart) beforeStart(session->Engine());
  session->Start();
  return true;
}

void ContentReload::KeepAsLastGood() {
  const fs::path copy = fs::temp_directory_path() / ("idle-crafter-content-" + std::to_string(::getpid()));
  std::error_code failed;
  fs::remove_all(copy, failed);
  fs::copy(setup.ContentDirectory, copy, fs::copy_options::recursive, failed);
  if (failed) {
    engine::Log::Warning("Content reload: cannot keep a copy of the content in " + copy.string() + " (" + failed.message() +
                         "); a broken edit will stop the game until it is mended");
    return;
  }
  lastGood = copy;
}

bool ContentReload::Update(double wallSeconds) {
  if (wallSeconds < nextPoll) return false;
  // A poll at 10.0 sets the next to 10.25; a change first seen then is reported at 10.5 at the
  // earliest.
  nextPoll = wallSeconds + PollIntervalSeconds;
  if (!watcher.PollChanged()) return false;
  return ReloadNow();
}

bool ContentReload::ReloadNow() {
  // The running game leaves as on closing, so the new scene starts on everything played
  // until now; a game that never started leaves nothing behind.
  if (session && !session->Quit()) engine::Log::Warning("Content reload: " + session->SaveError());
  session.reset();
  engine::Log::Info("Content reload: " + setup.ContentDirectory + " changed; restarting the game on it");
  // Still true on failure: the old session is gone, so the caller must drop its pointer and
  // Session() is now empty.
  if (!Open(setup.ContentDirectory)) return true;
  if (!session->StartupFailed()) {
    contentError.clear();
    KeepAsLastGood();
    return true;
  }
  contentError = session->StartupError();
  engine::Log::Warning("Content reload: the edited content does not load: " + contentError);
  if (lastGood.empty()) {
    ShowMessageOverlay(session->Engine().GetScene(), "The content does not load", contentError, MessageKind::Fatal);
    return true;
  }
  // Only the session moves to the copy. The watcher and setup stay on the edited folder, so the
  // next save there tries it again, and contentError stays set until it starts.
  session.reset();
  if (Open(lastGood.string()) && !session->StartupFailed()) {
    ShowMessageOverlay(session->Engine().GetScene(), "The edited content does not load", contentError,
                       MessageKind::Banner);
  }
  return true;
}

}  // namespace app
