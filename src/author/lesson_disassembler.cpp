// Writing the walk as lesson source.
#include "author/lesson_disassembler.h"

#include <algorithm>
#include <map>
#include <set>

#include "author/lesson_assembler.h"
#include "author/lesson_code_walk.h"
#include "author/lesson_encoding.h"
#include "author/picture_listing.h"
#include "author/picture_source.h"
#include "lessons/opcode_table.h"
#include "math/lesson_operators.h"

namespace {

namespace code = expression_code;

constexpr int BytesPerLine = 16;
constexpr char Indent[] = "  ";

// The name follows from the offset alone, so a reference and its definition agree without a table:
// offset 120 is L120.
std::string label_name(long offset) { return "L" + std::to_string(offset); }

std::string hex_pair(std::uint8_t b) {
  constexpr char digits[] = "0123456789abcdef";
  return {digits[b >> 4], digits[b & 15]};
}

// ---- expressions ---------------------------------------------------------------

std::string expression_source(const ExpressionTree& tree, bool heading_a_list = false);

// Each form brings its own leading space, so the result can follow a head directly and is empty
// when there are no inner forms. Only the first form of a plain or $LIST23 list is told that it
// heads one.
std::string inner_sources(const ExpressionTree& tree) {
  std::string text;
  for (std::size_t i = 0; i < tree.inner.size(); ++i) {
    text += " " + expression_source(tree.inner[i], i == 0 && tree.node.kind == CodeKind::List);
  }
  return text;
}

// The form written so that the assembler encodes it back the same way, as
// far as the readable forms can say it; what they cannot, the check after
// writing finds.
std::string expression_source(const ExpressionTree& tree, bool heading_a_list) {
  const CodeNode& node = tree.node;
  switch (node.kind) {
    case CodeKind::List:
      if (node.lead == code::List23) return "($LIST23" + inner_sources(tree) + ")";
      // An empty list is written () at the head of another list and NIL elsewhere. Returning here
      // also keeps substr(1) below from an empty string, on which it would throw.
      if (node.count == 0) return heading_a_list ? "()" : "NIL";
      return "(" + inner_sources(tree).substr(1) + ")";
    case CodeKind::Negate:
      return "($NEGATE" + inner_sources(tree) + ")";
    case CodeKind::Text:
      return text_source(std::string_view(node.text.data(), static_cast<std::size_t>(node.text_length)));
    case CodeKind::Integer: {
      const std::string number = std::to_string(node.value);
      // The two ends are worked out from the leading bytes, giving -10 to 10.
      const bool small = node.value >= code::SmallFirst - code::SmallZero && node.value <= code::SmallLast - code::SmallZero;
      const bool word = node.value >= -32768 && node.value <= 32767;
      // A number in a wider code than it needs must say so, or its width would be lost. A 5 behind
      // the word code becomes ($WORD 5) and a 300 behind the long code ($LONG 300), while 300
      // behind the word code and 70000 behind the long one stay plain.
      if (node.lead == code::Word && small) return "($WORD " + number + ")";
      if (node.lead == code::Long && word) return "($LONG " + number + ")";
      return number;
    }
    case CodeKind::Identifier:
      return identifier_word(node.identifier);
    case CodeKind::Operator:
    case CodeKind::BareOperator: {
      // The name will not do when the operator was escaped although it has a direct code, or when
      // looking the name up gives another code. The number is then written out with $OP.
      const bool explicit_code =
          (node.escaped && code::direct_operator_code(node.code)) || operator_code_of(node.identifier) != node.code;
      if (explicit_code) return "($OP " + std::to_string(node.code) + inner_sources(tree) + ")";
      if (node.kind == CodeKind::BareOperator) return identifier_word(node.identifier);
      const std::string head = node.identifier == NIL ? "NIL" : identifier_word(node.identifier);
      return "(" + head + inner_sources(tree) + ")";
    }
  }
  return "?";
}

// The text of (WRITE_FORM (QUOTE ("t"))), the shape of the score's texts;
// false for any other form.
bool score_text(const ExpressionTree& tree, std::string& text) {
  const ExpressionTree* t = &tree;
  // t is captured by reference, so the same test applies to whichever form t has been moved down
  // to. The count is tested too, which makes inner[0] valid after a match.
  const auto is = [&](CodeKind kind, int lead, int count) {
    return t->node.kind == kind && t->node.lead == lead && static_cast<int>(t->inner.size()) == count;
  };
  if (!is(CodeKind::Operator, code::Escape, 1) || t->node.code != 0x10) return false;
  t = &t->inner[0];
  if (!is(CodeKind::Operator, 0x22, 1)) return false;
  t = &t->inner[0];
  if (!is(CodeKind::List, code::List, 1)) return false;
  t = &t->inner[0];
  if (t->node.kind != CodeKind::Text) return false;
  // Set only on success, as quoted source ready to be placed in the line.
  text = expression_source(*t);
  return true;
}

// ---- the listing -----------------------------------------------------------------

struct Lister {
  std::span<const std::uint8_t> member;
  CodeWalk walk;
  // The pointers lead into walk.items, so that vector must not change once run has filled this
  // map.
  std::map<int, const WalkedItem*> items;  // by offset
  // run removes the labels it defines by offset at the top, which leaves those to be written where
  // they stand.
  std::set<int> targets;
  std::string out;

  // The labels an item names, as `NAME = OFFSET` lines, for its check.
  std::string label_definitions(const WalkedItem& item) {
    // An item is assembled alone for its check, so labels defined elsewhere in the listing would
    // be unknown. An operand naming offset 120 yields the line L120 = 120. The 'l' operand needs
    // none, being written as a number.
    std::string lines;
    for (const WalkedOperand& operand : item.operands) {
      const bool names = operand.kind == 'j' || operand.kind == 'a' || operand.kind == 't' ||
                         (operand.kind == 'g' && operand.key == 0 && operand.value != 0);
      if (!names) continue;
      std::vector<int> offsets;
      if (operand.kind == 't') {
        collect_pages(operand.tree, offsets);
      } else {
        offsets.push_back(static_cast<int>(operand.value));
      }
      for (const int offset : offsets) lines += label_name(offset) + " = " + std::to_string(offset) + "\n";
    }
    return lines;
  }

  // Visits pages from left to right, in the order page_tree writes them.
  static void collect_pages(const PageTreeNode& node, std::vector<int>& offsets) {
    if (node.page) offsets.push_back(node.offset);
    for (const PageTreeNode& child : node.children) collect_pages(child, offsets);
  }

  static std::string page_tree(const PageTreeNode& node) {
    if (node.page) return label_name(node.offset);
    std::string text = "(";
    for (std::size_t i = 0; i < node.children.size(); ++i) text += (i ? " " : "") + page_tree(node.children[i]);
    return text + ")";
  }

  // The readable text of an instruction (one line, or a picture block).
  std::string instruction_text(const WalkedItem& item) {
    const OpcodeEntry& entry = Opcodes[static_cast<std::size_t>(item.opcode)];
    std::string text = entry.mnemonic;
    if (item.opcode == ScoreOpcode) {
      // An empty result means that the readable form cannot say this instruction, and the caller
      // falls back to bytes.
      if (item.operands.size() < 5 || item.operands[0].value != 0) return "";
      for (int i = 1; i <= 3; ++i) {
        std::string quoted;
        if (!score_text(item.operands[static_cast<std::size_t>(i)].form, quoted)) return "";
        text += " " + quoted;
      }
      // Operand 4 is left out of the text. Should that change the encoding, the comparison in
      // checked_text sees it and the instruction becomes bytes.
      for (std::size_t i = 5; i < item.operands.size(); ++i) text += " " + expression_source(item.operands[i].form);
      return text;
    }
    for (const WalkedOperand& operand : item.operands) {
      switch (operand.kind) {
        case 'b':
        case 'T':
        case 'w':
        case 'l':
          text += " " + std::to_string(operand.value);
          break;
        case 'j':
        case 'a':
          text += " " + label_name(operand.value);
          break;
        case 'g':
          // The same condition under which the walk follows the value as code; in other cases it
          // is no known place and stays a number. So key 0 with 300 gives 0 L300, and key 3 with
          // 300 gives 3 300.
          text += " " + std::to_string(operand.key) + " " +
                  (operand.key == 0 && operand.value != 0 ? label_name(operand.value) : std::to_string(operand.value));
          break;
        case 'e':
        case 'i':
        case 'r':
          text += " " + expression_source(operand.form);
          break;
        case 'd':
          // The datum is copied as it stands in the member, without the last byte of its extent.
          text += " " + std::string(member.begin() + operand.start, member.begin() + operand.end - 1);
          break;
        case 't':
          text += " " + page_tree(operand.tree);
          break;
        case 'p': {
          // Skips the two length bytes at the start of the operand.
          const auto list = member.subspan(static_cast<std::size_t>(operand.start + 2), static_cast<std::size_t>(operand.value));
          const std::string source = list_picture_source(list);
          const CompiledPicture compiled = compile_picture_source(source, 0);
          // The listed source must compile back to the same picture, byte for byte and in length;
          // otherwise the whole instruction is given up to bytes.
          if (!compiled.errors.empty() || !std::equal(compiled.list.begin(), compiled.list.end(), list.begin(), list.end())) {
            return "";
          }
          // A newline is added only where the source lacks one, so an empty picture gives just the
          // picture line and end.
          return "picture\n" + source + (source.empty() || source.back() == '\n' ? "" : "\n") + "end";
        }
        default:  // the counts, which the assembler counts itself
          break;
      }
    }
    return text;
  }

  std::string rules_text(const WalkedItem& item) {
    std::string text = "rules";
    for (const WalkedItem::Rule& rule : item.rules) {
      text += "\n" + std::string(Indent) + "rule " + expression_source(rule.form);
      // Written even when the rule has no feedback forms, so every rule takes two lines.
      text += "\n" + std::string(Indent) + "feedback";
      for (const ExpressionTree& form : rule.feedback) text += " " + expression_source(form);
    }
    return text + "\nend";
  }

  // The item's text when it assembles to its own bytes, else empty.
  std::string checked_text(const WalkedItem& item) {
    const std::string text = item.kind == WalkedKind::Rules ? rules_text(item) : instruction_text(item);
    if (text.empty()) return "";
    // The item is assembled as if it began at offset 0. That does no harm to its labels, which are
    // given by value, nor to an 'l' operand, which is a distance.
    const Assembly assembly = assemble_lesson(label_definitions(item) + text + "\n", {});
    const auto own = member.subspan(static_cast<std::size_t>(item.offset), static_cast<std::size_t>(item.end - item.offset));
    // The four-iterator form of equal also compares the lengths, so a shorter or longer encoding
    // fails too.
    if (!assembly.errors.empty() || !std::equal(assembly.bytes.begin(), assembly.bytes.end(), own.begin(), own.end())) {
      return "";
    }
    return text;
  }

  void write_line(int depth, const std::string& text) {
    std::size_t begin = 0;
    // A picture block's own lines stand as they are.
    const bool block = text.starts_with("picture\n");
    // Runs once more after the last newline, so the final line is written although text does not
    // end in one; an empty text gives one empty line.
    while (begin <= text.size()) {
      const std::size_t end = std::min(text.find('\n', begin), text.size());
      const std::string line = text.substr(begin, end - begin);
      // The first and last lines of a picture block, picture and end, are still indented with the
      // code around them.
      const bool inside = block && begin != 0 && end != text.size();
      for (int i = 0; i < depth && !inside; ++i) out += Indent;
      out += line + "\n";
      begin = end + 1;
    }
  }

  void write_bytes(int depth, int from, int to) {
    // A run of 20 bytes becomes one line of 16 and one of 4.
    for (int at = from; at < to; at += BytesPerLine) {
      std::string line = "bytes";
      for (int i = at; i < std::min(to, at + BytesPerLine); ++i) line += " " + hex_pair(member[static_cast<std::size_t>(i)]);
      write_line(depth, line);
    }
  }

  void write_label(int depth, int offset) {
    if (targets.count(offset)) write_line(depth, label_name(offset) + ":");
  }

  // Whether the problem loop at `item` can be written as a block: its body
  // lies in the member and ends with its own return.
  bool problems_block(const WalkedItem& item, int& body_end) {
    if (item.opcode != ProblemsOpcode || item.operands.empty()) return false;
    // The operand is the length of the body. With the instruction ending at 40 and a length of 25,
    // the body ends at 65 and its return must be an item at 64.
    body_end = item.end + static_cast<int>(item.operands[0].value);
    if (body_end <= item.end || body_end > static_cast<int>(member.size())) return false;
    const auto last = items.find(body_end - 1);
    // The kind is tested as well because a region of rules also carries an opcode field, which
    // means nothing there.
    return last != items.end() && last->second->opcode == ReturnOpcode && last->second->kind == WalkedKind::Instruction;
  }

  // Writes [from, to) at `depth`.
  void write_range(int depth, int from, int to) {
    int at = from;
    while (at < to) {
      // Finds the first item at or after this position; anything before it is a gap, cut off at
      // the end of the range.
      const auto found = items.lower_bound(at);
      const int next = found == items.end() ? to : std::min(found->first, to);
      if (next > at) {
        write_gap(depth, at, next);
        at = next;
        continue;
      }
      const WalkedItem& item = *found->second;
      // An item reaching past the range cannot be written whole here, so its part inside the range
      // goes out as bytes.
      if (item.end > to) {
        write_gap(depth, at, to);
        return;
      }
      write_label(depth, at);
      int body_end = 0;
      // A body that reaches past this range is not nested; the instruction is then written like an
      // ordinary one.
      if (problems_block(item, body_end) && body_end <= to) {
        write_line(depth, "problems");
        // The closing return is left out because the end line stands for it.
        write_range(depth + 1, item.end, body_end - 1);
        // Code may jump to that return, so its label still has to be placed, just before end.
        write_label(depth + 1, body_end - 1);
        write_line(depth, "end");
        at = body_end;
        continue;
      }
      const std::string text = checked_text(item);
      if (text.empty()) {
        write_bytes(depth, item.offset, item.end);
      } else {
        write_line(depth, text);
      }
      at = item.end;
    }
  }

  // Bytes no item holds; the labels inside them stand as offsets at the top.
  void write_gap(int depth, int from, int to) {
    if (targets.count(from)) write_line(depth, label_name(from) + ":");
    write_bytes(depth, from, to);
  }

  void run() {
    walk = walk_lesson_code(member);
    for (const WalkedItem& item : walk.items) items[item.offset] = &item;
    targets.insert(walk.targets.begin(), walk.targets.end());
    // Labels not at the start of an item or of a run of bytes: by offset.
    std::set<int> starts;
    // The places where a label can stand on a line of its own: the start of each item and of each
    // gap. Items at [0, 10) and [14, 20) in a member of 30 bytes give 0, 10, 14 and 20.
    for (const WalkedItem& item : walk.items) starts.insert(item.offset);
    int previous_end = 0;
    for (const WalkedItem& item : walk.items) {
      if (item.offset > previous_end) starts.insert(previous_end);
      previous_end = item.end;
    }
    if (previous_end < static_cast<int>(member.size())) starts.insert(previous_end);
    std::string header;
    for (const int target : walk.targets) {
      if (!starts.count(target) || target >= static_cast<int>(member.size())) {
        // A place inside an item or past the member has no line of its own: with an item at [14,
        // 20), a target of 17 gives L17 = 17.
        header += label_name(target) + " = " + std::to_string(target) + "\n";
      }
    }
    for (const int target : walk.targets) {
      // Dropped from targets so that no label is defined twice. The loop goes over walk.targets,
      // which the erasing leaves alone.
      if (!starts.count(target) || target >= static_cast<int>(member.size())) targets.erase(target);
    }
    out = header;
    // Covers the member from first byte to last, so what the walk never reached is still listed,
    // as bytes.
    write_range(0, 0, static_cast<int>(member.size()));
  }
};

}  // namespace

std::string disassemble_lesson(std::span<const std::uint8_t> member) {
  Lister lister{member, {}, {}, {}, {}};
  lister.run();
  return std::move(lister.out);
}
