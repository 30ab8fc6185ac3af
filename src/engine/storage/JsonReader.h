// JsonReader: reads one JSON text into a small tree, for files that come from outside the
// game (an exported save a player brings back). It is strict, so that a file either means
// one thing or is refused: no comments, no trailing commas, no repeated keys in an object,
// only valid UTF-8. It is bounded, so that a hostile file costs little: a text longer than
// the limit is refused before it is read, and nesting deeper than the limit stops the
// reading before it can use up the stack. Numbers keep the text they were written as, so
// that the caller reads each exactly in the type it wants.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind Type = Kind::Null;
  bool Boolean = false;
  // A string's characters (UTF-8, escapes undone), or a number's text as written.
  std::string Text;
  std::vector<JsonValue> Items;
  // An object's members in the order they were written.
  std::vector<JsonMember> Members;
  // Where the value starts in the text, from 1.
  int Line = 0;
  int Column = 0;

  // The member under key, or null (also for a value that is not an object).
  const JsonValue* Find(std::string_view key) const;
  // The kind in a word for messages: "a number", "an object".
  static const char* Describe(Kind kind);
};

// A named struct rather than a pair: a pair of a type still being defined is not allowed by
// every standard library, so clang refused the pair inside the value.
struct JsonMember {
  std::string Name;
  JsonValue Value;
};

struct JsonLimits {
  std::size_t MaximumBytes = 1 << 20;
  int MaximumDepth = 16;
};

struct JsonReadResult {
  std::optional<JsonValue> Value;  // empty when the text is not JSON
  std::string Error;               // what is wrong, without the position
  int Line = 0;
  int Column = 0;
};

class JsonReader {
 public:
  JsonReader() = delete;
  static JsonReadResult Read(std::string_view text, const JsonLimits& limits = {});
};

}  // namespace engine
