// Texts: every text a player reads, looked up by its id in the catalogue of the player's
// language. English is the source: the template compiled into the game (content/locale/
// crafter.pot) holds every English text under its id, and a language's catalogue
// (content/locale/<code>.po) translates them. An entry a catalogue lacks, or one it gets wrong
// (a gap the English has not, a plural form the language does not define, a translation of
// an English text that has since changed), reads in English; each fault is logged once, with
// the file, line and entry, and the game goes on.
//
// Names of content (crafters, currencies, tabs, managers, achievements, boosts) are the
// sheets' English cells; a catalogue translates them under ids made of the sheet's id
// ("currency.wood.name"), and only while the English it was translated from is the sheet's.
//
// The running game's texts are one global (Current), as the notation of amounts is: nearly
// every control of the screen shows a text, and handing one object down to each would thread
// it through every builder of the view. Whoever shows a text that was built once listens to
// LanguageChanged and builds it again.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Placeholders.h"
#include "engine/scene/Signal.h"
#include "engine/storage/Catalogue.h"

namespace game {

struct Language {
  std::string_view Code;  // the catalogue's file name and the saved setting: "de"
  std::string_view Name;  // in the language itself, as the settings panel offers it
};

class Texts {
 public:
  static constexpr std::string_view English = "en";
  // The languages on offer, in the settings panel's order.
  static constexpr std::array<Language, 3> Languages = {{{"en", "English"}, {"de", "Deutsch"}, {"es", "Español"}}};
  // Where the catalogues lie under the content folder.
  static constexpr const char* Folder = "locale";
  static constexpr const char* TemplateName = "crafter.pot";

  // Reads the template compiled into the game; the language is English.
  Texts();
  // Takes another template: a test's, or the check's reading of the content folder.
  explicit Texts(engine::Catalogue englishTemplate);

  static Texts& Current();

  // The language on offer whose code starts a locale name ("de_DE.UTF-8" and "de-AT" give
  // "de"); English for anything else, "C" and "POSIX" included.
  static std::string_view LanguageOfLocale(std::string_view locale);
  static bool Offers(std::string_view code);

  // The folder whose locale/ holds the languages' catalogues.
  void SetContentDirectory(std::string directory);
  // Reads the language's catalogue and shows every text in it from now on. A code that is
  // not on offer, or whose catalogue cannot be read, gives English and one warning. Emits
  // LanguageChanged when the language changed.
  void SetLanguage(std::string_view code);
  // Takes a catalogue as it is, for tests and the translators' check.
  void UseCatalogue(std::string_view code, engine::Catalogue translation);
  const std::string& LanguageCode() const { return code; }
  const engine::Catalogue& Template() const { return english; }

  // The text of an id, with its gaps filled.
  std::string Get(std::string_view id) const;
  std::string Get(std::string_view id, std::initializer_list<engine::Placeholder> values) const;
  // The form for a count; {count} is filled with the count unless a value names it.
  std::string Plural(std::string_view id, std::uint64_t count, std::initializer_list<engine::Placeholder> values = {}) const;
  // A content name: the translation of `english` under the id, or `english` itself.
  std::string Named(std::string_view id, std::string_view english) const;

  engine::Signal<Texts> LanguageChanged;

 private:
  const engine::CatalogueEntry* Translated(std::string_view id) const;
  const engine::CatalogueEntry* Source(std::string_view id) const;

  engine::Catalogue english;
  std::optional<engine::Catalogue> translation;
  // The ids that a fault rules out of the translation.
  std::vector<std::string> ruledOut;
  std::string contentDirectory;
  std::string code{English};
  // The ids the game asked for that the template lacks, each reported once.
  mutable std::vector<std::string> reportedMissing;
};

// The running game's texts, in short: what the screen's builders call.
std::string TextOf(std::string_view id);
std::string TextOf(std::string_view id, std::initializer_list<engine::Placeholder> values);
std::string PluralOf(std::string_view id, std::uint64_t count, std::initializer_list<engine::Placeholder> values = {});

}  // namespace game
