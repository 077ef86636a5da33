// The user list's durable writes through the real file layer: the whole
// list replaced (written beside it, committed, renamed over it, the
// directory committed), and the bookmark stored after an activity (a fresh
// read, then that write). The scratch directory is made inside the current
// directory, so that bench/compare_sqlite.py can time SQLite's durable
// commit on the same file system.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "driver/course_records.h"
#include "driver/file_layer.h"
#include "driver/program_state.h"
#include "driver/user_list.h"
#include "platform/callouts.h"
#include "platform/dos_files.h"

namespace {

constexpr const char* ListName = "class.bkm";

// A list of 30 students in a scratch directory of its own, ANN LEE signed
// on; false when the directory cannot be made.
bool start_list() {
  static std::string directory;
  if (directory.empty()) {
    char pattern[] = "/tmp/velmar-bench-list-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    directory = pattern;
  }
  if (chdir(directory.c_str()) != 0) return false;
  reset_callouts();
  reset_disk_records();
  watch_no_disks();
  Arguments.user_list_file = ListName;
  UserListImage image{};
  std::copy_n("SMITH", 5, image.begin());
  image[AddNamesOption] = 1;
  image[ErrorBeepOption] = 1;
  for (int slot = 1; slot <= 30; ++slot) {
    const std::string name = slot == 30 ? "ANN LEE" : "STUDENT " + std::to_string(slot);
    std::copy(name.begin(), name.end(), user_slot(image, slot));
  }
  UserListFile file;
  file_from_image(image, file);
  std::ofstream(ListName, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  CurrentUser = UserRecord{};
  std::copy_n("ANN LEE", 7, CurrentUser.name.begin());
  CurrentUser.b1 = 2;
  CurrentUser.b2 = 1;
  return true;
}

void BM_UserListDurableWrite(benchmark::State& state) {
  if (!start_list()) {
    state.SkipWithError("no scratch directory");
    return;
  }
  UserListImage image;
  read_user_list(image);
  for (auto _ : state) {
    ++user_slot(image, 30)[CountField];
    write_user_list(image);
  }
}
BENCHMARK(BM_UserListDurableWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_UserListSaveBookmark(benchmark::State& state) {
  if (!start_list()) {
    state.SkipWithError("no scratch directory");
    return;
  }
  for (auto _ : state) save_bookmark(60);
}
BENCHMARK(BM_UserListSaveBookmark)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
