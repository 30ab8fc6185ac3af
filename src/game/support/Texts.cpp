/*
 * Looks texts up in two layers: a translation that may be absent, and the English template beneath
 * it. SetLanguage and UseCatalogue change the upper layer together with the list of ids ruled out
 * of it, then emit LanguageChanged. Get, Plural and Named ask Translated first and take a null
 * from it as the sign to use English. The free functions at the end go through the one shared
 * object that Current builds on first use.
 */
#include "game/support/Texts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "game/support/CatalogueCheck.h"
#include "game/support/EnglishTemplate.h"

namespace game {

namespace {

// Copies the values because an initializer_list cannot grow. A caller that passes its own "count",
// say an already formatted amount, keeps it; otherwise a count of 3 fills the gap with "3".
std::string WithCount(std::string_view text, std::uint64_t count, std::initializer_list<engine::Placeholder> values) {
  std::vector<engine::Placeholder> all(values);
  if (std::none_of(all.begin(), all.end(), [](const engine::Placeholder& p) { return p.Name == "count"; })) {
    all.push_back({"count", std::to_string(count)});
  }
  return engine::FillPlaceholders(text, all);
}

}  // namespace

Texts::Texts() : Texts(engine::Catalogue::Parse(EnglishTemplate(), std::string(Folder) + "/" + TemplateName)) {}

Texts::Texts(engine::Catalogue englishTemplate) : english(std::move(englishTemplate)) {
  // A fault in the template is the game's own and shows in every test run.
  for (const engine::CatalogueError& error : english.Errors()) engine::Log::Error("Texts: " + error.Describe());
}

Texts& Texts::Current() {
  static Texts texts;
  return texts;
}

std::string_view Texts::LanguageOfLocale(std::string_view locale) {
  for (const Language& language : Languages) {
    const std::string_view code = language.Code;
    if (locale.size() < code.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < code.size(); ++i) {
      // Only the locale's letter is lowered, so the codes in Languages must be lower case
      // themselves.
      same = same && std::tolower(static_cast<unsigned char>(locale[i])) == code[i];
    }
    // A letter right after the code means a different, longer one: "DE_at" gives "de", but "deu"
    // falls through to English.
    const bool ends = locale.size() == code.size() || !std::isalpha(static_cast<unsigned char>(locale[code.size()]));
    if (same && ends) return code;
  }
  return English;
}

bool Texts::Offers(std::string_view code) {
  return std::any_of(Languages.begin(), Languages.end(), [&](const Language& l) { return l.Code == code; });
}

void Texts::SetContentDirectory(std::string directory) {
  if (directory == contentDirectory) return;
  contentDirectory = std::move(directory);
  // The catalogue read from the old folder is not this folder's; the next SetLanguage reads it.
  translation.reset();
  ruledOut.clear();
  // Translated now finds no catalogue, so the code has to say English to agree with what Get
  // returns.
  code = English;
}

void Texts::SetLanguage(std::string_view wanted) {
  // English never has a translation loaded, so its code alone proves it is in place; another
  // language also needs its catalogue.
  if (wanted == code && (code == English || translation)) return;
  if (wanted == English) {
    translation.reset();
    ruledOut.clear();
    code = English;
    LanguageChanged.Emit();
    return;
  }
  // Only codes from Languages get past here, so the file name below is never built from other
  // text. The call with English cannot recurse again, and emits only if another language was
  // showing.
  if (!Offers(wanted)) {
    engine::Log::Warning("Texts: no language \"" + engine::Log::Printable(wanted) + "\"; showing English");
    SetLanguage(English);
    return;
  }
  const std::filesystem::path path = std::filesystem::path(contentDirectory) / Folder / (std::string(wanted) + ".po");
  std::error_code error;
  // With the error_code overload a failed look at the disk reads as no file instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) {
    engine::Log::Warning("Texts: no catalogue " + path.string() + " for \"" + std::string(wanted) + "\"; showing English");
    SetLanguage(English);
    return;
  }
  UseCatalogue(wanted, engine::Catalogue::Load(path.string()));
}

void Texts::UseCatalogue(std::string_view wanted, engine::Catalogue given) {
  ruledOut.clear();
  // The check and its messages read the catalogue, so they come before the move into translation.
  // Faults of other kinds go unlogged but can still rule out their entry.
  for (const CatalogueFault& fault : CheckCatalogue(english, given)) {
    const bool reported = fault.Type == CatalogueFault::Kind::Unreadable || fault.Type == CatalogueFault::Kind::Placeholder ||
                          fault.Type == CatalogueFault::Kind::PluralForms;
    if (reported) engine::Log::Warning("Texts: " + DescribeFault(given, fault) + "; showing the English text");
    if (fault.RulesOutEntry()) ruledOut.push_back(fault.Context);
  }
  translation = std::move(given);
  code = std::string(wanted);
  LanguageChanged.Emit();
}

const engine::CatalogueEntry* Texts::Source(std::string_view id) const {
  const engine::CatalogueEntry* entry = english.Find(id);
  // The list is searched only after a failed lookup, so ids that are found pay nothing for it.
  if (!entry && std::find(reportedMissing.begin(), reportedMissing.end(), id) == reportedMissing.end()) {
    reportedMissing.emplace_back(id);
    engine::Log::Error("Texts: no English text for \"" + std::string(id) + "\" in the template");
  }
  return entry;
}

// The pointer leads into translation and holds only until the language changes.
const engine::CatalogueEntry* Texts::Translated(std::string_view id) const {
  if (!translation) return nullptr;
  const engine::CatalogueEntry* entry = translation->Find(id);
  if (!entry || !entry->IsTranslated() || entry->Fuzzy) return nullptr;
  if (std::find(ruledOut.begin(), ruledOut.end(), id) != ruledOut.end()) return nullptr;
  return entry;
}

std::string Texts::Get(std::string_view id) const { return Get(id, {}); }

std::string Texts::Get(std::string_view id, std::initializer_list<engine::Placeholder> values) const {
  // An entry with plural forms is passed over, as no count is known here to choose one.
  if (const engine::CatalogueEntry* entry = Translated(id); entry && !entry->HasPlural()) {
    return engine::FillPlaceholders(entry->Translations.front(), values);
  }
  const engine::CatalogueEntry* source = Source(id);
  return source ? engine::FillPlaceholders(source->Source, values) : std::string(id);
}

std::string Texts::Plural(std::string_view id, std::uint64_t count, std::initializer_list<engine::Placeholder> values) const {
  if (const engine::CatalogueEntry* entry = Translated(id); entry && entry->HasPlural()) {
    if (const std::optional<int> form = translation->Plurals().FormFor(count)) {
      return WithCount(entry->Translations[static_cast<std::size_t>(*form)], count, values);
    }
    engine::Log::Warning("Texts: " + translation->FileName() + ":" + std::to_string(entry->Line) + ":1: \"" +
                         std::string(id) + "\": the Plural-Forms rule gives a form the language does not define for " +
                         std::to_string(count) + "; showing the English text");
  }
  const engine::CatalogueEntry* source = Source(id);
  if (!source) return std::string(id);
  // Form 0 of the template's rule means the singular; a count the rule gives no form for is
  // treated as plural. A source without a plural serves for any count.
  const bool one = english.Plurals().FormFor(count).value_or(1) == 0;
  return WithCount(one || !source->HasPlural() ? source->Source : source->SourcePlural, count, values);
}

std::string Texts::Named(std::string_view id, std::string_view name) const {
  // Goes past Source, so a name with no entry is not reported as missing.
  if (const engine::CatalogueEntry* entry = Translated(id); entry && !entry->HasPlural() && entry->Source == name) {
    return entry->Translations.front();
  }
  return std::string(name);
}

std::string TextOf(std::string_view id) { return Texts::Current().Get(id); }

std::string TextOf(std::string_view id, std::initializer_list<engine::Placeholder> values) {
  return Texts::Current().Get(id, values);
}

std::string PluralOf(std::string_view id, std::uint64_t count, std::initializer_list<engine::Placeholder> values) {
  return Texts::Current().Plural(id, count, values);
}

}  // namespace game
