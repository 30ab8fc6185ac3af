// The key/value store that keeps the player's progress: 32-bit integers, single-precision
// floats and strings under string keys. Reads and writes go to memory; Save writes
// everything to permanent storage at once (for the file store, in one transaction, so a
// crash never leaves half a save).
#pragma once

#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <variant>

#include <tsl/ordered_map.h>

namespace engine {

class PreferenceStore {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;

  virtual ~PreferenceStore() = default;
  PreferenceStore() = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(const std::string& key) const { return values.find(key) != values.end(); }
  // A key that holds a value of another type reads as the default.
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  // A setting read into its range: a stored number below low reads as low, above high as
  // high, and a missing key (or a value of another type) as the default, also brought into
  // the range. Only comparisons, so no stored value can overflow what is done with it.
  std::int32_t GetIntWithin(const std::string& key, std::int32_t defaultValue, std::int32_t low, std::int32_t high) const;
  void SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
  void SetFloat(const std::string& key, float value) { Set(key, value); }
  void SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the contents to permanent storage now. Returns false (and logs why) on failure;
  // the contents stay unsaved, so the next save tries again.
  bool Save();
  // Starts writing a copy of the contents on a worker thread and returns at once, so a frame
  // never waits for the disk; a store that cannot write from another thread saves now. One
  // background save runs at a time: false (and nothing started) while one is running.
  // CollectBackgroundSave, once a frame, takes in its result; Save waits for it first.
  bool SaveInBackground();
  enum class BackgroundSave { None, Running, Saved, Failed };
  // The outcome of a background save that ended since the last call (Saved or Failed, which
  // counts as a failed save with its error), Running while it runs, otherwise None.
  BackgroundSave CollectBackgroundSave();
  // Waits for a background save to end and collects it. A store whose WriteAll reaches
  // resources it frees calls this first in its destructor.
  void WaitForBackgroundSave();
  int SaveCount() const { return saveCount; }
  // Saves that failed since the store was opened, and why the last one did: a caller that
  // must tell the player (a full disk, say) compares the count before and after.
  int FailedSaveCount() const { return failedSaveCount; }
  const std::string& LastSaveError() const { return lastSaveError; }
  bool HasUnsavedChanges() const { return dirty; }
  const tsl::ordered_map<std::string, Value>& Values() const { return values; }

 protected:
  // Writes everything; on failure returns false with why in error (naming the file). Calls
  // never overlap: a background save and a save on the caller's thread take turns.
  virtual bool WriteAll(const tsl::ordered_map<std::string, Value>& contents, std::string& error) = 0;
  // Whether WriteAll may run on a worker thread while the caller goes on.
  virtual bool CanWriteInBackground() const { return false; }

  // Replaces the contents without marking them unsaved (used when loading).
  void Load(tsl::ordered_map<std::string, Value> contents) {
    values = std::move(contents);
    dirty = false;
  }

 private:
  void Set(const std::string& key, Value value);

  tsl::ordered_map<std::string, Value> values;
  bool dirty = false;
  int saveCount = 0;
  int failedSaveCount = 0;
  std::string lastSaveError;
  struct Written {
    bool Ok = false;
    std::string Error;
  };
  std::future<Written> background;
  std::mutex writing;
};

// Keeps everything in memory; Save only counts. For tests and for simulations that must
// never touch a player's save.
class MemoryPreferenceStore final : public PreferenceStore {
 protected:
  bool WriteAll(const tsl::ordered_map<std::string, Value>&, std::string&) override { return true; }
};

}  // namespace engine
