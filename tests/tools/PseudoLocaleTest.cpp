// tools/pseudo-locale: every English text of a template comes out at least 40 % longer and
// in accented letters, with its placeholders, sprites and escapes as they were, so that the
// game reads it as a complete translation; the catalogue the build makes from the shipped
// template is one.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "../game/GameTestSupport.h"
#include "engine/storage/Catalogue.h"
#include "game/support/CatalogueCheck.h"

namespace {

using game::testing::TemporaryFolder;
using game::testing::WriteFile;

// Turns the template at from into a catalogue at to and returns the tool's exit code, or -1 when
// the shell could not be started. Both paths stand between single quotes in the command, so
// neither may contain one.
int RunPseudoLocale(const std::string& from, const std::string& to) {
  const std::string command =
      std::string(CRAFTER_SOURCE_DIR) + "/tools/pseudo-locale '" + from + "' '" + to + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[256];
  // The output is read only to be dropped: the tool must be able to write all of it and finish
  // before the pipe is closed.
  while (fgets(buffer, sizeof buffer, pipe)) {
  }
  return WEXITSTATUS(pclose(pipe));
}

// The letters a reader sees: ASCII letters outside placeholders and sprite tags, and the
// characters (not bytes) that replace them.
struct Seen {
  int Characters = 0;
  int PlainLetters = 0;
};

// Measures a text by what can be translated in it. "Every {seconds} s" gives 6 characters and 6
// plain letters, and "Price: <sprite name=vimble> {amount}" gives 6 and 5, the colon being a
// character but no letter.
Seen Count(const std::string& text) {
  Seen seen;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '<') {
      // Jumps to the closing sign, and the loop's step then passes it. A brace or bracket that is
      // never closed counts as an ordinary character.
      const std::size_t end = text.find(c == '{' ? '}' : '>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    if (c == '\n' || c == ' ') continue;
    const auto byte = static_cast<unsigned char>(c);
    // In UTF-8 every byte after a character's first has the form 10xxxxxx. An é is C3 A9: C3 is
    // counted and A9 skipped, so accents do not make a text look longer than it is.
    if ((byte & 0xC0) == 0x80) continue;  // the rest of a character already counted
    ++seen.Characters;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ++seen.PlainLetters;
  }
  return seen;
}

TEST(PseudoLocale, EveryTextGrowsInAccentedLettersAndKeepsWhatTheGameFillsIn) {
  // The entry with the empty msgid is the catalogue's header. Its nplurals=2 is what calls for two
  // forms of the goals entry below.
  const char* const header =
      "msgid \"\"\nmsgstr \"\"\n\"Language: en\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
  struct Case {
    const char* Why;
    const char* Id;
    const char* Entry;      // the template's lines after msgctxt
    // Empty where there is nothing to keep; the search for it then succeeds on any text.
    const char* Kept;       // what must stand in the text as it was
  };
  const Case cases[] = {
      {"a single word", "title", "msgid \"Settings\"\nmsgstr \"\"\n", ""},
      {"words around a placeholder", "every", "msgid \"Every {seconds} s\"\nmsgstr \"\"\n", "{seconds}"},
      {"an inline sprite", "price", "msgid \"Price: <sprite name=vimble> {amount}\"\nmsgstr \"\"\n", "<sprite name=vimble>"},
      {"a line feed", "automate", "msgid \"Automate:\\n{price}\"\nmsgstr \"\"\n", "\n"},
      {"a text on several lines of the file", "long",
       "msgid \"\"\n\"A long text \"\n\"across lines\"\nmsgstr \"\"\n", ""},
      {"a word without vowels", "short", "msgid \"Shh\"\nmsgstr \"\"\n", ""},
  };
  std::string pot = header;
  for (const Case& c : cases) pot += std::string("msgctxt \"") + c.Id + "\"\n" + c.Entry + "\n";
  // The plural entry stands outside the cases because it has two translations, while the loop over
  // the cases demands exactly one.
  pot += "msgctxt \"goals\"\nmsgid \"{count} goal\"\nmsgid_plural \"{count} goals\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n";

  TemporaryFolder folder;
  WriteFile(folder.Path() / "crafter.pot", pot);
  // Nothing in this test creates the out folder, so the tool has to. A failure stops the test
  // here, as there would be no catalogue to load.
  ASSERT_EQ(RunPseudoLocale((folder.Path() / "crafter.pot").string(), (folder.Path() / "out" / "pseudo.po").string()), 0);
  // The template and the tool's result both go through the game's own catalogue reader, so the
  // comparison is between texts as the game sees them, with escapes already resolved.
  const engine::Catalogue english = engine::Catalogue::Parse(pot, "crafter.pot");
  const engine::Catalogue pseudo = engine::Catalogue::Load((folder.Path() / "out" / "pseudo.po").string());
  ASSERT_TRUE(pseudo.Errors().empty()) << pseudo.Errors().front().Describe();
  EXPECT_TRUE(game::CheckCatalogue(english, pseudo).empty()) << "a complete translation, with every placeholder";

  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    const engine::CatalogueEntry* source = english.Find(c.Id);
    const engine::CatalogueEntry* entry = pseudo.Find(c.Id);
    ASSERT_TRUE(source && entry);
    EXPECT_EQ(entry->Source, source->Source) << "translated from the template's English";
    ASSERT_EQ(entry->Translations.size(), 1u);
    const std::string& text = entry->Translations[0];
    EXPECT_NE(text.find(c.Kept), std::string::npos) << text;
    const Seen before = Count(source->Source);
    const Seen after = Count(text);
    EXPECT_EQ(after.PlainLetters, 0) << "every letter accented: " << text;
    // At least 40 % longer, in whole numbers so that nothing is rounded: "Settings" has 8
    // characters, 8 * 14 is 112, so 12 are enough and 11 are not. "Shh" needs 5.
    EXPECT_GE(after.Characters * 10, before.Characters * 14) << text;
  }
  const engine::CatalogueEntry* plural = pseudo.Find("goals");
  ASSERT_TRUE(plural);
  ASSERT_EQ(plural->Translations.size(), 2u);
  // rfind from position 0 can only match at the very start, so the placeholder must still come
  // first, followed by its space.
  EXPECT_EQ(plural->Translations[0].rfind("{count} ", 0), 0u) << plural->Translations[0];
  // The two English forms differ only in the final s, so equal translations would mean that one
  // form was used for both.
  EXPECT_NE(plural->Translations[0], plural->Translations[1]) << "each form from its own English";
}

TEST(PseudoLocale, TheBuildsCatalogueTranslatesTheWholeShippedTemplate) {
  const engine::Catalogue english =
      engine::Catalogue::Load(std::string(CRAFTER_SOURCE_DIR) + "/content/locale/crafter.pot");
  const engine::Catalogue pseudo = engine::Catalogue::Load(CRAFTER_PSEUDO_CATALOGUE);
  // Without this, a template that came out empty would leave nothing to compare, and the loop
  // below would pass without having checked a text.
  ASSERT_FALSE(english.Entries().empty());
  EXPECT_TRUE(pseudo.Errors().empty());
  // Each fault becomes a failure of its own and the loop goes on, so one run lists every text that
  // needs attention.
  for (const game::CatalogueFault& fault : game::CheckCatalogue(english, pseudo)) {
    ADD_FAILURE() << game::DescribeFault(pseudo, fault);
  }
}

}  // namespace
