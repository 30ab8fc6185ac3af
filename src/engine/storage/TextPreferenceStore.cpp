/*
 * Turns preferences into one text and back, and keeps that text in a slot supplied by the host.
 * Open reads the slot and decodes it into a new store, which starts empty when the text is
 * damaged. WriteAll encodes all contents and hands them to the slot in a single call. The text is
 * a header line followed by one line per value: a type letter, the key and the value, separated by
 * tabs.
 */
#include "engine/storage/TextPreferenceStore.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/NumberChars.h"

namespace engine {

namespace {

// The first line names the form, so that a later form can still read older saves.
constexpr const char* Header = "idle-crafter preferences 1";

// After this no raw tab or line feed is left in a key or text, which is what lets Decode split
// rows and fields by searching for those characters.
void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

// Undoes AppendEscaped; false at an escape it never writes. `at` is the offset of the
// escape's backslash then, counted in the field.
bool Unescape(const std::string& field, std::string& out, std::size_t& at) {
  out.clear();
  for (at = 0; at < field.size(); ++at) {
    char c = field[at];
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character has nothing to escape.
    if (at + 1 == field.size()) return false;
    switch (field[at + 1]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
    // Steps over the escaped letter; the loop's own step covers the backslash.
    ++at;
  }
  return true;
}

}  // namespace

// Rows follow the order of the map, and each ends with a line feed, the last one included, because
// Decode refuses a text without it.
std::string TextPreferenceStore::Encode(const tsl::ordered_map<std::string, Value>& values) {
  std::string out = Header;
  out += '\n';
  for (const auto& [key, value] : values) {
    char buffer[64];
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
      out += "i\t";
      AppendEscaped(out, key);
      out += '\t';
      out += std::to_string(*integer);
    } else if (const auto* single = std::get_if<float>(&value)) {
      out += "f\t";
      AppendEscaped(out, key);
      out += '\t';
      if (std::isnan(*single)) {
        out += "nan";
      } else {
        auto written = NumberChars::Write(buffer, buffer + sizeof buffer, *single);
        out.append(buffer, written.ptr);
      }
    } else {
      out += "s\t";
      AppendEscaped(out, key);
      out += '\t';
      AppendEscaped(out, std::get<std::string>(value));
    }
    out += '\n';
  }
  return out;
}

TextDecodeResult TextPreferenceStore::Decode(const std::string& text, const std::string& name) {
  TextDecodeResult result;
  // Drops the values read so far, so a failed result holds none of the save. The column is counted
  // from 1 while the offsets passed in start at 0.
  auto fail = [&](int line, std::size_t column, const std::string& why) {
    result.Ok = false;
    result.Values.clear();
    result.Line = line;
    result.Column = static_cast<int>(column) + 1;
    result.Error = name + ":" + std::to_string(line) + ":" + std::to_string(result.Column) + ": " + why;
    return result;
  };
  std::size_t start = 0;
  int line = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A text cut off inside a number could still parse as a smaller number, so a missing final
    // line feed is an error.
    if (end == std::string::npos) return fail(line + 1, text.size() - start, "the save ends in the middle of a line");
    std::string row = text.substr(start, end - start);
    start = end + 1;
    ++line;
    if (line == 1) {
      if (row != Header) return fail(1, 0, "this is not a saved game of Idle Crafter");
      continue;
    }
    std::size_t firstTab = row.find('\t');
    std::size_t secondTab = firstTab == std::string::npos ? firstTab : row.find('\t', firstTab + 1);
    // The first tab must be at offset 1, so the type is exactly one character and row[0] exists
    // below.
    if (firstTab != 1 || secondTab == std::string::npos) return fail(line, 0, "a line must read TYPE, tab, key, tab, value");
    std::string key;
    std::size_t at = 0;
    if (!Unescape(row.substr(2, secondTab - 2), key, at)) return fail(line, 2 + at, "an unknown escape in the key");
    std::string field = row.substr(secondTab + 1);
    std::size_t valueColumn = secondTab + 1;
    switch (row[0]) {
      case 'i': {
        std::int32_t value = 0;
        auto read = std::from_chars(field.data(), field.data() + field.size(), value);
        // The whole field must be used up. For "i, tab, coins, tab, 5x" the value starts at offset
        // 8 and parsing stops 1 further on, so the error names column 10, the x. A number out of
        // range is reported at the start of the value.
        if (read.ec != std::errc{} || read.ptr != field.data() + field.size() || field.empty()) {
          std::size_t offset = read.ec == std::errc{} ? static_cast<std::size_t>(read.ptr - field.data()) : 0;
          return fail(line, valueColumn + offset, "not a 32-bit integer");
        }
        // A key that appears twice keeps its last value.
        result.Values[key] = value;
        break;
      }
      case 'f': {
        float value = 0;
        auto read = NumberChars::Read(field.data(), field.data() + field.size(), value);
        if (read.ec != std::errc{} || read.ptr != field.data() + field.size() || field.empty()) {
          std::size_t offset = read.ec == std::errc{} ? static_cast<std::size_t>(read.ptr - field.data()) : 0;
          return fail(line, valueColumn + offset, "not a float");
        }
        result.Values[key] = value;
        break;
      }
      case 's': {
        std::string value;
        if (!Unescape(field, value, at)) return fail(line, valueColumn + at, "an unknown escape in the text");
        result.Values[key] = std::move(value);
        break;
      }
      default: return fail(line, 0, std::string("unknown value type '") + row[0] + "'");
    }
  }
  if (line == 0) return fail(1, 0, "the save is empty");
  return result;
}

TextPreferenceStore::OpenResult TextPreferenceStore::Open(TextSlot slot,
                                                          const std::function<std::string(const std::string&)>& keepDamaged) {
  OpenResult result;
  // Read before the slot is moved into the store; after that only store->slot may be used.
  std::optional<std::string> text = slot.Read ? slot.Read() : std::nullopt;
  std::unique_ptr<TextPreferenceStore> store(new TextPreferenceStore(std::move(slot)));
  if (text) {
    TextDecodeResult decoded = Decode(*text, store->slot.Name);
    if (decoded.Ok) {
      store->Load(std::move(decoded.Values));
    } else {
      // An empty answer means no copy was kept, and the notice then names none.
      std::string kept = keepDamaged ? keepDamaged(*text) : std::string();
      result.DamageNotice = "Your save could not be read (" + decoded.Error + "); a new game began" +
                            (kept.empty() ? std::string(".") : "; the old save is kept as " + kept + ".");
      Log::Error(result.DamageNotice);
    }
  }
  result.Store = std::move(store);
  return result;
}

bool TextPreferenceStore::WriteAll(const tsl::ordered_map<std::string, Value>& contents, std::string& error) {
  if (!slot.Write) {
    error = "cannot save into " + slot.Name + ": it cannot be written";
    return false;
  }
  if (!slot.Write(Encode(contents))) {
    error = "cannot save into " + slot.Name + " (the browser refused the write; its storage may be full)";
    Log::Error("Store: " + error);
    return false;
  }
  return true;
}

}  // namespace engine
