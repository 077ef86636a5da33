// Compiling contents.txt and printing a course table back as source.
#include "author/course_table_source.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns contents.txt into the fixed-size course table and prints such a table back as source.
// compile_course_table splits each line into words, takes the identifier first, and lets
// read_record fill one record slot after another in a table that starts as zeros. The reading
// functions share one Compilation, which puts the current line on each error; reading goes on
// after an error, and the result is good only if the error list stays empty. In the other
// direction printed_name writes the quoting and escapes that read_name_value takes apart.
constexpr int KindByte = 0;
constexpr int StepByte = 13;
constexpr int ByteLimit = 255;

// One word of a line: its text and the column it starts at.
struct Word {
  // Quotes and backslashes are still in the text; read_name_value decodes them later.
  std::string text;
  int column;
};

// The compiler's state: the errors met and the line being read.
struct Compilation {
  std::vector<CourseSourceError>& errors;
  // Raised before each line is split, so the first line is reported as 1.
  int line = 0;

  void error(int column, std::string message) { errors.push_back({line, column, std::move(message)}); }
};

// Splits a line into words at blanks, a double-quoted part counting as one
// piece of its word; a # outside quotes ends the line. False for a quote
// left open.
bool split_words(std::string_view line, std::vector<Word>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    // Counting \r as a blank lets files with CRLF line ends read the same.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Word word{"", static_cast<int>(i) + 1};
    bool quoted = false;
    // A # also ends an unquoted word: step=2#note gives the word step=2, and the outer loop then
    // stops at the #.
    for (; i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#'));
         ++i) {
      // The backslash and the character after it are copied together, so an escaped quote does not
      // end the quoted part.
      if (line[i] == '\\' && quoted && i + 1 < line.size()) {
        word.text += line[i];
        word.text += line[++i];
        continue;
      }
      if (line[i] == '"') quoted = !quoted;
      word.text += line[i];
    }
    if (quoted) return false;
    words.push_back(std::move(word));
  }
  return true;
}

bool plain_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes a name value gives: plain characters, or a quoted text with
// the escapes \xHH, \\ and \". False after an error.
bool read_name_value(Compilation& c, const Word& word, std::string_view value, std::string& bytes) {
  bytes.clear();
  if (value.empty() || value[0] != '"') {
    // An empty value passes, since the test holds for no characters at all, and gives an empty
    // name.
    if (!std::all_of(value.begin(), value.end(), plain_name_character)) {
      c.error(word.column, "a name is letters, digits and _, or a text in double quotes: " + std::string(value));
      return false;
    }
    bytes = value;
    return true;
  }
  // The size test refuses a lone quote, which would otherwise count as both the opening and the
  // closing one.
  if (value.size() < 2 || value.back() != '"') {
    c.error(word.column, "text not closed: " + std::string(value));
    return false;
  }
  const std::string_view inside = value.substr(1, value.size() - 2);
  for (std::size_t i = 0; i < inside.size(); ++i) {
    if (inside[i] != '\\') {
      bytes += inside[i];
      continue;
    }
    if (i + 1 < inside.size() && (inside[i + 1] == '\\' || inside[i + 1] == '"')) {
      bytes += inside[++i];
    } else if (i + 3 < inside.size() && inside[i + 1] == 'x' && hex_digit(inside[i + 2]) >= 0 &&
               hex_digit(inside[i + 3]) >= 0) {
      // For \x41 this gives 4 * 16 + 1 = 65, the letter A. Exactly two digits are read, so a
      // following character that is also a hex digit stays text.
      bytes += static_cast<char>(hex_digit(inside[i + 2]) * 16 + hex_digit(inside[i + 3]));
      // Together with the loop's own step this passes the four characters of the escape.
      i += 3;
    } else {
      c.error(word.column, "unknown escape in " + std::string(value) + " (\\xHH, \\\\ and \\\" are known)");
      return false;
    }
  }
  return true;
}

// A decimal number within 0..`high`; false after an error.
bool read_number(Compilation& c, const Word& word, std::string_view field, std::string_view value, int high,
                 int& number) {
  // At most six digits keep the value within int, so std::stoi cannot throw. A sign is no digit,
  // so negative numbers are refused here.
  const bool digits = !value.empty() && value.size() <= 6 &&
                      std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  number = digits ? std::stoi(std::string(value)) : -1;
  if (!digits || number > high) {
    c.error(word.column, std::string(field) + " " + std::string(value) + " is out of its range 0.." +
                             std::to_string(high));
    return false;
  }
  return true;
}

// levels=B1[-B2[-B3]].
bool read_levels(Compilation& c, const Word& word, std::string_view value, std::uint8_t* levels) {
  for (int count = 0;; ++count) {
    if (count == 3) {
      c.error(word.column, "levels are at most three numbers, b1-b2-b3");
      return false;
    }
    // For 2-1 the first round reads 2 and cuts the value down to 1; the second finds no dash and
    // returns, leaving the third level at the zero the table was filled with. A trailing dash
    // leaves an empty value, which read_number refuses.
    const std::size_t dash = value.find('-');
    int number;
    if (!read_number(c, word, "a level", value.substr(0, dash), ByteLimit, number)) return false;
    levels[count] = static_cast<std::uint8_t>(number);
    if (dash == std::string_view::npos) return true;
    value.remove_prefix(dash + 1);
  }
}

// The fields of one record line, by name.
struct RecordFields {
  bool levels = false, member = false, kind = false, step = false;
};

// Reads the key=value words of a record line into `record`; false after
// an error. `end` allows only member= and step=.
bool read_record(Compilation& c, const std::vector<Word>& words, bool end, const MemberCheck& member_exists,
                 std::uint8_t* record) {
  RecordFields given;
  // These defaults are set before the words are read, so a given kind= or step= replaces them.
  // print_course_table leaves out exactly these values and must change with them.
  record[KindByte] = end ? 0 : 1;
  record[StepByte] = end ? 0 : 1;
  bool good = true;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const Word& word = words[i];
    const std::size_t equals = word.text.find('=');
    const std::string field = word.text.substr(0, equals);
    // The view is made before the substr on purpose: std::string::substr would return a temporary
    // and leave the view dangling.
    const std::string_view value =
        equals == std::string::npos ? std::string_view() : std::string_view(word.text).substr(equals + 1);
    // The pointer says which field the word names and is also where its being given is noted; null
    // means an unknown field.
    bool* seen = field == "levels" ? &given.levels
                 : field == "member" ? &given.member
                 : field == "kind"   ? &given.kind
                 : field == "step"   ? &given.step
                                     : nullptr;
    if (!seen || (end && (seen == &given.levels || seen == &given.kind))) {
      c.error(word.column, "unknown field " + field + (end ? " (an end record takes member= and step=)" : ""));
      good = false;
      continue;
    }
    if (equals == std::string::npos) {
      c.error(word.column, field + " needs a value: " + field + "=...");
      good = false;
      continue;
    }
    if (*seen) {
      c.error(word.column, "field " + field + " given twice");
      good = false;
      continue;
    }
    *seen = true;
    int number = 0;
    if (seen == &given.levels) {
      // read_levels stands left of &&, so it runs and reports its errors even when an earlier word
      // was bad.
      good = read_levels(c, word, value, record + 1) && good;
    } else if (seen == &given.kind || seen == &given.step) {
      if (read_number(c, word, field, value, ByteLimit, number)) {
        // The cast loses nothing, as read_number has limited the value to ByteLimit.
        record[seen == &given.kind ? KindByte : StepByte] = static_cast<std::uint8_t>(number);
      } else {
        good = false;
      }
    } else {
      std::string name;
      if (!read_name_value(c, word, value, name)) {
        good = false;
      } else if (name.size() > ActivityNameSize) {
        c.error(word.column, "member name of " + std::to_string(name.size()) + " bytes; a record holds " +
                                 std::to_string(ActivityNameSize));
        good = false;
      } else {
        // The bytes behind a shorter name stay zero from the filled table and end the name. A name
        // of the full ActivityNameSize has no zero after it.
        std::copy(name.begin(), name.end(), record + ActivityNameOffset);
        // The lookup stops at the first NUL: for "ab\x00cd" the check asks for ab, while all five
        // bytes are stored in the record.
        const std::string_view found(name.c_str());
        if (!end && member_exists && !member_exists(found)) {
          c.error(word.column, "member \"" + std::string(found) + "\" is no lesson member of the course");
          good = false;
        }
      }
    }
  }
  // A field counts as given even when its value was bad, so a wrong levels= is not reported as
  // missing too. words[0] exists because empty lines never get here.
  if (!end && (!given.levels || !given.member)) {
    c.error(words[0].column, "an activity needs levels= and member=");
    return false;
  }
  // Tested only after all words were good, since a failed field may have left its bytes at zero.
  if (good && !end && is_end_record(record)) {
    c.error(words[0].column, "kind 0 and levels 0-0-0 make the end record: write end");
    return false;
  }
  return good;
}

// How a name field prints: plain when it is plain characters ended by
// zero bytes, else quoted with every other byte escaped.
std::string printed_name(const std::uint8_t* bytes, int size) {
  // Only zeros at the end are dropped, as compiling fills them in again. A zero inside the name
  // stays and is printed as \x00.
  int length = size;
  while (length > 0 && bytes[length - 1] == 0) --length;
  const std::string_view name(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  // An empty name is not printed plain but falls through to a pair of quotes.
  if (!name.empty() && std::all_of(name.begin(), name.end(), plain_name_character)) return std::string(name);
  std::string quoted = "\"";
  for (char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      quoted += '\\';
      quoted += ch;
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += ch;
    } else {
      // Four characters and the closing NUL fill the buffer. Reading the byte as unsigned keeps
      // values from 0x80 up at two digits.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      quoted += escape;
    }
  }
  return quoted + "\"";
}

}  // namespace

bool compile_course_table(std::string_view source, const MemberCheck& member_exists, CourseTableBytes& table,
                          std::vector<CourseSourceError>& errors) {
  // Zero bytes are what make each record the source does not give an end record, and they clear
  // whatever the caller's table held.
  table.fill(0);
  errors.clear();
  Compilation c{errors};
  bool course_given = false, end_given = false;
  int records = 0;
  std::vector<Word> words;
  std::size_t start = 0;
  // With <= an empty source or one ending in a newline gives one last empty line, which is
  // skipped; start then lies past the size and the loop ends.
  while (start <= source.size()) {
    std::size_t stop = source.find('\n', start);
    if (stop == std::string_view::npos) stop = source.size();
    const std::string_view line = source.substr(start, stop - start);
    start = stop + 1;
    ++c.line;
    if (!split_words(line, words)) {
      c.error(static_cast<int>(line.find('"')) + 1, "text not closed");
      continue;
    }
    if (words.empty()) continue;
    const Word& first = words[0];
    if (!course_given && first.text != "course") {
      c.error(first.column, "the first line gives the course identifier: course ID");
      // Set although no identifier was read, so the missing first line is reported once and not
      // for each line that follows. The line itself is still read as a record.
      course_given = true;
    }
    if (first.text == "course") {
      std::string identifier;
      if (course_given) {
        c.error(first.column, "the course identifier is given once, on the first line");
      } else if (words.size() != 2) {
        c.error(first.column, "course takes one identifier: course ID");
      } else if (read_name_value(c, words[1], words[1].text, identifier)) {
        if (identifier.size() > CourseIdentifierSize) {
          c.error(words[1].column, "a course identifier of " + std::to_string(identifier.size()) +
                                       " bytes; the table holds " + std::to_string(CourseIdentifierSize));
        } else {
          std::copy(identifier.begin(), identifier.end(), table.begin());
        }
      }
      course_given = true;
      continue;
    }
    const bool end = first.text == "end";
    if (!end && first.text != "activity") {
      c.error(first.column, "unknown line " + first.text + " (course, activity or end)");
      continue;
    }
    if (records == ActivityRecordCount) {
      c.error(first.column, "a record past the " + std::to_string(ActivityRecordCount) + " the table holds");
      continue;
    }
    std::uint8_t* record = table.data() + CourseIdentifierSize + records * ActivityRecordSize;
    // The result is not needed, since a failure has already added an error. The slot is used up
    // all the same, so the count of records stays that of the lines.
    read_record(c, words, end, member_exists, record);
    end_given = end_given || end;
    ++records;
    // An end line anywhere before satisfies this, because navigation stops there and the later
    // records may fill the table.
    if (records == ActivityRecordCount && !end_given) {
      c.error(first.column, "the table's last record, and no end record: 124 activities at most");
    }
  }
  // Reached when the source has no lines but blank ones and comments, so there is no better place
  // to name than the start.
  if (!course_given) errors.push_back({1, 1, "the first line gives the course identifier: course ID"});
  return errors.empty();
}

std::string print_course_table(std::span<const std::uint8_t, ContentsSize> table) {
  std::string out = "course " + printed_name(table.data(), CourseIdentifierSize) + "\n";
  // Ends as the index of the last record with a byte that is not zero, or -1 when there is none.
  int last = ActivityRecordCount - 1;
  const auto all_zero = [&](int index) {
    const std::uint8_t* record = table.data() + CourseIdentifierSize + index * ActivityRecordSize;
    return std::all_of(record, record + ActivityRecordSize, [](std::uint8_t b) { return b == 0; });
  };
  while (last >= 0 && all_zero(last)) --last;
  // Records behind an end are printed as well, and an all-zero record between others prints as a
  // bare end, so each later record keeps its slot when compiled again.
  for (int index = 0; index <= last; ++index) {
    const std::uint8_t* record = table.data() + CourseIdentifierSize + index * ActivityRecordSize;
    const bool end = is_end_record(record);
    const bool named = std::any_of(record + ActivityNameOffset, record + ActivityNameOffset + ActivityNameSize,
                                   [](std::uint8_t b) { return b != 0; });
    if (end) {
      out += "end";
      if (named) out += " member=" + printed_name(record + ActivityNameOffset, ActivityNameSize);
      // An end record defaults to step 0 and an activity to step 1, so the two branches leave out
      // different values.
      if (record[StepByte] != 0) out += " step=" + std::to_string(record[StepByte]);
      out += "\n";
      continue;
    }
    char levels[16];
    // The longest text, 255-255-255, is 11 characters and fits with its NUL.
    std::snprintf(levels, sizeof levels, "%u-%u-%u", record[1], record[2], record[3]);
    // member= is printed even without a name, because read_record refuses an activity that lacks
    // the field.
    out += std::string("activity levels=") + levels +
           " member=" + (named ? printed_name(record + ActivityNameOffset, ActivityNameSize) : "\"\"");
    if (record[KindByte] != 1) out += " kind=" + std::to_string(record[KindByte]);
    if (record[StepByte] != 1) out += " step=" + std::to_string(record[StepByte]);
    out += "\n";
  }
  // A table whose last record is an activity ends with zero bytes, the end
  // record the compiler puts there itself; saying so keeps it readable.
  if (last < 0 || !is_end_record(table.data() + CourseIdentifierSize + last * ActivityRecordSize)) {
    // When the last slot holds an activity no slot is left, and an end line would be refused as a
    // record past the table.
    if (last < ActivityRecordCount - 1) out += "end\n";
  }
  return out;
}
