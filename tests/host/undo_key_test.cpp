// ^_ typed first at the prompt of a terminal takes back the last command
// string: the text, the pointer, the registers and the push-down list are
// as before it, the editor says what it took back and shows the pointer's
// line; it stops at a string that used a file and says when nothing is left.
// Text changed and changed back is no changed text that leaving would lose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal_editor.h"

namespace {

struct Step {
  const char* Keys;
  const char* Shown;  // what the editor types for them, the prompt after included
};

struct UndoCase {
  const char* Name;
  std::vector<Step> Steps;
};

class UndoKey : public host_test::EditorAtATerminal, public ::testing::WithParamInterface<UndoCase> {
 protected:
  UndoKey() : EditorAtATerminal("undo-key") {}
};

TEST_P(UndoKey, TakesBackTheLastCommandString) {
  Start();
  for (const Step& step : GetParam().Steps) TypeAndExpect(step.Keys, step.Shown);
}

const UndoCase Cases[] = {
    {"AnInsert",
     {{"Iabc\033\033", "Iabc$$\r\n*"}, {"\037", "^_\r\n%Undone: Iabc$$\r\n*"}, {"ZJ.=\033\033", "ZJ.=$$\r\n0\r\n*"}}},
    {"ADelete",
     {{"Ione\ntwo\n\033\033", "Ione\r\ntwo\r\n$$\r\n*"},
      {"0J4D\033\033", "0J4D$$\r\n*"},
      {"\037", "^_\r\n%Undone: 0J4D$$\r\n*"},
      {"HT.=\033\033", "HT.=$$\r\none\r\ntwo\r\n8\r\n*"}}},
    {"KillingEverything",
     {{"Ione\ntwo\n\033\033", "Ione\r\ntwo\r\n$$\r\n*"},
      {"HK\033\033", "HK$$\r\n*"},
      {"\037", "^_\r\n%Undone: HK$$\r\n*"},
      {"HT.=\033\033", "HT.=$$\r\none\r\ntwo\r\n8\r\n*"}}},
    {"AReplaceOfEveryOccurrence",
     {{"Ifree a free b\033\033", "Ifree a free b$$\r\n*"},
      {"J<:FSfree\033libre\033;>\033\033", "J<:FSfree$libre$;>$$\r\n*"},
      {"\037", "^_\r\n%Undone: J<:FSfree$libre$;>$$\r\nfree a free b*"},
      {"HT.=\033\033", "HT.=$$\r\nfree a free b13\r\n*"}}},
    {"AMacroThatEditsAndSetsRegisters",
     {{"@^UM/Imac\033 5UA ^UBtext\033/\033\033", "@^UM/Imac$ 5UA ^UBtext$/$$\r\n*"},
      {"MM\033\033", "MM$$\r\n*"},
      {"\037", "^_\r\n%Undone: MM$$\r\n*"},
      {"Z= QA= :QB=\033\033", "Z= QA= :QB=$$\r\n0\r\n0\r\n0\r\n*"}}},
    {"ThePushDownList",
     {{"^UAone\033[A\033\033", "^UAone$[A$$\r\n*"},
      {"^UAtwo\033[A ]B [A\033\033", "^UAtwo$[A ]B [A$$\r\n*"},
      {"\037", "^_\r\n%Undone: ^UAtwo$[A ]B [A$$\r\n*"},
      {"GA :QB= ]C GC :]C=\033\033", "GA :QB= ]C GC :]C=$$\r\n0\r\n0\r\n*"},
      {"HT\033\033", "HT$$\r\noneone*"}}},
    {"AStringThatFailedHalfWay",
     {{"Iabc\033 5UA -9C Ixyz\033\033",
       "Iabc$ 5UA -9C Ixyz$$\r\n?POP   Attempt to move pointer off page with \"C\"\r\n*"},
      {"\037", "^_\r\n%Undone: Iabc$ 5UA -9C Ixyz$$\r\n*"},
      {"Z= QA=\033\033", "Z= QA=$$\r\n0\r\n0\r\n*"}}},
    {"ThreeLevels",
     {{"Ia\033\033", "Ia$$\r\n*"},
      {"Ib\033\033", "Ib$$\r\n*"},
      {"Ic\033\033", "Ic$$\r\n*"},
      {"\037", "^_\r\n%Undone: Ic$$\r\nab*"},
      {"\037", "^_\r\n%Undone: Ib$$\r\na*"},
      {"\037", "^_\r\n%Undone: Ia$$\r\n*"},
      {"\037", "^_\r\n%Nothing to undo\r\n*"}}},
    {"ThePreviousStringStays",
     {{"Iab\033\033", "Iab$$\r\n*"},
      {"\037", "^_\r\n%Undone: Iab$$\r\n*"},
      {"*Q", "*Q\r\n*"},
      {"MQ HT\033\033", "MQ HT$$\r\nab*"}}},
    {"APageRead",
     {{"EWpage\033Ihello\033EC\033\033", "EWpage$Ihello$EC$$\r\n*"},
      {"Iother\033\033", "Iother$$\r\n*"},
      {"ERpage\033Y\033\033", "ERpage$Y$$\r\n*"},
      {"\037", "^_\r\n%Can't undo past ERpage$Y$$, which used a file\r\n*"},
      {"\037", "^_\r\n%Can't undo past ERpage$Y$$, which used a file\r\n*"},
      {"HT\033\033", "HT$$\r\nhello*"}}},
    {"LeavingAfterAllIsUndone",
     {{"Iabc\033\033", "Iabc$$\r\n*"},
      {"\037", "^_\r\n%Undone: Iabc$$\r\n*"},
      {"EX\033\033", "EX$$\r\n\r\n\033[?2004l"}}},
    {"NothingToUndo", {{"\037", "^_\r\n%Nothing to undo\r\n*"}, {"HT\033\033", "HT$$\r\n*"}}},
};

INSTANTIATE_TEST_SUITE_P(Strings, UndoKey, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<UndoCase>& c) { return std::string(c.param.Name); });

}  // namespace
