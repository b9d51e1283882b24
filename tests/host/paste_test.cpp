// Pasted text at a pseudo-terminal: every pasted key is stored as a
// character and shown in the editor's notation. No pasted key ends, edits or
// abandons the string, leaves the editor or acts as an immediate command of
// the prompt; the string runs when the user types the two ESCs after it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "host/child_process.h"
#include "host/terminal_editor.h"
#include "support/paste_markers.h"
#include "support/whole_files.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;

class PasteAtTerminal : public host_test::EditorAtATerminal {
 protected:
  PasteAtTerminal() : EditorAtATerminal("paste") {}

  bool Exists(const char* name) { return std::filesystem::exists(scratch_.Path() / name); }

  std::string Read(const char* name) { return ReadWholeFile(scratch_.Path() / name); }

  // Gives the editor time in which a pasted command would have run.
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
};

TEST_F(PasteAtTerminal, PastedEscapesRunNothingUntilTheUserTypesThem) {
  ChildProcess& editor = Start();
  TypeAndExpect(Pasted("innocent\033\033EGtouch x\033\033"), "innocent$$EGtouch x$$");
  Settle();
  EXPECT_FALSE(Exists("x"));
  EXPECT_FALSE(editor.WaitForExit(0));
  // Typed, they run it: the insertion changed the text, so EG asks first.
  ASSERT_TRUE(editor.Type("\x1b\x1b"));
  ASSERT_TRUE(editor.WaitForOutput("$$\r\n%Leaving now loses the changed text", promptAt_)) << editor.Out();
  ASSERT_TRUE(editor.Type("EGtouch x\x1b\x1b"));
  EXPECT_TRUE(ExitedWith(editor.WaitForExit(), 0)) << editor.Out();
  EXPECT_TRUE(Exists("x"));
}

// Each key that ends, edits or abandons a typed string, and a NUL, which a
// key press never gives, pasted into one insertion: all are stored in the
// text as pasted and shown as characters.
TEST_F(PasteAtTerminal, EveryEditingKeyInAPasteIsACharacter) {
  ChildProcess& editor = Start();
  const std::string text = "a\003\003b\032\032\032c\007\007d\025e\177f\033\033g\n*q?/" + std::string("h\0\ri", 4);
  TypeAndExpect("@I|", "@I|");
  TypeAndExpect(Pasted(text), "a^C^Cb^Z^Z^Zc\a^G\a^Gd^Uef$$g\r\n*q?/h^@\r\ni");
  Settle();
  EXPECT_FALSE(editor.WaitForExit(0));
  TypeAndExpect("|EWout\033EX\033\033", "|EWout$EX$$\r\n\r\n" + PasteOff);
  EXPECT_TRUE(ExitedWith(editor.WaitForExit(), 0)) << editor.Out();
  // A pasted CR is stored as the Enter key stores it: a line end, LF.
  EXPECT_EQ(Read("out"), text.substr(0, text.size() - 2) + "\ni");
}

struct FirstKeyCase {
  const char* name;
  std::string pasted;
  std::string shown;  // the echo of the paste, then the string as ^G * retypes it
};

// At the prompt, after a failed string, the keys that typed first are
// immediate commands (the explanation of the failure, the failed command,
// the previous string saved, a step of the pointer, a fresh prompt).
const FirstKeyCase FirstKeyCases[] = {
    {"slash", "/", "/\a^G*\r\n\r*/"},
    {"question mark", "?", "?\a^G*\r\n\r*?"},
    {"star and name", "*q", "*q\a^G*\r\n\r**q"},
    {"line feed", "\n", "\r\n\a^G*\r\n\r*\r\n"},
    {"ctrl-U", "\x15", "^U\a^G*\r\n\r*^U"},
    {"delete", "\x7f", "\a^G*\r\n\r*"},
    {"two ctrl-C", "\x03\x03", "^C^C\a^G*\r\n\r*^C^C"},
};

TEST_F(PasteAtTerminal, APastedFirstKeyBeginsTheString) {
  for (const FirstKeyCase& c : FirstKeyCases) {
    SCOPED_TRACE(c.name);
    ChildProcess& editor = Start();
    TypeAndExpect("-5C\x1b\x1b", "-5C$$\r\n?POP   Attempt to move pointer off page with \"C\"\r\n*");
    TypeAndExpect(Pasted(c.pasted) + "\x07*", c.shown);
    EXPECT_FALSE(editor.WaitForExit(0));
  }
}

}  // namespace
