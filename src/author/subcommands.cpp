// The table of subcommands, the help text and the dispatch.
#include "author/subcommands.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "author/author_io.h"

namespace {

// The order here is the order of the help. The array size must match the number of entries: too
// many do not compile, and too few leave null names that the comparison in `run_author` cannot
// take.
constexpr std::array<Subcommand, 12> Subcommands = {{
    {"build", "DIR -o FILE.DAT", "builds a lesson data file from a course directory", run_build},
    {"list", "FILE.DAT", "lists the members: name, kind, offset, size, detail", run_list},
    {"extract", "FILE.DAT NAME [-o OUT]", "a member's bytes as stored", run_extract},
    {"decode", "FILE.DAT NAME [-o OUT]", "a compressed member's bytes, decoded", run_decode},
    {"check", "FILE.DAT [--coverage]", "everything the system would refuse or could not reach; with --coverage, also the opcodes and expression codes no member uses", run_check},
    {"picture", "SRC.pic|SRC.png [-o OUT]", "a picture member's bytes from a picture source or image", run_picture},
    {"unpicture", "FILE.DAT NAME | MEMBER.bin", "a picture member as picture source", run_unpicture},
    {"import-png", "IMAGE.png [--at=X,Y] [-o OUT.pic]", "a 4-colour image as picture source", run_import_png},
    {"render", "FILE.DAT NAME | SRC.pic | SRC.png -o OUT.png [--blue]", "a picture drawn as the system draws it",
     run_render},
    {"asm", "FILE.les [-o FILE.bin]", "lesson source assembled into a member's decoded bytes", run_asm},
    {"dis", "FILE.DAT NAME | FILE.bin", "a lesson or help member as lesson source, contents as course table source",
     run_dis},
    {"users", "new FILE TEACHER [--add-names=yes|no] [--erase-names=yes|no] [--print-score=yes|no] [--beep=on|off]"
              " | show FILE",
     "a new user list for a class, or what a user list holds", run_users},
}};

// The caller picks the stream: standard output when help was asked for, standard error when the
// subcommand is missing.
void print_usage(std::FILE* to) {
  std::fprintf(to, "usage: velmar-author SUBCOMMAND ...\n\n");
  for (const Subcommand& entry : Subcommands) {
    std::fprintf(to, "  %s %s\n      %s\n", entry.name, entry.usage, entry.summary);
  }
  std::fprintf(to, "\nExit codes: 0 done, 1 an input refused or damage found, 64 a usage error.\n");
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const Subcommand> subcommands() { return Subcommands; }

int run_author(int argc, char** argv) {
  // The program's own name is dropped, and the vector outlives the span handed to the routine
  // below.
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) {
    print_usage(stderr);
    return ExitUsage;
  }
  // This comes before the table search, so an entry named "help" would never be reached.
  if (words[0] == "--help" || words[0] == "help") {
    print_usage(stdout);
    return ExitDone;
  }
  for (const Subcommand& entry : Subcommands) {
    if (words[0] != entry.name) continue;
    // The routine sees only what follows its name: `render a.pic -o b.png` passes three words, and
    // a bare name passes an empty span.
    const int result = entry.run(std::span<const std::string>(words).subspan(1));
    // The routine has already said what is wrong, so only the usage line is added; its exit code
    // is returned unchanged in every case.
    if (result == ExitUsage) report(std::string("usage: velmar-author ") + entry.name + " " + entry.usage);
    return result;
  }
  report("velmar-author: unknown subcommand " + words[0] + " (velmar-author --help lists them)");
  return ExitUsage;
}
