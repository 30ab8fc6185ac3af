/*
 * Turns a plural header into a form count and an expression tree, then runs that tree for a given
 * count. Parse reads the number after nplurals, cuts out the text after plural= and gives it to
 * ExpressionReader, whose functions call one another from the loosest operator down to single
 * values and build nodes on the way back. FormFor hands the finished tree to Evaluate and checks
 * the answer against the form count. A rule holds its tree as const, so copies of a rule share one
 * tree.
 */
#include "engine/storage/PluralRule.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace engine {

// One operation of the expression tree. Leaves are n or a number; the rest name their
// operator and hold their operands.
struct PluralRule::Node {
  enum class Kind { Count, Number, Not, Negate, Binary, Choice };
  Kind Type = Kind::Number;
  // Views a string literal, never the header's text, so a tree may outlive the text it was read
  // from. Keep it so when adding operators.
  std::string_view Operator;
  std::uint64_t Value = 0;
  // Not and Negate use First alone, Binary uses First and Second, and Choice holds its condition,
  // its yes branch and its no branch in that order.
  std::shared_ptr<const Node> First, Second, Third;
};

namespace {

using Node = PluralRule::Node;
using NodePointer = std::shared_ptr<const Node>;

// How deep parentheses and operators may nest: real rules need a handful, and a limit keeps
// a hostile header from using up the stack.
constexpr int MaximumDepth = 64;

std::uint64_t Evaluate(const Node& node, std::uint64_t n) {
  switch (node.Type) {
    case Node::Kind::Count: return n;
    case Node::Kind::Number: return node.Value;
    case Node::Kind::Not: return Evaluate(*node.First, n) == 0 ? 1 : 0;
    // Unsigned arithmetic wraps instead of going below zero: -1 becomes 18446744073709551615, so n
    // > -1 is false for every count.
    case Node::Kind::Negate: return 0 - Evaluate(*node.First, n);
    case Node::Kind::Choice:
      return Evaluate(*node.First, n) != 0 ? Evaluate(*node.Second, n) : Evaluate(*node.Third, n);
    case Node::Kind::Binary: break;
  }
  const std::uint64_t left = Evaluate(*node.First, n);
  // Both sides of && and || are plain arithmetic without effects, so evaluating both is safe.
  const std::uint64_t right = Evaluate(*node.Second, n);
  const std::string_view op = node.Operator;
  if (op == "*") return left * right;
  // The divisor must be tested here because && does not shield its right side: n != 0 && 10 / n
  // still divides when n is 0.
  if (op == "/") return right == 0 ? 0 : left / right;
  if (op == "%") return right == 0 ? 0 : left % right;
  if (op == "+") return left + right;
  // Wraps as well: with n = 1, n - 2 is a huge number, not -1.
  if (op == "-") return left - right;
  if (op == "<") return left < right;
  if (op == "<=") return left <= right;
  if (op == ">") return left > right;
  if (op == ">=") return left >= right;
  if (op == "==") return left == right;
  if (op == "!=") return left != right;
  if (op == "&&") return left != 0 && right != 0;
  if (op == "||") return left != 0 || right != 0;
  // Not reached for trees made by the reader, whose operator table holds just the operators tested
  // above.
  return 0;
}

// A recursive-descent reader of the expression, one function per level of precedence.
class ExpressionReader {
 public:
  explicit ExpressionReader(std::string_view text) : text(text) {}

  // A tree is returned only when the whole text was used up: "n 2" reads n, then fails at the 2.
  NodePointer ReadWhole() {
    NodePointer node = Choice(0);
    SkipSpaces();
    if (node && at < text.size()) Fail("unexpected character");
    return error.empty() ? node : nullptr;
  }

  const std::string& Error() const { return error; }
  // Counts from 1 within the expression alone; Parse adds where the expression starts in the
  // header.
  int Column() const { return static_cast<int>(errorAt) + 1; }

 private:
  void Fail(const char* message) {
    if (error.empty()) {
      error = message;
      errorAt = at;
    }
  }

  void SkipSpaces() {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }

  // Takes the operator if it comes next; a one-character operator is not taken out of a
  // longer one ("<" of "<=", "!" of "!=").
  bool Take(std::string_view op) {
    SkipSpaces();
    // The position never passes the end of the text, so substr cannot throw; at the end it gives
    // an empty view, which matches no operator.
    if (text.substr(at, op.size()) != op) return false;
    if (op.size() == 1 && at + 1 < text.size()) {
      const char next = text[at + 1];
      if ((op == "<" || op == ">" || op == "!" || op == "=") && next == '=') return false;
      if ((op == "&" || op == "|") && next == op[0]) return false;
    }
    at += op.size();
    return true;
  }

  static NodePointer Make(Node::Kind kind, std::string_view op, NodePointer first, NodePointer second = nullptr,
                          NodePointer third = nullptr) {
    auto node = std::make_shared<Node>();
    node->Type = kind;
    node->Operator = op;
    node->First = std::move(first);
    node->Second = std::move(second);
    node->Third = std::move(third);
    return node;
  }

  // Both branches are read by Choice again, so a chain groups to the right: a ? b : c ? d : e is a
  // ? b : (c ? d : e). A null result means that Fail has already noted the reason.
  NodePointer Choice(int depth) {
    if (depth > MaximumDepth) {
      Fail("nested too deeply");
      return nullptr;
    }
    NodePointer condition = Binary(0, depth);
    if (!condition || !Take("?")) return condition;
    NodePointer yes = Choice(depth + 1);
    if (!yes) return nullptr;
    if (!Take(":")) {
      Fail("expected ':'");
      return nullptr;
    }
    NodePointer no = Choice(depth + 1);
    if (!no) return nullptr;
    return Make(Node::Kind::Choice, "?", condition, yes, no);
  }

  // The binary operators from the loosest to the tightest binding.
  NodePointer Binary(std::size_t level, int depth) {
    // The index is the precedence, and a node made at a higher index sits deeper in the tree. In n
    // % 10 == 1 && n % 100 != 11 the && is the root: 21 gives 1, while 11 gives 0.
    static const std::vector<std::vector<std::string_view>> levels = {
        {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
    if (level == levels.size()) return Unary(depth);
    NodePointer left = Binary(level + 1, depth);
    // Each round wraps what was read so far as the left operand, so equal operators group to the
    // left: 10 - 3 - 2 is (10 - 3) - 2 = 5. Reading the right side at the same level would give 9.
    while (left) {
      std::string_view taken;
      for (std::string_view op : levels[level]) {
        if (Take(op)) {
          taken = op;
          break;
        }
      }
      if (taken.empty()) break;
      NodePointer right = Binary(level + 1, depth);
      if (!right) return nullptr;
      left = Make(Node::Kind::Binary, taken, left, right);
    }
    return left;
  }

  NodePointer Unary(int depth) {
    // A run such as !!!n comes back here without passing through Choice, so the limit has to be
    // tested in both places.
    if (depth > MaximumDepth) {
      Fail("nested too deeply");
      return nullptr;
    }
    if (Take("!")) {
      NodePointer operand = Unary(depth + 1);
      return operand ? Make(Node::Kind::Not, "!", operand) : nullptr;
    }
    if (Take("-")) {
      NodePointer operand = Unary(depth + 1);
      return operand ? Make(Node::Kind::Negate, "-", operand) : nullptr;
    }
    return Primary(depth);
  }

  NodePointer Primary(int depth) {
    SkipSpaces();
    if (at >= text.size()) {
      Fail("ends where a value should be");
      return nullptr;
    }
    // Parentheses leave no node of their own; the grouping survives as the shape of the tree.
    if (Take("(")) {
      NodePointer inner = Choice(depth + 1);
      if (!inner) return nullptr;
      if (!Take(")")) {
        Fail("expected ')'");
        return nullptr;
      }
      return inner;
    }
    if (text[at] == 'n') {
      ++at;
      auto node = std::make_shared<Node>();
      node->Type = Node::Kind::Count;
      return node;
    }
    if (std::isdigit(static_cast<unsigned char>(text[at]))) {
      auto node = std::make_shared<Node>();
      node->Type = Node::Kind::Number;
      // Reads decimal digits only, so 010 is ten and not C's octal eight. A value above
      // 18446744073709551615 is reported as a fault, not wrapped.
      const auto read = std::from_chars(text.data() + at, text.data() + text.size(), node->Value);
      if (read.ec != std::errc()) {
        Fail("number too large");
        return nullptr;
      }
      at = static_cast<std::size_t>(read.ptr - text.data());
      return node;
    }
    Fail("expected n, a number or '('");
    return nullptr;
  }

  std::string_view text;
  std::size_t at = 0;
  std::string error;
  std::size_t errorAt = 0;
};

// Where the value of "name =" starts at or after `from`, past spaces; npos when absent.
std::size_t ValueAfter(std::string_view text, std::string_view name, std::size_t from) {
  // Looks at the first occurrence only: if that one is not followed by '=', the name counts as
  // absent.
  const std::size_t at = text.find(name, from);
  if (at == std::string_view::npos) return at;
  const std::size_t equals = text.find_first_not_of(" \t", at + name.size());
  if (equals == std::string_view::npos || text[equals] != '=') return std::string_view::npos;
  const std::size_t value = text.find_first_not_of(" \t", equals + 1);
  // With nothing after '=' the end of the text is returned, so the caller's own reading fails
  // there and the fault gets a column.
  return value == std::string_view::npos ? text.size() : value;
}

}  // namespace

// Builds n != 1 by hand, to go with the default form count of 2: a count of 1 gives form 0, while
// 0 and 5 give form 1.
PluralRule::PluralRule() {
  auto count = std::make_shared<Node>();
  count->Type = Node::Kind::Count;
  auto one = std::make_shared<Node>();
  one->Type = Node::Kind::Number;
  one->Value = 1;
  auto rule = std::make_shared<Node>();
  rule->Type = Node::Kind::Binary;
  rule->Operator = "!=";
  rule->First = count;
  rule->Second = one;
  expression = rule;
}

PluralRule::~PluralRule() = default;
PluralRule::PluralRule(const PluralRule& other) = default;
PluralRule& PluralRule::operator=(const PluralRule& other) = default;
// A moved-from rule has no tree left, so it must be assigned again before FormFor is called on it.
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;

PluralRule::ParseResult PluralRule::Parse(std::string_view pluralForms) {
  ParseResult result;
  // The header writes nplurals first and the expression after it, each ended by ';'.
  const std::size_t countAt = ValueAfter(pluralForms, "nplurals", 0);
  int forms = 0;
  const char* countEnd = nullptr;
  if (countAt != std::string_view::npos) {
    const auto read = std::from_chars(pluralForms.data() + countAt, pluralForms.data() + pluralForms.size(), forms);
    if (read.ec != std::errc()) forms = 0;
    countEnd = read.ptr;
  }
  if (countAt == std::string_view::npos || forms < 1 || forms > 6) {
    result.Error = "expected \"nplurals=N;\" with N from 1 to 6";
    result.Column = countAt == std::string_view::npos ? 1 : static_cast<int>(countAt) + 1;
    return result;
  }
  // The search has to start after the number: from the beginning it would find the "plural" inside
  // "nplurals", see an 's' where '=' should be and give up.
  const std::size_t ruleAt = ValueAfter(pluralForms, "plural", static_cast<std::size_t>(countEnd - pluralForms.data()));
  if (ruleAt == std::string_view::npos) {
    result.Error = "expected \"plural=EXPRESSION;\" after nplurals";
    result.Column = static_cast<int>(countEnd - pluralForms.data()) + 1;
    return result;
  }
  std::string_view body = pluralForms.substr(ruleAt);
  // The expression ends at the last ';' (or the text's end).
  if (const std::size_t end = body.rfind(';'); end != std::string_view::npos) body = body.substr(0, end);
  ExpressionReader reader(body);
  NodePointer tree = reader.ReadWhole();
  if (!tree) {
    result.Error = "plural expression: " + reader.Error();
    // For "nplurals=2; plural=n $;" the expression starts at offset 19 and the reader stops at its
    // column 3, which gives 22, the place of the '$' in the header.
    result.Column = static_cast<int>(ruleAt) + reader.Column();
    return result;
  }
  PluralRule rule;
  rule.formCount = forms;
  rule.expression = tree;
  result.Rule = std::move(rule);
  return result;
}

std::optional<int> PluralRule::FormFor(std::uint64_t count) const {
  const std::uint64_t form = Evaluate(*expression, count);
  // Compared in 64 bits before narrowing; otherwise a result of 4294967296 could turn into form 0.
  // With nplurals=2 and plural=n, a count of 1 gives form 1 and a count of 2 gives nothing.
  if (form >= static_cast<std::uint64_t>(formCount)) return std::nullopt;
  return static_cast<int>(form);
}

}  // namespace engine
