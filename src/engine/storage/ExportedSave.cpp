/*
 * Turns a set of stored values into a JSON text that carries a SHA-256 digest, and reads such a
 * text back, refusing it at the first fault found. Writing and reading meet in CanonicalContent, a
 * compact form without the digest: Write hashes it, and Read rebuilds the save from the parsed
 * JSON, forms the text again and compares. Layout therefore does not matter to the digest, while
 * the version, the time and the values do. Changing a helper that shapes this form makes earlier
 * exports fail the comparison.
 */
#include "engine/storage/ExportedSave.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/base/NumberChars.h"
#include "engine/services/Analytics.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Sha256.h"

namespace engine {

namespace {

// These names are part of the file format: TypeName writes them, ReadEntry matches them, and they
// go into the digest.
constexpr const char* IntegerType = "int";
constexpr const char* FloatType = "float";
constexpr const char* StringType = "string";

// Read forms the digest from this text again, so a number must come out the same after it was
// written and parsed.
std::string FloatText(float value) {
  char text[64];
  const std::to_chars_result written = NumberChars::Write(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::string UtcText(double utcSeconds) {
  // Rounds down before 1970 too, where the cast alone would go towards zero: -0.5 becomes -1,
  // which is 23:59:59 of the day before. A save read back holds whole seconds.
  std::time_t seconds = static_cast<std::time_t>(std::floor(utcSeconds));
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

bool ReadUtcText(const std::string& text, double& utcSeconds) {
  std::tm parts{};
  char zone = 0;
  int consumed = 0;
  // %n does not count as a conversion, so a full match gives 7. consumed must then equal the
  // length, which refuses text after the Z: 2027-01-15T08:00:00Z has 20 characters and reads as
  // 1800000000.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone, &consumed) != 7 ||
      zone != 'Z' || consumed != static_cast<int>(text.size()) || parts.tm_mon < 1 || parts.tm_mon > 12 ||
      parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 60) {
    return false;
  }
  // struct tm counts years from 1900 and months from 0, so 2027 and 1 become 127 and 0. timegm
  // takes the fields as UTC, where mktime would apply the local time zone.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  utcSeconds = static_cast<double>(::timegm(&parts));
  return true;
}

// What is neither of the first two is taken for a string, and ValueText throws if it is not one; a
// new kind of value needs a branch in both and in ReadEntry.
const char* TypeName(const PreferenceStore::Value& value) {
  if (std::holds_alternative<std::int32_t>(value)) return IntegerType;
  if (std::holds_alternative<float>(value)) return FloatType;
  return StringType;
}

std::string ValueText(const PreferenceStore::Value& value) {
  if (const auto* whole = std::get_if<std::int32_t>(&value)) return std::to_string(*whole);
  if (const auto* number = std::get_if<float>(&value)) return FloatText(*number);
  return Analytics::Quote(std::get<std::string>(value));
}

// One member of the values list, as Write and the canonical content both put it.
std::string Entry(const std::string& key, const PreferenceStore::Value& value) {
  return "{\"key\":" + Analytics::Quote(key) + ",\"type\":\"" + TypeName(value) + "\",\"value\":" + ValueText(value) +
         "}";
}

std::string At(const JsonValue& value) {
  return "line " + std::to_string(value.Line) + ", column " + std::to_string(value.Column) + ": ";
}

// A member that must be there with one kind of value.
const JsonValue* Member(const JsonValue& object, const char* name, JsonValue::Kind kind, std::string& error) {
  // A null result comes with error set. Callers chain these calls so that a later one does not run
  // and overwrite the first message.
  const JsonValue* member = object.Find(name);
  if (!member) {
    error = At(object) + "the \"" + std::string(name) + "\" member is missing";
    return nullptr;
  }
  if (member->Type != kind) {
    error = At(*member) + "\"" + std::string(name) + "\" should be " + JsonValue::Describe(kind) + ", not " +
            JsonValue::Describe(member->Type);
    return nullptr;
  }
  return member;
}

// One item of the values list: {"key": ..., "type": ..., "value": ...}.
bool ReadEntry(const JsonValue& item, ExportedSave& save, std::string& error) {
  if (item.Type != JsonValue::Kind::Object) {
    error = At(item) + "each item of \"values\" should be an object, not " + JsonValue::Describe(item.Type);
    return false;
  }
  // An unknown member would not reach CanonicalContent, so the digest could not show it; it is
  // refused here by name.
  for (const auto& [name, member] : item.Members) {
    if (name != "key" && name != "type" && name != "value") {
      error = At(member) + "an item of \"values\" has a member \"" + name + "\" that exports do not have";
      return false;
    }
  }
  const JsonValue* key = Member(item, "key", JsonValue::Kind::String, error);
  const JsonValue* type = key ? Member(item, "type", JsonValue::Kind::String, error) : nullptr;
  if (!type) return false;
  // Not looked up with Member, because the kind that the value must have depends on type.
  const JsonValue* value = item.Find("value");
  if (!value) {
    error = At(item) + "the key \"" + Log::Printable(key->Text) + "\" has no \"value\"";
    return false;
  }
  // Without this test emplace would keep the first value and drop the second silently.
  if (save.Values.find(key->Text) != save.Values.end()) {
    error = At(*key) + "the key \"" + Log::Printable(key->Text) + "\" appears twice";
    return false;
  }
  const std::string wrongValue = At(*value) + "the value of \"" + Log::Printable(key->Text) + "\" ";
  if (type->Text == IntegerType) {
    // Reads into a wider type so that the range test can see what does not fit: 2147483648 parses
    // and is then refused. 5.0 is refused as well, since from_chars stops at the point, short of
    // end.
    long long whole = 0;
    const char* end = value->Text.data() + value->Text.size();
    const std::from_chars_result read = std::from_chars(value->Text.data(), end, whole);
    if (value->Type != JsonValue::Kind::Number || read.ec != std::errc() || read.ptr != end ||
        whole < INT32_MIN || whole > INT32_MAX) {
      error = wrongValue + "should be a whole number of 32 bits, as its type \"int\" says";
      return false;
    }
    save.Values.emplace(key->Text, static_cast<std::int32_t>(whole));
  } else if (type->Text == FloatType) {
    float number = 0;
    const char* end = value->Text.data() + value->Text.size();
    const std::from_chars_result read =
        value->Type == JsonValue::Kind::Number ? NumberChars::Read(value->Text.data(), end, number)
                                               : std::from_chars_result{end, std::errc::invalid_argument};
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(number)) {
      error = wrongValue + "should be a finite number, as its type \"float\" says";
      return false;
    }
    save.Values.emplace(key->Text, number);
  } else if (type->Text == StringType) {
    if (value->Type != JsonValue::Kind::String) {
      error = wrongValue + "should be a string, as its type \"string\" says";
      return false;
    }
    save.Values.emplace(key->Text, value->Text);
  } else {
    error = At(*type) + "the type \"" + type->Text + "\" of \"" + Log::Printable(key->Text) + "\" is not int, float or string";
    return false;
  }
  return true;
}

}  // namespace

// The digest is left out, since it is computed from this text. The fixed member order and the
// absence of white space let Write and Read form the same text for the same save.
std::string ExportedSave::CanonicalContent() const {
  std::string text = "{\"format\":" + Analytics::Quote(FormatName) + ",\"formatVersion\":" +
                     std::to_string(FormatVersion) + ",\"gameVersion\":" + Analytics::Quote(GameVersion) +
                     ",\"exportedAt\":\"" + UtcText(ExportedUtcSeconds) + "\",\"values\":[";
  bool first = true;
  for (const auto& [key, value] : Values) {
    if (!first) text += ',';
    first = false;
    text += Entry(key, value);
  }
  return text + "]}";
}

ExportedSave::WriteResult ExportedSave::Write() const {
  // JSON has no notation for NaN or infinity, and ReadEntry accepts finite numbers only, so the
  // export is refused before any text is built.
  for (const auto& [key, value] : Values) {
    if (const auto* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
      return {"", "the value under \"" + key + "\" is not a finite number, which an export cannot hold"};
    }
  }
  std::string text = "{\n  \"format\": " + Analytics::Quote(FormatName) + ",\n  \"formatVersion\": " +
                     std::to_string(FormatVersion) + ",\n  \"gameVersion\": " + Analytics::Quote(GameVersion) +
                     ",\n  \"exportedAt\": \"" + UtcText(ExportedUtcSeconds) + "\",\n  \"values\": [";
  bool first = true;
  for (const auto& [key, value] : Values) {
    text += first ? "\n    " : ",\n    ";
    first = false;
    text += Entry(key, value);
  }
  text += first ? "],\n" : "\n  ],\n";
  text += "  \"sha256\": \"" + Sha256::HexDigest(CanonicalContent()) + "\"\n}\n";
  return {text, ""};
}

ExportedSave::ReadResult ExportedSave::Read(std::string_view text) {
  ReadResult result;
  JsonLimits limits;
  limits.MaximumBytes = MaximumBytes;
  // An export nests three deep (the object, its list, an entry); a little room beyond that
  // lets the message name the real problem instead of the depth.
  limits.MaximumDepth = 8;
  JsonReadResult json = JsonReader::Read(text, limits);
  if (!json.Value) {
    result.Error = "it is not JSON: ";
    // A line of 0 means that the fault has no position to print.
    if (json.Line > 0) result.Error += "line " + std::to_string(json.Line) + ", column " + std::to_string(json.Column) + ": ";
    result.Error += json.Error;
    return result;
  }
  const JsonValue& root = *json.Value;
  std::string& error = result.Error;
  if (root.Type != JsonValue::Kind::Object) {
    error = "it is not an exported save: it holds " + std::string(JsonValue::Describe(root.Type)) + ", not an object";
    return result;
  }
  const JsonValue* format = Member(root, "format", JsonValue::Kind::String, error);
  if (!format) return result;
  // The format is checked first and the version second, so that a foreign file or another version
  // is named as such and not by whatever member differs.
  if (format->Text != FormatName) {
    error = At(*format) + "it is not an exported save of this game (its format is \"" + format->Text + "\")";
    return result;
  }
  const JsonValue* version = Member(root, "formatVersion", JsonValue::Kind::Number, error);
  if (!version) return result;
  // The digits are compared as written, so the same number with .0 after it is refused.
  if (version->Text != std::to_string(FormatVersion)) {
    error = At(*version) + "its format version " + version->Text + " is not one this game reads (it reads " +
            std::to_string(FormatVersion) + ")";
    return result;
  }
  for (const auto& [name, member] : root.Members) {
    if (name != "format" && name != "formatVersion" && name != "gameVersion" && name != "exportedAt" &&
        name != "values" && name != "sha256") {
      error = At(member) + "it has a member \"" + name + "\" that exports of format version " +
              std::to_string(FormatVersion) + " do not have";
      return result;
    }
  }
  // Each lookup runs only if the one before it succeeded, so checksum is null after any failure
  // and error keeps the first message.
  const JsonValue* gameVersion = Member(root, "gameVersion", JsonValue::Kind::String, error);
  const JsonValue* exportedAt = gameVersion ? Member(root, "exportedAt", JsonValue::Kind::String, error) : nullptr;
  const JsonValue* values = exportedAt ? Member(root, "values", JsonValue::Kind::Array, error) : nullptr;
  const JsonValue* checksum = values ? Member(root, "sha256", JsonValue::Kind::String, error) : nullptr;
  if (!checksum) return result;
  // Filled in place: a failure further down leaves part of a save in the result, so Save counts
  // only when Ok is true.
  ExportedSave& save = result.Save;
  save.GameVersion = gameVersion->Text;
  if (!ReadUtcText(exportedAt->Text, save.ExportedUtcSeconds)) {
    error = At(*exportedAt) + "\"exportedAt\" should be a UTC time such as 2027-01-15T08:00:00Z";
    return result;
  }
  for (const JsonValue& item : values->Items) {
    if (!ReadEntry(item, save, error)) return result;
  }
  // This check comes last because the canonical text needs the whole save.
  if (checksum->Text != Sha256::HexDigest(save.CanonicalContent())) {
    error = At(*checksum) + "its checksum does not match its content: it was changed or damaged after the export";
    return result;
  }
  result.Ok = true;
  return result;
}

}  // namespace engine
