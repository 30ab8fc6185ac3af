#include "engine/storage/Base64.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(Base64, EncodesTheStandardForms) {
  struct Case {
    const char* Bytes;
    const char* Text;
  };
  // The lengths around each group of three, so every kind of padding is met.
  const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes);
    EXPECT_EQ(EncodeBase64(Bytes(c.Bytes)), c.Text);
    std::vector<std::uint8_t> decoded{1, 2, 3};
    EXPECT_TRUE(DecodeBase64(c.Text, decoded));
    EXPECT_EQ(decoded, Bytes(c.Bytes));
  }
}

TEST(Base64, EveryByteValueComesBack) {
  std::vector<std::uint8_t> all;
  for (int value = 255; value >= 0; --value) all.push_back(static_cast<std::uint8_t>(value));
  std::vector<std::uint8_t> decoded;
  ASSERT_TRUE(DecodeBase64(EncodeBase64(all), decoded));
  EXPECT_EQ(decoded, all);
}

TEST(Base64, RefusesTextNoEncodingGives) {
  const char* cases[] = {
      "Zm9",       // not a multiple of four
      "Zm9v!A==",  // a character outside the alphabet
      "Zg==Zm9v",  // padding before the end
      "Z===",      // more padding than a group can have
      "Zm=v",      // a digit after padding
      "Zm9v\n",    // a line feed
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::vector<std::uint8_t> decoded{1};
    EXPECT_FALSE(DecodeBase64(text, decoded));
    EXPECT_TRUE(decoded.empty());
  }
}
