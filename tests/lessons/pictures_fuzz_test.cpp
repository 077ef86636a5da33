// Random display lists and picture members, with fixed seeds: the runner
// reads nothing outside lists held in buffers of exactly their size, ends
// with the pen and cursor the walker's own tracking gives, and
// show_picture draws what run_picture draws from the same bytes or unwinds
// with one of its numbers, the file closed.
#include <gtest/gtest.h>

#include <random>

#include "lesson_file_fixture.h"
#include "lessons/member_loader.h"
#include "lessons/picture_list.h"
#include "lessons/pictures.h"
#include "platform/bios.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"

namespace {

using namespace lesson_file_test;

// Lists made mostly of command bytes and pairs, so that items are long.
Bytes random_list(std::mt19937& random) {
  static constexpr std::uint8_t Commands[] = {0x0F, 0x24, 0x25, 0x26, 0x2A, 0x2C, 0x2E, 0x2F, 0x30, 0x31, 0x33, 0x35,
                                              0x37, 0x38, 0x39, 0x3E, 0x3F, 0x27, 0x00, 0x13};
  Bytes list(random() % 120);
  for (std::uint8_t& b : list) {
    const unsigned pick = random() % 4;
    b = pick == 0 ? Commands[random() % std::size(Commands)] : static_cast<std::uint8_t>(random());
  }
  return list;
}

TEST(PictureFuzz, RandomListsStayInsideAndEndWhereTheWalkerSays) {
  std::mt19937 random(2024);
  std::array<std::uint8_t, FrameBufferSize> frame{};
  set_drawing_target(frame.data());
  for (int round = 0; round < 10000; ++round) {
    const Bytes made = random_list(random);
    std::vector<std::uint8_t> list(made);  // exactly its size, on the heap
    Window window{};
    window.context = full_screen_context();
    if (round % 2) set_clip(window.context, 0, 12, ScreenRight, ScreenTop);
    run_picture(window, list);
    const PicturePositions tracked = picture_end_positions(list);
    ASSERT_EQ(window.context.pen_x, tracked.pen_x) << round;
    ASSERT_EQ(window.context.pen_y, tracked.pen_y) << round;
    ASSERT_EQ(window.context.cursor_x, tracked.cursor_x) << round;
    ASSERT_EQ(window.context.cursor_y, tracked.cursor_y) << round;
    ASSERT_GE(window.context.foreground, 0);
    ASSERT_LE(window.context.foreground, 3);
    ASSERT_LE(window.context.line_width, 63);
  }
  reset_drawing_target();
}

class ShowPictureFuzz : public LessonFileTest {};

TEST_F(ShowPictureFuzz, RandomMembersDrawAsTheirBytesOrUnwindWithTheirNumber) {
  std::mt19937 random(77);
  std::array<std::uint8_t, FrameBufferSize> expected{};
  for (int round = 0; round < 400; ++round) {
    Bytes list = random_list(random);
    Bytes member = {static_cast<std::uint8_t>(list.size() >> 8), static_cast<std::uint8_t>(list.size())};
    append(member, list);
    // Now and then a length that says more than is there, or too much.
    if (random() % 5 == 0) member[1] = static_cast<std::uint8_t>(member[1] + 1 + random() % 10);
    if (random() % 9 == 0) member[0] = static_cast<std::uint8_t>(8 + random() % 240);
    if (random() % 7 == 0) member.resize(random() % 3);
    write_lesson_file(lesson_file({{"title", member}}));
    FileOpens = FileCloses = 0;

    CgaMemory.fill(0);
    reset_windows();
    int number = 0;
    try {
      show_picture(MainWindow, "title");
    } catch (const FatalUnwind& unwind) {
      number = unwind.value;
    }
    expect_closed();
    const int length = member.size() >= 2 ? (member[0] << 8) | member[1] : -1;
    const bool readable = length >= 0 && length <= PictureListLimit && member.size() >= 2u + length;
    ASSERT_EQ(number, readable ? 0 : BadPictureNumber) << round;
    if (!readable) continue;

    expected.fill(0);
    set_drawing_target(expected.data());
    reset_windows();
    run_picture(MainWindow, std::span<const std::uint8_t>(member).subspan(2, length));
    reset_drawing_target();
    ASSERT_EQ(expected, CgaMemory) << round;
  }
  reset_windows();
}

}  // namespace
