// The preference store kept as one text in a slot that the host offers: the browser's
// local storage in the web build. Each Save writes the whole text in one write, which the
// host either keeps whole or not at all, so a page closed in the middle never leaves half a
// save. Floats are written in their shortest exact form, so every value reads back bit for
// bit as the file store would keep it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace engine {

// Where the text lives: a name for messages, and reading and writing the whole text.
struct TextSlot {
  std::string Name;
  std::function<std::optional<std::string>()> Read;  // nullopt: nothing was ever saved there
  std::function<bool(const std::string&)> Write;     // false: the host refused (it is full)
};

struct TextDecodeResult {
  tsl::ordered_map<std::string, PreferenceStore::Value> Values;
  bool Ok = true;
  int Line = 0;
  int Column = 0;
  std::string Error;  // with the slot's name, the line and the column
};

class TextPreferenceStore final : public PreferenceStore {
 public:
  struct OpenResult {
    std::unique_ptr<TextPreferenceStore> Store;
    // A save that did not read: the store starts empty, the old text stays in the slot's
    // damaged copy, and this says so in one line for the player and the log.
    std::string DamageNotice;
  };
  // Reads the slot. A damaged text is handed to keepDamaged (to put it aside under another
  // name) before the store starts empty; the store is never refused.
  static OpenResult Open(TextSlot slot, const std::function<std::string(const std::string&)>& keepDamaged = {});

  static std::string Encode(const tsl::ordered_map<std::string, Value>& values);
  static TextDecodeResult Decode(const std::string& text, const std::string& name);

 protected:
  bool WriteAll(const tsl::ordered_map<std::string, Value>& contents, std::string& error) override;

 private:
  explicit TextPreferenceStore(TextSlot slot) : slot(std::move(slot)) {}
  TextSlot slot;
};

}  // namespace engine
