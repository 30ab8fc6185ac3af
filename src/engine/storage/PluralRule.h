// PluralRule: the rule of a language that picks the form of a word for a count, as a
// translators' catalogue writes it in its header ("nplurals=2; plural=(n != 1);"). The
// expression is the small C language that gettext's tools speak: n, whole numbers, ! - * / %
// + - < <= > >= == != && || ?: and parentheses. It is read once into a tree and evaluated for
// each count, so a catalogue from outside cannot run anything but arithmetic on n, and a
// division by zero reads as 0 rather than stopping the game.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PluralRule {
 public:
  // English's rule: one form for 1, the other for every other count.
  PluralRule();
  ~PluralRule();
  PluralRule(const PluralRule& other);
  PluralRule& operator=(const PluralRule& other);
  PluralRule(PluralRule&&) noexcept;
  PluralRule& operator=(PluralRule&&) noexcept;

  struct ParseResult;
  // Reads a header's Plural-Forms value. On a fault the result names it and the column
  // (from 1) where the reading stopped.
  static ParseResult Parse(std::string_view pluralForms);

  int FormCount() const { return formCount; }
  // The form for a count, always within 0 .. FormCount() - 1: an expression that gives a
  // form the language does not have is the catalogue's fault, and the caller is told by
  // FormFor returning nothing.
  std::optional<int> FormFor(std::uint64_t count) const;

  struct Node;

 private:
  int formCount = 2;
  std::shared_ptr<const Node> expression;
};

struct PluralRule::ParseResult {
  std::optional<PluralRule> Rule;
  std::string Error;
  int Column = 0;
};

}  // namespace engine
