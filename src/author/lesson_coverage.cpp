// Collecting what lesson code uses along its walk, and naming what is left.
#include "author/lesson_coverage.h"

#include <cstdio>

#include "author/lesson_code_walk.h"
#include "lessons/expression_code.h"

namespace {

namespace code = expression_code;

// Indexed by the enum's value, so the order must be that of ExpressionCodeKind. A new kind needs
// its text here and a higher count; a missing text would leave a null pointer.
constexpr const char* CodeKindTexts[ExpressionCodeKindCount] = {
    "0x10 (a list)",
    "0x12 (a form negated as it is read)",
    "0x23 (a list)",
    "0xFC (a text)",
    "0xFD (a 16-bit integer)",
    "0xFE (a 32-bit integer)",
    "0xE0..0xF4 (an integer from -10 to 10)",
    "0x60..0x9F (a lesson variable)",
    "0xA0..0xB9 (a capital letter)",
    "0xBA..0xD3 (a small letter)",
    "0xD4..0xD7 (a special character)",
    "0x00..0x5E (an operator)",
    "0x5F (an operator through the escape)",
};

// Marks the form and the forms inside it.
void add_form(const ExpressionTree& tree, LessonCoverage& coverage) {
  // An escaped operator's leading byte is its code; the escape is what
  // marks it.
  const ExpressionCodeKind kind =
      tree.node.escaped ? ExpressionCodeKind::EscapedOperator : expression_code_kind(tree.node.lead);
  // Flags are only ever set, so one coverage can gather any number of members in any order.
  coverage.codes[static_cast<std::size_t>(kind)] = true;
  for (const ExpressionTree& inner : tree.inner) add_form(inner, coverage);
}

// These are the letters for which the walk fills in a form; 'c' is among them because its count is
// itself a form. For the others the form is a default one, which would mark a kind nobody used.
bool holds_form(char operand_kind) {
  return operand_kind == 'e' || operand_kind == 'i' || operand_kind == 'r' || operand_kind == 'c';
}

}  // namespace

ExpressionCodeKind expression_code_kind(std::uint8_t lead) {
  // The single codes go first because 0x10, 0x12 and 0x23 lie within the operators' range and
  // would otherwise fall through to Operator.
  switch (lead) {
    case code::List:
      return ExpressionCodeKind::List;
    case code::Negate:
      return ExpressionCodeKind::Negated;
    case code::List23:
      return ExpressionCodeKind::List23;
    case code::Text:
      return ExpressionCodeKind::Text;
    case code::Word:
      return ExpressionCodeKind::Word;
    case code::Long:
      return ExpressionCodeKind::Long;
    case code::Escape:
      return ExpressionCodeKind::EscapedOperator;
    default:
      break;
  }
  if (lead >= code::SmallFirst && lead <= code::SmallLast) return ExpressionCodeKind::SmallInteger;
  if (lead >= code::VariableFirst && lead <= code::VariableLast) return ExpressionCodeKind::LessonVariable;
  if (lead >= code::UpperFirst && lead <= code::UpperLast) return ExpressionCodeKind::CapitalLetter;
  if (lead >= code::LowerFirst && lead <= code::LowerLast) return ExpressionCodeKind::SmallLetter;
  if (lead >= code::SpecialFirst && lead <= code::SpecialLast) return ExpressionCodeKind::SpecialCharacter;
  // Whatever matched nothing above counts as an operator, so the lead should come from a form that
  // was read successfully.
  return ExpressionCodeKind::Operator;
}

const char* expression_code_kind_text(ExpressionCodeKind kind) {
  return CodeKindTexts[static_cast<std::size_t>(kind)];
}

// Only what the walk reached counts: code behind a stopped path adds nothing, and the walk's
// findings are not passed on.
void add_member_coverage(std::span<const std::uint8_t> member, LessonCoverage& coverage) {
  const CodeWalk walk = walk_lesson_code(member);
  for (const WalkedItem& item : walk.items) {
    if (item.kind == WalkedKind::Rules) {
      for (const WalkedItem::Rule& rule : item.rules) {
        add_form(rule.form, coverage);
        for (const ExpressionTree& feedback : rule.feedback) add_form(feedback, coverage);
      }
      // A region of rules has no opcode of its own; its field is still 0 and would mark opcode 0
      // as used.
      continue;
    }
    coverage.opcodes[static_cast<std::size_t>(item.opcode)] = true;
    for (const WalkedOperand& operand : item.operands) {
      if (holds_form(operand.kind)) add_form(operand.form, coverage);
    }
  }
}

std::vector<std::string> coverage_gaps(const LessonCoverage& coverage) {
  std::vector<std::string> gaps;
  char line[160];
  for (int opcode = 0; opcode < OpcodeLimit; ++opcode) {
    // Numbers without an instruction are skipped, so holes in the table are not reported as gaps.
    if (!valid_opcode(opcode) || coverage.opcodes[static_cast<std::size_t>(opcode)]) continue;
    std::snprintf(line, sizeof line, "coverage: no member uses opcode %d (%s)", opcode, Opcodes[opcode].mnemonic);
    gaps.emplace_back(line);
  }
  for (int kind = 0; kind < ExpressionCodeKindCount; ++kind) {
    if (coverage.codes[static_cast<std::size_t>(kind)]) continue;
    // The buffer is reused for each line, which is sound because emplace_back copies it into a
    // string; a longer line would be cut, not overrun.
    std::snprintf(line, sizeof line, "coverage: no form is written in expression code %s",
                  expression_code_kind_text(static_cast<ExpressionCodeKind>(kind)));
    gaps.emplace_back(line);
  }
  return gaps;
}
