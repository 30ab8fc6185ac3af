/*
 * Compares a translation with the English template in two passes and gathers the faults in one
 * list, after the reader's own errors. The first pass walks the translation: ids the template
 * lacks, then changed English, then CheckTranslated for form counts and placeholders. The second
 * walks the template for ids without a usable translation. The first pass stops at an entry's
 * first fault, so it adds at most one per entry.
 */
#include "game/support/CatalogueCheck.h"

#include <algorithm>

#include "engine/base/Placeholders.h"

namespace game {

namespace {

using engine::Catalogue;
using engine::CatalogueEntry;
using Kind = CatalogueFault::Kind;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The faults of one translated entry whose English is current.
void CheckTranslated(const Catalogue& translation, const CatalogueEntry& english, const CatalogueEntry& entry,
                     std::vector<CatalogueFault>& faults) {
  // An entry without a plural must have exactly one text, however many forms the language defines.
  const int forms = entry.HasPlural() ? translation.Plurals().FormCount() : 1;
  if (static_cast<int>(entry.Translations.size()) != forms) {
    const std::string count = std::to_string(translation.Plurals().FormCount());
    // Forms count from zero, so with three defined and four given the message names msgstr[3], the
    // first one too many.
    faults.push_back({Kind::PluralForms, entry.Context, entry.Line, 1,
                      static_cast<int>(entry.Translations.size()) > forms
                          ? "\"" + entry.Context + "\": msgstr[" + std::to_string(forms) +
                                "] is a plural form the language does not define (nplurals=" + count + ")"
                          : "\"" + entry.Context + "\": has " + std::to_string(entry.Translations.size()) + " of the " +
                                count + " plural forms"});
    return;
  }
  // The names of both English forms are pooled, so with "one stone" and "{count} stones" any
  // translated form may use {count}.
  std::vector<std::string> source = engine::PlaceholderNames(english.Source);
  for (const std::string& name : engine::PlaceholderNames(english.SourcePlural)) {
    if (!Contains(source, name)) source.push_back(name);
  }
  // Collected over all forms together: a name counts as left out only when no form uses it.
  std::vector<std::string> used;
  for (const std::string& form : entry.Translations) {
    for (const std::string& name : engine::PlaceholderNames(form)) {
      if (!Contains(source, name)) {
        faults.push_back({Kind::Placeholder, entry.Context, entry.Line, 1,
                          "\"" + entry.Context + "\": placeholder {" + name + "} is not in the English text"});
        return;
      }
      if (!Contains(used, name)) used.push_back(name);
    }
  }
  // A plural's form for one may well leave its {count} out ("one stone"); a plain text that
  // drops a name or a number says less than the English.
  for (const std::string& name : source) {
    // For a plural, {count} may be absent from every form without a fault; any other name must
    // appear at least once.
    if (!Contains(used, name) && !(entry.HasPlural() && name == "count")) {
      faults.push_back({Kind::Placeholder, entry.Context, entry.Line, 1,
                        "\"" + entry.Context + "\": placeholder {" + name + "} of the English text is left out"});
      return;
    }
  }
}

}  // namespace

std::vector<CatalogueFault> CheckCatalogue(const Catalogue& english, const Catalogue& translation) {
  std::vector<CatalogueFault> faults;
  for (const engine::CatalogueError& error : translation.Errors()) {
    faults.push_back({Kind::Unreadable, "", error.Line, error.Column, error.Message});
  }
  for (const CatalogueEntry& entry : translation.Entries()) {
    const CatalogueEntry* source = english.Find(entry.Context);
    if (!source) {
      faults.push_back({Kind::Unused, entry.Context, entry.Line, 1,
                        "\"" + entry.Context + "\": not in the template (no longer used?)"});
      continue;
    }
    if (!entry.IsTranslated() || entry.Fuzzy) continue;  // listed as missing below
    // This comes before the placeholder check, which would otherwise measure the translation
    // against English it was not made from.
    if (entry.Source != source->Source || entry.SourcePlural != source->SourcePlural) {
      faults.push_back({Kind::OutOfDate, entry.Context, entry.Line, 1,
                        "\"" + entry.Context + "\": translated from \"" + entry.Source + "\", but the English is now \"" +
                            source->Source + "\""});
      continue;
    }
    CheckTranslated(translation, *source, entry, faults);
  }
  // The first pass cannot see ids the translation lacks, hence this walk over the template. Fuzzy
  // entries count as untranslated here, matching the skip above.
  for (const CatalogueEntry& source : english.Entries()) {
    const CatalogueEntry* entry = translation.Find(source.Context);
    if (!entry || !entry->IsTranslated() || entry->Fuzzy) {
      // With no entry to point at, line and column are both 0; an untranslated or fuzzy entry
      // gives its own line.
      faults.push_back({Kind::Missing, source.Context, entry ? entry->Line : 0, entry ? 1 : 0,
                        "\"" + source.Context + "\": " + (entry ? "not translated yet" : "missing")});
    }
  }
  return faults;
}

std::string DescribeFault(const Catalogue& translation, const CatalogueFault& fault) {
  return translation.FileName() + ":" + std::to_string(fault.Line) + ":" + std::to_string(fault.Column) + ": " +
         fault.Message;
}

}  // namespace game
