// Catalogue: one translators' file in gettext's .po form (or its template, .pot), read into
// entries. Every entry the game uses names its place with msgctxt, a stable id
// ("settings.title"), so the catalogue is looked up by that id; msgid is the English text it
// was translated from, msgid_plural and msgstr[N] give the forms of a text that shows a
// number, and the header's Plural-Forms says how a count picks a form.
//
// Reading never gives up on the whole file: an entry that cannot be read is left out with an
// error that names the file, line and column, and the entries around it stay. The caller
// decides what a fault costs (the game falls back to English for that entry).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/PluralRule.h"

namespace engine {

struct CatalogueEntry {
  std::string Context;  // msgctxt: the id the game looks the text up by
  std::string Source;   // msgid: the English text
  std::string SourcePlural;  // msgid_plural; empty for a text without a number
  // msgstr, or msgstr[0], msgstr[1], ... in order. Empty texts are untranslated.
  std::vector<std::string> Translations;
  // Flags from a "#," comment ("fuzzy": a translation that a tool guessed and nobody checked).
  bool Fuzzy = false;
  // The translators' comments ("# ...") and the extracted ones ("#. ...") above the entry.
  std::vector<std::string> Comments;
  int Line = 0;  // where the entry starts, from 1

  bool HasPlural() const { return !SourcePlural.empty(); }
  // Whether every form has a translation.
  bool IsTranslated() const;
};

struct CatalogueError {
  std::string File;
  int Line = 0;
  int Column = 0;
  std::string Message;
  // "file:line:column: message", as compilers and editors understand it.
  std::string Describe() const;
};

class Catalogue {
 public:
  Catalogue() = default;

  // Reads a catalogue's text; `fileName` is what its errors name.
  static Catalogue Parse(std::string_view text, std::string fileName);
  // Reads a catalogue from a file; one error when the file cannot be read.
  static Catalogue Load(const std::string& path);

  const std::string& FileName() const { return fileName; }
  const std::vector<CatalogueError>& Errors() const { return errors; }
  // The entries in file order, without the header.
  const std::vector<CatalogueEntry>& Entries() const { return entries; }
  // The entry of an id, or null.
  const CatalogueEntry* Find(std::string_view context) const;
  // A field of the header ("Language", "Plural-Forms"); empty when absent.
  std::string HeaderField(std::string_view name) const;
  // The header's rule, or English's when the header has none or a faulty one (the fault
  // is among Errors).
  const PluralRule& Plurals() const { return plurals; }
  int HeaderLine() const { return headerLine; }

  // The text of a catalogue, header first: what the template command writes. Long texts
  // stay on one line, which keeps a change to one text a change of one line.
  static std::string Write(const std::vector<std::pair<std::string, std::string>>& header,
                           const std::vector<CatalogueEntry>& entries);
  // A text written as a .po string, quotes and escapes included.
  static std::string Quote(std::string_view text);

 private:
  std::string fileName;
  std::vector<CatalogueError> errors;
  std::vector<CatalogueEntry> entries;
  std::map<std::string, std::size_t, std::less<>> byContext;
  std::vector<std::pair<std::string, std::string>> header;
  int headerLine = 0;
  PluralRule plurals;
};

}  // namespace engine
