// What the tests of the user list, sign-on and the course share: the whole
// driver set up in-process as a run sets it up, in a fresh directory with a
// small lesson data file and a user list, typed keys, a look at the screen
// at each Ctrl-Break of the script, the messages shown, and a run of a
// piece of the driver that reports how it ended.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "driver/course_records.h"
#include "driver/driver_callouts.h"
#include "driver/file_layer.h"
#include "driver/main_loop.h"
#include "driver/menu_restart.h"
#include "driver/program_state.h"
#include "driver/sign_on.h"
#include "lessons/course_table.h"
#include "lessons/hot_keys.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/load_areas.h"
#include "lessons/menus.h"
#include "lessons/mode_flags.h"
#include "lessons/user_list_format.h"
#include "lisp/machine_flags.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/dos_files.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/keyguide_service.h"
#include "platform/options.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/sound.h"
#include "screen/windows.h"
#include "support/course_table_bytes.h"
#include "support/frame_probe.h"
#include "support/temp_directory.h"
#include "support/user_list_bytes.h"

namespace course_test {

using Bytes = std::vector<std::uint8_t>;
using Frame = std::array<std::uint8_t, CgaMemorySize>;

// The screen at each Ctrl-Break of the script.
inline std::vector<Frame> frames;
inline void record_frame() { frames.push_back(CgaMemory); }

// A text expected at a place of the screen looked at, in its colours.
struct ShownText {
  int look;  // which look (0 the first)
  std::string text;
  int x, y, ink, paper;
};

// Checks that each text stands where it is expected at its look.
inline void expect_shown(const std::vector<ShownText>& shown) {
  for (const ShownText& s : shown) {
    ASSERT_LT(s.look, static_cast<int>(frames.size())) << s.text;
    EXPECT_TRUE(text_at(frames[s.look].data(), s.text, s.x, s.y, s.ink, s.paper))
        << "look " << s.look << ": " << s.text << " at " << s.x << "," << s.y;
  }
}

// Every text shown in the message box, in order. The line editor's counts
// of keys it did not type are batch mode's own reports (its lines are typed
// whole), not messages of a run, and are left out.
inline std::vector<std::string> messages;
inline void record_event(char kind, const char* text) {
  const std::string shown = text;
  if (kind != '!' || shown.starts_with("Key not accepted here") || shown.starts_with("Line too long")) return;
  messages.push_back(shown);
}

// User lists written by the tests.
using user_lists::ListOptions;
using user_lists::Student;
using user_lists::user_list_bytes;

// One activity record, and a "contents" member of identifier "T1".
using Activity = CourseRecord;
inline Bytes contents_bytes(const std::vector<Activity>& activities) { return course_table_bytes("T1", activities); }

// The course of the tests: 1-0-0 intro, 2-1-0 alg1, 2-2-1 alg2a, 2-2-2 alg2b.
inline const std::vector<Activity> TestCourse = {
    {1, 1, 0, 0, "intro"}, {1, 2, 1, 0, "alg1"}, {1, 2, 2, 1, "alg2a"}, {1, 2, 2, 2, "alg2b"}};

// How a piece of the driver ended.
enum class Ended { Returned, Fatal, ScriptRanOut };
struct Outcome {
  Ended ended;
  int value;  // the unwind's value or the platform's exit code; 0 on return
  bool operator==(const Outcome&) const = default;
};
inline void PrintTo(const Outcome& o, std::ostream* os) {
  static const char* const Names[] = {"returned", "fatal", "script ran out"};
  *os << Names[static_cast<int>(o.ended)] << " " << o.value;
}
inline constexpr Outcome ReturnedNormally = {Ended::Returned, 0};
inline Outcome fatal(int value) { return {Ended::Fatal, value}; }
inline constexpr Outcome ScriptRanOut = {Ended::ScriptRanOut, 240};

// The fixture course as the build made it.
inline std::string fixture_course_file() { return whole_file(std::string(VELMAR_TEST_COURSES) + "/course.dat"); }

// A lesson data file: "VL" 01 00, the directory at 12 with its end entry,
// the members back to back after it.
struct Member {
  std::string name;
  Bytes bytes;
};
inline void append_word_swapped(Bytes& to, std::uint32_t value) {
  to.insert(to.end(), {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24),
                       static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}
inline Bytes lesson_file_bytes(const std::vector<Member>& members) {
  const std::uint32_t directory_size = 16 * static_cast<std::uint32_t>(members.size() + 1);
  Bytes file = {'V', 'L', 1, 0};
  append_word_swapped(file, 12);
  append_word_swapped(file, directory_size);
  std::uint32_t offset = 12 + directory_size;
  for (const Member& m : members) {
    Bytes name(8, 0);
    std::copy_n(m.name.begin(), std::min<std::size_t>(m.name.size(), 8), name.begin());
    file.insert(file.end(), name.begin(), name.end());
    append_word_swapped(file, offset);
    append_word_swapped(file, static_cast<std::uint32_t>(m.bytes.size()));
    offset += static_cast<std::uint32_t>(m.bytes.size());
  }
  file.insert(file.end(), 16, 0);
  for (const Member& m : members) file.insert(file.end(), m.bytes.begin(), m.bytes.end());
  return file;
}

class CourseTest : public TempDirectoryTest {
 protected:
  static constexpr const char* LessonFile = "LESSONS.DAT";
  static constexpr const char* ListFile = "class.bkm";

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TempDirectoryTest::SetUp());
    reset_platform();
    reset_callouts();
    reset_host_file_calls();
    reset_disk_records();
    platform_options = PlatformOptions{};
    initialise_lisp_machine();
    reset_key_guide_service();
    close_all_windows();
    reset_windows();
    reset_drawing_target();
    CgaMemory.fill(0);
    reset_hot_key_hooks();
    install_driver_callouts();
    callouts.batch_event = record_event;
    ctrl_break_handler = record_frame;
    KeyGuideMask = {0, 0};
    DrawnKeyGuideMask = {0, 0};
    InCalculator = false;
    MenuActive = false;
    SigningOn = false;
    DeferRunning = false;
    BreakFlag = false;
    ErrorBeepEnabled = true;
    Arguments = ProgramArguments{LessonFile, ListFile, ".\\", "", false};
    set_lesson_file_name(LessonFile);
    reset_course_records();
    reset_menu_restarts();
    reset_teacher_hooks();
    frames.clear();
    messages.clear();
  }

  void TearDown() override {
    close_all_windows();
    dos_close_all();
    reset_host_file_calls();
    reset_disk_records();
    reset_hot_key_hooks();
    reset_teacher_hooks();
    reset_platform();
    reset_callouts();
    platform_options = PlatformOptions{};
    InCalculator = MenuActive = SigningOn = false;
    TempDirectoryTest::TearDown();
  }

  // Types `script` (key-script syntax) from now on.
  static void type_keys(const std::string& script) {
    std::vector<KeyEvent> events;
    KeyScriptError error;
    ASSERT_TRUE(parse_key_script(script, events, error)) << error.message;
    play_key_script(events);
  }

  // Runs `body` and tells how it ended.
  static Outcome run(const std::function<void()>& body) {
    try {
      body();
      return ReturnedNormally;
    } catch (const FatalUnwind& unwind) {
      return fatal(unwind.value);
    } catch (const PlatformExit& exit) {
      return {Ended::ScriptRanOut, exit.code};
    }
  }

  void write_bytes(const std::string& path, const Bytes& bytes) {
    write_host_file(path, std::string(bytes.begin(), bytes.end()));
  }
  Bytes read_bytes(const std::string& path) {
    const std::string text = read_host_file(path);
    return Bytes(text.begin(), text.end());
  }

  // The lesson data file with "contents", an empty "title" and "STOPSIGN",
  // and `more` members.
  void write_course(const std::vector<Activity>& activities, std::vector<Member> more = {}) {
    more.push_back({"contents", contents_bytes(activities)});
    more.push_back({"title", {0, 0}});
    more.push_back({"STOPSIGN", {0, 0}});
    write_bytes(LessonFile, lesson_file_bytes(more));
  }

  // The names of the files in the directory, sorted.
  std::vector<std::string> directory_names() { return names_in_directory(root); }
};

}  // namespace course_test
