// Reading JSON from outside the game: what a strict reader accepts, and where and why it
// refuses everything else, including texts made to cost time or stack.
#include "engine/storage/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

TEST(JsonReaderTest, ReadsEveryKindWithPositionsAndTheNumbersTextAsWritten) {
  const JsonReadResult read = JsonReader::Read("{\n  \"a\": [1, -0.5e+3, true, false, null],\n  \"b\": \"x\\u00e9\\ud83d\\ude00\\n\"\n}");
  ASSERT_TRUE(read.Value) << read.Error;
  const JsonValue& root = *read.Value;
  ASSERT_EQ(root.Type, JsonValue::Kind::Object);
  const JsonValue* list = root.Find("a");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items.size(), 5u);
  EXPECT_EQ(list->Items[1].Type, JsonValue::Kind::Number);
  // The number keeps its spelling, so the caller decides how to convert it and loses no digits
  // here.
  EXPECT_EQ(list->Items[1].Text, "-0.5e+3");
  EXPECT_TRUE(list->Items[2].Boolean);
  EXPECT_EQ(list->Items[4].Type, JsonValue::Kind::Null);
  // Lines and columns count from 1. On the second line two spaces, the key, the colon and a space
  // fill seven columns, so the bracket is at column 8.
  EXPECT_EQ(list->Line, 2);
  EXPECT_EQ(list->Column, 8);
  EXPECT_EQ(root.Find("b")->Text, "x\xC3\xA9\xF0\x9F\x98\x80\n");
  EXPECT_EQ(root.Find("c"), nullptr);
}

TEST(JsonReaderTest, RefusesTextThatIsNotStrictJsonAndSaysWhere) {
  struct Case {
    const char* Note;
    std::string Text;
    const char* Says;
    int Line;
    int Column;
  };
  // The position is where reading could not go on. A text cut short is reported one past its last
  // character, so the seven characters of the cut object give column 8. A repeated key is reported
  // at its second appearance, and bad UTF-8 at the first byte of the sequence. C0 AF is a two-byte
  // spelling of a slash, which needs one byte, and ED A0 80 encodes half of a surrogate pair;
  // UTF-8 forbids both.
  const Case cases[] = {
      {"empty text", "", "ends where a value should be", 1, 1},
      {"a word", "nope", "unexpected character 'n'", 1, 1},
      {"trailing comma in an object", "{\"a\": 1,}", "key must be a string", 1, 9},
      {"trailing comma in a list", "[1,]", "unexpected character ']'", 1, 4},
      {"a comment", "{} // note", "goes on after the end", 1, 4},
      {"two values", "1 2", "goes on after the end", 1, 3},
      {"a key twice", "{\"a\": 1,\n \"a\": 2}", "appears twice", 2, 2},
      {"a leading zero", "[01]", "a ',' or ']' should follow", 1, 3},
      {"a bare point", "[1.]", "'.' must be followed by digits", 1, 4},
      {"an exponent without digits", "[1e]", "exponent needs digits", 1, 4},
      {"a raw line feed in a string", "\"a\nb\"", "control character", 1, 3},
      {"an unknown escape", "\"\\q\"", "unknown escape", 1, 3},
      {"a short \\u", "\"\\u12\"", "four hexadecimal digits", 1, 4},
      {"a lone high surrogate", "\"\\ud83d\"", "first half of a surrogate pair", 1, 8},
      {"a lone low surrogate", "\"\\ude00\"", "second half of a surrogate pair", 1, 8},
      {"bytes that are not UTF-8", "\"\xC3\x28\"", "not UTF-8", 1, 2},
      {"an overlong form", "\"\xC0\xAF\"", "not UTF-8", 1, 2},
      {"an encoded surrogate", "\"\xED\xA0\x80\"", "not UTF-8", 1, 2},
      {"cut in an object", "{\"a\": 1", "ends inside an object", 1, 8},
      {"cut in a string", "[\"abc", "ends inside a string", 1, 6},
      {"a missing colon", "{\"a\" 1}", "':' should follow the key \"a\"", 1, 6},
  };
  for (const Case& c : cases) {
    const JsonReadResult read = JsonReader::Read(c.Text);
    EXPECT_FALSE(read.Value) << c.Note;
    EXPECT_NE(read.Error.find(c.Says), std::string::npos) << c.Note << ": " << read.Error;
    EXPECT_EQ(read.Line, c.Line) << c.Note;
    EXPECT_EQ(read.Column, c.Column) << c.Note;
  }
}

// A hostile text must cost neither the stack (deep nesting) nor the time of reading it
// (a huge size): both are refused by the limits, and texts just within them still read.
TEST(JsonReaderTest, RefusesTextsBeyondItsLimitsOfDepthAndSize) {
  JsonLimits limits;
  limits.MaximumDepth = 4;
  limits.MaximumBytes = 64;
  EXPECT_TRUE(JsonReader::Read("[[[[1]]]]", limits).Value);
  // Four brackets are allowed, so the fifth one is refused where it opens, at column 5, before
  // anything inside it is read.
  const JsonReadResult deep = JsonReader::Read("[[[[[1]]]]]", limits);
  EXPECT_FALSE(deep.Value);
  EXPECT_NE(deep.Error.find("nested more than 4 deep"), std::string::npos) << deep.Error;
  EXPECT_EQ(deep.Column, 5);
  // Spaces count towards the size: 62 and the two brackets make exactly the 64 bytes allowed, and
  // one more space makes 65.
  EXPECT_TRUE(JsonReader::Read(std::string(62, ' ') + "[]", limits).Value);
  const JsonReadResult large = JsonReader::Read(std::string(63, ' ') + "[]", limits);
  EXPECT_FALSE(large.Value);
  EXPECT_NE(large.Error.find("65 bytes long, more than the 64 bytes allowed"), std::string::npos) << large.Error;
  // The default limits hold off a nesting a million deep without a crash.
  EXPECT_FALSE(JsonReader::Read(std::string(1'000'000, '[')).Value);
}

}  // namespace
