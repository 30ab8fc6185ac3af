// CatalogueCheck: how one language's catalogue stands against the English template, for the
// translators' check (crafter texts --check) and for the game, which shows English for every
// entry that a fault makes unsafe to use.
#pragma once

#include <string>
#include <vector>

#include "engine/storage/Catalogue.h"

namespace game {

struct CatalogueFault {
  enum class Kind {
    Unreadable,    // the reader left the entry out (a parse error)
    Missing,       // the template has the id, the catalogue has not (or leaves it untranslated)
    Unused,        // the catalogue has an id the template does not know
    OutOfDate,     // the English the entry was translated from is not the template's any more
    Placeholder,   // a gap in a translation that the English text does not have, or one left out
    PluralForms,   // more or fewer forms than the language's Plural-Forms defines
  };
  Kind Type;
  std::string Context;  // the entry's id; empty for a fault of the file
  int Line = 0;
  int Column = 0;
  std::string Message;
  // Whether the game must show English for the entry (a missing entry reads as English anyway).
  bool RulesOutEntry() const { return Type == Kind::OutOfDate || Type == Kind::Placeholder || Type == Kind::PluralForms; }
};

// Every fault of `translation` against `english`, in the translation's file order (the
// missing ids last, in the template's order).
std::vector<CatalogueFault> CheckCatalogue(const engine::Catalogue& english, const engine::Catalogue& translation);

// "file:line:column: message" of a fault, as the check and the game's log write it.
std::string DescribeFault(const engine::Catalogue& translation, const CatalogueFault& fault);

}  // namespace game
