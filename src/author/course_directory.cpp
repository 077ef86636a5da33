// Scanning the course directory: which files are sources, their names,
// and the refusal of everything else.
#include "author/course_directory.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "author/author_io.h"
#include "author/lesson_file_view.h"
#include "lessons/course_table.h"
#include "lessons/member_directory.h"

namespace fs = std::filesystem;

namespace {

// Collects the sources of a course directory and refuses whatever does not belong there.
// scan_course_directory walks the top level and the known folders and passes entries to one Scan,
// where take_file turns a file extension into a kind and take applies the name rules before
// appending the source. The Scan keeps its name map and its failed flag across all folders, so
// clashes between folders are found. A refusal does not stop the scan; it only makes the final
// result false, so one run reports every broken rule it meets.
struct Folder {
  const char* name;
  SourceKind compiled;  // the kind of NAME.bin (pictures: by extension)
};
constexpr Folder Folders[] = {{"lessons", SourceKind::Lesson}, {"help", SourceKind::Help},
                              {"pictures", SourceKind::PictureSource}};

// Whether `name` is 1 to 8 letters, digits or _.
bool valid_name(const std::string& name) {
  if (name.empty() || name.size() > MemberNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Both sides are upper-cased, so the callers may pass constants in whatever case they are written.
bool same_name(const std::string& a, const char* b) { return upper_cased_name(a) == upper_cased_name(b); }

// A README.md beside the sources is the authors' note on them.
constexpr char AuthorsNote[] = "README.md";

// The folder's entries in name order, hidden ones and the authors' notes
// left out.
std::vector<fs::directory_entry> folder_entries(const fs::path& folder, bool& failed) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  // The error_code forms do not throw. After an error the loop ends, the entries read so far are
  // still returned, and `failed` carries the failure.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    // Skipped entries never reach the refusal of unknown files; this holds for hidden folders too.
    if (file.starts_with(".") || same_name(file, AuthorsNote)) continue;
    entries.push_back(*it);
  }
  if (error) {
    report(folder.string() + ": cannot be read: " + error.message());
    failed = true;
  }
  // The iteration order of a directory is unspecified. Sorting makes the messages, and which of
  // two clashing files counts as the earlier one, the same on each run.
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  return entries;
}

struct Scan {
  std::vector<CourseSource>& sources;
  std::map<std::string, std::string> paths_by_name;  // upper-cased name -> path
  bool failed = false;

  void refuse(const std::string& message) {
    report(message);
    failed = true;
  }

  // Takes a source after the rules every NAME keeps.
  void take(SourceKind kind, const std::string& name, const std::string& path, bool stored) {
    if (!valid_name(name)) {
      refuse(path + ": the name \"" + name + "\" is not 1 to 8 letters, digits or _");
      return;
    }
    if (same_name(name, HuffmanMemberName)) {
      refuse(path + ": \"huffman\" is the name of the tool's own code tree");
      return;
    }
    // Only the two contents kinds may carry this name, so a file such as lessons/Contents.bin
    // stops here. A contents source that fails the next test can therefore only have met the other
    // contents file.
    const bool contents = kind == SourceKind::Contents || kind == SourceKind::ContentsSource;
    if (!contents && same_name(name, ContentsMemberName)) {
      refuse(path + ": \"contents\" is the course table, contents.bin at the top of the course");
      return;
    }
    // emplace leaves an existing entry alone, so `earlier` is the first path with this name. With
    // help/intro.bin and lessons/Intro.les both keys are INTRO; help is scanned first, so the
    // lesson is refused and the message names the help page.
    const auto [earlier, fresh] = paths_by_name.emplace(upper_cased_name(name), path);
    if (!fresh && contents) {
      refuse(path + ": the course table is given twice, also as " + earlier->second + " (keep one)");
      return;
    }
    if (!fresh) {
      refuse(path + ": its name is also " + earlier->second + "'s (names are compared without case)");
      return;
    }
    sources.push_back({kind, name, path, stored});
  }

  // One file of lessons/, help/ or pictures/.
  void take_file(const Folder& folder, const fs::directory_entry& entry) {
    const std::string path = entry.path().string();
    const std::string file = entry.path().filename().string();
    const std::string name = entry.path().stem().string();
    std::error_code error;
    // A subfolder fails this test as well, so folders are not searched deeper than one level.
    if (!entry.is_regular_file(error)) {
      refuse(path + ": unknown file (only NAME.bin, NAME.les" +
             std::string(folder.compiled == SourceKind::PictureSource ? ", NAME.pic, NAME.png" : "") +
             " belong here)");
      return;
    }
    if (folder.compiled == SourceKind::PictureSource) {
      // `member` becomes the source's `stored` flag: other pictures are still taken and must keep
      // the name rules, but are marked as not stored.
      const bool member = same_name(name, TitleMemberName) || same_name(name, StopSignMemberName);
      if (has_extension(file, ".pic")) return take(SourceKind::PictureSource, name, path, member);
      if (has_extension(file, ".png")) return take(SourceKind::PictureImage, name, path, member);
      if (has_extension(file, ".bin")) return take(SourceKind::PictureMember, name, path, member);
      refuse(path + ": unknown file (pictures are NAME.pic, NAME.png or NAME.bin)");
      return;
    }
    if (has_extension(file, ".bin") || has_extension(file, ".les")) return take(folder.compiled, name, path, true);
    refuse(path + ": unknown file (lessons and help pages are NAME.bin or NAME.les)");
  }
};

}  // namespace

std::string upper_cased_name(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool scan_course_directory(const std::string& directory, std::vector<CourseSource>& sources) {
  std::error_code error;
  if (!fs::is_directory(directory, error)) {
    report(directory + ": not a course directory");
    return false;
  }
  // The Scan appends to the caller's vector without clearing it, and the sort at the end covers
  // the whole vector.
  Scan scan{sources, {}};
  for (const fs::directory_entry& entry : folder_entries(directory, scan.failed)) {
    const std::string path = entry.path().string();
    const std::string file = entry.path().filename().string();
    const auto folder = std::find_if(std::begin(Folders), std::end(Folders),
                                     [&](const Folder& f) { return same_name(file, f.name); });
    // A plain file called help matches the folder's name but is no directory, so it ends in the
    // refusal below.
    if (folder != std::end(Folders) && entry.is_directory(error)) {
      for (const fs::directory_entry& inner : folder_entries(entry.path(), scan.failed)) scan.take_file(*folder, inner);
    } else if (same_name(file, "contents.bin") && entry.is_regular_file(error)) {
      scan.take(SourceKind::Contents, ContentsMemberName, path, true);
    } else if (same_name(file, "contents.txt") && entry.is_regular_file(error)) {
      scan.take(SourceKind::ContentsSource, ContentsMemberName, path, true);
    } else {
      scan.refuse(path + ": unknown file (a course holds contents.bin or contents.txt, lessons/, help/ and pictures/)");
    }
  }
  // take has refused names equal without case, so the sources it added have distinct keys and
  // their order does not depend on their folders.
  std::sort(sources.begin(), sources.end(), [](const CourseSource& a, const CourseSource& b) {
    return upper_cased_name(a.name) < upper_cased_name(b.name);
  });
  return !scan.failed;
}
