// The page sequence (opcode 136): a tree of pages read from the code, then
// each page run in turn under CATCH SKIP, the hot keys BACK, SKIP, PgUp and
// PgDn moving between its sections and sub-sections.
//
// The tree: R and a word is a page, L, a count n and n nodes a group. The
// first page of each top-level group starts a section (flag 3), the first
// of each group below that a sub-section (flag 1). The page list belongs to
// the run, so that a sequence inside a help entry run from a page cannot
// overwrite the one it was called from.
#include <array>

#include "lessons/code_stream.h"
#include "lessons/interpreter.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/opcode_routines.h"
#include "lessons/opcode_table.h"
#include "lisp/identifiers.h"
#include "screen/windows.h"

namespace {

constexpr int TopFlag = 3;
constexpr int SectionStart = 2;
constexpr int SubSectionStart = 1;

// The keys that move between pages, and those of them that go back and
// forward.
constexpr KeyMask PageKeys = {0x000C, 0x0600};
constexpr KeyMask BackwardKeys = {0x0004, 0x0200};
constexpr KeyMask ForwardKeys = {0x0008, 0x0400};

struct PageList {
  int count = 0;
  std::array<int, PageLimit> offsets{};
  // One more than the pages: the flag set for the page about to be
  // appended.
  std::array<int, PageLimit + 1> flags{};
};

// Reads one node of the tree at `level` with the group flag `flag`.
void read_node(PageList& pages, int flag, int level) {
  if (level > PageTreeDepthLimit) bad_code(BadOpcodeNumber);
  const std::uint8_t kind = take_code_byte();
  if (kind == PageNode) {
    const int offset = take_code_word();
    if (pages.count == PageLimit) bad_code(BadOpcodeNumber);
    pages.offsets[static_cast<std::size_t>(pages.count++)] = offset;
    return;
  }
  if (kind != GroupNode) bad_code(BadOpcodeNumber);
  const int children = take_code_byte();
  for (int i = 0; i < children; ++i) {
    int& pending = pages.flags[static_cast<std::size_t>(pages.count)];
    if (pending == 0) pending = flag;
    read_node(pages, flag / 2, level + 1);
  }
}

// The nearest page before `index` whose flag has `bit`, or -1.
int earlier_page(const PageList& pages, int index, int bit) {
  for (int i = index - 1; i >= 0; --i) {
    if (pages.flags[static_cast<std::size_t>(i)] & bit) return i;
  }
  return -1;
}

// The nearest page after `index` whose flag has `bit`, or the page count.
int later_page(const PageList& pages, int index, int bit) {
  for (int i = index + 1; i < pages.count; ++i) {
    if (pages.flags[static_cast<std::size_t>(i)] & bit) return i;
  }
  return pages.count;
}

// Runs page `index` with its keys and answers what ended it.
LispValue run_page(const PageList& pages, int index) {
  set_key_guide(0, 0);
  const KeyMask remembered = KeyGuideMask;
  switch_keys_on(PageKeys);
  set_window_rectangle(MainWindow, 0, 199, 319, 12);
  if (index == 0) switch_keys_off(BackwardKeys);
  if (index == pages.count - 1) switch_keys_off(ForwardKeys);
  const LispValue ended = interpret_under_skip(pages.offsets[static_cast<std::size_t>(index)]);
  KeyGuideMask = remembered;
  return ended;
}

// The page after `index` by what ended it. PgUp with no earlier sub-section
// start goes back to the first page, as BACK does; PgDn with none ends the
// sequence, as SKIP does.
int next_page(const PageList& pages, int index, LispValue ended) {
  switch (ended) {
    case id::BACK_CNT: {
      const int back = earlier_page(pages, index, SectionStart);
      return back < 0 ? 0 : back;
    }
    case id::SKIP_CNT:
      return later_page(pages, index, SectionStart);
    case id::PGUP_CNT: {
      const int back = earlier_page(pages, index, SubSectionStart);
      return back < 0 ? 0 : back;
    }
    case id::PGDN_CNT:
      return later_page(pages, index, SubSectionStart);
    default:
      return index + 1;
  }
}

}  // namespace

void op_pages(Window&) {
  PageList pages;
  read_node(pages, TopFlag, 1);
  const int after = CodePosition;
  for (int index = 0; index < pages.count;) index = next_page(pages, index, run_page(pages, index));
  CodePosition = after;
}
