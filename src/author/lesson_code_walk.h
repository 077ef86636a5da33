// Following lesson code as the interpreter would run it: from offset 0 and
// from every place the code names (jumps, calls, table entries, pages,
// problem bodies, the help entries of key-guide 0), each instruction read
// as the interpreter reads it, answer rules read where answer-rules points.
// What the walk meets on the way that the interpreter would refuse is a
// finding. The disassembler lists the walk; the check reports its findings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lessons/expression_code.h"

// One encoded form and the forms inside it.
struct ExpressionTree {
  CodeNode node;
  std::vector<ExpressionTree> inner;
};

// A node of a page tree: a page (its code offset) or a group.
struct PageTreeNode {
  bool page = false;
  int offset = 0;
  std::vector<PageTreeNode> children;
};

// One operand as read: its layout letter, its bytes [start, end), and what
// it holds.
struct WalkedOperand {
  char kind = 'b';
  int start = 0, end = 0;
  long value = 0;           // a byte or word operand; a key guide's v
  int key = 0;              // a key guide's k
  ExpressionTree form;      // an expression
  PageTreeNode tree;        // a page tree
};

enum class WalkedKind : std::uint8_t { Instruction, Rules };

// An instruction, or a region of answer rules.
struct WalkedItem {
  WalkedKind kind = WalkedKind::Instruction;
  int offset = 0, end = 0;  // its bytes [offset, end)
  int opcode = 0;
  std::vector<WalkedOperand> operands;
  // Rules: for each rule, its form and its feedback forms.
  struct Rule {
    ExpressionTree form;
    std::vector<ExpressionTree> feedback;
  };
  std::vector<Rule> rules;
};

struct WalkFinding {
  int offset;
  std::string text;
};

struct CodeWalk {
  std::vector<WalkedItem> items;  // in offset order, none overlapping
  std::vector<int> targets;       // every offset the code names, sorted, once each
  std::vector<WalkFinding> findings;
};

CodeWalk walk_lesson_code(std::span<const std::uint8_t> member);
