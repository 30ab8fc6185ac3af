// The translators' check of one catalogue against the template: every kind of fault it
// names, where, and which of them keep the game from using an entry.
#include "game/support/CatalogueCheck.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;
using engine::Catalogue;
using Kind = CatalogueFault::Kind;

namespace {

// Each context is named after the fault its German counterpart has; "kept" and "stones" are the
// ones without a fault. The empty msgstr values are normal for a template, where msgid carries the
// English.
const char* const Template = R"(msgid ""
msgstr "Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgctxt "kept"
msgid "Kept"
msgstr ""

msgctxt "missing"
msgid "Missing"
msgstr ""

msgctxt "empty"
msgid "Empty"
msgstr ""

msgctxt "changed"
msgid "New words"
msgstr ""

msgctxt "gaps"
msgid "{name} sold {count}"
msgstr ""

msgctxt "stones"
msgid "{count} stone"
msgid_plural "{count} stones"
msgstr[0] ""
msgstr[1] ""
)";

// The faults come in a fixed order: first what could not be parsed, then faulty entries in the
// order of the German file, then untranslated ones in the order of the template.
TEST(CatalogueCheckTest, NamesEveryKindOfFaultWithItsLine) {
  const Catalogue english = Catalogue::Parse(Template, "crafter.pot");
  const Catalogue german = Catalogue::Parse(R"(msgid ""
msgstr "Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgctxt "kept"
msgid "Kept"
msgstr "Behalten"

msgctxt "empty"
msgid "Empty"
msgstr ""

msgctxt "changed"
msgid "Old words"
msgstr "Alte Worte"

msgctxt "gaps"
msgid "{name} sold {count}"
msgstr "{name} verkaufte {anzahl}"

msgctxt "stones"
msgid "{count} stone"
msgid_plural "{count} stones"
msgstr[0] "ein Stein"
msgstr[1] "{count} Steine"

msgctxt "gone"
msgid "Gone"
msgstr "Weg"

msgctxt "broken"
msgid "Broken
msgstr "Kaputt"
)",
                                            "de.po");
  struct Expected {
    Kind Type;
    const char* Context;
    int Line;
    const char* Says;
  };
  const Expected expected[] = {
      {Kind::Unreadable, "", 31, "no closing quote"},
      {Kind::OutOfDate, "changed", 12, "translated from \"Old words\", but the English is now \"New words\""},
      {Kind::Placeholder, "gaps", 16, "placeholder {anzahl} is not in the English text"},
      // The plural's form for one may leave its count out: "ein Stein" is no fault.
      {Kind::Unused, "gone", 26, "not in the template"},
      {Kind::Missing, "missing", 0, "missing"},
      {Kind::Missing, "empty", 8, "not translated yet"},
  };
  const std::vector<CatalogueFault> faults = CheckCatalogue(english, german);
  // Stops the test on a different count, since the loop indexes expected by the size of faults.
  // Six also means one fault per entry: "gaps" has the foreign {anzahl} and lacks {count}, yet
  // only the first is named.
  ASSERT_EQ(faults.size(), std::size(expected));
  for (std::size_t i = 0; i < faults.size(); ++i) {
    EXPECT_EQ(faults[i].Type, expected[i].Type) << i;
    EXPECT_EQ(faults[i].Context, expected[i].Context) << i;
    EXPECT_EQ(faults[i].Line, expected[i].Line) << faults[i].Message;
    EXPECT_NE(faults[i].Message.find(expected[i].Says), std::string::npos) << faults[i].Message;
  }
  EXPECT_EQ(DescribeFault(german, faults[2]), "de.po:16:1: \"gaps\": placeholder {anzahl} is not in the English text");
  // Outdated words and wrong placeholders keep an entry from being used. An unused or missing
  // entry has nothing that could be shown wrongly, so it does not count as ruled out.
  EXPECT_TRUE(faults[1].RulesOutEntry());
  EXPECT_TRUE(faults[2].RulesOutEntry());
  EXPECT_FALSE(faults[3].RulesOutEntry());
  EXPECT_FALSE(faults[4].RulesOutEntry());
}

TEST(CatalogueCheckTest, ACompleteCatalogueHasNoFault) {
  const Catalogue english = Catalogue::Parse(Template, "crafter.pot");
  std::vector<engine::CatalogueEntry> entries = english.Entries();
  for (engine::CatalogueEntry& entry : entries) {
    // Appending to the source keeps gaps such as {count} in every form, so no placeholder fault
    // arises. Both plural forms get the same text, which the check accepts.
    for (std::string& form : entry.Translations) form = entry.Source + " (de)";
  }
  // Written out and parsed again, so the check also covers a catalogue that went through Write.
  const Catalogue german = Catalogue::Parse(Catalogue::Write({{"Plural-Forms", "nplurals=2; plural=(n != 1);"}}, entries), "de.po");
  EXPECT_TRUE(CheckCatalogue(english, german).empty());
}

}  // namespace
