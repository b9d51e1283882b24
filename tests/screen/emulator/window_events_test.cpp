// The window as the program around it shows it: moved at the prompt by Enter
// and Backspace, redrawn after a resize and a continue while a key is awaited
// and by -1W, turned on at start-up by
// /SCROLL or the start-up commands, at each kind of terminal; and every way
// out gives the shell's screen back in the mode it started in.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "screen/emulator/window_screen.h"

namespace {

using namespace window_test;

const char* const Text = "one\ntwo\nthree\n";
const std::vector<std::string> TextRows = {"one", "two", "three"};

bool ShowsText(const VirtualTerminal& screen) { return AtPrompt(screen) && ShowsWindow(screen, TextRows); }

// No window, and no row of it, shows.
bool ShowsNoWindow(const VirtualTerminal& screen) {
  return !screen.AlternateScreen() && screen.Text().find("notes.txt ==") == std::string::npos;
}

// The window's rows and the status row, wherever the size puts it, with the
// dialogue's cursor below it.
bool StatusRowIsAt(const VirtualTerminal& screen, int row) {
  return ShowsWindow(screen, TextRows, row) && !screen.Reverse(row + 1, 0) &&
         (row == 0 || !screen.Reverse(row - 1, 1)) && screen.CursorRow() > row;
}

TEST(TheWindowAtThePrompt, EnterAndBackspaceMoveThePointerAndTypeNoLine) {
  Window window(Text);
  ASSERT_TRUE(window.Run().WaitUntil(ShowsText)) << window.Screen().Text();
  ASSERT_TRUE(window.Run().Type("\r\r"));
  ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) {
    return ReverseCells(s) == Cells{{2, 0}};
  })) << window.Screen().Text();
  ASSERT_TRUE(window.Run().Type("\b"));
  ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) {
    return ReverseCells(s) == Cells{{1, 0}};
  })) << window.Screen().Text();
  EXPECT_NE(StatusRow(window.Screen()).find("line 2/4"), std::string::npos) << StatusRow(window.Screen());
  EXPECT_EQ(window.Screen().Row(Rows - 1), "*") << window.Screen().Text();
  EXPECT_EQ(window.Screen().Row(Rows - 2), "") << window.Screen().Text();
}

struct Size {
  const char* Name;
  int Rows;
  int Columns;
};

// No cell of the dialogue's rows, below the status row, in reverse video:
// nothing of an earlier layout is left there.
bool DialogueIsPlain(const VirtualTerminal& screen, int statusRow) {
  for (int row = statusRow + 1; row < screen.Rows(); ++row) {
    for (int column = 0; column < screen.Columns(); ++column) {
      if (screen.Reverse(row, column)) return false;
    }
  }
  return true;
}

class TheWindowAfterAResize : public testing::TestWithParam<Size> {};

TEST_P(TheWindowAfterAResize, IsLaidOutForTheNewSizeWhileAKeyIsAwaited) {
  Window window(Text);
  ASSERT_TRUE(window.Run().WaitUntil(ShowsText)) << window.Screen().Text();
  ASSERT_TRUE(window.Run().Resize(GetParam().Rows, GetParam().Columns));
  const int statusRow = GetParam().Rows - Dialogue - 1;
  ASSERT_TRUE(window.Run().WaitUntil([statusRow](const VirtualTerminal& s) {
    return StatusRowIsAt(s, statusRow) && AtPrompt(s);
  })) << window.Screen().Text();
  EXPECT_TRUE(DialogueIsPlain(window.Screen(), statusRow)) << window.Screen().Text();
  ASSERT_TRUE(window.Run().Type("\x1b\x1b"));
  ASSERT_TRUE(window.Run().WaitUntil([statusRow](const VirtualTerminal& s) {
    return AtPrompt(s) && StatusRowIsAt(s, statusRow);
  })) << window.Screen().Text();
  EXPECT_EQ(ReverseCells(window.Screen(), statusRow), (Cells{{0, 0}}));
  EXPECT_EQ(static_cast<int>(StatusRow(window.Screen(), statusRow).size()), GetParam().Columns);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TheWindowAfterAResize,
                         testing::Values(Size{"Smaller", 16, 60}, Size{"Larger", 30, 100}),
                         [](const testing::TestParamInfo<Size>& param) { return std::string(param.param.Name); });

TEST(TheWindowRedrawnWhole, RewritesRowsAnotherWriterChanged) {
  Window window(Text);
  ASSERT_TRUE(window.Run().WaitUntil(ShowsText)) << window.Screen().Text();
  // The cursor put on the first row behind the window's back, and a word
  // written there: an update rewrites only what changed in the buffer.
  ASSERT_TRUE(window.Run().Type("27:^T^A[1;1HSCRAWL\x01 27:^T^A[24;1H\x01 W\x1b\x1b"));
  ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) { return AtPrompt(s) && s.Row(0) == "SCRAWL"; }))
      << window.Screen().Text();
  ASSERT_TRUE(window.Run().Type("-1W\x1b\x1b"));
  ASSERT_TRUE(window.Run().WaitUntil(ShowsText)) << window.Screen().Text();
  EXPECT_EQ(ReverseCells(window.Screen()), (Cells{{0, 0}}));
}

// A description with a cursor address and a scrolling region but no saved
// cursor, compiled for the test.
constexpr char KeepsNoCursor[] =
    "vinkx-nosave|a terminal that keeps no cursor,\n"
    "\tam, xenl, cols#80, lines#24,\n"
    "\tbel=^G, cr=\\r, csr=\\E[%i%p1%d;%p2%dr, cup=\\E[%i%p1%d;%p2%dH, el=\\E[K, ind=\\n,\n"
    "\tcud1=\\n, cub1=^H, kbs=^H, rev=\\E[7m, sgr0=\\E[m, smso=\\E[7m, rmso=\\E[m,\n";

TEST(TheWindowAtATerminalThatKeepsNoCursor, PutsTheDialoguesCursorBackWhereItsOutputLeftIt) {
  ScratchDirectory terminfo("terminfo");
  const std::string source = (terminfo.Path() / "nosave.ti").string();
  std::ofstream(source) << KeepsNoCursor;
  ASSERT_EQ(std::system(("tic -o " + terminfo.Path().string() + " " + source + " 2>/dev/null").c_str()), 0);
  Window window(Text, {.Term = "vinkx-nosave", .Environment = {{"TERMINFO", terminfo.Path().string()}}});
  ASSERT_TRUE(window.Run().WaitUntil(ShowsText)) << window.Screen().Text();
  ASSERT_TRUE(window.Run().Type("2C\x1b\x1b"));
  ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) {
    return AtPrompt(s) && ReverseCells(s) == Cells{{0, 2}};
  })) << window.Screen().Text();
  EXPECT_EQ(window.Screen().CursorRow(), Rows - 1);
  EXPECT_EQ(window.Screen().CursorColumn(), 1);
}

struct Start {
  const char* Name;
  EmulatedStart How;
  int StatusRow;     // -1: no window
  const char* Says;  // a row of the dialogue, or ""
};

class TheWindowAtStartUp : public testing::TestWithParam<Start> {};

TEST_P(TheWindowAtStartUp, ComesOnAsAsked) {
  const Start& start = GetParam();
  Window window(Text, start.How);
  const int rows = start.How.Rows;
  if (start.StatusRow < 0) {
    ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) { return s.Row(1) == "*"; }))
        << window.Screen().Text();
    EXPECT_FALSE(window.Screen().AlternateScreen());
    for (int row = 0; row < rows; ++row) EXPECT_FALSE(window.Screen().Reverse(row, 0)) << window.Screen().Text();
  } else {
    const int at = start.StatusRow;
    ASSERT_TRUE(window.Run().WaitUntil([at](const VirtualTerminal& s) { return AtPrompt(s) && StatusRowIsAt(s, at); }))
        << window.Screen().Text();
  }
  const std::string text = window.Screen().Text();
  if (start.Says[0] != '\0') {
    EXPECT_NE(text.find(start.Says), std::string::npos) << text;
  } else {
    EXPECT_EQ(text.find("%Your terminal"), std::string::npos) << text;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ways, TheWindowAtStartUp, testing::Values(
    Start{"DialogueOfAThirdWithoutANumber", {.Arguments = {"vink", "/SCROLL", "notes.txt"}}, 15, ""},
    Start{"AThirdOfATallerTerminal", {.Rows = 30, .Arguments = {"vink", "/SC", "notes.txt"}}, 19, ""},
    Start{"AClampedNumberSilently", {.Arguments = {"vink", "/SCROLL:30", "notes.txt"}}, 3, ""},
    Start{"NoRoomForAnyWindow", {.Rows = 4, .Arguments = {"vink", "/SCROLL:2", "notes.txt"}}, -1,
          "%Your terminal doesn't support scrolling"},
    Start{"TheStartUpCommands", {.Arguments = {"vink", "notes.txt"}, .Environment = {{"VIN_INIT", "8,7:W\x1b"}}}, 15, ""},
    Start{"TheStartUpCommandsValue", {.Arguments = {"vink", "notes.txt"}, .Environment = {{"VIN_INIT", "6,7:W"}}}, 17,
          ""},
    Start{"ScreenTerminal", {.Term = "screen"}, StatusRowAt, ""},
    Start{"Vt100Terminal", {.Term = "vt100"}, StatusRowAt, ""},
    Start{"DumbTerminal", {.Term = "dumb"}, -1, "%Your terminal is not an interactive scope"}),
    [](const testing::TestParamInfo<Start>& param) { return std::string(param.param.Name); });
// clang-format on

TEST(TheWindowAtStartUpWithSeeAll, ShowsEveryControlCharacterAndLineEnd) {
  Window window("a\tb\nc\n", {.Arguments = {"vink", "/SCROLL:8:SEEALL", "notes.txt"}});
  ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) {
    return AtPrompt(s) && ShowsWindow(s, {"a^Ib^J", "c^J"});
  })) << window.Screen().Text();
}

const std::string ShellText =
    "shell line one\r\nshell line two\r\nshell line three\r\nshell line four\r\nshell line five\r\n$ ";

struct WayOut {
  const char* Name;
  std::function<void(EmulatedEditor&)> Leave;
  int Status;             // the exit status
  const char* LastWords;  // what the dialogue said last, still to be read after
};

void Typing(EmulatedEditor& run, const char* keys) { ASSERT_TRUE(run.Type(keys)); }

const WayOut WaysOut[] = {
    {"EX", [](EmulatedEditor& run) { Typing(run, "EX\x1b\x1b"); }, 0, "*EX$$"},
    {"EG", [](EmulatedEditor& run) { Typing(run, "EG\x1b\x1b"); }, 0, "*EG$$"},
    {"CtrlCTwice", [](EmulatedEditor& run) { Typing(run, "\x03\x03"); }, 0, ""},
    {"FatalError", [](EmulatedEditor& run) { Typing(run, "0,128ET ZJC\x1b\x1b"); }, 1, "?POP"},
    {"Sigterm", [](EmulatedEditor& run) { ASSERT_TRUE(run.Signal(SIGTERM)); }, 128 + SIGTERM, ""},
    {"Sighup", [](EmulatedEditor& run) { ASSERT_TRUE(run.Signal(SIGHUP)); }, 128 + SIGHUP, ""},
    {"Sigquit", [](EmulatedEditor& run) { ASSERT_TRUE(run.Signal(SIGQUIT)); }, 128 + SIGQUIT, ""},
};

struct Kind {
  const char* Term;
  bool Alternate;  // its description has an alternate screen
};

const Kind Kinds[] = {{"xterm-256color", true}, {"screen", true}, {"vt100", false}};

// The emulator keeps one saved cursor for both screens, so the dialogue's
// last lines, typed again on the shell's screen, may land on its first
// rows, or below the last one and scroll the screen, instead of after the
// shell's prompt; two of the shell's rows one above the other show that its
// screen came back.
bool ShowsTheShellsRows(const VirtualTerminal& screen) {
  return screen.ShowsRows("shell line four", "shell line five");
}

// The shell's screen: its rows back where the terminal has an alternate
// screen, else at least no row of the window left; and the terminal's mode.
void ExpectTheShellsScreen(const Kind& kind, EmulatedEditor& run) {
  const VirtualTerminal& screen = run.Screen();
  EXPECT_TRUE(ShowsNoWindow(screen)) << screen.Text();
  for (const std::string& row : TextRows) {
    for (int r = 0; r < StatusRowAt; ++r) EXPECT_NE(screen.Row(r), row) << screen.Text();
  }
  if (kind.Alternate) {
    EXPECT_TRUE(ShowsTheShellsRows(screen)) << screen.Text();
  }
  EXPECT_EQ(run.ModeChanges(), "");
}

class LeavingTheWindow : public testing::TestWithParam<std::tuple<Kind, WayOut>> {};

TEST_P(LeavingTheWindow, GivesTheShellsScreenBack) {
  const auto& [kind, way] = GetParam();
  Window window(Text, {.Term = kind.Term, .ShownBefore = ShellText});
  ASSERT_TRUE(window.Run().WaitUntil(ShowsText)) << window.Screen().Text();
  EXPECT_EQ(window.Screen().AlternateScreen(), kind.Alternate);
  way.Leave(window.Run());
  const std::optional<int> status = window.Run().WaitForExit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << window.Screen().Text();
  EXPECT_EQ(WEXITSTATUS(*status), way.Status);
  ExpectTheShellsScreen(kind, window.Run());
  EXPECT_NE(window.Screen().Text().find(way.LastWords), std::string::npos) << window.Screen().Text();
}

// The terminal's kind as a part of a test's name: its letters and digits.
std::string TermName(const Kind& kind) {
  std::string name;
  for (const char* c = kind.Term; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

std::string Named(const testing::TestParamInfo<std::tuple<Kind, WayOut>>& info) {
  return std::get<1>(info.param).Name + TermName(std::get<0>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LeavingTheWindow,
                         testing::Combine(testing::ValuesIn(Kinds), testing::ValuesIn(WaysOut)), Named);

class SuspendingTheWindow : public testing::TestWithParam<Kind> {};

TEST_P(SuspendingTheWindow, GivesTheShellsScreenAndTheContinueDrawsEverythingAgain) {
  const Kind& kind = GetParam();
  Window window(Text, {.Term = kind.Term, .ShownBefore = ShellText});
  ASSERT_TRUE(window.Run().WaitUntil(ShowsText)) << window.Screen().Text();
  ASSERT_TRUE(window.Run().Signal(SIGTSTP));
  ASSERT_TRUE(host_test::WaitUntilStopped(window.Run().Job()));
  ASSERT_TRUE(window.Run().WaitUntil(ShowsNoWindow)) << window.Screen().Text();
  ExpectTheShellsScreen(kind, window.Run());
  ASSERT_TRUE(window.Run().Signal(SIGCONT));
  ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) {
    return StatusRowIsAt(s, StatusRowAt) && AtPrompt(s);
  })) << window.Screen().Text();
  EXPECT_TRUE(DialogueIsPlain(window.Screen(), StatusRowAt)) << window.Screen().Text();
  EXPECT_EQ(window.Screen().AlternateScreen(), kind.Alternate);
  EXPECT_EQ(ReverseCells(window.Screen()), (Cells{{0, 0}}));
  ASSERT_TRUE(window.Run().Type("EX\x1b\x1b"));
  const std::optional<int> status = window.Run().WaitForExit();
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  ExpectTheShellsScreen(kind, window.Run());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SuspendingTheWindow, testing::ValuesIn(Kinds),
                         [](const testing::TestParamInfo<Kind>& param) { return TermName(param.param); });

}  // namespace
