// The sample course seen from outside: its lessons run through
// `velmar --member` (or the whole course through sign-on) with key
// scripts and a fixed seed, the screen read from the snapshot the run
// leaves when its script runs out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/snapshot_fixture.h"

// A key script in which every key waits five seconds of the run's clock
// after the key before it was read: keys typed while a page is still
// drawing, or waiting out a lesson's own pauses, would be thrown away by
// the next flush of the keyboard.
inline std::string paced(const std::vector<std::string>& keys) {
  std::string script;
  for (const std::string& key : keys) script += "{wait 5}" + key;
  return script;
}

class SampleCourseTest : public SnapshotTest {
 protected:
  // Runs lesson `member` of the sample course with the seed and keys; the
  // screen at the end is left in end.png.
  ProgramRun run_member(const std::string& member, int seed, const std::string& keys) {
    write_host_file("k.keys", keys);
    return run_velmar({"--headless", "--seed=" + std::to_string(seed), "--member=" + member, "--keys=k.keys",
                       "--snap=end.png", VELMAR_SAMPLE_COURSE, "u.bkm", "."},
                      "", root);
  }
};
