#include "engine/storage/JsonReader.h"

#include <cstdint>
#include <tuple>
#include <unordered_set>

#include "engine/base/Log.h"

namespace engine {

// The pointer leads into Members, so it holds only while that vector is left unchanged.
const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& [name, value] : Members) {
    if (name == key) return &value;
  }
  return nullptr;
}

const char* JsonValue::Describe(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return "true or false";
    case Kind::Number:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "a list";
    case Kind::Object:
      return "an object";
  }
  return "a value";
}

namespace {

// A failure carries its own position; the first one ends the reading.
struct Failure {
  // Empty means that nothing has failed yet; Fail relies on this to keep the first problem.
  std::string What;
  int Line = 0;
  int Column = 0;
};

class Parser {
 public:
  Parser(std::string_view text, const JsonLimits& limits) : text(text), limits(limits) {}

  std::optional<JsonValue> Document() {
    // Some editors begin a UTF-8 file with a byte-order mark; it is no part of the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") position = lineStart = 3;
    SkipSpace();
    std::optional<JsonValue> value = Value(0);
    if (!value) return std::nullopt;
    SkipSpace();
    if (position < text.size()) return Fail("text goes on after the end of the JSON value");
    return value;
  }

  const Failure& Problem() const { return failure; }

 private:
  // Returns nullopt so that methods with an optional result can fail in one statement; those
  // returning bool call it and then return false. The place reported is wherever position stands
  // now, so call it before moving on.
  std::nullopt_t Fail(std::string what) {
    if (failure.What.empty()) failure = {std::move(what), line, Column()};
    return std::nullopt;
  }
  // Counts bytes, not characters, from 1: with lineStart at 10 and position at 14 the column is 5.
  int Column() const { return static_cast<int>(position - lineStart) + 1; }
  bool AtEnd() const { return position >= text.size(); }
  // The '\0' given at the end matches no JSON token, so callers can compare without testing for
  // the end first. A real zero byte looks the same; AtEnd tells them apart.
  char Peek() const { return AtEnd() ? '\0' : text[position]; }

  void SkipSpace() {
    while (!AtEnd()) {
      const char c = text[position];
      // This is the only place that counts lines. That is enough, because String refuses raw
      // control characters and so no newline is passed over elsewhere.
      if (c == '\n') {
        ++position;
        ++line;
        lineStart = position;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++position;
      } else {
        return;
      }
    }
  }

  // White space must already be skipped, since Line and Column are taken at once. The depth is the
  // number of lists and objects around this value.
  std::optional<JsonValue> Value(int depth) {
    if (AtEnd()) return Fail("the text ends where a value should be");
    JsonValue value;
    value.Line = line;
    value.Column = Column();
    const char c = Peek();
    if (c == '{' || c == '[') {
      // With a limit of 16, depths 0 to 15 may open a list or object, and a seventeenth level is
      // refused before the recursion goes on.
      if (depth >= limits.MaximumDepth) {
        return Fail("lists and objects are nested more than " + std::to_string(limits.MaximumDepth) + " deep");
      }
      return c == '{' ? Object(std::move(value), depth + 1) : Array(std::move(value), depth + 1);
    }
    if (c == '"') {
      value.Type = JsonValue::Kind::String;
      if (!String(value.Text)) return std::nullopt;
      return value;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      value.Type = JsonValue::Kind::Number;
      if (!Number(value.Text)) return std::nullopt;
      return value;
    }
    for (const auto& [word, kind, truth] : {std::tuple{"true", JsonValue::Kind::Boolean, true},
                                            std::tuple{"false", JsonValue::Kind::Boolean, false},
                                            std::tuple{"null", JsonValue::Kind::Null, false}}) {
      // What follows the word is not looked at here: "truex" reads as true, and the caller then
      // refuses the x.
      if (text.substr(position, std::string_view(word).size()) == word) {
        position += std::string_view(word).size();
        value.Type = kind;
        value.Boolean = truth;
        return value;
      }
    }
    return Fail("unexpected character '" + Printable(c) + "' where a value should be");
  }

  std::optional<JsonValue> Object(JsonValue value, int depth) {
    value.Type = JsonValue::Kind::Object;
    ++position;
    SkipSpace();
    if (Peek() == '}') {
      ++position;
      return value;
    }
    // Repeated keys are found by hash, so an object of half a million members costs as much
    // to read as half a million members in a list.
    std::unordered_set<std::string> seen;
    while (true) {
      SkipSpace();
      if (Peek() != '"') return Fail("an object's key must be a string in double quotes");
      const int keyLine = line;
      const int keyColumn = Column();
      std::string key;
      if (!String(key)) return std::nullopt;
      if (!seen.insert(key).second) {
        failure = {"the key \"" + Log::Printable(key) + "\" appears twice in one object", keyLine, keyColumn};
        return std::nullopt;
      }
      SkipSpace();
      if (Peek() != ':') return Fail("a ':' should follow the key \"" + Log::Printable(key) + "\"");
      ++position;
      SkipSpace();
      std::optional<JsonValue> member = Value(depth);
      if (!member) return std::nullopt;
      value.Members.push_back(JsonMember{std::move(key), std::move(*member)});
      SkipSpace();
      if (Peek() == ',') {
        ++position;
        continue;
      }
      if (Peek() == '}') {
        ++position;
        return value;
      }
      return Fail(AtEnd() ? "the text ends inside an object" : "a ',' or '}' should follow an object's member");
    }
  }

  std::optional<JsonValue> Array(JsonValue value, int depth) {
    value.Type = JsonValue::Kind::Array;
    ++position;
    SkipSpace();
    if (Peek() == ']') {
      ++position;
      return value;
    }
    while (true) {
      SkipSpace();
      std::optional<JsonValue> item = Value(depth);
      if (!item) return std::nullopt;
      // Items keep the order of the text.
      value.Items.push_back(std::move(*item));
      SkipSpace();
      if (Peek() == ',') {
        ++position;
        continue;
      }
      if (Peek() == ']') {
        ++position;
        return value;
      }
      return Fail(AtEnd() ? "the text ends inside a list" : "a ',' or ']' should follow a list's item");
    }
  }

  bool Digits() {
    const std::size_t start = position;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++position;
    return position > start;
  }

  bool Number(std::string& out) {
    const std::size_t start = position;
    if (Peek() == '-') ++position;
    // A leading zero stands alone: "01" reads as 0, and the 1 left over is refused by the caller.
    if (Peek() == '0') {
      ++position;
    } else if (!Digits()) {
      Fail("a number needs digits");
      return false;
    }
    if (Peek() == '.') {
      ++position;
      if (!Digits()) {
        Fail("a number's '.' must be followed by digits");
        return false;
      }
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++position;
      if (Peek() == '+' || Peek() == '-') ++position;
      if (!Digits()) {
        Fail("a number's exponent needs digits");
        return false;
      }
    }
    // Only the form is checked and nothing is converted, so a huge exponent cannot overflow here
    // and "1.50" stays "1.50".
    out.assign(text.substr(start, position - start));
    return true;
  }

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hexadecimal digits after "\u"; -1 when they are not.
  long FourHex() {
    if (text.size() - position < 4) return -1;
    long code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(text[position + i]);
      if (digit < 0) return -1;
      code = code * 16 + digit;
    }
    position += 4;
    return code;
  }

  // Expects a code up to 0x10FFFF that is no surrogate, which Escape ensures. For example 0xE9
  // takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // The length of the valid UTF-8 sequence at the position, or 0 when it is not one (an
  // overlong form, a surrogate, a code beyond U+10FFFF or a cut sequence).
  std::size_t Utf8Length() const {
    const auto byte = [this](std::size_t at) { return static_cast<unsigned char>(text[position + at]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, so they are left out and two-byte
    // sequences need no overlong test below.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return 0;
    }
    if (text.size() - position < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
      if ((byte(i) & 0xC0) != 0x80) return 0;
      code = (code << 6) | (byte(i) & 0x3F);
    }
    // The bytes E0 80 80 decode to 0, which needs no three bytes, so they are refused as overlong.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
  }

  // Appends the characters between the quotes to out; position must be on the opening quote.
  bool String(std::string& out) {
    ++position;  // the opening quote
    while (true) {
      if (AtEnd()) {
        Fail("the text ends inside a string");
        return false;
      }
      const char c = text[position];
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"') {
        ++position;
        return true;
      }
      if (byte < 0x20) {
        Fail("a string holds a control character; write it as an escape");
        return false;
      }
      if (byte >= 0x80) {
        const std::size_t length = Utf8Length();
        if (length == 0) {
          Fail("a string holds bytes that are not UTF-8");
          return false;
        }
        out.append(text.substr(position, length));
        position += length;
        continue;
      }
      if (c != '\\') {
        out += c;
        ++position;
        continue;
      }
      ++position;
      if (!Escape(out)) return false;
    }
  }

  bool Escape(std::string& out) {
    const char c = Peek();
    ++position;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default:
        // Steps back onto the character, so the error points at it and position does not stay
        // beyond the end when the text stops after a backslash.
        --position;
        Fail("a string holds an unknown escape");
        return false;
    }
    long code = FourHex();
    if (code < 0) {
      Fail("\\u must be followed by four hexadecimal digits");
      return false;
    }
    if (code >= 0xDC00 && code <= 0xDFFF) {
      Fail("a string holds the second half of a surrogate pair alone");
      return false;
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (text.substr(position, 2) != "\\u") {
        Fail("a string holds the first half of a surrogate pair alone");
        return false;
      }
      position += 2;
      const long low = FourHex();
      // FourHex gives -1 for bad digits, which is below 0xDC00, so this one test covers that case
      // too.
      if (low < 0xDC00 || low > 0xDFFF) {
        Fail("a surrogate pair's second half is missing or wrong");
        return false;
      }
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
      // largest pair gives 0x10FFFF.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, static_cast<std::uint32_t>(code));
    return true;
  }

  // Bytes outside printable ASCII are shown as hex, such as \x07, so that the message stays
  // readable.
  static std::string Printable(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string(1, c);
    static constexpr char Digits[] = "0123456789abcdef";
    return std::string("\\x") + Digits[byte >> 4] + Digits[byte & 0x0F];
  }

  std::string_view text;
  JsonLimits limits;
  std::size_t position = 0;
  int line = 1;
  std::size_t lineStart = 0;
  Failure failure;
};

}  // namespace

JsonReadResult JsonReader::Read(std::string_view text, const JsonLimits& limits) {
  JsonReadResult result;
  // A text of exactly the limit is read. This refusal leaves Line and Column at 0, as it concerns
  // no single place.
  if (text.size() > limits.MaximumBytes) {
    result.Error = "it is " + std::to_string(text.size()) + " bytes long, more than the " +
                   std::to_string(limits.MaximumBytes) + " bytes allowed";
    return result;
  }
  Parser parser(text, limits);
  // The tree holds its own copies of strings and numbers, so the result may outlive the text.
  result.Value = parser.Document();
  if (!result.Value) {
    result.Error = parser.Problem().What;
    result.Line = parser.Problem().Line;
    result.Column = parser.Problem().Column;
  }
  return result;
}

}  // namespace engine
