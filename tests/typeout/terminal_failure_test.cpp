// A terminal that can no longer be written ends the program with status 1,
// once, without hanging and without writing anywhere else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/descriptor_reads.h"
#include "support/program_start.h"

namespace {

struct Outcome {
  int Status = -1;  // exit status, -1 when the program did not exit normally
  std::string Error;
};

// Runs the editor with the keys on fd 0 and fd 1 on the given descriptor.
Outcome RunWithOutput(int output, const std::string& keys) {
  int input[2], error[2];
  if (pipe(input) != 0 || pipe(error) != 0) return {};
  // The keys fit in the pipe, so they are all there before the editor starts
  // and no write can meet a reader that has already gone.
  const ssize_t written = write(input[1], keys.data(), keys.size());
  EXPECT_EQ(written, static_cast<ssize_t>(keys.size()));
  close(input[1]);
  const pid_t child = StartProgram({.Input = input[0], .Output = output, .Error = error[1], .Watchdog = 10});
  close(input[0]);
  close(error[1]);
  Outcome outcome;
  ReadToEnd(error[0], outcome.Error);
  close(error[0]);
  const std::optional<int> status = WaitForProgram(child, 10);
  if (status && WIFEXITED(*status)) outcome.Status = WEXITSTATUS(*status);
  return outcome;
}

TEST(TerminalFailure, AClosedOutputEndsTheProgramWithStatus1) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  close(output[0]);
  const Outcome outcome = RunWithOutput(output[1], "5=\x1b\x1b");
  close(output[1]);
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Error, "");
}

TEST(TerminalFailure, AFullDeviceEndsTheProgramWithStatus1) {
  const int output = open("/dev/full", O_WRONLY);
  if (output < 0) GTEST_SKIP() << "no /dev/full here";
  const Outcome outcome = RunWithOutput(output, "Iabc\0330,ZT\033\033");
  close(output);
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Error, "");
}

}  // namespace
