/*
 * Turns the text of a gettext catalogue into entries looked up by id, and writes such text back.
 * The parser goes over the lines once and gathers one entry at a time in a Pending; a blank line,
 * the start of the next entry or the end of the text passes it to the finish step, which takes it
 * as the header, stores it or reports why not. The plural rule is read last, because it comes from
 * the header that this pass collects. ReadQuoted undoes the escapes that Quote writes, so the two
 * must change together.
 */
#include "engine/storage/Catalogue.h"

#include <charconv>
#include <optional>

#include "engine/storage/TextAsset.h"

namespace engine {

namespace {

// The result is a view into the given text and lives no longer than it. Spaces and tabs are cut, a
// carriage return is not.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// What one line of a catalogue held, before it is given to its entry.
enum class Keyword { Context, Source, SourcePlural, Translation, PluralTranslation };

struct Fault {
  int Column;
  std::string Message;
};

// Reads the quoted string that starts at `at` of `line`; the column of a fault counts from 1.
std::optional<std::string> ReadQuoted(std::string_view line, std::size_t at, std::optional<Fault>& fault) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at >= line.size() || line[at] != '"') {
    fault = Fault{static_cast<int>(at) + 1, "expected a quoted text"};
    return std::nullopt;
  }
  std::string text;
  for (std::size_t i = at + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      // Only blanks may follow the closing quote: msgid "a" "b" is refused at column 11, where the
      // second text opens.
      if (const std::size_t after = line.find_first_not_of(" \t", i + 1); after != std::string_view::npos) {
        fault = Fault{static_cast<int>(after) + 1, "unexpected text after the closing quote"};
        return std::nullopt;
      }
      return text;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++i >= line.size()) break;
    switch (line[i]) {
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      default:
        // i stands on the character after the backslash and counts from 0, so as a column counted
        // from 1 it names the backslash itself.
        fault = Fault{static_cast<int>(i), std::string("unknown escape \\") + line[i]};
        return std::nullopt;
    }
  }
  fault = Fault{static_cast<int>(line.size()) + 1, "the text has no closing quote"};
  return std::nullopt;
}

// An entry as it is being read, with what the reading needs to know of it.
struct Pending {
  CatalogueEntry Entry;
  // Flags are needed because an empty text does not mean an absent keyword: the header has a msgid
  // that is there and empty.
  bool HasContext = false;
  bool HasSource = false;
  bool HasTranslation = false;
  bool Broken = false;
  // Points into Entry of this same object, so it must not be used once the entry is moved out;
  // finish resets it along with the rest.
  std::string* Last = nullptr;  // the string a continuation line adds to
  bool Started() const { return HasContext || HasSource || HasTranslation; }
};

}  // namespace

bool CatalogueEntry::IsTranslated() const {
  // The loop below finds no empty form in an empty list, so without this an entry with no msgstr
  // would count as translated.
  if (Translations.empty()) return false;
  for (const std::string& form : Translations) {
    if (form.empty()) return false;
  }
  return true;
}

std::string CatalogueError::Describe() const {
  return File + ":" + std::to_string(Line) + ":" + std::to_string(Column) + ": " + Message;
}

Catalogue Catalogue::Load(const std::string& path) {
  std::optional<TextAsset> asset = LoadTextAsset(path);
  if (!asset) {
    Catalogue empty;
    empty.fileName = path;
    empty.errors.push_back({path, 0, 0, "cannot be read"});
    return empty;
  }
  return Parse(asset->Text, path);
}

Catalogue Catalogue::Parse(std::string_view text, std::string fileName) {
  Catalogue catalogue;
  catalogue.fileName = std::move(fileName);
  Pending pending;
  int lineNumber = 0;

  auto report = [&](int line, int column, std::string message) {
    catalogue.errors.push_back({catalogue.fileName, line, column, std::move(message)});
  };
  // A fault inside an entry: the rest of it, up to the next blank line, is skipped.
  auto fail = [&](int line, int column, std::string message) {
    report(line, column, std::move(message));
    pending.Broken = true;
  };

  // The entry is moved out and pending reset before any check, so whichever return is taken, the
  // next line starts with a clean entry. A broken entry was reported already, and comments that
  // stand alone before a blank line are dropped without an error.
  auto finish = [&] {
    Pending done = std::move(pending);
    pending = Pending{};
    if (done.Broken || !done.Started()) return;
    CatalogueEntry& entry = done.Entry;
    if (!done.HasSource) return report(entry.Line, 1, "an entry without msgid");
    if (!done.HasTranslation) return report(entry.Line, 1, "an entry without msgstr");
    // An empty msgid marks the header only when there is no msgctxt; with one it is stored as an
    // ordinary entry.
    if (!done.HasContext && entry.Source.empty()) {
      // The header: "Name: value" lines in its translation.
      catalogue.headerLine = entry.Line;
      std::string_view fields = entry.Translations.front();
      while (!fields.empty()) {
        const std::size_t end = fields.find('\n');
        const std::string_view field = fields.substr(0, end);
        // The split is at the first colon, so a value may hold colons itself: "Date: 10:30" gives
        // the name Date and the value 10:30. A line without a colon is left out.
        if (const std::size_t colon = field.find(':'); colon != std::string_view::npos) {
          catalogue.header.emplace_back(std::string(Trim(field.substr(0, colon))),
                                        std::string(Trim(field.substr(colon + 1))));
        }
        // The last field may lack its newline; end + 1 would then wrap to 0, nothing would be
        // removed and the loop would not end.
        if (end == std::string_view::npos) break;
        fields.remove_prefix(end + 1);
      }
      return;
    }
    if (!done.HasContext) return report(entry.Line, 1, "an entry without msgctxt: texts are found by their id");
    if (catalogue.byContext.count(entry.Context) != 0) {
      return report(entry.Line, 1, "a second entry for \"" + entry.Context + "\"");
    }
    // The map holds an index, which stays right when entries grows or the catalogue is copied, as
    // a pointer would not. The size before the push is the index of the entry about to be added.
    catalogue.byContext.emplace(entry.Context, catalogue.entries.size());
    catalogue.entries.push_back(std::move(entry));
  };

  while (!text.empty() || lineNumber == 0) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // Windows line ends leave a carriage return here, which would otherwise count as text after
    // the closing quote.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);

    if (trimmed.empty()) {
      finish();
    } else if (pending.Broken) {
      // The rest of a broken entry is skipped up to the next blank line.
    } else if (trimmed[0] == '#') {
      // A comment after a msgid belongs to the next entry, even with no blank line between. One
      // between msgctxt and msgid still belongs to the entry being read.
      if (pending.HasSource) finish();
      if (trimmed.substr(0, 2) == "#~") continue;  // an obsolete entry, kept only for tools
      if (pending.Entry.Line == 0) pending.Entry.Line = lineNumber;
      if (trimmed.substr(0, 2) == "#,") {
        if (trimmed.find("fuzzy") != std::string_view::npos) pending.Entry.Fuzzy = true;
      } else if (trimmed.substr(0, 2) == "#." || trimmed.size() == 1 || trimmed[1] == ' ') {
        pending.Entry.Comments.emplace_back(Trim(trimmed.substr(trimmed.size() > 1 && trimmed[1] == '.' ? 2 : 1)));
      }
    } else if (trimmed[0] == '"') {
      std::optional<Fault> fault;
      const std::size_t at = line.find('"');
      std::optional<std::string> more = ReadQuoted(line, at, fault);
      if (!pending.Last) {
        fail(lineNumber, static_cast<int>(at) + 1, "a text that follows no keyword");
      } else if (!more) {
        fail(lineNumber, fault->Column, fault->Message);
      } else {
        *pending.Last += *more;
      }
    } else {
      const std::size_t at = line.find_first_not_of(" \t");
      std::size_t wordEnd = line.find_first_of(" \t\"[", at);
      if (wordEnd == std::string_view::npos) wordEnd = line.size();
      const std::string_view word = line.substr(at, wordEnd - at);
      const int column = static_cast<int>(at) + 1;
      std::optional<Keyword> keyword;
      if (word == "msgctxt") keyword = Keyword::Context;
      if (word == "msgid") keyword = Keyword::Source;
      if (word == "msgid_plural") keyword = Keyword::SourcePlural;
      if (word == "msgstr") keyword = wordEnd < line.size() && line[wordEnd] == '[' ? Keyword::PluralTranslation
                                                                                      : Keyword::Translation;
      if (!keyword) {
        fail(lineNumber, column, "unknown keyword \"" + std::string(word) + "\"");
        continue;
      }
      // An entry that is complete and meets a new msgctxt or msgid ends there, even without a
      // blank line between.
      if ((*keyword == Keyword::Context && pending.Started()) ||
          (*keyword == Keyword::Source && (pending.HasSource || pending.HasTranslation))) {
        finish();
      }
      if (pending.Entry.Line == 0) pending.Entry.Line = lineNumber;
      std::size_t textAt = wordEnd;
      int form = -1;
      if (*keyword == Keyword::PluralTranslation) {
        const std::size_t close = line.find(']', wordEnd);
        const char* first = line.data() + wordEnd + 1;
        const char* last = close == std::string_view::npos ? line.data() + line.size() : line.data() + close;
        const auto read = std::from_chars(first, last, form);
        // The number has to fill the brackets: msgstr[] gives nothing to read, and msgstr[1x]
        // stops at the x, short of last.
        if (close == std::string_view::npos || read.ec != std::errc() || read.ptr != last) {
          fail(lineNumber, static_cast<int>(wordEnd) + 1, "expected msgstr[N] with a form number N");
          continue;
        }
        textAt = close + 1;
      }
      std::optional<Fault> fault;
      std::optional<std::string> value = ReadQuoted(line, textAt, fault);
      if (!value) {
        fail(lineNumber, fault->Column, fault->Message);
        continue;
      }
      CatalogueEntry& entry = pending.Entry;
      switch (*keyword) {
        case Keyword::Context:
          pending.HasContext = true;
          entry.Context = std::move(*value);
          pending.Last = &entry.Context;
          break;
        case Keyword::Source:
          pending.HasSource = true;
          entry.Source = std::move(*value);
          pending.Last = &entry.Source;
          break;
        case Keyword::SourcePlural:
          if (!pending.HasSource || pending.HasTranslation || entry.HasPlural()) {
            fail(lineNumber, column, "msgid_plural belongs right after msgid");
            continue;
          }
          if (value->empty()) {
            fail(lineNumber, column, "msgid_plural is empty");
            continue;
          }
          entry.SourcePlural = std::move(*value);
          pending.Last = &entry.SourcePlural;
          break;
        case Keyword::Translation:
          if (!pending.HasSource || pending.HasTranslation || entry.HasPlural()) {
            fail(lineNumber, column,
                 entry.HasPlural() ? "a text with msgid_plural takes msgstr[0], msgstr[1], ..." : "msgstr belongs after msgid");
            continue;
          }
          pending.HasTranslation = true;
          entry.Translations.push_back(std::move(*value));
          pending.Last = &entry.Translations.back();
          break;
        case Keyword::PluralTranslation:
          if (!entry.HasPlural()) {
            fail(lineNumber, column, "msgstr[N] belongs to a text with msgid_plural");
            continue;
          }
          // Form numbers must run 0, 1, 2 without gaps, because the position in the list is the
          // only record of them: after msgstr[0], a msgstr[2] is refused with "expected
          // msgstr[1]".
          if (form != static_cast<int>(entry.Translations.size())) {
            fail(lineNumber, column, "expected msgstr[" + std::to_string(entry.Translations.size()) + "]");
            continue;
          }
          pending.HasTranslation = true;
          entry.Translations.push_back(std::move(*value));
          pending.Last = &entry.Translations.back();
          break;
      }
    }
    if (text.empty()) break;
  }
  finish();

  const std::string forms = catalogue.HeaderField("Plural-Forms");
  if (!forms.empty()) {
    PluralRule::ParseResult rule = PluralRule::Parse(forms);
    if (rule.Rule) {
      // With a faulty rule, plurals keeps its default and the entries already read stay.
      catalogue.plurals = *rule.Rule;
    } else {
      catalogue.errors.push_back({catalogue.fileName, catalogue.headerLine, rule.Column, "Plural-Forms: " + rule.Error});
    }
  }
  return catalogue;
}

// The pointer leads into entries, so it is good for as long as the catalogue lives unchanged.
const CatalogueEntry* Catalogue::Find(std::string_view context) const {
  auto found = byContext.find(context);
  return found == byContext.end() ? nullptr : &entries[found->second];
}

std::string Catalogue::HeaderField(std::string_view name) const {
  for (const auto& [key, value] : header) {
    if (key == name) return value;
  }
  return {};
}

std::string Catalogue::Quote(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '\n': quoted += "\\n"; break;
      case '\t': quoted += "\\t"; break;
      case '\r': quoted += "\\r"; break;
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      default: quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Catalogue::Write(const std::vector<std::pair<std::string, std::string>>& header,
                             const std::vector<CatalogueEntry>& entries) {
  // An empty msgid with no msgctxt is what Parse takes for the header. The fields follow as
  // continuation lines, each ending in the escaped newline at which Parse splits them.
  std::string text = "msgid \"\"\nmsgstr \"\"\n";
  for (const auto& [key, value] : header) text += Quote(key + ": " + value + "\n") + "\n";
  for (const CatalogueEntry& entry : entries) {
    text += "\n";
    // Translators' comments come out in the "#." form too, since an entry does not record which
    // kind it had.
    for (const std::string& comment : entry.Comments) text += "#. " + comment + "\n";
    if (entry.Fuzzy) text += "#, fuzzy\n";
    text += "msgctxt " + Quote(entry.Context) + "\n";
    text += "msgid " + Quote(entry.Source) + "\n";
    if (entry.HasPlural()) {
      text += "msgid_plural " + Quote(entry.SourcePlural) + "\n";
      // At least two forms are written: an untranslated plural gets an empty msgstr[0] and
      // msgstr[1], while one with three translations gets its three.
      for (std::size_t form = 0; form < std::max<std::size_t>(entry.Translations.size(), 2); ++form) {
        const std::string value = form < entry.Translations.size() ? entry.Translations[form] : std::string();
        text += "msgstr[" + std::to_string(form) + "] " + Quote(value) + "\n";
      }
    } else {
      text += "msgstr " + Quote(entry.Translations.empty() ? std::string() : entry.Translations.front()) + "\n";
    }
  }
  return text;
}

}  // namespace engine
