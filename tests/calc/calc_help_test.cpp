// The calculator's help: the general pages, a command's help member, the
// listing of commands by their first letter, and the failure path when no
// help member can be loaded.
#include <string>
#include <vector>

#include "calc/calc_help.h"
#include "commands_fixture.h"

using namespace commands_test;

namespace {

class CalcHelp : public CommandsTest {};

// The mark is dropped before the count to eight: DIF$FERENTIATE gives DIFFEREN, eight letters
// without the $, while a short name such as ADD passes unchanged.
TEST_F(CalcHelp, MemberNamesLeaveOutTheMarkAndStopAtEight) {
  struct Case {
    const char* name;
    const char* member;
  };
  const Case cases[] = {
      {"DIF$FERENTIATE", "DIFFEREN"}, {"ADD", "ADD"}, {"GETC$OEFFICIENT", "GETCOEFF"},
      {"SIMPR$EDUCE", "SIMPREDU"},     {"LOG", "LOG"}, {"WRE$STORE", "WRESTORE"},
  };
  for (const Case& c : cases) {
    // Eight characters and the terminating zero; a longer member name would overrun this buffer.
    char member[9];
    help_member_name(c.name, member);
    EXPECT_STREQ(member, c.member) << c.name;
  }
}

TEST_F(CalcHelp, ACommandWordShowsItsHelpMember) {
  struct Case {
    const char* line;
    const char* member;
  };
  // The short form of a name is enough, in either case; leading blanks are skipped, and a blank or
  // a parenthesis ends the word. The member column may hold a marked name, because it also goes
  // through help_member_name: FAC$TOR becomes FACTOR.
  const Case cases[] = {
      {"dif x", "DIFFEREN"}, {"  FAC", "FAC$TOR"}, {"log(x)", "LOG"}, {"SQRT", "SQRT"}, {"getc 1 x", "GETCOEFF"},
  };
  for (const Case& c : cases) {
    LoadedMembers.clear();
    command_help(c.line);
    char member[9];
    help_member_name(c.member, member);
    EXPECT_EQ(LoadedMembers, std::vector<std::string>{member}) << c.line;
  }
}

TEST_F(CalcHelp, WithoutTheLessonDataFileThereIsNoHelp) {
  // Only four callouts are put back after the reset, so help runs without the rest of the
  // fixture's. The typed command and HELP must then each give message 166 and still return
  // normally.
  reset_callouts();
  callouts.report_error = report_error;
  callouts.show_message = record_message;
  callouts.key_guide_mask = read_mask;
  callouts.set_key_guide_mask = write_mask;
  testing::internal::CaptureStderr();
  command_help("add");
  LPUSH(NIL);
  HELP();
  EXPECT_EQ(LPOP(), NIL);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Messages, (std::vector<int>{166, 166}));
}

TEST_F(CalcHelp, ALoadedMemberRunsInThePopUpWithEscAndBreakOff) {
  HelpMemberLoads = true;
  // While the member runs, the bits 0x80000000 and 0x01000000 are off, which turns 0xC1076100 into
  // 0x40076100; afterwards the whole mask must be back.
  Mask = 0xC1076100;
  command_help("ADD 1");
  EXPECT_EQ(HelpMemberRuns, 1);
  EXPECT_EQ(MasksWhileHelpRuns, std::vector<std::uint32_t>{0x40076100});
  EXPECT_EQ(Mask, 0xC1076100u);
  EXPECT_TRUE(PopupWindow.open);
  EXPECT_EQ(PopupWindow.frame_right, 319);
  EXPECT_EQ(PopupWindow.frame_bottom, 24);
}

TEST_F(CalcHelp, HelpShowsTheFirstGeneralPage) {
  HelpMemberLoads = true;
  LPUSH(NIL);
  HELP();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_EQ(StackTop, 0);
  EXPECT_EQ(HelpPage, 0);
  EXPECT_EQ(LoadedMembers, std::vector<std::string>{"help0"});

  LoadedMembers.clear();
  // A page other than 0 shows that the typed command resets the page itself; the word after it is
  // ignored.
  HelpPage = 5;
  command_help("help me");
  EXPECT_EQ(HelpPage, 0);
  EXPECT_EQ(LoadedMembers, std::vector<std::string>{"help0"});
}

TEST_F(CalcHelp, AnUnknownWordListsTheCommandsOfItsFirstLetter) {
  command_help("az");
  EXPECT_TRUE(LoadedMembers.empty());
  ASSERT_TRUE(PopupWindow.open);
  // ABS, ADD, ADDR$OW, ARROWS, AXE$S: one column of five rows.
  EXPECT_EQ(PopupWindow.frame_left, 0);
  // y grows upward, so the bottom is the smaller number: five rows of 10 pixels below 197 give
  // 147.
  EXPECT_EQ(PopupWindow.frame_top, 199);
  EXPECT_EQ(PopupWindow.frame_right, 136);
  EXPECT_EQ(PopupWindow.frame_bottom, 147);
  EXPECT_TRUE(text_at(screen(), "ABS", 4, 197, 1));
  EXPECT_TRUE(text_at(screen(), "ADD", 4, 187, 1));
  EXPECT_TRUE(text_at(screen(), "ADDR", 4, 177, 1));
  // The letters before the mark are drawn in colour 1 and the rest in colour 3 straight after
  // them: four letters of 8 pixels from x 4 end at 36.
  EXPECT_TRUE(text_at(screen(), "OW", 36, 177, 3));
  EXPECT_TRUE(text_at(screen(), "AXE", 4, 157, 1));
  EXPECT_TRUE(text_at(screen(), "S", 28, 157, 3));
}

TEST_F(CalcHelp, ALongListFillsTwoColumns) {
  command_help("s2");
  ASSERT_TRUE(PopupWindow.open);
  // 21 names beginning with S: two columns of eleven rows.
  EXPECT_EQ(PopupWindow.frame_right, 272);
  EXPECT_EQ(PopupWindow.frame_bottom, 197 - 110);
  EXPECT_TRUE(text_at(screen(), "SAV", 4, 197, 1));
  EXPECT_TRUE(text_at(screen(), "SOLU", 4, 97, 1));
  // The second column starts one column width further right, 4 + 136 = 140. The first holds eleven
  // names, down to 197 - 100 = 97, and the second the other ten, down to 107.
  EXPECT_TRUE(text_at(screen(), "SOL", 140, 197, 1));
  EXPECT_TRUE(text_at(screen(), "VEFOR", 164, 197, 3));
  EXPECT_TRUE(text_at(screen(), "SWA", 140, 107, 1));
}

TEST_F(CalcHelp, ALetterThatBeginsNoCommandIsReported) {
  for (const char* line : {"jump", "2x", "  q"}) {
    MessageTexts.clear();
    command_help(line);
    // The message names the first character that is not blank, in the case in which it was typed.
    const char first = std::string(line).find_first_not_of(' ') == std::string::npos
                           ? ' '
                           : line[std::string(line).find_first_not_of(' ')];
    EXPECT_EQ(MessageTexts, std::vector<std::string>{std::string("No command begins with ") + first + "."}) << line;
  }
  EXPECT_FALSE(PopupWindow.open);
  EXPECT_TRUE(LoadedMembers.empty());
}

TEST_F(CalcHelp, ABlankLineAsksForNothing) {
  command_help("   ");
  EXPECT_TRUE(MessageTexts.empty());
  EXPECT_TRUE(LoadedMembers.empty());
}

}  // namespace
