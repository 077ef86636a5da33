// users new FILE TEACHER [options]: a fresh user list for a new class (the
// program never creates one); users show FILE: what a list holds.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "author/author_io.h"
#include "author/subcommands.h"
#include "lessons/user_list_format.h"

namespace {

// One yes/no option of the header: its option word, its byte, the words
// of its two values and its default.
struct HeaderOption {
  const char* option;  // "--add-names="
  int byte;
  const char* on;
  const char* off;
  bool default_on;
  const char* shown;  // its line in `users show`
};
constexpr std::array<HeaderOption, 4> HeaderOptions = {{
    {"--add-names=", AddNamesOption, "yes", "no", true, "students can add their names"},
    {"--erase-names=", EraseNamesOption, "yes", "no", false, "students can erase names from a full list"},
    {"--print-score=", PrintScoreOption, "yes", "no", false, "students can print the lesson score"},
    {"--beep=", ErrorBeepOption, "on", "off", true, "error beep"},
}};

// Reads one option word into the header; false when it is no option of
// ours or its value is neither of the two.
bool read_header_option(const std::string& word, UserListImage& image) {
  for (const HeaderOption& option : HeaderOptions) {
    const std::string_view name(option.option);
    if (!word.starts_with(name)) continue;
    const std::string_view value = std::string_view(word).substr(name.size());
    if (value != option.on && value != option.off) return false;
    image[option.byte] = value == option.on ? 1 : 0;
    return true;
  }
  return false;
}

// The teacher name as sign-on would compare it; false after a message when
// sign-on could never take it.
bool teacher_name_of(const std::string& typed, char (&name)[NameLimit + 1]) {
  for (char c : typed) {
    if (!name_box_character(c)) {
      report("the teacher name \"" + typed + "\" holds a character the name box cannot type (letters, digits and "
             "blanks only)");
      return false;
    }
  }
  std::string buffer = typed;
  normalise_name(buffer.data());
  const std::string_view normalised(buffer.c_str());
  if (normalised.empty() || normalised.size() > NameLimit) {
    report(text_of("the teacher name \"%s\" is %zu characters once normalised; a name has 1 to %d", typed.c_str(),
                   normalised.size(), NameLimit));
    return false;
  }
  std::fill(std::begin(name), std::end(name), '\0');
  normalised.copy(name, NameLimit);
  return true;
}

// Puts `bytes` at `path` as a new file, whole or not at all: written and
// committed beside it first, then linked into place, which fails when
// `path` exists.
bool create_new_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string temporary;
  if (!create_temporary_beside(path, temporary)) return false;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                 ::fsync(fd) == 0;
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) {
    report(path + ": cannot be written");
    ::unlink(temporary.c_str());
    return false;
  }
  const bool placed = ::link(temporary.c_str(), path.c_str()) == 0;
  const int link_error = errno;
  ::unlink(temporary.c_str());
  if (!placed) {
    report(path + (link_error == EEXIST ? ": exists already; a new list is never written over one"
                                        : ": cannot be put in place"));
    return false;
  }
  return true;
}

int users_new(std::span<const std::string> words) {
  std::vector<std::string> positional;
  UserListImage image{};
  for (const HeaderOption& option : HeaderOptions) image[option.byte] = option.default_on ? 1 : 0;
  for (const std::string& word : words) {
    if (word.starts_with("--")) {
      if (!read_header_option(word, image)) {
        report("unknown option or value " + word);
        return ExitUsage;
      }
    } else {
      positional.push_back(word);
    }
  }
  if (positional.size() != 2) {
    report(positional.size() < 2 ? "too few words" : "too many words");
    return ExitUsage;
  }
  char teacher[NameLimit + 1];
  if (!teacher_name_of(positional[1], teacher)) return ExitRefused;
  std::copy(std::begin(teacher), std::end(teacher), image.begin());
  UserListFile file;
  file_from_image(image, file);
  return create_new_file(positional[0], file) ? ExitDone : ExitRefused;
}

// A name field's bytes, any byte that is not a plain character written
// as \xHH.
std::string shown_name(std::string_view name) {
  std::string shown;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte < 0x7F ? std::string(1, c) : text_of("\\x%02X", byte);
  }
  return shown;
}

int users_show(std::span<const std::string> words) {
  if (words.size() != 1 || words[0].starts_with("--")) {
    report(words.size() != 1 ? "users show takes one file" : "unknown option " + words[0]);
    return ExitUsage;
  }
  std::vector<std::uint8_t> bytes;
  if (!read_whole_file(words[0], bytes, LargestInputFile)) return ExitRefused;
  const UserListFault fault = check_user_list_bytes(bytes);
  if (fault != UserListFault::None) {
    report(words[0] + ": refused: " + user_list_fault_text(fault));
    return ExitRefused;
  }
  UserListFile file;
  std::copy(bytes.begin(), bytes.end(), file.begin());
  UserListImage image;
  image_from_file(file, image);

  std::string out = "teacher: " + shown_name(slot_name(image, TeacherSlot)) + "\n";
  for (const HeaderOption& option : HeaderOptions) {
    out += std::string(option.shown) + ": " + (image[option.byte] != 0 ? option.on : option.off) + "\n";
  }
  for (int slot = FirstStudentSlot; slot <= LastStudentSlot; ++slot) {
    const std::uint8_t* record = user_slot(image, slot);
    if (record[0] == 0) continue;
    const unsigned seconds = slot_number(image, slot, TimeField);
    out += text_of("%2d  %-10s  %02u-%02u-%02u  %5u  %u:%02u%s\n", slot, shown_name(slot_name(image, slot)).c_str(),
                   record[BookmarkField], record[BookmarkField + 1], record[BookmarkField + 2],
                   static_cast<unsigned>(slot_number(image, slot, CountField)), seconds / 3600, seconds / 60 % 60,
                   record[AssignmentField] != 0 ? " *" : "");
  }
  return write_output("", out) ? ExitDone : ExitRefused;
}

}  // namespace

int run_users(std::span<const std::string> arguments) {
  if (arguments.empty()) {
    report("users needs new or show");
    return ExitUsage;
  }
  if (arguments[0] == "new") return users_new(arguments.subspan(1));
  if (arguments[0] == "show") return users_show(arguments.subspan(1));
  report("users: unknown word " + arguments[0] + " (new or show)");
  return ExitUsage;
}
