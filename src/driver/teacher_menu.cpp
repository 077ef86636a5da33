// The TEACHER MENU and the printing of the user list.
#include "driver/teacher_menu.h"

#include <cstring>

#include "driver/course_records.h"
#include "driver/editing_instructions.h"
#include "driver/menu_restart.h"
#include "driver/message_box.h"
#include "driver/printouts.h"
#include "driver/program_options.h"
#include "driver/screen_writing.h"
#include "driver/user_list_editor.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "lessons/menus.h"
#include "lessons/mode_flags.h"
#include "lessons/title_strip.h"
#include "platform/unwind.h"
#include "screen/printer.h"
#include "screen/timing.h"
#include "screen/windows.h"

namespace {

constexpr char MenuText[] =
    "   \x8D Edit USER LIST\n"
    "\n"
    "   \x8D Print USER LIST\n"
    "\n"
    "   \x8D Do a Lesson\n"
    "\n"
    "   \x8D Change Program Options\n"
    "\n"
    "   \x8D Finished\n";

constexpr char PrintInstructions[] =
    " To print the USER LIST:\n"
    "\n"
    " 1. Position paper properly in \n"
    "    your printer.\n"
    "\n"
    " 2. Turn your printer on.\n"
    "\n"
    " 3. Press \x8A\x8B.\n";

constexpr int MenuX = 0, MenuY = 159;
constexpr int PrintingX = 0, PrintingY = 119;
constexpr int Ink = 0, Paper = 1;
constexpr int MsgCheckPrinter = 28;
constexpr double PrintingNoticeSeconds = 1.0;
// "Finished" ends the program as a confirmed EXIT does.
constexpr int TeacherFinishedValue = -1;

// The keys of the menu (EXIT), and of its screens (EXIT and MENU).
constexpr KeyMask MenuKeys = {0x0100, 0x0000};
constexpr KeyMask ScreenKeys = {0x0100, 0x0800};

enum Choice { EditChoice = 1, PrintChoice, LessonChoice, OptionsChoice, FinishedChoice };

GraphicsContext& screen() { return MainWindow.context; }

// A clean main window under `title`.
void clear_screen_with_title(const char* title) {
  clear_window(screen());
  draw_title(MainWindow, title);
}

// The menu drawn, and its items: item 0, the resting place, 16 pixels left
// of item 1.
MenuItemList draw_teacher_menu() {
  set_key_guide_mask(MenuKeys.high, MenuKeys.low);
  clear_key_guides();
  set_foreground(screen(), Ink);
  set_background(screen(), Paper);
  clear_screen_with_title("TEACHER MENU");
  return write_menu(MenuX, MenuY, MenuText);
}

// "Do a Lesson": the teacher tries the course as a student would.
void start_teacher_lesson(const UserListImage& list) {
  set_current_user_name(slot_name(list, TeacherSlot));
  CurrentUser.mode = static_cast<std::uint8_t>(CourseMode::TeacherLesson);
}

}  // namespace

bool teacher_menu(UserListImage& list) {
  // MenuActive is cleared however the menu is left: "Do a Lesson", or an
  // unwind through it (EXIT, Finished, a fatal error).
  struct MenuActiveScope {
    ~MenuActiveScope() { MenuActive = false; }
  } menu_active_scope;
  MenuLevel = CourseStartRestart;
  int last_choice = 0;
  // MENU from any of the teacher's screens unwinds to here.
  const bool lesson = run_at_menu_restart(CourseStartRestart, [&](bool) {
    for (;;) {
      MenuActive = true;
      const MenuItemList items = draw_teacher_menu();
      const int choice = choose_menu_item(MainWindow, last_choice, items);
      last_choice = choice;
      set_key_guide_mask(ScreenKeys.high, ScreenKeys.low);
      switch (choice) {
        case EditChoice:
          edit_user_list(list, EditorRights::Teacher);
          break;
        case PrintChoice:
          print_user_list(list);
          break;
        case LessonChoice:
          start_teacher_lesson(list);
          return true;
        case OptionsChoice:
          change_options(list);
          break;
        case FinishedChoice:
          fatal_unwind(TeacherFinishedValue);
        default:
          break;
      }
    }
  });
  return lesson;
}

void print_user_list(const UserListImage& list) {
  clear_screen_with_title("PRINT USER LIST");
  write_at(MenuX, MenuY, PrintInstructions);
  wait_for_enter();
  if (!probe_printer()) {
    show_error(MsgCheckPrinter);
    return;
  }
  clear_screen_with_title("PRINT USER LIST");
  write_at(PrintingX, PrintingY, "    Your report is being sent\n       to the printer.");
  wait_seconds(PrintingNoticeSeconds);
  print_user_list_report(list);
}

void make_room_in_list(UserListImage& list) {
  show_editing_instructions();
  edit_user_list(list, EditorRights::EraseOnly);
}
