// Every way out of the screen gives the shell's screen back: the alternate
// screen left (or, at a terminal without one, the window's rows cleared),
// and the terminal in the mode it started in, with the dialogue's last words
// still to be read. A suspend leaves too, and the
// continue enters the screen again. A continue and a resize have the screen
// drawn again while the program waits for a key.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "support/emulated_editor.h"

namespace {

const std::string ShellText =
    "shell line one\r\nshell line two\r\nshell line three\r\nshell line four\r\nshell line five\r\n$ ";

// The emulator keeps one saved cursor for both screens, so what is typed
// after leaving the alternate screen (the dialogue's last words, a started
// program's) may land on the first rows, or below the last one and scroll
// the screen, instead of after the shell's prompt; two of the shell's rows
// one above the other show that its screen came back.
bool ShowsTheShellsRows(const VirtualTerminal& screen) {
  return screen.ShowsRows("shell line four", "shell line five");
}

struct WayOut {
  const char* Name;
  const char* Word;  // the exerciser's argument
  std::function<void(EmulatedEditor&)> Leave;
  int Status;  // the exit status
};

const WayOut WaysOut[] = {
    {"Exit", "exit", [](EmulatedEditor& run) { run.Type("x"); }, 0},
    {"Sigterm", "exit", [](EmulatedEditor& run) { run.Signal(SIGTERM); }, 128 + SIGTERM},
    {"Sighup", "exit", [](EmulatedEditor& run) { run.Signal(SIGHUP); }, 128 + SIGHUP},
    {"Sigquit", "exit", [](EmulatedEditor& run) { run.Signal(SIGQUIT); }, 128 + SIGQUIT},
    {"StartedProgram", "program", [](EmulatedEditor& run) { run.Type("x"); }, 5},
};

struct Kind {
  const char* Term;
  bool Alternate;  // its description has an alternate screen
  int Rows;
};

const Kind Kinds[] = {{"xterm-256color", true, 24}, {"screen", true, 24}, {"vt100", false, 24}, {"vt100", false, 2000}};

bool ShowsTheWindow(const VirtualTerminal& screen) {
  return screen.Row(0) == "window row 0" && screen.Reverse(screen.Rows() - 5, 0);
}

bool HoldsAWindowRow(const VirtualTerminal& screen) { return screen.Text().find("window row") != std::string::npos; }

class LeavingTheScreen : public ::testing::TestWithParam<std::tuple<Kind, WayOut>> {};

TEST_P(LeavingTheScreen, GivesTheShellsScreenBack) {
  const auto& [kind, way] = GetParam();
  EmulatedEditor run({.Term = kind.Term,
                      .Rows = kind.Rows,
                      .Arguments = {way.Word},
                      .ShownBefore = ShellText,
                      .Program = VINKX_SCREEN_EXERCISER});
  ASSERT_TRUE(run.WaitUntil(ShowsTheWindow)) << run.Screen().Text();
  EXPECT_EQ(run.Screen().AlternateScreen(), kind.Alternate);
  ASSERT_TRUE(run.WaitForText("ready"));
  way.Leave(run);
  const std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << run.Screen().Text();
  EXPECT_EQ(WEXITSTATUS(*status), way.Status);
  const VirtualTerminal& screen = run.Screen();
  EXPECT_FALSE(screen.AlternateScreen());
  EXPECT_FALSE(HoldsAWindowRow(screen)) << screen.Text();
  EXPECT_FALSE(screen.Reverse(screen.Rows() - 5, 0));
  if (kind.Alternate) {
    EXPECT_TRUE(ShowsTheShellsRows(screen)) << screen.Text();
  }
  // Without an alternate screen the shell's prompt comes on an empty row
  // below what the dialogue showed.
  if (!kind.Alternate) {
    EXPECT_EQ(screen.CursorRow(), screen.Rows() - 1);
    EXPECT_EQ(screen.Row(screen.Rows() - 1), "") << screen.Text();
    EXPECT_NE(screen.Row(screen.Rows() - 2), "") << screen.Text();
  }
  if (way.Status == 5) {
    EXPECT_NE(screen.Text().find("started"), std::string::npos) << screen.Text();
  }
  // What the dialogue said last stays readable on the shell's screen.
  EXPECT_NE(screen.Text().find("last words"), std::string::npos) << screen.Text();
  EXPECT_EQ(run.ModeChanges(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LeavingTheScreen,
                         ::testing::Combine(::testing::ValuesIn(Kinds), ::testing::ValuesIn(WaysOut)),
                         [](const ::testing::TestParamInfo<std::tuple<Kind, WayOut>>& param) {
                           std::string name = std::get<1>(param.param).Name;
                           const Kind& kind = std::get<0>(param.param);
                           for (const char* c = kind.Term; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name + std::to_string(kind.Rows);
                         });

TEST(LeavingTheScreenForASuspend, EntersItAgainAndDrawsItOnTheContinue) {
  EmulatedEditor run({.Arguments = {"run"}, .ShownBefore = ShellText, .Program = VINKX_SCREEN_EXERCISER});
  ASSERT_TRUE(run.WaitUntil(ShowsTheWindow)) << run.Screen().Text();
  ASSERT_TRUE(run.Signal(SIGTSTP));
  ASSERT_TRUE(host_test::WaitUntilStopped(run.Job()));
  ASSERT_TRUE(run.WaitUntil([](const VirtualTerminal& screen) { return !screen.AlternateScreen(); }));
  EXPECT_TRUE(ShowsTheShellsRows(run.Screen())) << run.Screen().Text();
  EXPECT_EQ(run.ModeChanges(), "");
  ASSERT_TRUE(run.Signal(SIGCONT));
  ASSERT_TRUE(run.WaitUntil([](const VirtualTerminal& screen) { return screen.AlternateScreen(); }));
  ASSERT_TRUE(run.WaitUntil(ShowsTheWindow)) << run.Screen().Text();
  EXPECT_TRUE(run.WaitForText("continued"));
  ASSERT_TRUE(run.Type("q"));
  const std::optional<int> status = run.WaitForExit();
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_FALSE(run.Screen().AlternateScreen());
  EXPECT_TRUE(ShowsTheShellsRows(run.Screen())) << run.Screen().Text();
  EXPECT_EQ(run.ModeChanges(), "");
}

TEST(ResizingTheScreen, DrawsItAtTheNewSizeAndLeavesTheWholeOfIt) {
  EmulatedEditor run({.Arguments = {"run"}, .ShownBefore = ShellText, .Program = VINKX_SCREEN_EXERCISER});
  ASSERT_TRUE(run.WaitUntil(ShowsTheWindow)) << run.Screen().Text();
  ASSERT_TRUE(run.Resize(30, 100));
  ASSERT_TRUE(run.WaitForText("resized to 30 rows")) << run.Screen().Text();
  EXPECT_TRUE(ShowsTheWindow(run.Screen())) << run.Screen().Text();
  EXPECT_EQ(run.Screen().Row(24), "window row 24");
  ASSERT_TRUE(run.Type("q"));
  const std::optional<int> status = run.WaitForExit();
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_FALSE(run.Screen().AlternateScreen());
  EXPECT_FALSE(HoldsAWindowRow(run.Screen())) << run.Screen().Text();
  EXPECT_EQ(run.ModeChanges(), "");
}

TEST(LeavingTheScreenAtADumbTerminal, NeverEntersIt) {
  EmulatedEditor run({.Term = "dumb", .ShownBefore = ShellText, .Program = VINKX_SCREEN_EXERCISER});
  const std::optional<int> status = run.WaitForExit();
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 3);
  EXPECT_FALSE(run.Screen().AlternateScreen());
  EXPECT_EQ(run.Screen().Row(0), "shell line one");
  EXPECT_NE(run.Screen().Text().find("no screen"), std::string::npos) << run.Screen().Text();
}

}  // namespace
