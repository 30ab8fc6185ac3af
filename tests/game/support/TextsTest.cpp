// The game's texts: English from the template, a language's catalogue on top of it, and
// English again, with one message naming file, line and entry, wherever a catalogue is
// missing an entry or gets one wrong.
#include "game/support/Texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/BuildConfig.h"
#include "engine/base/Log.h"

using namespace game;
using engine::Catalogue;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The msgctxt is the id the game asks for and the msgid is the English shown for it. Entries left
// out of a German catalogue below are how the tests reach the fallback to English.
const char* const EnglishTemplate = R"(msgid ""
msgstr ""
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgctxt "a.title"
msgid "Settings"
msgstr ""

msgctxt "a.sold"
msgid "Sold for {amount}"
msgstr ""

msgctxt "a.stones"
msgid "{count} stone"
msgid_plural "{count} stones"
msgstr[0] ""
msgstr[1] ""

msgctxt "a.untouched"
msgid "Only in English"
msgstr ""

msgctxt "currency.wood.name"
msgid "Wood"
msgstr ""
)";

std::string Header(const char* pluralForms) {
  // The doubled backslash puts the two characters \n inside the quoted header, as the catalogue
  // format wants, while the plain ones end lines. The header takes three lines, which the line
  // numbers expected below depend on.
  return std::string("msgid \"\"\nmsgstr \"\"\n\"Plural-Forms: ") + pluralForms + "\\n\"\n";
}

// A German catalogue: `entries` follow the header, the good title first.
Catalogue German(const std::string& entries, const char* pluralForms = "nplurals=2; plural=(n != 1);") {
  return Catalogue::Parse(Header(pluralForms) + "\nmsgctxt \"a.title\"\nmsgid \"Settings\"\nmsgstr \"Einstellungen\"\n\n" +
                              entries,
                          "locale/de.po");
}

// Whether a line of the log holds the words.
bool Mentions(const LogCapture& log, const std::string& words) {
  for (const engine::LogLine& line : log.Lines()) {
    if (line.Message.find(words) != std::string::npos) return true;
  }
  return false;
}

// A new object for each use, so ids already reported by one test do not silence the messages of
// another.
Texts WithTemplate() { return Texts(Catalogue::Parse(EnglishTemplate, "crafter.pot")); }

TEST(TextsTest, EnglishComesFromTheTemplateWithItsGapsFilled) {
  const Texts texts = WithTemplate();
  EXPECT_EQ(texts.LanguageCode(), "en");
  EXPECT_EQ(texts.Get("a.title"), "Settings");
  EXPECT_EQ(texts.Get("a.sold", {{"amount", "1.5K"}}), "Sold for 1.5K");
  EXPECT_EQ(texts.Plural("a.stones", 1), "1 stone");
  // Zero takes the plural: n != 1 is true for 0 and picks form 1.
  EXPECT_EQ(texts.Plural("a.stones", 0), "0 stones");
  // A number already written in the game's notation takes the count's place.
  EXPECT_EQ(texts.Plural("a.stones", 1200, {{"count", "1.2K"}}), "1.2K stones");
}

TEST(TextsTest, AnIdTheTemplateLacksShowsItselfAndIsReportedOnce) {
  const Texts texts = WithTemplate();
  LogCapture log;
  EXPECT_EQ(texts.Get("no.such"), "no.such");
  EXPECT_EQ(texts.Plural("no.such", 3), "no.such");
  // Get and Plural share the memory of what was reported, so two failed lookups of one id leave a
  // single error.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(Mentions(log, "\"no.such\""));
}

TEST(TextsTest, ALanguageTranslatesWhatItHasAndLeavesTheRestInEnglish) {
  Texts texts = WithTemplate();
  int changes = 0;
  engine::Connection counted = texts.LanguageChanged.Connect([&] { ++changes; });
  LogCapture log;
  texts.UseCatalogue("de",
                     German("msgctxt \"a.sold\"\nmsgid \"Sold for {amount}\"\nmsgstr \"Für {amount} verkauft\"\n\n"
                            "#, fuzzy\nmsgctxt \"a.untouched\"\nmsgid \"Only in English\"\nmsgstr \"Geraten\"\n"));
  // One switch of language gives one notification, however many entries the catalogue has.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(texts.LanguageCode(), "de");
  EXPECT_EQ(texts.Get("a.title"), "Einstellungen");
  EXPECT_EQ(texts.Get("a.sold", {{"amount", "3"}}), "Für 3 verkauft");
  // Missing (the stones) and guessed by a tool (fuzzy) both read in English, and say nothing:
  // a catalogue that is still being written is no fault.
  EXPECT_EQ(texts.Plural("a.stones", 2), "2 stones");
  EXPECT_EQ(texts.Get("a.untouched"), "Only in English");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(TextsTest, PluralFormsFollowEachLanguagesRuleOverATableOfCounts) {
  // One catalogue and the text its plural entry must give for each count. The rule comes from
  // PluralForms in the catalogue's header, not from Code, so a row may pair a code with another
  // language's rule.
  struct Language {
    const char* Code;
    const char* PluralForms;
    const char* Forms;  // the msgstr[N] lines
    std::vector<std::pair<std::uint64_t, const char*>> Expected;
  };
  // In the three-form rule, 101 ends in 1 and 101 % 100 is 1, not 11, so it takes form 0. 22 ends
  // in 2 and 22 % 100 is at least 20, giving form 1. 12 also ends in 2, but 12 lies between 10 and
  // 20, so it falls through to form 2.
  const Language languages[] = {
      {"de", "nplurals=2; plural=(n != 1);", "msgstr[0] \"{count} Stein\"\nmsgstr[1] \"{count} Steine\"\n",
       {{0, "0 Steine"}, {1, "1 Stein"}, {2, "2 Steine"}, {21, "21 Steine"}, {1000000, "1000000 Steine"}}},
      {"es", "nplurals=2; plural=(n != 1);", "msgstr[0] \"{count} piedra\"\nmsgstr[1] \"{count} piedras\"\n",
       {{0, "0 piedras"}, {1, "1 piedra"}, {2, "2 piedras"}, {21, "21 piedras"}, {1000000, "1000000 piedras"}}},
      // A language with more forms than English reads them all from the one entry.
      {"de", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       "msgstr[0] \"{count} kamen\"\nmsgstr[1] \"{count} kamenie\"\nmsgstr[2] \"{count} kamieni\"\n",
       {{1, "1 kamen"}, {3, "3 kamenie"}, {5, "5 kamieni"}, {12, "12 kamieni"}, {22, "22 kamenie"}, {101, "101 kamen"}}},
  };
  for (const Language& language : languages) {
    Texts texts = WithTemplate();
    texts.UseCatalogue(language.Code, German(std::string("msgctxt \"a.stones\"\nmsgid \"{count} stone\"\n"
                                                         "msgid_plural \"{count} stones\"\n") + language.Forms,
                                             language.PluralForms));
    for (const auto& [count, expected] : language.Expected) {
      EXPECT_EQ(texts.Plural("a.stones", count), expected) << language.PluralForms << ", n = " << count;
    }
  }
}

TEST(TextsTest, AFaultyEntryReadsInEnglishWithOneMessageNamingFileLineAndEntry) {
  struct Case {
    const char* Note;
    const char* Entry;  // starts on line 9 of the catalogue
    const char* Says;
  };
  // The first two rows can be parsed and fail when compared with the English; the third already
  // fails in parsing. All must end alike, with one warning and the English text.
  const Case cases[] = {
      {"a gap the English has not", "msgctxt \"a.sold\"\nmsgid \"Sold for {amount}\"\nmsgstr \"Für {betrag} verkauft\"\n",
       "placeholder {betrag} is not in the English text"},
      {"a gap of the English left out", "msgctxt \"a.sold\"\nmsgid \"Sold for {amount}\"\nmsgstr \"Verkauft\"\n",
       "placeholder {amount} of the English text is left out"},
      {"a line that cannot be read", "msgctxt \"a.sold\"\nmsgid \"Sold for {amount}\"\nmsgstr Für\n",
       "expected a quoted text"},
  };
  for (const Case& c : cases) {
    Texts texts = WithTemplate();
    LogCapture log;
    texts.UseCatalogue("de", German(c.Entry));
    const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
    // An assertion, because front() below needs an element. In the first row {amount} is missing
    // as well as {betrag} being foreign, and still only one warning may appear.
    ASSERT_EQ(warnings.size(), 1u) << c.Note;
    EXPECT_NE(warnings.front().find("locale/de.po:"), std::string::npos) << warnings.front();
    EXPECT_NE(warnings.front().find(c.Says), std::string::npos) << c.Note << ": " << warnings.front();
    EXPECT_EQ(texts.Get("a.sold", {{"amount", "3"}}), "Sold for 3") << c.Note;
    // The rest of the catalogue still serves.
    EXPECT_EQ(texts.Get("a.title"), "Einstellungen") << c.Note;
  }
}

TEST(TextsTest, PluralFormsTheLanguageDoesNotDefineReadInEnglish) {
  const std::string stones = "msgctxt \"a.stones\"\nmsgid \"{count} stone\"\nmsgid_plural \"{count} stones\"\n";
  {
    Texts texts = WithTemplate();
    LogCapture log;
    texts.UseCatalogue("de", German(stones + "msgstr[0] \"{count} Stein\"\nmsgstr[1] \"{count} Steine\"\n"
                                             "msgstr[2] \"{count} Steinchen\"\n"));
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Mentions(log, "locale/de.po:9:1: \"a.stones\": msgstr[2] is a plural form the language does not define"));
    // The whole entry is dropped, not just the extra form: count 2 would pick form 1, which is
    // present and valid, yet English is shown.
    EXPECT_EQ(texts.Plural("a.stones", 2), "2 stones");
  }
  {
    Texts texts = WithTemplate();
    LogCapture log;
    texts.UseCatalogue("de", German(stones + "msgstr[0] \"{count} Stein\"\n"));
    EXPECT_TRUE(Mentions(log, "\"a.stones\": has 1 of the 2 plural forms"));
    // Count 1 picks form 0, the one form that is there, and still reads in English, because an
    // incomplete entry is not used in part.
    EXPECT_EQ(texts.Plural("a.stones", 1), "1 stone");
  }
  {
    // The header's rule picks a third form for large counts, which the header never declared.
    Texts texts = WithTemplate();
    // The forms match nplurals, so loading finds nothing wrong; the fault depends on the count.
    // For 5 the rule gives 5 != 1, form 1. For 500 it gives form 2, past the two declared, and
    // that one lookup falls back.
    texts.UseCatalogue("de", German(stones + "msgstr[0] \"{count} Stein\"\nmsgstr[1] \"{count} Steine\"\n",
                                    "nplurals=2; plural=n > 100 ? 2 : n != 1;"));
    // Started after UseCatalogue, so the single warning counted below must come from the lookups.
    LogCapture log;
    EXPECT_EQ(texts.Plural("a.stones", 5), "5 Steine");
    EXPECT_EQ(texts.Plural("a.stones", 500), "500 stones");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Mentions(log, "\"a.stones\": the Plural-Forms rule gives a form the language does not define for 500"));
  }
}

TEST(TextsTest, AnEntryTranslatedFromEnglishThatHasSinceChangedReadsInEnglish) {
  Texts texts = WithTemplate();
  // The msgid says "Sold at" where the template says "Sold for". The placeholders agree, so the
  // difference in wording alone rules the entry out.
  texts.UseCatalogue("de", German("msgctxt \"a.sold\"\nmsgid \"Sold at {amount}\"\nmsgstr \"Für {amount} verkauft\"\n"));
  EXPECT_EQ(texts.Get("a.sold", {{"amount", "3"}}), "Sold for 3");
}

TEST(TextsTest, AContentNameIsTranslatedOnlyWhileTheSheetsEnglishIsTheOneTranslated) {
  Texts texts = WithTemplate();
  texts.UseCatalogue("de", German("msgctxt \"currency.wood.name\"\nmsgid \"Wood\"\nmsgstr \"Holz\"\n"));
  // Named gets the current English along with the id and uses the translation only if that English
  // equals the msgid it was made from.
  EXPECT_EQ(texts.Named("currency.wood.name", "Wood"), "Holz");
  // A designer renamed it in the sheet: the new English shows until it is translated.
  EXPECT_EQ(texts.Named("currency.wood.name", "Timber"), "Timber");
  // A new crafter nobody has translated yet, nor listed in the template.
  LogCapture log;
  EXPECT_EQ(texts.Named("currency.amber.name", "Amber"), "Amber");
  // Unlike Get, Named does not treat an unknown id as an error, since the caller has supplied a
  // text to show.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(TextsTest, ALanguageNotOnOfferOrWithoutACatalogueGivesEnglishWithOneWarning) {
  const std::filesystem::path folder = std::filesystem::path(engine::build::BuildDirectory) / "test-output" / "texts-empty";
  // The folder exists but no catalogue is put into it, so "de" gets past the check for languages
  // on offer and fails at the file, while "xx" fails at the first check.
  std::filesystem::create_directories(folder / Texts::Folder);
  struct Case {
    const char* Code;
    const char* Says;
  };
  const Case cases[] = {{"xx", "no language \"xx\""}, {"de", "no catalogue"}};
  for (const Case& c : cases) {
    Texts texts = WithTemplate();
    texts.SetContentDirectory(folder.string());
    LogCapture log;
    texts.SetLanguage(c.Code);
    // The code goes back to "en" instead of keeping the one asked for, so it tells which language
    // is really shown.
    EXPECT_EQ(texts.LanguageCode(), "en") << c.Code;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.Code;
    EXPECT_TRUE(Mentions(log, c.Says)) << c.Code;
    EXPECT_EQ(texts.Get("a.title"), "Settings");
  }
}

TEST(TextsTest, TheLanguageOfALocaleIsTheOneOnOfferItNames) {
  // The part before the separator must match a code on offer in full, in either case: "DE" is
  // German, but "dex" and "d" are not. Whatever names no language on offer ends as English.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"de-AT", "de"}, {"DE", "de"}, {"es_MX", "es"}, {"es", "es"}, {"en_GB", "en"},
      {"fr_FR", "en"},       {"C", "en"},     {"POSIX", "en"}, {"", "en"},    {"dex", "en"}, {"d", "en"},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(Texts::LanguageOfLocale(locale), code) << locale;
}

TEST(TextsTest, TheShippedLanguagesReadWithoutAFault) {
  for (const Language& language : Texts::Languages) {
    // English comes from the template and has no catalogue of its own to check.
    if (language.Code == Texts::English) continue;
    Texts texts;
    texts.SetContentDirectory(engine::build::ContentDirectory);
    LogCapture log;
    texts.SetLanguage(language.Code);
    EXPECT_EQ(texts.LanguageCode(), language.Code);
    // Each warning becomes a failure of its own carrying its text, so one run lists all the faults
    // of a shipped catalogue.
    for (const std::string& message : log.Messages(LogLevel::Warning)) ADD_FAILURE() << message;
    // A new Texts reads in English, so this shows the catalogue was really applied. It also
    // requires each shipped language to have a settings title that differs from the English one.
    EXPECT_NE(texts.Get("settings.title"), Texts().Get("settings.title")) << language.Code;
  }
}

}  // namespace
