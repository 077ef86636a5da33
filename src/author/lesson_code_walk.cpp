// The walk: a worklist of offsets to read as code or as answer rules, each
// read once; what cannot be read stops its path with a finding.
#include "author/lesson_code_walk.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "author/tool_lisp.h"
#include "lessons/interpreter_state.h"
#include "lessons/opcode_table.h"
#include "math/lesson_operators.h"

namespace {

// Where a path stops, and why.
struct Stop {
  // Thrown by the reading functions below and caught in run, which turns it into a finding, so one
  // unreadable item ends its own path and not the whole walk.
  int offset;
  std::string text;
};

std::string hex_byte(int b) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

// The member's bytes from a position on.
struct Reader {
  std::span<const std::uint8_t> bytes;
  int at;

  // The bound is tested before each byte, so a member cut short stops the path at the offset just
  // past its last byte.
  std::uint8_t take(const char* what) {
    if (at >= static_cast<int>(bytes.size())) {
      throw Stop{at, std::string("the member ends inside ") + what};
    }
    return bytes[static_cast<std::size_t>(at++)];
  }
  // The low byte comes first: 34 12 reads as 0x1234. It is taken in a statement of its own, which
  // fixes the order of the two reads.
  int word(const char* what) {
    const int low = take(what);
    return low | (take(what) << 8);
  }
};

// The expression code read into a tree.
struct TreeSource {
  Reader& reader;
  std::uint8_t take() { return reader.take("an expression"); }
  // The refused byte has already been taken, so it lies at reader.at - 1.
  [[noreturn]] void fail() {
    throw Stop{reader.at - 1, "the interpreter refuses the expression byte " + hex_byte(reader.bytes[static_cast<std::size_t>(reader.at - 1)]) +
                                   " here (105)"};
  }
};
struct TreeBuilder {
  ExpressionTree root;
  // The path from the root to the form being read. A sibling is appended only after the one before
  // it was left, so growing an inner vector never moves a tree this stack still points into. That
  // rests on each enter being matched by a leave.
  std::vector<ExpressionTree*> open;
  int arity(int code) { return LessonOperators[static_cast<std::size_t>(code)].arity; }
  void enter(const CodeNode& node) {
    ExpressionTree* tree = open.empty() ? &root : &open.back()->inner.emplace_back();
    tree->node = node;
    open.push_back(tree);
  }
  void leave(const CodeNode&) { open.pop_back(); }
};

// The reader is shared by reference, so on return it stands just after the form and the caller
// reads on from there.
ExpressionTree read_expression(Reader& reader) {
  TreeSource source{reader};
  TreeBuilder builder;
  walk_expression(source, builder);
  return std::move(builder.root);
}

struct Walker {
  std::span<const std::uint8_t> member;
  CodeWalk walk;
  // A stack: what is pushed last is read first.
  std::vector<std::pair<int, WalkedKind>> pending;
  std::set<int> targets;
  std::set<int> started;  // offsets already taken up
  std::vector<int> owner;  // the item each byte belongs to, -1 for none

  int size() const { return static_cast<int>(member.size()); }

  void add_finding(int offset, std::string text) { walk.findings.push_back({offset, std::move(text)}); }

  // A place the code names: read later, or a finding when it lies past
  // the member.
  void name_target(int offset, WalkedKind kind, int from) {
    // Recorded before the range test, so targets also holds places past the member, which a
    // listing still has to give a label.
    targets.insert(offset);
    if (offset >= size()) {
      add_finding(from, "names offset " + std::to_string(offset) + ", past the member's " + std::to_string(size()) +
                            " bytes");
      return;
    }
    pending.emplace_back(offset, kind);
  }

  // Where the next instruction follows on.
  void fall_through(int offset) {
    // No target is recorded here: merely running on into an instruction does not name it.
    if (offset >= size()) {
      add_finding(offset, "the code runs on past the end of the member (106)");
      return;
    }
    pending.emplace_back(offset, WalkedKind::Instruction);
  }

  // The level starts at 1 for the root, while pages is one count shared by the whole tree.
  void read_page_tree(Reader& reader, PageTreeNode& node, int& pages, int level, int from) {
    if (level > PageTreeDepthLimit) throw Stop{reader.at, "pages nested deeper than 16 (106)"};
    const std::uint8_t kind = reader.take("a page tree");
    if (kind == PageNode) {
      node.page = true;
      node.offset = reader.word("a page tree");
      if (++pages > PageLimit) throw Stop{reader.at, "more than 127 pages (106)"};
      return;
    }
    if (kind != GroupNode) throw Stop{reader.at - 1, "a page tree byte " + hex_byte(kind) + " (106)"};
    const int children = reader.take("a page tree");
    // The recursion grows only the new child's own children, so the reference from emplace_back
    // stays valid until it returns.
    for (int i = 0; i < children; ++i) read_page_tree(reader, node.children.emplace_back(), pages, level + 1, from);
  }

  // One operand of `kind`, or a counted run of them.
  void read_operand(Reader& reader, WalkedItem& item, std::string_view layout, std::size_t& k) {
    WalkedOperand operand;
    operand.kind = layout[k];
    operand.start = reader.at;
    switch (operand.kind) {
      case 'b':
      case 'T':
        operand.value = reader.take("an operand");
        if (operand.kind == 'T' && operand.value >= EntryTableCount) {
          throw Stop{operand.start, "entry table " + std::to_string(operand.value) + " of the 42 (106)"};
        }
        break;
      case 'w':
      case 'j':
      case 'a':
      case 'l':
        operand.value = reader.word("an operand");
        break;
      case 'g':
        operand.key = reader.take("an operand");
        operand.value = reader.word("an operand");
        break;
      case 'e':
      case 'i':
      case 'r':
        operand.form = read_expression(reader);
        break;
      case 'd': {
        const int extent = datum_extent(member, reader.at);
        // An extent of zero or less means the datum has no readable end, and without one the
        // operands after it cannot be found.
        if (extent <= 0) throw Stop{reader.at, "a datum the reader cannot read"};
        reader.at += extent;
        break;
      }
      case 'p': {
        // The length has its high byte first, unlike word: 01 02 means 258 bytes. It does not
        // count these two bytes themselves.
        const int high = reader.take("a picture");
        const int length = (high << 8) | reader.take("a picture");
        if (reader.at + length > size()) throw Stop{operand.start, "a picture past the end of the member (106)"};
        reader.at += length;
        operand.value = length;
        break;
      }
      case 't': {
        int pages = 0;
        read_page_tree(reader, operand.tree, pages, 1, item.offset);
        break;
      }
      case 'n':
      case 'm':
      case 'c': {
        long count;
        if (operand.kind == 'c') {
          operand.form = read_expression(reader);
          // The walk evaluates nothing, so only a count written as a plain integer tells how many
          // operands follow.
          if (operand.form.node.kind != CodeKind::Integer) throw Stop{operand.start, "a count the walk cannot know"};
          count = operand.form.node.value;
        } else {
          count = reader.take("an operand");
          if (operand.kind == 'm' && count > EntryTableCapacity) {
            throw Stop{operand.start, "more than 39 entries for a table (106)"};
          }
        }
        operand.value = count;
        operand.end = reader.at;
        // The count goes in as an operand of its own, and its repeats follow it in the same flat
        // list rather than inside it.
        item.operands.push_back(std::move(operand));
        // This moves the caller's k to the repeated letter, and the caller's loop then steps past
        // it. With a layout "nw" and a count of 2, k goes from 0 to 1, two words are read, and the
        // loop ends at 2.
        const std::size_t repeated = ++k;
        for (long i = 0; i < count; ++i) {
          // A fresh copy each time, so that every repeat reads the same layout letter.
          std::size_t each = repeated;
          read_operand(reader, item, layout, each);
        }
        // The operand has been moved away already, so the common ending below must not push it
        // again.
        return;
      }
    }
    operand.end = reader.at;
    item.operands.push_back(std::move(operand));
  }

  // Reads the instruction at `offset`; throws Stop where it cannot.
  WalkedItem read_instruction(int offset) {
    Reader reader{member, offset};
    WalkedItem item;
    item.offset = offset;
    item.opcode = reader.take("an instruction");
    // Tested before the opcode is used as an index into the table.
    if (!valid_opcode(item.opcode)) throw Stop{offset, "bad opcode " + std::to_string(item.opcode) + " (106)"};
    const std::string_view layout = Opcodes[static_cast<std::size_t>(item.opcode)].operands;
    for (std::size_t k = 0; k < layout.size(); ++k) read_operand(reader, item, layout, k);
    item.end = reader.at;
    return item;
  }

  WalkedItem read_rules(int offset) {
    Reader reader{member, offset};
    WalkedItem item;
    item.kind = WalkedKind::Rules;
    item.offset = offset;
    // The region is a count byte, then for each rule its form, a feedback count and that many
    // forms. With a count of 0 it is a single byte.
    const int count = reader.take("answer rules");
    for (int r = 0; r < count; ++r) {
      WalkedItem::Rule& rule = item.rules.emplace_back();
      rule.form = read_expression(reader);
      const int feedback = reader.take("answer rules");
      for (int f = 0; f < feedback; ++f) rule.feedback.push_back(read_expression(reader));
    }
    item.end = reader.at;
    return item;
  }

  // The places an instruction leads on to.
  void follow(const WalkedItem& item) {
    const int next = item.end;
    bool goes_on = true;
    for (const WalkedOperand& operand : item.operands) {
      if (operand.kind == 'j') name_target(static_cast<int>(operand.value), WalkedKind::Instruction, item.offset);
      if (operand.kind == 'a' && operand.value != 0) name_target(static_cast<int>(operand.value), WalkedKind::Rules, item.offset);
      if (operand.kind == 'g' && operand.key == 0 && operand.value != 0) {
        name_target(static_cast<int>(operand.value), WalkedKind::Instruction, item.offset);
      }
      // This operand counts from the end of the instruction, the other kinds from the start of the
      // member: with an end of 20, a value of 5 names offset 25.
      if (operand.kind == 'l') name_target(next + static_cast<int>(operand.value), WalkedKind::Instruction, item.offset);
      if (operand.kind == 't') follow_pages(operand.tree, item.offset);
    }
    if (item.opcode == ReturnOpcode || item.opcode == JumpOpcode || item.opcode == EndProblemsOpcode) goes_on = false;
    // Pushed after the named places and so read before them: straight-line code claims its bytes
    // first, and a place named inside it is then passed over.
    if (goes_on) fall_through(next);
  }

  void follow_pages(const PageTreeNode& node, int from) {
    if (node.page) name_target(node.offset, WalkedKind::Instruction, from);
    for (const PageTreeNode& child : node.children) follow_pages(child, from);
  }

  // Takes up the item when none of its bytes belongs to another.
  bool claim(const WalkedItem& item) {
    // All bytes are tested before one is marked, so a refused item leaves no trace in owner.
    for (int i = item.offset; i < item.end; ++i) {
      if (owner[static_cast<std::size_t>(i)] >= 0) return false;
    }
    const int index = static_cast<int>(walk.items.size());
    // The index follows the order of discovery and no longer fits once run has sorted the items;
    // only its sign is used.
    for (int i = item.offset; i < item.end; ++i) owner[static_cast<std::size_t>(i)] = index;
    walk.items.push_back(item);
    return true;
  }

  void run() {
    owner.assign(member.size(), -1);
    if (!member.empty()) pending.emplace_back(0, WalkedKind::Instruction);
    while (!pending.empty()) {
      const auto [offset, kind] = pending.back();
      pending.pop_back();
      // Offsets in pending were checked against the size before they were pushed, so the index is
      // in range. The set ignores the kind: an offset named both as code and as rules is read as
      // whichever comes off the stack first.
      if (!started.insert(offset).second || owner[static_cast<std::size_t>(offset)] >= 0) continue;
      try {
        const WalkedItem item = kind == WalkedKind::Rules ? read_rules(offset) : read_instruction(offset);
        // An item that overlaps a claimed one is dropped without a finding, and nothing it names
        // is followed. After a successful claim the item is the last in the list.
        if (claim(item) && kind == WalkedKind::Instruction) follow(walk.items.back());
      } catch (const Stop& stop) {
        // What was read of the item before the stop is discarded, so its bytes stay without an
        // owner.
        add_finding(stop.offset, stop.text);
      }
    }
    std::sort(walk.items.begin(), walk.items.end(),
              [](const WalkedItem& a, const WalkedItem& b) { return a.offset < b.offset; });
    walk.targets.assign(targets.begin(), targets.end());
    std::sort(walk.findings.begin(), walk.findings.end(),
              [](const WalkFinding& a, const WalkFinding& b) { return a.offset < b.offset; });
  }
};

}  // namespace

CodeWalk walk_lesson_code(std::span<const std::uint8_t> member) {
  Walker walker{member, {}, {}, {}, {}, {}};
  walker.run();
  return std::move(walker.walk);
}
