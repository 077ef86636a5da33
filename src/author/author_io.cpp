// Messages, files and the command line of the authoring tool.
#include "author/author_io.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Carries the tool's traffic with the outside: messages to standard error, whole files in, results
// out, and a command line sorted into an Invocation. A named output goes from write_output through
// write_output_with, which has create_temporary_beside reserve a name, lets a writer fill it and
// renames it over the target, so a failed write leaves the earlier file as it was. An empty path
// goes straight to standard output.
constexpr int TemporaryAttempts = 20;

// What the last failed file operation of the C library said.
std::string system_reason() { return std::strerror(errno); }

// Writes all of `bytes` to an open stream.
bool write_all(std::FILE* file, std::span<const std::uint8_t> bytes) {
  // The empty case is answered first, since the data pointer of an empty span may be null.
  return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Carries the span through the untyped context pointer to write_bytes_to. It borrows the bytes, so
// they must outlive the write_output_with call.
struct ByteOutput {
  std::span<const std::uint8_t> bytes;
};

bool write_bytes_to(const std::string& path, const void* context) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = write_all(file, static_cast<const ByteOutput*>(context)->bytes);
  // fclose stands first so that the file is closed even after a short write. It also flushes, so a
  // full disk may show only here.
  return std::fclose(file) == 0 && written;
}

// "X,Y" as two integers.
bool read_point_option(std::string_view value, int& x, int& y) {
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) return false;
  auto read_int = [](std::string_view digits, int& into) {
    // Six characters at most, sign included, keep the value within -99999 to 999999, so the sum
    // below cannot overflow.
    if (digits.empty() || digits.size() > 6) return false;
    std::size_t i = digits[0] == '-' ? 1 : 0;
    if (i == digits.size()) return false;
    int value = 0;
    for (; i < digits.size(); ++i) {
      if (digits[i] < '0' || digits[i] > '9') return false;
      value = value * 10 + (digits[i] - '0');
    }
    into = digits[0] == '-' ? -value : value;
    return true;
  };
  // "12,-5" splits at index 2 into x = 12 and y = -5. A second comma falls into the y part and is
  // refused as a non-digit.
  return read_int(value.substr(0, comma), x) && read_int(value.substr(comma + 1), y);
}

}  // namespace

void report(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

std::string text_of(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list copy;
  // The measuring pass uses up its argument list, so it gets a copy and the original stays fresh
  // for the pass that writes.
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  // The extra byte is the terminating zero, which lands on the string's own terminator.
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    report(path + ": cannot be read: " + system_reason());
    return false;
  }
  bytes.clear();
  std::uint8_t chunk[65536];
  bool failed = false;
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    // Tested before appending, so `bytes` never grows past the limit; a file of exactly `limit`
    // bytes passes.
    if (bytes.size() + got > limit) {
      report(path + text_of(": more than %zu bytes, too large for this tool", limit));
      std::fclose(file);
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
    // A short read means the end or an error, and ferror tells which. A file whose size is a
    // multiple of 65536 ends with a read of 0 bytes.
    if (got < sizeof chunk) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  if (failed) report(path + ": cannot be read: " + system_reason());
  return !failed;
}

bool create_temporary_beside(const std::string& path, std::string& temporary) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
    temporary = path + text_of(".tmp%08x", static_cast<unsigned>(random()));
    // "x": created here, never an existing file.
    if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) {
      std::fclose(file);
      return true;
    }
    // Only a name already taken is worth another draw; a missing directory or a denied permission
    // would fail the same way again.
    if (errno != EEXIST) break;
  }
  report(path + ": cannot write a file beside it: " + system_reason());
  return false;
}

bool write_output_with(const std::string& path, bool (*write)(const std::string& path, const void* context),
                       const void* context) {
  std::string temporary;
  if (!create_temporary_beside(path, temporary)) return false;
  if (!write(temporary, context)) {
    report(path + ": cannot be written: " + system_reason());
    std::remove(temporary.c_str());
    return false;
  }
  // The temporary lies in the target's directory, so this is normally a rename within one file
  // system, with no copying.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    report(path + ": cannot be put in place: " + system_reason());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool write_output(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) {
    const bool written = write_all(stdout, bytes) && std::fflush(stdout) == 0;
    if (!written) report("standard output: cannot be written");
    return written;
  }
  const ByteOutput output{bytes};
  return write_output_with(path, write_bytes_to, &output);
}

bool write_output(const std::string& path, std::string_view text) {
  return write_output(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool read_invocation(std::span<const std::string> arguments, const ArgumentRules& rules, Invocation& invocation) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "-o" && rules.takes_output) {
      if (i + 1 == arguments.size() || invocation.output_given) {
        report(invocation.output_given ? "-o is given twice" : "-o needs a file name");
        return false;
      }
      // The next word is taken whatever it looks like, so "-o --blue" names a file "--blue".
      invocation.output = arguments[++i];
      invocation.output_given = true;
      if (invocation.output.empty()) {
        report("-o needs a file name");
        return false;
      }
    } else if (word.rfind("--at=", 0) == 0 && rules.takes_at) {
      if (!read_point_option(std::string_view(word).substr(5), invocation.at_x, invocation.at_y)) {
        report("--at takes X,Y: " + word);
        return false;
      }
    } else if (word == "--blue" && rules.takes_blue) {
      invocation.blue = true;
    } else if (word.size() > 1 && word[0] == '-') {
      // Options that the rules do not allow also end here, because each test above includes its
      // permission. A lone "-" does not: it counts as a word.
      report("unknown option " + word);
      return false;
    } else {
      invocation.words.push_back(word);
    }
  }
  const int count = static_cast<int>(invocation.words.size());
  if (count < rules.least_words || count > rules.most_words) {
    report(count < rules.least_words ? "too few words" : "too many words");
    return false;
  }
  if (rules.needs_output && !invocation.output_given) {
    report("-o FILE is needed");
    return false;
  }
  return true;
}

// Only `name` is folded to lower case, so `extension` must be passed in lower case: "A.PIC"
// matches ".pic", but no name matches ".PIC".
bool has_extension(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  for (std::size_t i = 0; i < extension.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != extension[i]) return false;
  }
  return true;
}
