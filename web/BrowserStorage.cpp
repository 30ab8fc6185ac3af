#include "web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>

#include "engine/storage/StoreFiles.h"
#include "engine/storage/TextPreferenceStore.h"

namespace {

// Strings cross as UTF-8 in the module's memory; a missing item comes back as a null pointer.
EM_JS(char*, ReadLocalItem, (const char* key), {
  let text = null;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (error) {
    console.error("Store: local storage cannot be read: " + error);
  }
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const memory = _malloc(size);
  stringToUTF8(text, memory, size);
  return memory;
});

EM_JS(int, WriteLocalItem, (const char* key, const char* text), {
  try {
    // setItem throws when the quota is full, for example; the slot's Write then returns false.
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (error) {
    console.error("Store: local storage refused a write: " + error);
    return 0;
  }
});

// Whether the page may keep anything at all: a browser that blocks the site's data throws
// on the first touch of local storage, and a full one refuses even a small write. The words
// are the page's own (index.html keeps them all in one place).
EM_JS(char*, LocalStorageProblem, (), {
  const messages = window.crafterPage.messages;
  let why = "";
  try {
    const storage = window.localStorage;
    if (!storage) {
      why = messages.storageMissing;
    } else {
      const probe = "idle-crafter/probe";
      storage.setItem(probe, "1");
      storage.removeItem(probe);
    }
  } catch (error) {
    why = error && error.name === "QuotaExceededError" ? messages.storageFull : messages.storageBlocked;
  }
  if (!why) return 0;
  why += messages.storageLasts;
  const size = lengthBytesUTF8(why) + 1;
  const memory = _malloc(size);
  stringToUTF8(why, memory, size);
  return memory;
});

// An item that exists but is empty gives an empty string, not nullopt. ReadLocalItem allocated the
// text with _malloc, so it is freed here once copied.
std::optional<std::string> Read(const std::string& key) {
  char* text = ReadLocalItem(key.c_str());
  if (!text) return std::nullopt;
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

namespace web {

BrowserStoreResult OpenBrowserStore() {
  engine::TextSlot slot;
  slot.Name = std::string("local storage '") + SaveKey + "'";
  slot.Read = [] { return Read(SaveKey); };
  slot.Write = [](const std::string& text) { return WriteLocalItem(SaveKey, text.c_str()) != 0; };
  auto opened = engine::TextPreferenceStore::Open(std::move(slot), [](const std::string& damaged) {
    std::string kept = std::string(SaveKey) + ".damaged-" + engine::UtcFileStamp(static_cast<double>(std::time(nullptr)));
    return WriteLocalItem(kept.c_str(), damaged.c_str()) ? "local storage '" + kept + "'" : std::string();
  });
  BrowserStoreResult result{std::move(opened.Store), opened.DamageNotice, {}};
  if (char* problem = LocalStorageProblem()) {
    result.Unwritable = problem;
    std::free(problem);
  }
  return result;
}

std::string KeepSaveAside(const std::string& suffix) {
  std::optional<std::string> current = Read(SaveKey);
  if (!current) return "";
  const std::string kept = std::string(SaveKey) + suffix;
  return WriteLocalItem(kept.c_str(), current->c_str()) ? "local storage '" + kept + "'" : std::string();
}

}  // namespace web
