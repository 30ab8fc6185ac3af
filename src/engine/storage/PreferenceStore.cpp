/*
 * Keeps typed values in memory and passes all of them to WriteAll, either on the caller's thread
 * or from a worker holding a copy. SaveInBackground starts the worker and CollectBackgroundSave
 * later takes in its result. The counters, the last error and the dirty flag are changed only on
 * the calling side, so only WriteAll needs the mutex.
 */
#include "engine/storage/PreferenceStore.h"

#include <chrono>

namespace engine {

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  return defaultValue;
}

std::int32_t PreferenceStore::GetIntWithin(const std::string& key, std::int32_t defaultValue, std::int32_t low,
                                           std::int32_t high) const {
  const std::int32_t stored = GetInt(key, defaultValue);
  return stored < low ? low : stored > high ? high : stored;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const auto* value = std::get_if<float>(&it->second)) return *value;
  return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  return defaultValue;
}

void PreferenceStore::Set(const std::string& key, Value value) {
  // Marks the store unsaved even when the new value equals the old one.
  values.insert_or_assign(key, std::move(value));
  dirty = true;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values.erase(key) > 0) dirty = true;
}

void PreferenceStore::DeleteAll() {
  if (!values.empty()) dirty = true;
  values.clear();
}

bool PreferenceStore::Save() {
  // Without this wait, an older copy still being written could land after the newer contents and
  // replace them.
  WaitForBackgroundSave();
  std::string error;
  bool written;
  {
    std::lock_guard<std::mutex> turn(writing);
    written = WriteAll(values, error);
  }
  if (!written) {
    ++failedSaveCount;
    lastSaveError = error;
    return false;
  }
  dirty = false;
  ++saveCount;
  return true;
}

bool PreferenceStore::SaveInBackground() {
  if (!CanWriteInBackground()) return Save();
  if (background.valid()) return false;
  // The copy is what the worker writes; the game goes on changing its own contents, which
  // stay unsaved only if they change again.
  auto snapshot = std::make_shared<tsl::ordered_map<std::string, Value>>(values);
  // Cleared when the copy is taken, not when the write ends, so a change made during the write
  // marks the store unsaved again and is not lost.
  dirty = false;
  background = std::async(std::launch::async, [this, snapshot] {
    Written result;
    std::lock_guard<std::mutex> turn(writing);
    result.Ok = WriteAll(*snapshot, result.Error);
    return result;
  });
  return true;
}

PreferenceStore::BackgroundSave PreferenceStore::CollectBackgroundSave() {
  if (!background.valid()) return BackgroundSave::None;
  if (background.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return BackgroundSave::Running;
  // Taking the result empties the future, which lets the next background save start.
  Written result = background.get();
  if (!result.Ok) {
    ++failedSaveCount;
    lastSaveError = result.Error;
    dirty = true;  // the next save tries again
    return BackgroundSave::Failed;
  }
  ++saveCount;
  return BackgroundSave::Saved;
}

void PreferenceStore::WaitForBackgroundSave() {
  if (!background.valid()) return;
  background.wait();
  // The outcome is not passed on: a failure shows only in the counter, the last error and the
  // dirty flag, and a later collect returns None.
  CollectBackgroundSave();
}

}  // namespace engine
