// An exported save: what goes out comes back bit for bit, and a file whose shape, version
// or checksum is not an export's is refused with where and why.
#include "engine/storage/ExportedSave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/storage/Sha256.h"

using namespace engine;

namespace {

// 2026-12-23 19:30:00 UTC.
constexpr double ExportSeconds = 1'798'054'200.0;

// Builds a save with values at the edges of each type: the lowest 32-bit integer, the smallest and
// largest positive floats, negative zero, and text with quotes, a backslash, a control character
// and UTF-8. The refusal tests below edit the written text by searching for some of these values,
// such as 101 and 0.1, so a change here must be carried over there.
ExportedSave Sample() {
  ExportedSave save;
  save.GameVersion = "0.1.0";
  save.ExportedUtcSeconds = ExportSeconds;
  save.Values["wood_Level"] = std::int32_t{101};
  save.Values["Lowest"] = std::numeric_limits<std::int32_t>::min();
  save.Values["wood_Progress"] = 0.1f;
  save.Values["Tiny"] = std::numeric_limits<float>::denorm_min();
  save.Values["Huge"] = std::numeric_limits<float>::max();
  save.Values["NegativeZero"] = -0.0f;
  save.Values["vimble_Amount"] = std::string("1.2345678901234567e+300");
  save.Values["Quoted \"name\"\n"] = std::string("caf\xC3\xA9 \\ \x01");
  return save;
}

// Comparing floats with == would take -0.0f and 0.0f as equal, so the round trip is judged on the
// bits. Copying with memcpy is the defined way to read them.
std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Replaces the first occurrence of from in text.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // An edit that finds nothing would hand the unchanged export to the reader, and the case would
  // then fail for a misleading reason; this names the text that was not found.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A writer and a reader sharing the same wrong digest would still agree with each other, so the
// digest is pinned to known values here.
TEST(Sha256Test, GivesTheStandardDigests) {
  EXPECT_EQ(Sha256::HexDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::HexDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ExportedSaveTest, WhatIsWrittenReadsBackBitForBitInItsOrder) {
  const ExportedSave save = Sample();
  const ExportedSave::WriteResult written = save.Write();
  ASSERT_TRUE(written.Error.empty()) << written.Error;
  EXPECT_NE(written.Text.find("\"exportedAt\": \"2026-12-23T19:30:00Z\""), std::string::npos) << written.Text;
  const ExportedSave::ReadResult read = ExportedSave::Read(written.Text);
  ASSERT_TRUE(read.Ok) << read.Error;
  EXPECT_EQ(read.Save.GameVersion, "0.1.0");
  EXPECT_EQ(read.Save.ExportedUtcSeconds, ExportSeconds);
  // The loop below walks both maps in step, and equal sizes keep the expected iterator from
  // running past its end.
  ASSERT_EQ(read.Save.Values.size(), save.Values.size());
  auto expected = save.Values.begin();
  for (const auto& [key, value] : read.Save.Values) {
    EXPECT_EQ(key, expected->first);
    // The type must match before the value is read: std::get<float> throws if the expected value
    // holds another type.
    ASSERT_EQ(value.index(), expected->second.index()) << key;
    if (const auto* number = std::get_if<float>(&value)) {
      EXPECT_EQ(Bits(*number), Bits(std::get<float>(expected->second))) << key;
    } else {
      EXPECT_EQ(value, expected->second) << key;
    }
    ++expected;
  }
  // The same content gives the same text, so an export can be compared with another.
  EXPECT_EQ(read.Save.Write().Text, written.Text);
}

TEST(ExportedSaveTest, TheChecksumIgnoresSpacingButNotContent) {
  const std::string text = Sample().Write().Text;
  std::string compact;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A quote after a backslash is part of the string and does not end it. That simple test is
    // enough as long as no string in the sample ends with a backslash.
    if (c == '"' && (i == 0 || text[i - 1] != '\\')) inString = !inString;
    if (!inString && (c == ' ' || c == '\n')) continue;
    compact += c;
  }
  EXPECT_TRUE(ExportedSave::Read(compact).Ok) << ExportedSave::Read(compact).Error;
  // The result is still well-formed and 102 is a valid integer, so nothing but the checksum can
  // tell that the content changed.
  const ExportedSave::ReadResult changed = ExportedSave::Read(Edited(text, "101", "102"));
  EXPECT_FALSE(changed.Ok);
  EXPECT_NE(changed.Error.find("checksum does not match"), std::string::npos) << changed.Error;
}

TEST(ExportedSaveTest, RefusesFilesThatAreNotExportsOfThisVersion) {
  const std::string good = Sample().Write().Text;
  struct Case {
    const char* Note;
    std::string Text;
    const char* Says;
  };
  // Every edited text also no longer matches its checksum, yet the message has to name the
  // particular problem, so a reader that reported the checksum first would fail here. Missing
  // members are made by renaming, which is why the messages speak of the unknown name. The number
  // cases sit just outside the ranges: 2147483648 is one more than the largest 32-bit integer, and
  // 1e39 is above the largest float, about 3.4e38.
  const Case cases[] = {
      {"not JSON", "format=1", "it is not JSON: line 1, column 1"},
      {"a list", "[1]", "holds a list, not an object"},
      {"another format", Edited(good, "idle-crafter save", "other game"), "its format is \"other game\""},
      {"a newer version", Edited(good, "\"formatVersion\": 1", "\"formatVersion\": 2"),
       "format version 2 is not one this game reads (it reads 1)"},
      {"a version as text", Edited(good, "\"formatVersion\": 1", "\"formatVersion\": \"1\""),
       "\"formatVersion\" should be a number, not a string"},
      {"no checksum", Edited(good, "\"sha256\"", "\"sha1\""), "member \"sha1\" that exports of format version 1"},
      {"no values", Edited(good, "\"values\"", "\"items\""), "member \"items\""},
      {"a bad time", Edited(good, "2026-12-23T19:30:00Z", "yesterday"), "UTC time such as"},
      {"an unknown type", Edited(good, "\"type\":\"int\"", "\"type\":\"long\""), "the type \"long\" of \"wood_Level\""},
      {"an int that is not whole", Edited(good, "\"value\":101", "\"value\":101.5"),
       "\"wood_Level\" should be a whole number of 32 bits"},
      {"an int beyond 32 bits", Edited(good, "\"value\":101", "\"value\":2147483648"), "whole number of 32 bits"},
      {"a float as text", Edited(good, "\"value\":0.1", "\"value\":\"0.1\""), "\"wood_Progress\" should be a finite number"},
      {"a float beyond its range", Edited(good, "\"value\":0.1", "\"value\":1e39"), "should be a finite number"},
      {"a string as a number", Edited(good, "\"value\":\"1.2345678901234567e+300\"", "\"value\":1"),
       "\"vimble_Amount\" should be a string"},
      {"a key twice", Edited(good, "\"key\":\"Lowest\"", "\"key\":\"wood_Level\""), "\"wood_Level\" appears twice"},
      {"an extra member", Edited(good, "{\"key\":\"wood_Level\"", "{\"note\":1,\"key\":\"wood_Level\""),
       "member \"note\" that exports do not have"},
  };
  for (const Case& c : cases) {
    const ExportedSave::ReadResult read = ExportedSave::Read(c.Text);
    EXPECT_FALSE(read.Ok) << c.Note;
    EXPECT_NE(read.Error.find(c.Says), std::string::npos) << c.Note << ": " << read.Error;
  }
}

TEST(ExportedSaveTest, AFloatThatIsNotFiniteCannotBeExported) {
  ExportedSave save = Sample();
  // The failure must leave the text empty, so that a caller cannot store half an export, and must
  // name the key at fault.
  save.Values["wood_Progress"] = std::numeric_limits<float>::infinity();
  const ExportedSave::WriteResult written = save.Write();
  EXPECT_TRUE(written.Text.empty());
  EXPECT_NE(written.Error.find("\"wood_Progress\" is not a finite number"), std::string::npos) << written.Error;
}

}  // namespace
