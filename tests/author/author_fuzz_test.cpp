// Fuzzing with fixed seeds and a bounded number of rounds: built files
// mutated (bit flips, cuts, random header and directory fields) and random
// files for the lookup, the loaders and the check; picture sources random and mutated
// for the compiler and the listing; PNGs mutated for the import.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "author/lesson_file_check.h"
#include "author/lesson_file_view.h"
#include "author/picture_listing.h"
#include "author/picture_render.h"
#include "author/picture_source.h"
#include "author/png_import.h"
#include "author/subcommands.h"
#include "lessons/help_members.h"
#include "lessons/lesson_file_fixture.h"
#include "lessons/member_directory.h"
#include "lessons/member_loader.h"
#include "lessons/picture_list.h"
#include "lessons/pictures.h"

namespace {

using namespace lesson_file_test;

// Damages valid inputs or makes up random ones, and checks that the readers, the check and the
// picture tools agree with each other instead of comparing against fixed outputs. The generators
// have fixed seeds, so a failing round comes back on the next run. BuiltFileFuzz builds one course
// and mutates copies of it for two tests: one compares reading from memory with reading through
// the file layer, the other loads members from files the check accepts. The picture tests send
// accepted input on through the compiler. Tests that skip refused input count what got through, so
// that they cannot pass without testing anything.
const char* const MemberNames[] = {"huffman", "contents", "menu", "intro", "help0", "factor", "title", "STOPSIGN", "x"};

class BuiltFileFuzz : public LessonFileTest {
 protected:
  // A course with one member of each kind, built by the tool.
  Bytes built_course() {
    std::filesystem::create_directories(root + "/c/lessons");
    std::filesystem::create_directories(root + "/c/help");
    std::filesystem::create_directories(root + "/c/pictures");
    std::string table(1753, '\0');
    table[3] = 1;
    // The record's name, at offsets 7 to 11. It has to match a lesson written below, as build
    // refuses a table that names a missing one.
    table[7] = 'i', table[8] = 'n', table[9] = 't', table[10] = 'r', table[11] = 'o';
    write_host_file("c/contents.bin", table);
    write_host_file("c/lessons/menu.bin", "the menu's own lesson code, 0123456789");
    write_host_file("c/lessons/intro.bin", std::string(300, 'i') + "an introduction");
    write_host_file("c/help/help0.bin", "the first page of help");
    write_host_file("c/help/factor.bin", "FACTOR");
    write_host_file("c/pictures/title.pic", "colour cyan\ncircle (100,100) 30\ntext (10,150) \"VELMAR\"\n");
    write_host_file("c/pictures/STOPSIGN.pic", "rect (10,20) (300,180)\nflood (11,21)\n");
    // run_build is called inside this process with relative names, so the test's directory has to
    // be the current one for it to find "c".
    const std::vector<std::string> words = {"c", "-o", "c.dat"};
    EXPECT_EQ(run_build(words), 0);
    const std::string file = read_host_file("c.dat");
    return Bytes(file.begin(), file.end());
  }

  // Random bytes after a header whose directory lands somewhere in them.
  static Bytes random_file(std::mt19937& random) {
    // Sizes run from 0 to 199. Files under 12 bytes are too short for a header and stay plain
    // noise, which tests the handling of a cut header.
    Bytes file(random() % 200);
    // At least a third of the bytes are zero on average, so short names and small numbers turn up
    // more often than in even noise.
    for (std::uint8_t& b : file) b = static_cast<std::uint8_t>(random() % 3 ? random() : 0);
    if (file.size() >= 12) {
      // Offsets run from 0 to 7 past the end of the file, so the directory mostly starts inside it
      // but can also miss it.
      const Bytes offset = word_swapped(static_cast<std::uint32_t>(random() % (file.size() + 8)));
      // Sizes run from 0 to 79 bytes: at most four whole entries of 16 bytes, and often not a
      // multiple of 16.
      const Bytes size = word_swapped(static_cast<std::uint32_t>(random() % 80));
      std::copy(offset.begin(), offset.end(), file.begin() + 4);
      std::copy(size.begin(), size.end(), file.begin() + 8);
    }
    return file;
  }

  // Takes the file by value, so the caller's built course stays whole from round to round. Four of
  // the five choices damage it in one way, and the fifth drops it for random bytes.
  static Bytes mutated(Bytes file, std::mt19937& random) {
    switch (random() % 5) {
      case 4:
        return random_file(random);
      case 0:  // bit flips
        // One to four flips. Two can hit the same bit and cancel out, so the result may equal the
        // input. The check for an empty file keeps the modulus from being zero.
        for (unsigned flips = 1 + random() % 4; flips > 0 && !file.empty(); --flips) {
          file[random() % file.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        }
        break;
      case 1:  // a cut
        // The new size can be anything from 0 to the full size, so both an empty and an uncut file
        // can result.
        file.resize(random() % (file.size() + 1));
        break;
      case 2: {  // a random header field
        // Picks offset 4 or 8, the directory's offset or its size. There is no bounds check here,
        // so the file passed in must have at least 12 bytes, as a built course does.
        const std::size_t at = 4 + 4 * (random() % 2);
        for (int i = 0; i < 4; ++i) {
          if (random() % 2) file[at + i] = static_cast<std::uint8_t>(random());
        }
        break;
      }
      default: {  // a random field of a directory entry
        // The entries follow the 12-byte header, 16 bytes each, with two 4-byte fields at 8 and
        // 12. The course has eight members, tree included, so index 8 falls just behind the last
        // entry: 12 + 128 + 8 is byte 148.
        const std::size_t entry = 12 + 16 * (random() % 9) + 8 + 4 * (random() % 2);
        for (int i = 0; i < 4 && entry + i < file.size(); ++i) {
          // A third of the replaced bytes become 0xFF, which makes very large values common, where
          // sums of offset and size could overflow.
          if (random() % 2) file[entry + i] = static_cast<std::uint8_t>(random() % 3 ? random() : 0xFF);
        }
        break;
      }
    }
    return file;
  }
};

TEST_F(BuiltFileFuzz, LookupAndLoadsAgreeInMemoryAndThroughTheFileLayer) {
  const Bytes built = built_course();
  // Damaged files make the loaders report errors in many of the rounds, so the report is replaced
  // by one that does nothing.
  callouts.report_error_text = [](const char*) {};
  std::mt19937 random(516);
  for (int round = 0; round < 2000; ++round) {
    const Bytes file = mutated(built, random);
    write_lesson_file(file);
    const char* name = MemberNames[random() % std::size(MemberNames)];
    // Reset for each round, so that expect_closed at the end judges this round's opens and closes
    // alone.
    FileOpens = FileCloses = 0;

    MemoryArchive archive{file};
    const ArchiveReader reader = memory_archive_reader(archive);
    const MemberLookup in_memory = find_member(reader, name);
    OpenLessonFile opened;
    ASSERT_TRUE(open_lesson_file(opened));
    const MemberLookup through_file = find_member(lesson_file_reader(opened), name);
    // Closed before the loads below, which take only a name and open the file for themselves.
    close_lesson_file(opened);
    ASSERT_EQ(in_memory.result, through_file.result) << round;
    ASSERT_EQ(in_memory.offset, through_file.offset) << round;
    ASSERT_EQ(in_memory.size, through_file.size) << round;

    const LoadOutcome from_memory = load_compressed_from(reader, name, decoding_destination());
    // Copied now because the next load may use the same decoding area. The value is a byte count
    // only without a fault, so after one the copy is empty and the comparison below passes
    // trivially.
    const Bytes decoded(decoding_destination().begin(),
                        decoding_destination().begin() + (from_memory.fault == LoadFault::None ? from_memory.value : 0));
    // A fresh pattern keeps bytes left by an earlier round from passing as this round's result.
    LessonSegment.fill(0xA5);
    ASSERT_EQ(load_compressed_member(name, LessonSegment), lesson_failure_number(from_memory)) << round;
    ASSERT_TRUE(std::equal(decoded.begin(), decoded.end(), LessonSegment.begin())) << round;

    // The help loader leaves the lesson as it was whenever it refuses.
    LessonSegment.fill(0x5A);
    if (!load_help_member(name)) {
      ASSERT_TRUE(std::all_of(LessonSegment.begin(), LessonSegment.end(), [](std::uint8_t b) { return b == 0x5A; }));
    } else {
      restore_kept_lesson();
    }
    expect_closed();
  }
}

TEST_F(BuiltFileFuzz, ACleanCheckMeansEveryMemberReadsAsTheSystemReadsIt) {
  const Bytes built = built_course();
  // The undamaged course must pass first, or the rounds below would say little about the check.
  EXPECT_FALSE(has_errors(check_lesson_file(built)));
  std::mt19937 random(61);
  int clean = 0;
  for (int round = 0; round < 10000; ++round) {
    const Bytes file = mutated(built, random);
    const Findings findings = check_lesson_file(file);
    // Done before the skip, so the text is tested for findings of rejected files too.
    for (const Finding& f : findings) ASSERT_FALSE(finding_line(f).empty());
    if (has_errors(findings)) continue;
    ++clean;
    MemoryArchive archive{file};
    const ArchiveReader reader = memory_archive_reader(archive);
    const DirectoryRead directory = read_directory(reader);
    const int count = directory_entries(directory).count;
    for (int i = 0; i < count; ++i) {
      // directory_entry takes only an index and so depends on what the last directory read left
      // behind. The loads below read through the same code and may disturb it, hence a new read on
      // each turn.
      read_directory(reader);
      const MemberName name = member_name_of(directory_entry(i));
      switch (member_kind_of(name.text.data())) {
        case MemberKind::Compressed:
          ASSERT_EQ(load_compressed_from(reader, name.text.data(), decoding_destination()).fault, LoadFault::None)
              << round << " " << name.text.data();
          break;
        case MemberKind::Picture: {
          std::array<std::uint8_t, PictureListLimit> buffer{};
          int failure = 0;
          // A negative result means a failure. The buffer holds exactly the largest list allowed.
          ASSERT_GE(read_picture_member(reader, name.text.data(), buffer, failure), 0) << round;
          break;
        }
        default:
          break;
      }
    }
  }
  // Flips in member bytes often leave a file the check accepts.
  EXPECT_GT(clean, 0);
}

// Joins 0 to 39 pieces without regard to grammar. Whole keywords and brackets let some sources
// compile, while the number too large for 32 bits, the non-ASCII letter and the stray quotes aim
// at the scanner's edges.
std::string random_source(std::mt19937& random) {
  static const char* const Pieces[] = {
      "colour ", "background ", "clear ", "style ", "width ", "dot ", "flood ", "block ", "rect ", "circle ",
      "arc ",    "line ",       "move ",  "text ",  "raw ",   "(",    ")",      ",",      " ",    "-",
      "1",       "37",          "400",    "2000",   "\"",     "\\n",  "\\x41",  "#",      "\n",   "white",
      "turn ",   "from ",       "to ",    "xor",    "ff ",    "\u03C0", "\t",   "\r",     "9999999999",
  };
  std::string source;
  for (std::size_t n = random() % 40; n > 0; --n) source += Pieces[random() % std::size(Pieces)];
  return source;
}

TEST(PictureSourceFuzz, AnySourceCompilesOrNamesPlacesInsideIt) {
  std::mt19937 random(5150);
  int compiled_cleanly = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string source = random_source(random);
    // About one source in five gets a byte of any value, which the pieces alone could not give,
    // such as a zero.
    if (random() % 5 == 0 && !source.empty()) source[random() % source.size()] = static_cast<char>(random());
    const CompiledPicture compiled = compile_picture_source(source, random() % 2 ? 2000 : 0);
    // One more than the newlines, because an error may stand after the last one: "dot \n" counts
    // as two lines.
    const int lines = 1 + static_cast<int>(std::count(source.begin(), source.end(), '\n'));
    for (const PictureSourceError& error : compiled.errors) {
      ASSERT_GE(error.line, 1);
      ASSERT_LE(error.line, lines);
      ASSERT_GE(error.column, 1);
      ASSERT_FALSE(error.message.empty());
    }
    if (!compiled.errors.empty()) continue;
    ++compiled_cleanly;
    // What compiled lists back as source that compiles to the same bytes
    // (a raw line joins nothing, and nothing else here is raw).
    const CompiledPicture again = compile_picture_source(list_picture_source(compiled.list), 0);
    ASSERT_TRUE(again.errors.empty()) << source;
    // Compares the pixels drawn, not the list bytes, so a listing that encodes the same picture
    // differently still passes.
    ASSERT_EQ(render_picture(again.list, false).pixels, render_picture(compiled.list, false).pixels) << source;
  }
  EXPECT_GT(compiled_cleanly, 100);
}

class PngFuzz : public TempDirectoryTest {};

TEST_F(PngFuzz, MutatedImagesAreImportedOrRefusedWithAMessage) {
  const CompiledPicture picture =
      compile_picture_source("colour cyan\ncircle (60,60) 30\nbackground magenta\nblock (1,1) (9,9)\n", 0);
  // The base image is made by the project's own PNG writer and must exist before it can be
  // mutated.
  ASSERT_TRUE(write_png("base.png", render_picture(picture.list, false)));
  const std::string base = read_host_file("base.png");
  std::mt19937 random(808);
  int imported = 0;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = base;
    switch (random() % 3) {
      case 0:
        for (unsigned flips = 1 + random() % 3; flips > 0; --flips) bytes[random() % bytes.size()] ^= 1 << (random() % 8);
        break;
      case 1:
        // Always at least one byte shorter, down to an empty file.
        bytes.resize(random() % bytes.size());
        break;
      default:
        // Hits bytes 8 to 32. A PNG starts with an 8-byte signature and its header chunk takes the
        // next 25: length, type, 13 data bytes and checksum.
        bytes[8 + random() % 25] = static_cast<char>(random());  // the header chunk
        break;
    }
    write_host_file("m.png", bytes);
    std::string source;
    if (!import_png("m.png", 0, 199, source)) continue;
    ++imported;
    // An image that is accepted, even a damaged one, must give source that compiles without
    // errors.
    EXPECT_TRUE(compile_picture_source(source, 0).errors.empty());
  }
  EXPECT_GT(imported, 0);
}

}  // namespace
