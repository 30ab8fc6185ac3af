// The designer's live window: `crafter play --dev --sheets DIR` watches the content folder
// and, when a sheet is saved, restarts the game's scene on the new content and the current
// save. A sheet that no longer loads leaves the game running on the last content that did,
// with the sheet's error shown in the window until it is mended.
//
// The watch is a poll of the sheets' modification times and sizes, a few times a second of
// wall time: a change is taken once two polls in a row agree, so a file still being written
// is not read half-way. The last good content is kept as a copy in a temporary folder, so a
// restart after a broken edit still has sheets to start from.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/GameSession.h"

namespace app {

// Stamps of the files of a content folder that the game reads at start-up.
class ContentWatcher {
 public:
  explicit ContentWatcher(std::filesystem::path contentDirectory);

  // True once when the stamps changed and have stayed the same for one more poll.
  bool PollChanged();

 private:
  using Stamps = std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
  Stamps Read() const;

  std::filesystem::path directory;
  Stamps current;
  std::optional<Stamps> pending;
};

class ContentReload {
 public:
  // Seconds of wall time between two polls of the content folder.
  static constexpr double PollIntervalSeconds = 0.25;

  // Opens and starts the first session on setup.ContentDirectory (which must be set). An
  // empty Session() afterwards means the data folder could not be opened: Error() says why.
  // beforeStart runs on each new engine before its scene starts (the window hands over its
  // screen there, which start-up reads).
  ContentReload(SessionSetup setup, std::function<void(engine::Engine&)> beforeStart = {});
  ~ContentReload();
  ContentReload(const ContentReload&) = delete;
  ContentReload& operator=(const ContentReload&) = delete;

  GameSession* Session() { return session.get(); }
  const std::string& Error() const { return error; }
  // The error of the last edit that did not load; empty while the content loads.
  const std::string& ContentError() const { return contentError; }

  // Called once a frame with the wall time; polls the folder now and then and reloads on a
  // change. True when the session was replaced: whoever drives frames or draws must take
  // the new one.
  bool Update(double wallSeconds);
  // Reloads now, as a change would (tests call it after rewriting a sheet).
  bool ReloadNow();

 private:
  bool Open(const std::string& contentDirectory);
  void KeepAsLastGood();

  SessionSetup setup;
  std::function<void(engine::Engine&)> beforeStart;
  std::unique_ptr<GameSession> session;
  ContentWatcher watcher;
  std::filesystem::path lastGood;  // a copy of the last content that started
  std::string error;
  std::string contentError;
  double nextPoll = 0;
};

}  // namespace app
