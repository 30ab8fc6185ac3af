#include "engine/storage/PreferenceStore.h"

namespace engine {

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  return defaultValue;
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
  std::string error;
  if (!WriteAll(values, error)) {
    ++failedSaveCount;
    lastSaveError = error;
    return false;
  }
  dirty = false;
  ++saveCount;
  return true;
}

}  // namespace engine
