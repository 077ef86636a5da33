// Two passes over the source: the first finds where every label stands,
// the second writes the bytes with the labels known. Every line is read
// the same way in both passes, so its bytes have the same length in both.
#include "author/lesson_assembler.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "author/author_io.h"
#include "author/picture_inputs.h"
#include "author/picture_source.h"
#include "author/tool_lisp.h"
#include "calc/lesson_variables.h"
#include "lessons/expression_code.h"
#include "lessons/interpreter_state.h"
#include "lessons/opcode_table.h"
#include "lisp/initial_names.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/lesson_operators.h"

namespace {

namespace code = expression_code;

// Turns lesson source text into member bytes and a sorted list of errors. One Assembler reads the
// whole source twice: labels survive between the runs, while bytes, errors and open blocks start
// afresh. A line goes from its label to its mnemonic, and the opcode's layout string picks the
// operand readers, which append to one shared output. A refusal is thrown and caught per line, so
// later lines are still read. Infix expressions pass through the LISP value stack, so
// prepare_tool_lisp is called before either run.
constexpr int LongestCount = 255;
constexpr int LargestWord = 65535;

// A refusal inside a line: where (a byte offset of the line) and why.
struct LineError {
  std::size_t at;
  std::string message;
};
// Leaves the current line at once. Bytes the line has already appended stay in the output unless
// the caller took them back first.
[[noreturn]] void refuse(std::size_t at, std::string message) { throw LineError{at, std::move(message)}; }

// Bytes from 0x80 up count, so a UTF-8 letter outside ASCII does not break a word, and $ lets
// heads such as $WORD be read whole.
bool word_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         (static_cast<unsigned char>(c) & 0x80);
}
// Narrower than word_character: no $ and nothing outside ASCII. Labels, the @NAME of infix and,
// with - added, mnemonics are read with it.
bool label_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
// A carriage return is a blank because lines are split at the line feed alone, which leaves it at
// the end of a CR LF line.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line without its comment: a # outside texts and braces starts one.
std::string_view without_comment(std::string_view line) {
  // A backslash inside a text skips the next character, so in "a\"#" # note the first # is still
  // text and the second one starts the comment. Quotes inside braces open texts too, and an
  // unclosed text or brace keeps the rest of the line.
  bool in_text = false;
  int braces = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (in_text) {
      if (c == '\\') ++i;
      else if (c == '"') in_text = false;
    } else if (c == '"') {
      in_text = true;
    } else if (c == '{') {
      ++braces;
    } else if (c == '}' && braces > 0) {
      --braces;
    } else if (c == '#' && braces == 0) {
      return line.substr(0, i);
    }
  }
  return line;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The identifier of the operator named `word`, or NIL.
LispValue operator_named(std::string_view word) {
  // Names that word_identifier does not know are looked up by spelling. The table of initial names
  // begins at identifier 256, hence the subtraction and the test before it.
  if (const auto identifier = word_identifier(word)) return *identifier;
  for (const LessonOperator& op : LessonOperators) {
    const unsigned number = identifier_number(op.identifier);
    if (number >= 256 && word == InitialNames[number - 256]) return op.identifier;
  }
  return NIL;
}

// What ends a word or number of an expression.
bool delimiter(char c) { return is_blank(c) || c == '(' || c == ')' || c == '"' || c == '{' || c == '}'; }

// The operands of one instruction, read from the text after its mnemonic.
struct Operands {
  std::string_view line;  // the whole line, for the columns of errors
  std::size_t at;         // where the next operand starts

  void skip_blanks() {
    while (at < line.size() && is_blank(line[at])) ++at;
  }
  bool more() {
    skip_blanks();
    return at < line.size();
  }
  // Answers '\0' at the end of the line, so callers can test for a missing operand and for a
  // character in one step.
  char peek() {
    skip_blanks();
    return at < line.size() ? line[at] : '\0';
  }
  // A run of word characters.
  std::string_view word() {
    skip_blanks();
    const std::size_t start = at;
    while (at < line.size() && word_character(line[at])) ++at;
    return line.substr(start, at - start);
  }
  // A run up to the next blank, parenthesis, quote or brace.
  std::string_view token() {
    // Takes signs and punctuation that word() would stop at, so -12 or x+1 comes back whole and
    // can be named in an error. Empty when a delimiter stands next.
    skip_blanks();
    const std::size_t start = at;
    while (at < line.size() && !delimiter(line[at])) ++at;
    return line.substr(start, at - start);
  }
};

// A whole number: decimal, or hexadecimal after 0x, with an optional sign.
std::optional<long long> number_of(std::string_view word) {
  // For -0x1F the sign is noted and removed, the prefix sets base 16, and 1 then F give 1 * 16 +
  // 15 = 31, answered as -31. A bare 0x is too short to count as a prefix and fails at the x.
  bool negative = false;
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
    negative = word[0] == '-';
    word.remove_prefix(1);
  }
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  // At most 18 decimal or 15 hexadecimal digits, so the value cannot overflow.
  if (word.empty() || word.size() > (base == 10 ? 18u : 15u)) return std::nullopt;
  long long value = 0;
  for (const char c : word) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
  }
  return negative ? -value : value;
}

struct Assembler {
  // Held by reference, so the options must outlive the assembler.
  const AssemblyOptions& options;
  // Not cleared by run(): the offsets found in the first pass are what the second pass writes.
  std::map<std::string, int> labels{};
  // While false, an unknown label reads as 0 and definitions are recorded; once true, an unknown
  // label is an error and definitions are passed over.
  bool final_pass = false;
  CodeBytes out{};
  std::vector<LessonSourceError> errors{};

  enum class BlockKind { Problems, Rules, Picture };
  struct Block {
    BlockKind kind;
    int line;
    std::size_t patch;  // where its count or length goes
    // Rules read so far in a rules block; the other kinds leave it at 0.
    int count = 0;
    bool rule_open = false;  // a rule waits for its feedback line
    std::string picture{};   // a picture block's source
    // Source line of the first line inside a picture block, used to turn the picture compiler's
    // line numbers into those of the lesson.
    int first_line = 0;
  };
  std::vector<Block> blocks{};
  int line_number = 0;
  // Keeps the size error to one per run, since the lines after the first one past the limit are
  // past it as well.
  bool limit_reported = false;

  // ---- small operands ---------------------------------------------------------------

  // A number operand within low .. high.
  long long number(Operands& ops, long long low, long long high, const char* what) {
    // Blanks are skipped before the position is noted, so an error points at the number itself and
    // not at the gap before it. Both bounds are inclusive.
    ops.skip_blanks();
    const std::size_t start = ops.at;
    const std::string_view word = ops.token();
    if (word.empty()) refuse(start, std::string("a number (") + what + ") is missing");
    const auto value = number_of(word);
    if (!value) refuse(start, "\"" + std::string(word) + "\" is not a number");
    if (*value < low || *value > high) {
      refuse(start, std::string(what) + " " + std::string(word) + " is outside " + std::to_string(low) + " .. " +
                        std::to_string(high));
    }
    return *value;
  }

  void byte_operand(Operands& ops, long long high, const char* what) {
    out.push_back(static_cast<std::uint8_t>(number(ops, 0, high, what)));
  }

  void word_value(int value) {
    // Low byte first: 0x1234 is written as 34 12. Picture lengths use the opposite order, see
    // picture_list.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
  }

  // A label or a number: a code offset or a count.
  int offset_operand(Operands& ops) {
    ops.skip_blanks();
    const std::size_t start = ops.at;
    // A leading digit or minus sign decides for a number. With the minus included, -1 is refused
    // as out of range and not as a missing label. A label that starts with a digit can be defined
    // but not named here.
    if (start < ops.line.size() && (ops.line[start] == '-' || (ops.line[start] >= '0' && ops.line[start] <= '9'))) {
      return static_cast<int>(number(ops, 0, LargestWord, "a word"));
    }
    while (ops.at < ops.line.size() && label_character(ops.line[ops.at])) ++ops.at;
    const std::string name(ops.line.substr(start, ops.at - start));
    if (name.empty()) refuse(start, "a label or a number is missing");
    const auto found = labels.find(name);
    if (found != labels.end()) return found->second;
    // In the first pass a label further down is not known yet. The 0 answered then fills the same
    // two bytes as the real offset will, so the offsets behind it do not move.
    if (final_pass) refuse(start, "undefined label " + name);
    return 0;
  }

  // ---- expressions ----------------------------------------------------------------

  // The text of a "..." at the operand position, as bytes.
  void text_expression(Operands& ops) {
    // The position of the opening quote is kept for the error about a missing closing one.
    const std::size_t open = ops.at++;
    const std::size_t start = ops.at;
    while (ops.at < ops.line.size() && ops.line[ops.at] != '"') ops.at += ops.line[ops.at] == '\\' ? 2 : 1;
    // The scan steps two bytes over a backslash, so one at the very end of the line carries it
    // past the end; the comparison must therefore be >= and not equality.
    if (ops.at >= ops.line.size()) refuse(open, "a text without its closing quote");
    std::string bytes;
    try {
      bytes = text_bytes(ops.line.substr(start, ops.at - start));
    } catch (const EncodingError& e) {
      // The encoder counts from the first byte after the quote, so start is added to get an offset
      // of the line.
      refuse(start + e.column, e.message);
    }
    ++ops.at;
    // A text is stored as its code, its bytes and a closing 0.
    out.push_back(code::Text);
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.push_back(0);
  }

  // {infix}: parsed as the calculator parses it, @NAME standing for the
  // lesson variable NAME through a letter the text does not use.
  void infix_expression(Operands& ops) {
    const std::size_t open = ops.at++;
    const std::size_t close = ops.line.find('}', ops.at);
    if (close == std::string_view::npos) refuse(open, "an expression without its closing }");
    std::string text(ops.line.substr(ops.at, close - ops.at));
    ops.at = close + 1;
    std::vector<IdentifierSubstitute> substitutes;
    std::string letters = "abcdfghjklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::erase_if(letters, [&](char c) { return text.find(c) != std::string::npos; });
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
      std::size_t end = at + 1;
      while (end < text.size() && label_character(text[end])) ++end;
      const std::string name = text.substr(at + 1, end - at - 1);
      const auto variable = word_identifier(name);
      if (!variable || !is_lesson_variable(*variable)) refuse(open + 1 + at, "@" + name + " is no lesson variable");
      char letter = 0;
      // A variable used twice must keep its letter, or the parser would see two different names in
      // one expression.
      for (const IdentifierSubstitute& s : substitutes) {
        if (s.to == *variable) letter = static_cast<char>(s.from);
      }
      if (letter == 0) {
        if (letters.empty()) refuse(open, "too many lesson variables in one expression");
        letter = letters.front();
        letters.erase(0, 1);
        substitutes.push_back({character(static_cast<unsigned char>(letter)), *variable});
      }
      // The letter now stands at the old place of the @, so the search can go on from the same
      // position.
      text.replace(at, end - at, 1, letter);
    }
    std::string message;
    // After a successful parse the form is the top element of the value stack. It is popped on
    // both ways out below; a failed parse leaves through refuse without a pop.
    if (!parse_infix(text, message)) refuse(open, message);
    try {
      encode_form(element(0), out, substitutes);
    } catch (const EncodingError& e) {
      // The pop has to come before refuse, which throws; otherwise the form would stay on the
      // stack for the lines that follow.
      LPOP();
      refuse(open, e.message);
    }
    LPOP();
  }

  // Operands up to the closing parenthesis, each an expression; answers
  // how many.
  int expressions_to_close(Operands& ops, std::size_t open) {
    // Called with the opening parenthesis and any head already read; it consumes the closing one.
    // Through expression() it is entered again for nested lists.
    int count = 0;
    for (;;) {
      const char c = ops.peek();
      if (c == ')') {
        ++ops.at;
        return count;
      }
      if (c == '\0') refuse(open, "a list without its closing )");
      expression(ops);
      ++count;
    }
  }

  // Exactly `wanted` expressions and the closing parenthesis.
  void operands_to_close(Operands& ops, std::size_t open, int wanted, const std::string& head) {
    const std::size_t first = out.size();
    const int count = expressions_to_close(ops, open);
    if (count != wanted) {
      // Operands are written while they are counted, so a wrong count is known too late to avoid
      // them. Their bytes are taken back here; the head's code before them stays.
      out.resize(first);
      refuse(open, head + " takes " + std::to_string(wanted) + " operand(s), not " + std::to_string(count));
    }
  }

  // ($NEGATE e), ($LIST23 e ...), ($WORD n), ($LONG n), ($OP k e ...).
  void explicit_expression(Operands& ops, std::size_t open, std::string_view head) {
    // These heads fix the encoding by hand, where a bare number leaves the choice to
    // encode_integer. The head still carries its $, and ops stands just behind it.
    if (head == "$NEGATE") {
      out.push_back(code::Negate);
      operands_to_close(ops, open, 1, "$NEGATE");
    } else if (head == "$LIST23") {
      out.push_back(code::List23);
      list_elements(ops, open);
    } else if (head == "$WORD" || head == "$LONG") {
      const bool word = head == "$WORD";
      const long long value = word ? number(ops, -32768, 32767, "a 16-bit number")
                                   : number(ops, -2147483648LL, 2147483647LL, "a 32-bit number");
      out.push_back(word ? code::Word : code::Long);
      // Lowest byte first, negative values in two's complement: ($WORD -2) gives FE FF, and ($LONG
      // 1) gives 01 00 00 00.
      for (int i = 0; i < (word ? 2 : 4); ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
      if (ops.peek() != ')') refuse(ops.at, std::string(head) + " takes one number");
      ++ops.at;
    } else if (head == "$OP") {
      const int k = static_cast<int>(number(ops, 0, LessonOperatorCount - 1, "an operator code"));
      out.push_back(code::Escape);
      out.push_back(static_cast<std::uint8_t>(k));
      // An operator marked NoArity is written here with no operands, whereas list_expression does
      // not treat such a head as an operator at all.
      const int arity = LessonOperators[static_cast<std::size_t>(k)].arity;
      operands_to_close(ops, open, arity == NoArity ? 0 : arity, "operator " + std::to_string(k));
    } else {
      refuse(open + 1, "unknown explicit encoding " + std::string(head));
    }
  }

  // The elements of a list, counted before them.
  void list_elements(Operands& ops, std::size_t open) {
    // The count is known only after the elements, so a 0 holds its place. An index is kept and not
    // a reference, because appending elements can move the vector's storage.
    const std::size_t count_at = out.size();
    out.push_back(0);
    const int count = expressions_to_close(ops, open);
    if (count > LongestCount) refuse(open, "a list of more than 255 forms");
    out[count_at] = static_cast<std::uint8_t>(count);
  }

  // (...): NIL, an operator with its operands, an explicit encoding, or a
  // list.
  void list_expression(Operands& ops) {
    const std::size_t open = ops.at++;
    // An empty pair of parentheses gives the same two bytes as the word NIL: a list of no
    // elements.
    if (ops.peek() == ')') {
      ++ops.at;
      out.push_back(code::List);
      out.push_back(0);
      return;
    }
    const std::size_t head_at = ops.at;
    const std::string_view head = ops.word();
    // Heads that begin with $CHAR are kept out of the explicit encodings and go on as ordinary
    // names.
    if (!head.empty() && head[0] == '$' && head.substr(0, 5) != "$CHAR") return explicit_expression(ops, open, head);
    const LispValue op = operator_named(head);
    // operator_named answers NIL both for an unknown word and for the word NIL itself; comparing
    // the head tells the two apart.
    const int op_code = op != NIL || head == "NIL" ? operator_code_of(op) : -1;
    if (op_code >= 0 && LessonOperators[static_cast<std::size_t>(op_code)].arity != NoArity) {
      const std::size_t first = out.size();
      encode_operator_code(op_code, out);
      // The operator form is a trial. If an operator of arity 2 is followed by three forms, its
      // code and operands are cut off again, reading returns to the head, and the result is a list
      // of four elements, the head being the first.
      const Operands saved = ops;
      const int count = expressions_to_close(ops, open);
      if (count == LessonOperators[static_cast<std::size_t>(op_code)].arity) return;
      // Not its arity: a plain list of the head and the forms.
      out.resize(first);
      ops = saved;
    }
    // From here the head is read as an ordinary element, so a word that is an operator but no
    // identifier is refused in word_expression.
    ops.at = head_at;
    out.push_back(code::List);
    list_elements(ops, open);
  }

  // A word standing alone: a number, NIL, or an identifier one code names.
  void word_expression(Operands& ops) {
    // The tests run from number to NIL to identifier; what is left has no encoding, and the
    // remaining tests serve to pick the most helpful message.
    const std::size_t start = ops.at;
    const std::string_view word = ops.token();
    // A stray } ends up here, since it is a delimiter and gives an empty token.
    if (word.empty()) refuse(start, "an expression is missing");
    if (const auto value = number_of(word)) {
      try {
        encode_integer(*value, out);
      } catch (const EncodingError& e) {
        refuse(start, e.message);
      }
      return;
    }
    if (word == "NIL") {
      out.push_back(code::List);
      out.push_back(0);
      return;
    }
    if (const auto identifier = word_identifier(word)) {
      encode_identifier(*identifier, out);
      return;
    }
    const LispValue op = operator_named(word);
    const int op_code = op != NIL ? operator_code_of(op) : -1;
    if (op_code >= 0) {
      refuse(start, std::string(word) + " takes " +
                        std::to_string(LessonOperators[static_cast<std::size_t>(op_code)].arity) +
                        " operand(s): write (" + std::string(word) + " ...)");
    }
    // Something like x+1 contains a character no word has, so the message points to the brace
    // form.
    if (!std::all_of(word.begin(), word.end(), word_character)) {
      refuse(start, "\"" + std::string(word) + "\" is no expression (infix is written {...})");
    }
    refuse(start, "no code stands for " + std::string(word));
  }

  // The first character alone decides how an operand is read. refuse does not return, so the cases
  // that call it cannot fall into the next one.
  void expression(Operands& ops) {
    switch (ops.peek()) {
      case '\0':
        refuse(ops.at, "an expression is missing");
      case '"':
        return text_expression(ops);
      case '{':
        return infix_expression(ops);
      case '(':
        return list_expression(ops);
      case ')':
        refuse(ops.at, "a ) without its (");
      default:
        return word_expression(ops);
    }
  }

  // ---- the other operand kinds -------------------------------------------------

  // A LISP datum as written, and the blank the reader takes after it.
  void datum(Operands& ops) {
    ops.skip_blanks();
    const std::size_t start = ops.at;
    int depth = 0;
    // Runs until one datum is complete at depth 0. A quote mark is not a datum by itself, so for
    // '(A B) the loop goes on after it and ends at the closing parenthesis.
    do {
      if (ops.at >= ops.line.size()) refuse(start, depth > 0 ? "a datum without its closing )" : "a datum is missing");
      const char c = ops.line[ops.at];
      if (c == '"') {
        // A backslash has no meaning in these texts, unlike in text_expression: the next quote
        // closes the text.
        const std::size_t close = ops.line.find('"', ops.at + 1);
        if (close == std::string_view::npos) refuse(ops.at, "a text without its closing quote");
        ops.at = close + 1;
      } else if (c == '(') {
        ++depth;
        ++ops.at;
      } else if (c == ')') {
        if (depth == 0) refuse(ops.at, "a ) without its (");
        --depth;
        ++ops.at;
      } else if (c == ';') {
        refuse(ops.at, "a datum cannot be a comment");
      } else if (c == '\'' || is_blank(c)) {
        ++ops.at;
      } else {
        while (ops.at < ops.line.size() && !is_blank(ops.line[ops.at]) && ops.line[ops.at] != '(' &&
               ops.line[ops.at] != ')' && ops.line[ops.at] != '"') {
          ++ops.at;
        }
      }
    } while (depth > 0 || ops.line[ops.at - 1] == '\'');
    // The characters go out as written, with no encoding of names or numbers.
    out.insert(out.end(), ops.line.begin() + static_cast<long>(start), ops.line.begin() + static_cast<long>(ops.at));
    out.push_back(' ');
  }

  // The tree of `pages`: a label or number is a page, (...) a group.
  void page_node(Operands& ops, CodeBytes& tree, int& pages, int level) {
    // A group is GroupNode, its number of children, then the children; a page is PageNode and its
    // offset, low byte first. So (16 (32)) gives GroupNode 2, PageNode 10 00, GroupNode 1,
    // PageNode 20 00 in hexadecimal. The outermost group is level 1.
    if (level > PageTreeDepthLimit) refuse(ops.at, "pages nested deeper than 16");
    if (ops.peek() == '(') {
      const std::size_t open = ops.at++;
      tree.push_back(GroupNode);
      // The child count is filled in after the children, as in list_elements, but it counts direct
      // children while pages counts the whole tree.
      const std::size_t count_at = tree.size();
      tree.push_back(0);
      int children = 0;
      while (ops.peek() != ')') {
        if (ops.peek() == '\0') refuse(open, "a group of pages without its closing )");
        page_node(ops, tree, pages, level + 1);
        ++children;
      }
      ++ops.at;
      if (children > LongestCount) refuse(open, "a group of more than 255 nodes");
      tree[count_at] = static_cast<std::uint8_t>(children);
      return;
    }
    const std::size_t at = ops.at;
    if (++pages > PageLimit) refuse(at, "more than 127 pages");
    const int offset = offset_operand(ops);
    tree.push_back(PageNode);
    tree.push_back(static_cast<std::uint8_t>(offset));
    tree.push_back(static_cast<std::uint8_t>(offset >> 8));
  }

  void pages_operand(Operands& ops) {
    // The outermost node must be a group; a single page needs parentheses too.
    if (ops.peek() != '(') refuse(ops.at, "pages takes one group: pages (...)");
    // Built apart from the output, so a refused tree adds nothing of itself there.
    CodeBytes tree;
    int pages = 0;
    page_node(ops, tree, pages, 1);
    out.insert(out.end(), tree.begin(), tree.end());
  }

  // A picture list, its 2-byte big-endian length first.
  void picture_list(const CodeBytes& list, std::size_t at) {
    // High byte first, so a list of 300 bytes is preceded by 01 2C.
    if (list.size() > static_cast<std::size_t>(LargestWord)) refuse(at, "a picture of more than 65535 bytes");
    out.push_back(static_cast<std::uint8_t>(list.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(list.size()));
    out.insert(out.end(), list.begin(), list.end());
  }

  // picture NAME: the course's pictures/NAME as the picture compiler makes it.
  void picture_operand(Operands& ops) {
    ops.skip_blanks();
    const std::size_t at = ops.at;
    // Read as a word, so the name cannot contain a dot, a hyphen or a slash; the extension is
    // added below.
    const std::string name(ops.word());
    if (name.empty()) refuse(at, "picture takes a NAME of pictures/, or none for a picture block");
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(options.course_directory.empty() ? "." : options.course_directory) / "pictures";
    std::vector<std::uint8_t> list;
    // The order is a priority: NAME.pic hides NAME.png, which hides NAME.bin. The first file found
    // decides, and if it cannot be compiled the others are not tried. A .bin is read as a picture
    // member and not compiled. This runs in both passes.
    for (const char* extension : {".pic", ".png", ".bin"}) {
      const fs::path file = folder / (name + extension);
      std::error_code error;
      if (!fs::is_regular_file(file, error)) continue;
      const bool read = std::string(extension) == ".bin" ? read_picture_member_file(file.string(), list)
                                                         : compile_picture_input(file.string(), 0, list);
      if (!read) refuse(at, "pictures/" + name + extension + " cannot be compiled");
      return picture_list(list, at);
    }
    refuse(at, "no picture " + folder.string() + "/" + name + ".pic, .png or .bin");
  }

  // ---- instructions ----------------------------------------------------------------

  // The operands of opcode `opcode` by its layout.
  void instruction(int opcode, Operands& ops) {
    const std::string_view layout = Opcodes[static_cast<std::size_t>(opcode)].operands;
    const char* mnemonic = Opcodes[static_cast<std::size_t>(opcode)].mnemonic;
    out.push_back(static_cast<std::uint8_t>(opcode));
    // With nothing after the mnemonic, problems and picture open a block that a later end line
    // closes; with operands they are read by their layout like other opcodes.
    if (opcode == ProblemsOpcode && !ops.more()) return open_block(BlockKind::Problems);
    if (opcode == PictureOpcode && !ops.more()) return open_block(BlockKind::Picture);
    if (opcode == ScoreOpcode) return score(ops);
    for (std::size_t k = 0; k < layout.size(); ++k) {
      const char kind = layout[k];
      // Counted kinds may have no operands at all, so for them an exhausted line is a count of 0
      // and not an error.
      const bool counted = kind == 'n' || kind == 'm' || kind == 'c';
      if (!counted && !ops.more()) {
        refuse(ops.at, std::string(mnemonic) + " takes " + std::to_string(layout.size()) + " operand(s)");
      }
      switch (kind) {
        case 'b':
          byte_operand(ops, 255, "a byte");
          break;
        case 'T':
          byte_operand(ops, EntryTableCount - 1, "an entry table");
          break;
        // These letters are written alike, as a word that may be a label; likewise e, i and r
        // below are all read as plain expressions.
        case 'w':
        case 'j':
        case 'a':
        case 'l':
          word_value(offset_operand(ops));
          break;
        case 'e':
        case 'i':
        case 'r':
          expression(ops);
          break;
        // One layout letter, two operands: the guide byte and then a word, so the second is tested
        // for here and not by the loop.
        case 'g':
          byte_operand(ops, 255, "a key guide");
          if (!ops.more()) refuse(ops.at, std::string(mnemonic) + " takes a key guide and a value");
          word_value(offset_operand(ops));
          break;
        case 'd':
          datum(ops);
          break;
        case 'p':
          picture_operand(ops);
          break;
        case 't':
          pages_operand(ops);
          break;
        case 'n':
        case 'm':
          // The letter after n, m or c names the kind of the repeated operand; ++k steps over it
          // so the loop does not read it as an operand of its own.
          counted_operands(ops, layout[++k], kind == 'm' ? EntryTableCapacity : LongestCount, false);
          break;
        case 'c':
          counted_operands(ops, layout[++k], LongestCount, true);
          break;
      }
    }
    if (ops.more()) refuse(ops.at, std::string("too many operands for ") + mnemonic);
  }

  // The rest of the line as operands of `kind`, their count before them:
  // a byte, or an integer expression (`as_expression`).
  void counted_operands(Operands& ops, char kind, int most, bool as_expression) {
    // Operands are written first and the count is inserted before them, since its length as an
    // expression is up to encode_integer. The shift moves no label: labels are set at the start of
    // a line, before any of these bytes.
    const std::size_t start = out.size();
    ops.skip_blanks();
    const std::size_t at = ops.at;
    int count = 0;
    while (ops.more()) {
      if (kind == 'j') {
        word_value(offset_operand(ops));
      } else {
        expression(ops);
      }
      ++count;
    }
    if (count > most) refuse(at, "more than " + std::to_string(most) + " operands");
    CodeBytes prefix;
    if (as_expression) {
      encode_integer(count, prefix);
    } else {
      prefix.push_back(static_cast<std::uint8_t>(count));
    }
    out.insert(out.begin() + static_cast<long>(start), prefix.begin(), prefix.end());
  }

  // score "t1" "t2" "t3" form ...: each text as (WRITE_FORM (QUOTE ("t"))).
  void score(Operands& ops) {
    // The opcode is already out; this fixed 0 follows it and no operand in the source sets it.
    out.push_back(0);
    for (int i = 0; i < 3; ++i) {
      if (ops.peek() != '"') refuse(ops.at, "score takes three texts, then the forms of the report");
      // The list code and its count of 1 come last, so the text written next becomes the single
      // element of that list.
      out.insert(out.end(), {code::Escape, 0x10, 0x22, code::List, 1});
      text_expression(ops);
    }
    counted_operands(ops, 'e', LongestCount, false);
  }

  void open_block(BlockKind kind) {
    // The place to patch is noted before the two placeholder bytes are written, so for a problems
    // block it is the first of them.
    Block block{kind, line_number, out.size()};
    if (kind == BlockKind::Problems) word_value(0);
    if (kind == BlockKind::Picture) {
      // The opcode that instruction() wrote is taken back. A picture block writes nothing until
      // its end, where the opcode is put out again together with the compiled list.
      out.pop_back();
      block.patch = out.size();
      block.first_line = line_number + 1;
    }
    blocks.push_back(std::move(block));
  }

  void end_block(std::size_t at) {
    if (blocks.empty()) refuse(at, "end without a block to end");
    // The block is removed before anything can be refused, so a faulty end still closes it and
    // run() does not also report it as lacking its end.
    Block block = std::move(blocks.back());
    blocks.pop_back();
    switch (block.kind) {
      case BlockKind::Problems: {
        out.push_back(ReturnOpcode);
        // The length leaves out its own two bytes but includes the return opcode. With the patch
        // at 10 and 5 body bytes from 12, the return lands at 17, the size is 18 and the length is
        // 18 - 12 = 6.
        const std::size_t length = out.size() - (block.patch + 2);
        if (length > static_cast<std::size_t>(LargestWord)) refuse(at, "a problem body of more than 65535 bytes");
        out[block.patch] = static_cast<std::uint8_t>(length);
        out[block.patch + 1] = static_cast<std::uint8_t>(length >> 8);
        return;
      }
      case BlockKind::Rules:
        if (block.rule_open) refuse(at, "the last rule has no feedback line");
        out[block.patch] = static_cast<std::uint8_t>(block.count);
        return;
      case BlockKind::Picture: {
        const CompiledPicture compiled = compile_picture_source(block.picture, 0);
        for (const PictureSourceError& e : compiled.errors) {
          add_error(block.first_line + e.line - 1, e.column, "picture: " + e.message);
        }
        out.push_back(PictureOpcode);
        picture_list(compiled.list, at);
        return;
      }
    }
  }

  // A line inside a rules block: rule e, feedback e ..., or end.
  void rules_line(std::string_view mnemonic, Operands& ops) {
    // The reference stays valid because nothing called from here adds or removes a block. Rules
    // and feedback must alternate, which rule_open tracks; end itself is handled in line() before
    // this is reached.
    Block& block = blocks.back();
    if (mnemonic == "rule") {
      if (block.rule_open) refuse(0, "a rule before the feedback of the one above");
      if (++block.count > LongestCount) refuse(0, "more than 255 rules");
      expression(ops);
      if (ops.more()) refuse(ops.at, "a rule is one expression");
      block.rule_open = true;
    } else if (mnemonic == "feedback") {
      if (!block.rule_open) refuse(0, "a feedback line without its rule");
      // Feedback goes out right behind its rule as a count byte and its forms, while the number of
      // rules waits for end_block.
      counted_operands(ops, 'e', LongestCount, false);
      block.rule_open = false;
    } else {
      refuse(0, "only rule and feedback lines stand in a rules block");
    }
  }

  // One line of source.
  void line(std::string_view raw) {
    // Lines of a picture block are kept raw, comments included, and are not searched for labels or
    // instructions. A line that is just end, apart from blanks and a comment, closes the block.
    if (!blocks.empty() && blocks.back().kind == BlockKind::Picture) {
      if (trimmed(without_comment(raw)) == "end") return end_block(0);
      blocks.back().picture.append(raw).append("\n");
      return;
    }
    const std::string_view text = without_comment(raw);
    Operands ops{text, 0};
    ops.skip_blanks();
    std::size_t start = ops.at;
    while (ops.at < text.size() && label_character(text[ops.at])) ++ops.at;
    const std::string_view name = text.substr(start, ops.at - start);
    // The colon must touch the name, while = below may follow after blanks.
    if (!name.empty() && ops.at < text.size() && text[ops.at] == ':') {
      // The label takes the number of bytes written so far, which is the offset of whatever comes
      // next; an instruction may follow on the same line.
      define_label(std::string(name), static_cast<int>(out.size()), start);
      ++ops.at;
    } else if (!name.empty() && ops.peek() == '=') {
      ++ops.at;
      define_label(std::string(name), static_cast<int>(number(ops, 0, LargestWord, "an offset")), start);
      if (ops.more()) refuse(ops.at, "a label's offset is one number");
      return;
    } else {
      // The name was neither kind of label, so it is read again from its start, this time as a
      // mnemonic, which may also contain hyphens.
      ops.at = start;
    }
    if (!ops.more()) return;
    start = ops.at;
    while (ops.at < text.size() && (label_character(text[ops.at]) || text[ops.at] == '-')) ++ops.at;
    const std::string_view mnemonic = text.substr(start, ops.at - start);
    if (mnemonic.empty()) refuse(start, "an instruction begins with its mnemonic");
    // Tested before the rules block below, so that end can close one.
    if (mnemonic == "end") {
      if (ops.more()) refuse(ops.at, "end takes no operands");
      return end_block(start);
    }
    if (!blocks.empty() && blocks.back().kind == BlockKind::Rules) return rules_line(mnemonic, ops);
    if (mnemonic == "rules") {
      if (ops.more()) refuse(ops.at, "rules takes no operands");
      // No opcode is written for rules, just the byte that end_block fills with the count; the
      // block is noted first so that its patch is that byte.
      blocks.push_back(Block{BlockKind::Rules, line_number, out.size()});
      out.push_back(0);
      return;
    }
    if (mnemonic == "bytes") {
      while (ops.more()) out.push_back(static_cast<std::uint8_t>(hex_byte(ops)));
      return;
    }
    const int opcode = opcode_named(mnemonic);
    if (opcode < 0) refuse(start, "unknown mnemonic " + std::string(mnemonic));
    instruction(opcode, ops);
  }

  int hex_byte(Operands& ops) {
    const std::size_t at = ops.at;
    // 7, 1F and 0x1F are all taken: any prefix is dropped, one or two characters must remain, and
    // 0x is put back for number_of. An empty word is refused, so the loop over the line's bytes
    // cannot stand still.
    std::string_view word = ops.word();
    if (word.starts_with("0x") || word.starts_with("0X")) word.remove_prefix(2);
    const auto value = word.size() >= 1 && word.size() <= 2 ? number_of("0x" + std::string(word)) : std::nullopt;
    if (!value) refuse(at, "bytes are written as hexadecimal pairs (00 .. FF)");
    return static_cast<int>(*value);
  }

  void define_label(const std::string& name, int offset, std::size_t at) {
    // The second pass works with the offsets of the first. Passing over definitions also keeps
    // each label from counting as its own duplicate.
    if (final_pass) return;
    // emplace does not overwrite, so after a doubled definition the first offset stays in force.
    if (!labels.emplace(name, offset).second) refuse(at, "label " + name + " is defined twice");
  }

  void add_error(int line, int column, std::string message) {
    errors.push_back({line, column, std::move(message)});
  }

  void run(std::string_view source) {
    out.clear();
    errors.clear();
    blocks.clear();
    limit_reported = false;
    line_number = 0;
    std::size_t begin = 0;
    // With <= a source that ends in a line feed has one more, empty line, and an empty source has
    // one line. For "a\nb", of size 3, begin is 0, then 2, then 4, which ends the loop.
    while (begin <= source.size()) {
      const std::size_t end = std::min(source.find('\n', begin), source.size());
      const std::string_view text = source.substr(begin, end - begin);
      ++line_number;
      try {
        line(text);
      } catch (const LineError& e) {
        add_error(line_number, column_of(text, e.at), e.message);
      }
      // Tested after each line, refused or not, so the error names the line that crossed the
      // limit; assembling goes on to find further errors.
      if (out.size() > static_cast<std::size_t>(options.limit) && !limit_reported) {
        add_error(line_number, 1, "the member passes " + std::to_string(options.limit) + " bytes here");
        limit_reported = true;
      }
      begin = end + 1;
    }
    // Blocks still open are reported at the line that opened them, as the end of the source says
    // little about where end is lacking.
    for (const Block& block : blocks) {
      const char* kind = block.kind == BlockKind::Problems ? "problems" : block.kind == BlockKind::Rules ? "rules" : "picture";
      add_error(block.line, 1, std::string("a ") + kind + " block without its end");
    }
  }

  // The column of byte `at` of the line, counting characters.
  static int column_of(std::string_view text, std::size_t at) {
    int column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
      // UTF-8 continuation bytes have 10 as their top bits and are not counted. In é# the # is at
      // byte 2, but é adds one column, so the answer is 2.
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
  }
};

}  // namespace

Assembly assemble_lesson(std::string_view source, const AssemblyOptions& options) {
  prepare_tool_lisp();
  Assembler assembler{options};
  assembler.run(source);
  // A copy, because the second run clears the errors of the first.
  std::vector<LessonSourceError> first_errors = assembler.errors;
  assembler.final_pass = true;
  assembler.run(source);
  // The first pass reports doubled labels, which the second takes as known.
  for (const LessonSourceError& e : first_errors) {
    // Matched by wording, so this text and the message in define_label must be changed together.
    // Other first-pass errors are dropped, as the second run meets the same lines again.
    if (e.message.find("defined twice") != std::string::npos) assembler.errors.push_back(e);
  }
  // Errors of one line keep the order in which they were found, with doubled labels last.
  std::stable_sort(assembler.errors.begin(), assembler.errors.end(),
                   [](const LessonSourceError& a, const LessonSourceError& b) { return a.line < b.line; });
  // Bytes are returned even when there are errors, and may then be incomplete; a caller has to
  // look at the errors first.
  return {std::move(assembler.out), std::move(assembler.errors)};
}

std::string lesson_source_error_line(const std::string& file, const LessonSourceError& error) {
  return file + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.message;
}

AssemblyOptions assembly_options_for(const std::string& path) {
  namespace fs = std::filesystem;
  // For course/help/intro.txt the folder is course/help, the course directory is course and the
  // name compared below is help. A bare file name leaves the directory empty, which
  // picture_operand takes as the current one.
  const fs::path folder = fs::path(path).parent_path();
  AssemblyOptions options;
  options.course_directory = folder.parent_path().string();
  std::string name = folder.filename().string();
  // Lower-cased for ASCII letters, so a folder named HELP gets the help page limit too.
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  options.limit = name == "help" ? HelpPageLimit : LessonMemberLimit;
  return options;
}
