// How an open for reading ends: opened, missing (only when asked not to
// report it, and then nothing is reported) or failed.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "base/file_name.h"
#include "errors/errors.h"
#include "files/streams.h"
#include "startup/start_up.h"
#include "support/scratch_directory.h"
#include "terminal/terminal.h"

namespace {

void Ignore(const void*, std::size_t) {}

struct Opening {
  const char* Name;
  bool Report;
  InputOpening Expected;
  bool Reported;
};

// The name is passed as bytes and a length, without a terminating null, so it must fit in the
// buffer.
InputOpening Open(const std::string& name, bool report) {
  std::memcpy(FileName.FileNameBuffer, name.data(), name.size());
  FileName.FileNameLength = name.size();
  return OpenInputFile(0, report);
}

}  // namespace

TEST(InputOpening, SaysHowTheOpenEnded) {
  // For "absent" only the flag decides: false gives Missing and leaves LastError at -1, true gives
  // Failed and changes it.
  static const Opening openings[] = {
      {"present", false, InputOpening::Opened, false},
      {"present", true, InputOpening::Opened, false},
      {"absent", false, InputOpening::Missing, false},
      {"absent", true, InputOpening::Failed, true},
  };
  // The buffer must exist before Open copies a name into it; one that is already there is kept.
  if (FileName.FileNameBuffer == nullptr) AllocateWorkAreas();
  TerminalSinkForTests = &Ignore;
  ScratchDirectory scratch("opening");
  std::ofstream(scratch.Path() / "present") << "text";
  for (const Opening& o : openings) {
    // Reset for each row, so that an error reported by one open is not counted for the next.
    Errors.LastError = -1;
    EXPECT_EQ(o.Expected, Open((scratch.Path() / o.Name).string(), o.Report)) << o.Name << ' ' << o.Report;
    EXPECT_EQ(o.Reported, Errors.LastError != -1) << o.Name << ' ' << o.Report;
  }
  CloseInputFile(0);
  TerminalSinkForTests = nullptr;
}
