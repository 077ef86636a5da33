// DOS's directory search (find-first, find-next) over a host directory.
// The transfer area holds only the pattern and the last name found; each
// call lists the directory again and takes the smallest matching name
// after that one, so the entries come sorted, each once, however the
// directory changes between calls.
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/dos_files.h"

namespace {

// The widths of a DOS name's two fields.
constexpr int BaseWidth = 8;
constexpr int ExtensionWidth = 3;
constexpr int FieldsWidth = BaseWidth + ExtensionWidth;

// Only normal files are ever searched for.
constexpr int NormalFiles = 0;

// A name or pattern as DOS compares them: base and extension, each
// upper case and padded with blanks; '?' matches any one position.
using Fields = char[FieldsWidth];

DosAnswer found(std::int32_t value) { return {value, 0}; }
DosAnswer refused(std::uint16_t error) { return {-1, error}; }

// The characters DOS allows in a name besides letters and digits.
bool is_dos_name_char(unsigned char c) {
  return std::isalnum(c) || (c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr);
}

// Fills one field from `part` (`length` characters); a '*' fills the rest
// of the field with '?'. False when the part is too long for the field.
bool fill_field(const char* part, std::size_t length, char* field, int width, bool wildcards) {
  int at = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(part[i]);
    if (wildcards && c == '*') {
      while (at < width) field[at++] = '?';
      break;
    }
    if (at == width) return false;
    field[at++] = static_cast<char>(std::toupper(c));
  }
  while (at < width) field[at++] = ' ';
  return true;
}

// Splits a name at its one dot into the two fields. A name (not a
// pattern) must be a valid DOS name.
bool to_fields(const char* name, Fields& fields, bool pattern) {
  const char* dot = std::strchr(name, '.');
  const std::size_t base_length = dot ? static_cast<std::size_t>(dot - name) : std::strlen(name);
  const char* extension = dot ? dot + 1 : "";
  if (std::strchr(extension, '.') != nullptr) return false;
  if (!pattern) {
    if (base_length == 0) return false;
    for (const char* p = name; *p; ++p) {
      if (*p != '.' && !is_dos_name_char(static_cast<unsigned char>(*p))) return false;
    }
  }
  return fill_field(name, base_length, fields, BaseWidth, pattern) &&
         fill_field(extension, std::strlen(extension), fields + BaseWidth, ExtensionWidth, pattern);
}

bool fields_match(const Fields& pattern, const Fields& name) {
  for (int i = 0; i < FieldsWidth; ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

// The upper-case DOS form of a valid name ("NAME.EXT" or "NAME").
void dos_form(const char* name, char (&out)[DosNameSize]) {
  std::size_t i = 0;
  for (; name[i] != '\0' && i + 1 < DosNameSize; ++i) out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  if (i > 0 && out[i - 1] == '.') --i;
  out[i] = '\0';
}

// The directory part of a DOS pattern (up to and including its last '\',
// '/' or drive colon) and the name part after it.
void split_pattern(const std::string& pattern, std::string& directory, std::string& name) {
  const std::size_t cut = pattern.find_last_of("\\/:");
  directory = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
  name = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
}

bool is_host_directory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_regular_file(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Puts into `area.name` the smallest matching name after `after` (in DOS
// form); NoMoreFiles when there is none.
DosAnswer search(DosFindArea& area, const char* after) {
  std::string directory, name;
  split_pattern(area.pattern, directory, name);
  if (directory.find_first_of("*?") != std::string::npos) return refused(dos_error::PathNotFound);
  const std::string mapped = directory.empty() ? std::string() : dos_host_path(directory.c_str());
  const std::string host_directory = mapped.empty() ? std::string(".") : mapped;
  if (!is_host_directory(host_directory)) return refused(dos_error::PathNotFound);
  Fields wanted;
  if (!to_fields(name.c_str(), wanted, true)) return refused(dos_error::NoMoreFiles);

  DIR* dir = ::opendir(host_directory.c_str());
  if (!dir) return refused(dos_error::PathNotFound);
  char best[DosNameSize] = "";
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;  // hidden, and the two links
    Fields fields;
    if (!to_fields(entry->d_name, fields, false) || !fields_match(wanted, fields)) continue;
    char candidate[DosNameSize];
    dos_form(entry->d_name, candidate);
    if (std::strcmp(candidate, after) <= 0) continue;
    if (best[0] != '\0' && std::strcmp(candidate, best) >= 0) continue;
    if (!is_regular_file(host_directory + '/' + entry->d_name)) continue;
    std::memcpy(best, candidate, sizeof best);
  }
  ::closedir(dir);
  if (best[0] == '\0') return refused(dos_error::NoMoreFiles);
  std::memcpy(area.name, best, sizeof best);
  return found(0);
}

}  // namespace

DosAnswer dos_find_first(const char* pattern, int attributes, DosFindArea& area) {
  area = DosFindArea{};
  if (attributes != NormalFiles) return refused(dos_error::InvalidFunction);
  const std::size_t length = std::strlen(pattern);
  if (length >= sizeof area.pattern) return refused(dos_error::PathNotFound);
  std::memcpy(area.pattern, pattern, length + 1);
  return search(area, "");
}

DosAnswer dos_find_next(DosFindArea& area) {
  if (area.name[0] == '\0') return refused(dos_error::NoMoreFiles);
  char after[DosNameSize];
  std::memcpy(after, area.name, sizeof after);
  return search(area, after);
}
