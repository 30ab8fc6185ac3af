// Reading translators' catalogues: what an entry holds, the header and its plural rule, and
// how a fault leaves out only its own entry while naming the file, line and column.
#include "engine/storage/Catalogue.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Takes up four lines, and the line numbers expected below count on that. The plural rule gives
// form 0 for one and form 1 for other numbers.
const char* const Header =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language: de\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";

TEST(CatalogueTest, ReadsEntriesWithContextPluralsCommentsAndContinuedTexts) {
  // The pieces join into one text, with \n ending a line of the catalogue and \\n standing for the
  // escape as a translator would write it.
  const std::string text = std::string(Header) +
                           "\n"
                           "# A translator's note\n"
                           "#. The title of the dialog.\n"
                           "#: src/game/ui/Settings.cpp:12\n"
                           "msgctxt \"settings.title\"\n"
                           "msgid \"Settings\"\n"
                           "msgstr \"Einstellungen\"\n"
                           "\n"
                           "msgctxt \"stock.items\"\n"
                           "msgid \"{count} item\"\n"
                           "msgid_plural \"{count} items\"\n"
                           "msgstr[0] \"{count} Stück\"\n"
                           "msgstr[1] \"{count} \"\n"
                           "\"Stück\"\n"
                           "\n"
                           "#, fuzzy\n"
                           "msgctxt \"quote\"\n"
                           "msgid \"Say \\\"hi\\\"\\tand\\\\go\\n\"\n"
                           "msgstr \"\"\n"
                           "#~ msgctxt \"old\"\n"
                           "#~ msgid \"Gone\"\n";
  const Catalogue catalogue = Catalogue::Parse(text, "de.po");
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(catalogue.Errors().empty()) << catalogue.Errors().front().Describe();
  EXPECT_EQ(catalogue.HeaderField("Language"), "de");
  EXPECT_EQ(catalogue.Plurals().FormFor(1), 0);
  // The three are the title, the items and the quote. The header is kept apart, and the lines
  // marked #~ are passed over as comments.
  ASSERT_EQ(catalogue.Entries().size(), 3u);

  const CatalogueEntry* title = catalogue.Find("settings.title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Source, "Settings");
  EXPECT_EQ(title->Translations, std::vector<std::string>{"Einstellungen"});
  // The note and the extracted comment are both kept, in file order and without their markers. The
  // source reference after #: is not among them.
  EXPECT_EQ(title->Comments, (std::vector<std::string>{"A translator's note", "The title of the dialog."}));
  EXPECT_EQ(title->Line, 6);
  EXPECT_TRUE(title->IsTranslated());

  const CatalogueEntry* items = catalogue.Find("stock.items");
  ASSERT_NE(items, nullptr);
  EXPECT_TRUE(items->HasPlural());
  EXPECT_EQ(items->SourcePlural, "{count} items");
  // The second form is written as two quoted pieces, \"{count} \" and \"Stück\", which are joined
  // with nothing between them.
  EXPECT_EQ(items->Translations, (std::vector<std::string>{"{count} Stück", "{count} Stück"}));

  const CatalogueEntry* quote = catalogue.Find("quote");
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(quote->Source, "Say \"hi\"\tand\\go\n");
  EXPECT_TRUE(quote->Fuzzy);
  EXPECT_FALSE(quote->IsTranslated());
  EXPECT_EQ(catalogue.Find("old"), nullptr);
}

TEST(CatalogueTest, AFaultLeavesOutItsEntryAloneAndSaysWhere) {
  struct Case {
    const char* Note;
    const char* Entry;  // written after a good entry and before another
    int Line;           // of the fault, counted in the whole file
    // Counted from 1. In the text msgid \"A\\q\" the opening quote is column 7 and the backslash
    // column 9, which is where the unknown escape is reported.
    int Column;
    const char* Says;
  };
  const Case cases[] = {
      {"an unknown keyword", "msgctxt \"bad\"\nmsgid \"A\"\nmsgtxt \"B\"\n", 12, 1, "unknown keyword \"msgtxt\""},
      {"no opening quote", "msgctxt \"bad\"\nmsgid A\n", 11, 7, "expected a quoted text"},
      {"no closing quote", "msgctxt \"bad\"\nmsgid \"A\nmsgstr \"B\"\n", 11, 9, "no closing quote"},
      {"text after the quote", "msgctxt \"bad\"\nmsgid \"A\" x\nmsgstr \"B\"\n", 11, 11, "after the closing quote"},
      {"an unknown escape", "msgctxt \"bad\"\nmsgid \"A\\q\"\nmsgstr \"B\"\n", 11, 9, "unknown escape \\q"},
      {"no msgstr", "msgctxt \"bad\"\nmsgid \"A\"\n", 10, 1, "without msgstr"},
      {"no msgid", "msgctxt \"bad\"\nmsgstr \"B\"\n", 11, 1, "msgstr belongs after msgid"},
      {"no msgctxt", "msgid \"A\"\nmsgstr \"B\"\n", 10, 1, "without msgctxt"},
      {"a plain msgstr for a plural", "msgctxt \"bad\"\nmsgid \"A\"\nmsgid_plural \"As\"\nmsgstr \"B\"\n", 13, 1,
       "takes msgstr[0]"},
      {"forms out of order", "msgctxt \"bad\"\nmsgid \"A\"\nmsgid_plural \"As\"\nmsgstr[1] \"B\"\n", 13, 1,
       "expected msgstr[0]"},
      {"a form number that is not one", "msgctxt \"bad\"\nmsgid \"A\"\nmsgid_plural \"As\"\nmsgstr[x] \"B\"\n", 13, 7,
       "msgstr[N]"},
      {"a form without a plural", "msgctxt \"bad\"\nmsgid \"A\"\nmsgstr[0] \"B\"\n", 12, 1, "belongs to a text with msgid_plural"},
      {"a continuation with nothing before", "\"stray\"\nmsgctxt \"bad\"\nmsgid \"A\"\nmsgstr \"B\"\n", 10, 1,
       "follows no keyword"},
      {"the same id twice", "msgctxt \"good\"\nmsgid \"A\"\nmsgstr \"B\"\n", 10, 1, "a second entry for \"good\""},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(Header) + "\nmsgctxt \"good\"\nmsgid \"Good\"\nmsgstr \"Gut\"\n\n" + c.Entry +
                             "\nmsgctxt \"after\"\nmsgid \"After\"\nmsgstr \"Danach\"\n";
    const Catalogue catalogue = Catalogue::Parse(text, "locale/de.po");
    // One fault gives one error: the remaining lines of the faulty entry must not add more. This
    // has to be an ASSERT because front() below needs an element.
    ASSERT_EQ(catalogue.Errors().size(), 1u) << c.Note;
    const CatalogueError& error = catalogue.Errors().front();
    EXPECT_EQ(error.Line, c.Line) << c.Note << ": " << error.Describe();
    EXPECT_EQ(error.Column, c.Column) << c.Note << ": " << error.Describe();
    EXPECT_NE(error.Message.find(c.Says), std::string::npos) << c.Note << ": " << error.Describe();
    EXPECT_EQ(error.Describe().rfind("locale/de.po:" + std::to_string(c.Line) + ":", 0), 0u) << c.Note;
    EXPECT_EQ(catalogue.Find("bad"), nullptr) << c.Note;
    ASSERT_NE(catalogue.Find("good"), nullptr) << c.Note;
    // Matters most for the repeated id, where the first entry keeps its translation \"Gut\" and
    // the later \"B\" is left out.
    EXPECT_EQ(catalogue.Find("good")->Translations.front(), "Gut") << c.Note;
    // Reading has to pick up again at the next entry, even after a quote that was not closed.
    ASSERT_NE(catalogue.Find("after"), nullptr) << c.Note;
  }
}

TEST(CatalogueTest, AFaultyPluralRuleIsNamedAndEnglishsRuleServes) {
  const Catalogue catalogue = Catalogue::Parse(
      "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n +;\\n\"\n\nmsgctxt \"a\"\nmsgid \"A\"\nmsgstr \"B\"\n", "x.po");
  ASSERT_EQ(catalogue.Errors().size(), 1u);
  EXPECT_EQ(catalogue.Errors().front().Line, 1);
  EXPECT_NE(catalogue.Errors().front().Message.find("Plural-Forms"), std::string::npos);
  // With the rule n != 1 serving in its place, 2 gives form 1. The entry after the header is still
  // read.
  EXPECT_EQ(catalogue.Plurals().FormFor(2), 1);
  EXPECT_NE(catalogue.Find("a"), nullptr);
}

TEST(CatalogueTest, WhatItWritesReadsBackTheSame) {
  // The source holds a quote, a line feed, a tab and a backslash, the characters that need
  // escaping on the way out and undoing on the way in. Line is left at 0 and not compared, as
  // reading sets it from the entry's place in the text.
  CatalogueEntry plain{"a.title", "Quote \"this\"\n\tand \\ that", "", {""}, false, {"Where it shows."}, 0};
  CatalogueEntry plural{"a.count", "{count} stone", "{count} stones", {"", ""}, false, {}, 0};
  const std::string text =
      Catalogue::Write({{"Language", "en"}, {"Plural-Forms", "nplurals=2; plural=(n != 1);"}}, {plain, plural});
  const Catalogue read = Catalogue::Parse(text, "crafter.pot");
  ASSERT_TRUE(read.Errors().empty()) << read.Errors().front().Describe();
  EXPECT_EQ(read.HeaderField("Language"), "en");
  ASSERT_EQ(read.Entries().size(), 2u);
  EXPECT_EQ(read.Entries()[0].Source, plain.Source);
  EXPECT_EQ(read.Entries()[0].Comments, plain.Comments);
  EXPECT_EQ(read.Entries()[1].SourcePlural, plural.SourcePlural);
  // Both forms are empty, yet they have to be written and read back, so that a template shows how
  // many forms are wanted.
  EXPECT_EQ(read.Entries()[1].Translations.size(), 2u);
}

TEST(CatalogueTest, AFileThatCannotBeReadIsOneError) {
  // A missing file is reported like a fault in the text, so a caller has one place to look and
  // gets a catalogue without entries.
  const Catalogue catalogue = Catalogue::Load("/nonexistent/de.po");
  ASSERT_EQ(catalogue.Errors().size(), 1u);
  EXPECT_EQ(catalogue.Errors().front().File, "/nonexistent/de.po");
  EXPECT_TRUE(catalogue.Entries().empty());
}

}  // namespace
