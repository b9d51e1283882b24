// The command tables, built at compile time from one list: lower-case letters
// share the entries of their upper-case forms, the caret forms share the
// entries of the control characters, and every byte not listed is illegal.
#include "commands/command_table.h"

#include <array>

#include "core/dispatch.h"
#include "core/expression.h"
#include "core/flags.h"
#include "core/flow.h"
#include "editing/editing.h"
#include "files/command_files.h"
#include "files/directory_search.h"
#include "files/file_commands.h"
#include "files/leaving.h"
#include "interpreter/macros.h"
#include "interpreter/tags.h"
#include "qregisters/qregisters.h"
#include "screen/window_command.h"
#include "search/search_commands.h"
#include "services/host_services.h"
#include "typeout/typeout.h"

namespace {

// clang-format off
constexpr CommandEntry CommandList[] = {
    {0, CmdNoOp},          {1, CmdCtrlA},          {2, CmdCtrlB},      {3, CmdCtrlC},
    {4, CmdCtrlD},         {5, CmdCtrlE},             {6, CmdNotImplemented},
    {8, CmdCtrlH},         {9, CmdCtrlI},          {10, CmdNoOp},      {12, CmdCtrlL},
    {13, CmdNoOp},         {14, CmdCtrlN},            {15, CmdCtrlO},     {17, CmdCtrlQ},
    {18, CmdCtrlR},        {19, CmdCtrlS},         {20, CmdCtrlT},     {21, CmdCtrlU},
    {22, CmdCtrlV},        {23, CmdCtrlW},         {24, CmdCtrlX},     {25, CmdCtrlY},
    {26, CmdCtrlZ},        {27, CmdEscape},        {30, CmdCtrlCaret}, {31, CmdCtrlUnderscore},
    {' ', CmdNoOp},        {'!', CmdExclamation},           {'"', CmdDoubleQuote},       {'#', CmdOperator},
    {'$', CmdEscape},      {'%', CmdPercent},           {'&', CmdOperator}, {'\'', CmdNoOp},
    {'(', CmdOperator},    {')', CmdRightParen},   {'*', CmdOperator}, {'+', CmdOperator},
    {',', CmdComma},       {'-', CmdOperator},     {'.', CmdDot},      {'/', CmdOperator},
    {'0', CmdDigit},       {'1', CmdDigit},        {'2', CmdDigit},    {'3', CmdDigit},
    {'4', CmdDigit},       {'5', CmdDigit},        {'6', CmdDigit},    {'7', CmdDigit},
    {'8', CmdDigit},       {'9', CmdDigit},        {':', CmdColon},    {';', CmdSemicolon},
    {'<', CmdLessThan},          {'=', CmdEquals},       {'>', CmdGreaterThan},       {'?', CmdQuestionMark},
    {'@', CmdAtSign},      {'A', CmdA},            {'B', CmdB},        {'C', CmdC},
    {'D', CmdD},           {'E', CmdE},            {'F', CmdF},        {'G', CmdG},
    {'H', CmdH},           {'I', CmdI},            {'J', CmdJ},        {'K', CmdK},
    {'L', CmdL},           {'M', CmdM},           {'N', CmdN},       {'O', CmdO},
    {'P', CmdP},           {'Q', CmdQ},           {'R', CmdR},        {'S', CmdS},
    {'T', CmdT},           {'U', CmdU},           {'V', CmdV},        {'W', CmdW},
    {'X', CmdX},          {'Y', CmdY},            {'Z', CmdZ},        {'[', CmdLeftBracket},
    {'\\', CmdBackslash},  {']', CmdRightBracket},           {'^', CmdCaret},    {'_', CmdUnderscore},
    {'|', CmdVerticalBar},
};
// clang-format on

struct ECommandEntry {
  // Must be an upper-case letter, because BuildETable subtracts 'A' from it to get a slot from 0
  // to 25. A lower-case 'a' would give 32, outside the table, and the constant evaluation of
  // ETable would fail to compile.
  unsigned char Letter;
  CommandHandler Handler;
};

// clang-format off
constexpr ECommandEntry ECommandList[] = {
    {'A', CmdEA}, {'B', CmdEB}, {'C', CmdEC}, {'D', CmdED}, {'F', CmdEF},
    {'G', CmdEG}, {'H', CmdEH}, {'I', CmdEI}, {'J', CmdEJ}, {'K', CmdEK},
    {'L', CmdNotImplemented},   {'M', CmdNotImplemented},   {'N', CmdEN},
    {'O', CmdEO}, {'P', CmdEP}, {'Q', CmdEQ}, {'R', CmdER}, {'S', CmdES},
    {'T', CmdET}, {'U', CmdEU}, {'V', CmdEV}, {'W', CmdEW}, {'X', CmdEX},
    {'Y', CmdEY}, {'Z', CmdEZ},
};
// clang-format on

constexpr std::array<CommandHandler, 26> BuildETable() {
  // The braces set each slot to null first, and the next line then replaces the nulls, so a letter
  // without an entry still leads to a handler that can be called.
  std::array<CommandHandler, 26> table{};
  for (CommandHandler& handler : table) handler = CmdIllegal;
  // 'A' goes to slot 0, 'G' to slot 6 and 'Z' to slot 25. Slot 4, for E itself, has no list entry
  // and keeps CmdIllegal; CmdE refuses that letter with IEC before it indexes the table.
  for (const ECommandEntry& entry : ECommandList) table[entry.Letter - 'A'] = entry.Handler;
  return table;
}

}  // namespace

// Has to be defined before CaretTable, whose builder reads it during compilation. The extern
// declaration in core/dispatch.h gives it external linkage, which a constexpr object at namespace
// scope would otherwise not have.
constexpr std::array<CommandHandler, 256> CommandTable = BuildByteTable(CommandList, CmdIllegal);

namespace {

// Copies the handlers of the control characters instead of listing them again, so a change to
// entries 1 to 31 of CommandList reaches the caret form too.
constexpr std::array<CommandHandler, 32> BuildCaretTable() {
  std::array<CommandHandler, 32> table{};
  table[0] = CmdIllegal;  // there is no caret form of NUL; CmdCaret never selects it
  // For ^A, CmdCaret computes 65 - 64 = 1 and finds CmdCtrlA here. Codes the list leaves out, such
  // as 7, carry CmdIllegal over, so ^G fails just as the control character does.
  for (int k = 1; k < 32; ++k) table[k] = CommandTable[k];
  return table;
}

}  // namespace

// The 32 slots match the index CmdCaret forms from 'A' to '_', which runs from 1 to 31.
constexpr std::array<CommandHandler, 32> CaretTable = BuildCaretTable();
constexpr std::array<CommandHandler, 26> ETable = BuildETable();

// Checks the lower-case sharing at both ends of the alphabet, where a wrong bound in
// BuildByteTable would show first.
static_assert(CommandTable['a'] == CommandTable['A'] && CommandTable['z'] == CommandTable['Z']);
// Samples an unlisted control code, an unlisted printable character and a byte above 127. Giving
// one of these a command means changing this check as well.
static_assert(CommandTable[7] == CmdIllegal && CommandTable['~'] == CmdIllegal && CommandTable[233] == CmdIllegal);
// This counts entries only, so each letter must still be listed once.
static_assert(sizeof(ECommandList) / sizeof(ECommandList[0]) == 25, "every E letter but E itself");
