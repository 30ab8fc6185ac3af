// The plural rules of catalogue headers: the forms they pick for a table of counts, in
// languages whose rules use every operator, and the headers they refuse.
#include "engine/storage/PluralRule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::PluralRule;

namespace {

// Expected runs parallel to Counts: entry i is the form for Counts[i]. The test loops over Counts,
// so a row with fewer entries would be read past its end; a count added there needs an entry in
// every row.
struct Language {
  const char* Name;
  const char* Header;
  int Forms;
  // The form expected for each count of Counts.
  std::vector<int> Expected;
};

// The counts sit where the rules change their answer. 11 and 111 end in 1 yet miss Russian's form
// 0, which 21 and 101 take; 101 % 100 = 1 falls through to Arabic's last form; 1000000 reaches the
// Spanish form for millions.
const std::vector<std::uint64_t> Counts = {0, 1, 2, 3, 5, 11, 21, 22, 25, 101, 111, 1000000};

TEST(PluralRuleTest, PicksTheFormOfEachCountAsTheLanguageDoes) {
  const Language languages[] = {
      {"English and German", "nplurals=2; plural=(n != 1);", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      // Spanish: the newer three-form rule for the millions ("1 millón de ...").
      {"Spanish", "nplurals=3; plural=n == 1 ? 0 : n != 0 && n % 1000000 == 0 ? 1 : 2;", 3,
       {2, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}},
      {"French", "nplurals=2; plural=(n > 1);", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"Russian",
       "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", 3,
       {2, 0, 1, 1, 2, 2, 0, 1, 2, 0, 2, 2}},
      {"Arabic",
       "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);", 6,
       {0, 1, 2, 3, 3, 4, 4, 4, 4, 5, 4, 5}},
      {"Japanese, spaces and no trailing semicolon", "  nplurals = 1 ;  plural = 0", 1,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"unary operators and arithmetic", "nplurals=2; plural=!(n - 1 * 1) ? 0 : -n + n + (n / 2 - n / 2) + 1;", 2,
       {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Language& language : languages) {
    const PluralRule::ParseResult read = PluralRule::Parse(language.Header);
    // A failed parse leaves Rule empty, and the lines below dereference it, so this has to end the
    // test instead of only noting the failure.
    ASSERT_TRUE(read.Rule) << language.Name << ": " << read.Error;
    EXPECT_EQ(read.Rule->FormCount(), language.Forms) << language.Name;
    for (std::size_t i = 0; i < Counts.size(); ++i) {
      // For Russian and 22 the first condition fails, as 22 % 10 is 2; the second holds, since 2
      // lies from 2 to 4 and 22 % 100 is at least 20, which gives form 1.
      EXPECT_EQ(read.Rule->FormFor(Counts[i]), language.Expected[i]) << language.Name << ", n = " << Counts[i];
    }
  }
}

TEST(PluralRuleTest, TheDefaultIsEnglishAndAFormBeyondTheCountIsNone) {
  const PluralRule english;
  EXPECT_EQ(english.FormCount(), 2);
  EXPECT_EQ(english.FormFor(1), 0);
  EXPECT_EQ(english.FormFor(7), 1);
  // The catalogue's fault: two forms declared, a third chosen.
  const PluralRule::ParseResult read = PluralRule::Parse("nplurals=2; plural=n > 5 ? 2 : n != 1;");
  ASSERT_TRUE(read.Rule);
  EXPECT_EQ(read.Rule->FormFor(3), 1);
  // 6 > 5 picks form 2 while the declared forms are 0 and 1, so the answer is empty, not clamped
  // to the last form.
  EXPECT_EQ(read.Rule->FormFor(6), std::nullopt);
  // A division by zero reads as 0 instead of stopping the game.
  const PluralRule::ParseResult divided = PluralRule::Parse("nplurals=2; plural=(1 / (n - n)) + n % 0;");
  ASSERT_TRUE(divided.Rule);
  // With n = 4, both 1 / (4 - 4) and 4 % 0 give 0, and their sum picks form 0.
  EXPECT_EQ(divided.Rule->FormFor(4), 0);
}

TEST(PluralRuleTest, RefusesHeadersItCannotReadAndSaysWhere) {
  struct Case {
    const char* Header;
    const char* Says;
    // Counted from 1; 0 leaves the column unchecked. In "nplurals=0; plural=0;" the refused number
    // follows nine characters, hence 10.
    int Column;
  };
  // The table below holds only a pointer into this string, so it must stay alive until the loop
  // ends.
  const std::string deep = "nplurals=2; plural=" + std::string(200, '(') + "n" + std::string(200, ')') + ";";
  const Case cases[] = {
      {"", "nplurals", 1},
      {"plural=(n != 1);", "nplurals", 1},
      {"nplurals=0; plural=0;", "from 1 to 6", 10},
      {"nplurals=two; plural=0;", "from 1 to 6", 10},
      {"nplurals=2;", "plural=", 11},
      {"nplurals=2; plural=(n != 1;", "expected ')'", 27},
      {"nplurals=2; plural=n ? 1;", "expected ':'", 25},
      {"nplurals=2; plural=x;", "expected n", 20},
      {"nplurals=2; plural=n != 1 n;", "unexpected character", 27},
      {"nplurals=2; plural=n = 1;", "unexpected character", 22},
      {"nplurals=2; plural=99999999999999999999999;", "too large", 20},
      {deep.c_str(), "nested too deeply", 0},
  };
  for (const Case& c : cases) {
    const PluralRule::ParseResult read = PluralRule::Parse(c.Header);
    EXPECT_FALSE(read.Rule) << c.Header;
    EXPECT_NE(read.Error.find(c.Says), std::string::npos) << c.Header << " says: " << read.Error;
    if (c.Column != 0) {
      EXPECT_EQ(read.Column, c.Column) << c.Header;
    }
  }
}

}  // namespace
