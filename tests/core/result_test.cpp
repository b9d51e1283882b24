// A result is made only by name and costs what an int costs: no number turns
// into one, each named value answers exactly one of its three tests, and
// the Fail functions report before they hand back the failure.
#include <gtest/gtest.h>

#include <type_traits>

#include "base/result.h"
#include "errors/errors.h"
#include "terminal/terminal.h"

namespace {

static_assert(!std::is_constructible_v<Result, int>, "a number never becomes a result");
static_assert(!std::is_convertible_v<int, Result>, "a bare return of a number does not compile");
static_assert(!std::is_default_constructible_v<Result>, "every result is made by name");
static_assert(sizeof(Result) == sizeof(int) && std::is_trivially_copyable_v<Result>, "returned in a register");

void Ignore(const void*, std::size_t) {}

struct NamedResult {
  const char* Name;
  Result Value;
  bool Done, Failed, Stopped;
};

TEST(Result, EachNamedValueAnswersOneTest) {
  const NamedResult cases[] = {
      {"Success", Success(), true, false, false},
      {"Failure", Failure(), false, true, false},
      {"StopWithoutMessage", StopWithoutMessage(), false, false, true},
  };
  for (const NamedResult& c : cases) {
    EXPECT_EQ(c.Value.Done(), c.Done) << c.Name;
    EXPECT_EQ(c.Value.Failed(), c.Failed) << c.Name;
    EXPECT_EQ(c.Value.Stopped(), c.Stopped) << c.Name;
  }
}

TEST(Result, FailReportsAndHandsBackTheFailure) {
  TerminalSinkForTests = &Ignore;
  Errors.LastError = -1;
  EXPECT_TRUE(Fail(NAB).Failed());
  EXPECT_EQ(Errors.LastError, NAB);
  static const unsigned char text[] = "abc";
  EXPECT_TRUE(FailWithRange(SRH, text, text + 3).Failed());
  EXPECT_EQ(Errors.LastError, SRH);
  TerminalSinkForTests = nullptr;
  Errors.LastError = -1;
}

}  // namespace
