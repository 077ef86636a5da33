// The fixture of the DOS file stand-in's tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/callouts.h"
#include "platform/dos_files.h"
#include "platform/options.h"
#include "support/temp_directory.h"

// A fresh directory that is the current directory while a test runs, and
// the DOS stand-in with no handles, host calls or drive mappings left over.
class DosFiles : public TempDirectoryTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TempDirectoryTest::SetUp());
    reset_host_file_calls();
    reset_callouts();
    platform_options.drive_directories = {};
  }

  void TearDown() override {
    dos_close_all();
    reset_host_file_calls();
    reset_callouts();
    platform_options.drive_directories = {};
    TempDirectoryTest::TearDown();
  }
};
