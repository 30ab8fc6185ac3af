// The browser build's save: the engine's text store kept in the page's local storage under
// one key. Local storage is written at once and whole, so the save made when the tab is
// hidden is on disk before the browser may freeze or close the page.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace web {

inline constexpr const char* SaveKey = "idle-crafter/preferences";

struct BrowserStoreResult {
  std::unique_ptr<engine::PreferenceStore> Store;
  std::string DamageNotice;  // a save that did not read was kept aside; one line for the player
  // The browser lets the page keep nothing (site data blocked, storage full): why, in one
  // sentence for the player; the game then plays on with what lasts as long as the page.
  std::string Unwritable;
};

BrowserStoreResult OpenBrowserStore();

// Copies the save as it stands in local storage to the key SaveKey + suffix, replacing an
// older copy there: where it went, in words, or empty when there was none or it failed.
std::string KeepSaveAside(const std::string& suffix);

}  // namespace web
