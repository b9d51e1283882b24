// Arbitrary bytes as the contents of a file: read and written back by the
// file and page commands, they must come back exactly. The first byte
// chooses the way through the commands, the next two the value of EZ (whose
// bit 128 makes a form feed an ordinary byte); the rest is the file "in".
// A difference, or a command that fails, stops the fuzzer.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/scratch.h"

namespace {

// Enough for one command of every page and line of the longest input.
constexpr long ContentBudget = 1 << 22;

struct RoundTrip {
  const char* Name;
  const char* Commands;  // after the EZ setting; ` stands for ESC
  const char* Result;    // the file that must hold the bytes again
  bool KeepsFormFeeds;   // false: page-ending form feeds are not written back
  bool Exits;            // the commands end the program
};

const RoundTrip RoundTrips[] = {
    {"ER, EW and EC", "ERin`EWout`EC`", "out", true, false},
    {"EB and EX", "EBin`EX`", "in", true, true},
    {"Y, then :P to the end", "ERin`EWout`Y<:P;>EF`", "out", true, false},
    {"one line at a time, then the range", "ERin`EWout`<1:A;>0,ZPEF`", "out", false, false},
    {"EQ and E%", "EQAin`E%Aout`", "out", false, false},
    {":EY, PW after a page that ended in a form feed", "ERin`EWout`<:EY;\005\"LPW|0,ZP'>EF`", "out", true, false},
};
constexpr std::size_t RoundTripCount = sizeof RoundTrips / sizeof RoundTrips[0];

std::string CommandText(const RoundTrip& trip, int ez) {
  std::string text = std::to_string(ez) + "EZ" + trip.Commands;
  for (char& c : text) {
    if (c == '`') c = 27;
  }
  return text;
}

std::string WithoutFormFeeds(const std::string& bytes) {
  std::string kept;
  for (char c : bytes) {
    if (c != '\f') kept += c;
  }
  return kept;
}

[[noreturn]] void Differ(const RoundTrip& trip, const char* what, const std::string& expected, const std::string& got) {
  std::size_t at = 0;
  while (at < expected.size() && at < got.size() && expected[at] == got[at]) ++at;
  std::fprintf(stderr, "%s: %s: %zu bytes expected, %zu found, first difference at %zu\n", trip.Name, what,
               expected.size(), got.size(), at);
  __builtin_trap();
}

// True when the program ended, with its status in `status`.
bool Run(const std::string& text, int& status) {
  try {
    ResetInterpreter();
    CommandBudget = ContentBudget;
    status = RunCommandString(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return false;
  } catch (const ProgramExit& exit) {
    ReleaseAfterExit();
    status = exit.Status;
    return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const RoundTrip& trip = RoundTrips[data[0] % RoundTripCount];
  const int ez = static_cast<int16_t>(data[1] | data[2] << 8);
  const std::string contents(reinterpret_cast<const char*>(data + 3), size - 3);
  BeginScratchInput(0);
  WriteScratchFile("in", contents.data(), contents.size());
  int status = 0;
  const bool exited = Run(CommandText(trip, ez), status);
  EndScratchInput();
  if (exited != trip.Exits || status != 0) Differ(trip, "the commands failed", contents, TerminalOutput());
  const bool ordinary = (ez & 128) != 0;
  const std::string expected = trip.KeepsFormFeeds || ordinary ? contents : WithoutFormFeeds(contents);
  const std::string result = ReadScratchFile(trip.Result);
  if (result != expected) Differ(trip, trip.Result, expected, result);
  if (trip.Exits && ReadScratchFile("in.bak") != contents)
    Differ(trip, "the backup", contents, ReadScratchFile("in.bak"));
  return 0;
}
