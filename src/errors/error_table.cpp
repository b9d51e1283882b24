// The message and explanation of every error code, one record per code in
// the order of ErrorCode; the compiler checks the order, the count and the
// shape of every record.
#include "errors/errors.h"

#include <iterator>
#include <string_view>

namespace {

// Holds the fixed text of the error messages and hands it out by code. Each record pairs an
// ErrorCode with its message and explanation, and ErrorText and ErrorExplanation use the code
// directly as the index into the table, so nothing is searched at run time. That works only while
// position and code agree, so constexpr functions walk the table during compilation and two
// static_asserts stop the build when a record is misplaced, missing, extra or badly shaped. The
// message printing code relies on these checks and does not repeat them.
struct ErrorRecord {
  // Read only by the compile-time check, which compares it with the record's position; the lookups
  // index by code and never look at this field.
  ErrorCode Code;
  // ERROR_RECORD makes the mnemonic by stringizing the code, so FNF gives "FNF   File not found
  // ...". Keep mnemonics at three letters: at the lowest verbosity only the first four characters
  // of the message line are typed, the "?" and the mnemonic. Only the first "%" is looked at when
  // an insertion is made, so a text can hold one insertion; a code reported without one shows its
  // text unchanged.
  const char* Text;         // mnemonic, three spaces, message; "%s" marks the insertion
  // ShowExplanation steps from one "\n" to the next until it meets the NUL, so the last line needs
  // its "\n" as much as the others do. An empty string makes that loop end at once; a null pointer
  // is not allowed here.
  const char* Explanation;  // lines each ended by "\n"; empty when there is none
};

// The mnemonic at the head of each text is the enumerator's own name.
// clang-format off
#define ERROR_RECORD(code, message, explanation) {code, #code "   " message, explanation}

// To add an error, put the enumerator before ErrorCodeCount and its record at the same place here.
// The enumerators count up from 0, so ARG is record 0, BNI record 1 and FNF record 3. The array
// size is left to the initializers on purpose: with ErrorCodeCount as the written size, a
// forgotten record at the end would become a zero-filled one with null pointers, and the size
// comparison below could not notice it.
constexpr ErrorRecord ErrorTable[] = {
    ERROR_RECORD(ARG, "Improper arguments",
                 "Three arguments are given (a,b,c or H,c).\n"),
    ERROR_RECORD(BNI, "> not in iteration",
                 "There is a close angle bracket not matched by an open\n"
                 "angle bracket somewhere to its left. (Note: an\n"
                 "iteration in a macro stored in a Q-register must be\n"
                 "complete within the Q-register.)\n"),
    ERROR_RECORD(DTB, "Delete too big",
                 "An nD command has been attempted which is not contained\n"
                 "within the current page.\n"),
    ERROR_RECORD(FNF, "File not found \"%s\"",
                 "The requested input file could not be located. If this\n"
                 "occurred within a macro, the colon modified ER or EB\n"
                 "command may be necessary.\n"),
    ERROR_RECORD(ICE, "Illegal ^E command in search argument",
                 "A search argument contains a ^E command that is either\n"
                 "not defined or incomplete. The only valid ^E commands\n"
                 "in search arguments are: ^EA, ^ED, ^EV, ^EW, ^EL, ^ES,\n"
                 "^E<nnn> and ^E[a,b,c...]\n"),
    ERROR_RECORD(IEC, "Illegal character \"%s\" after E",
                 "An invalid E command has been executed. The E character\n"
                 "must be followed by an alphabetic to form a legal E\n"
                 "command (i.e. ER or EX).\n"),
    ERROR_RECORD(IFC, "Illegal character \"%s\" after F",
                 "An illegal F command has been executed.\n"),
    ERROR_RECORD(IIA, "Illegal insert argument",
                 "A command of the form \"nItext$\" was attempted. This\n"
                 "combination of character and text insertion is illegal.\n"),
    ERROR_RECORD(ILL, "Illegal command \"%s\"",
                 "An attempt has been made to execute an invalid VINK\n"
                 "command.\n"),
    ERROR_RECORD(ILN, "Illegal number",
                 "An 8 or 9 has been entered when the radix of VINK is set\n"
                 "to octal.\n"),
    ERROR_RECORD(IPA, "Negative or 0 argument to P",
                 "The argument preceding a P or PW command is negative or\n"
                 "0.\n"),
    ERROR_RECORD(IQC, "Illegal \" character",
                 "One of the valid \" commands did not follow the \". Refer\n"
                 "to Section 5.14 (conditional execution commands) for\n"
                 "the legal set of commands.\n"),
    ERROR_RECORD(IQN, "Illegal Q-register name \"%s\"",
                 "An illegal Q-register name was specified in one of the\n"
                 "Q-register commands.\n"),
    ERROR_RECORD(IRA, "Illegal radix argument to ^R",
                 "The argument to a ^R radix command must be 8, 10 or 16.\n"),
    ERROR_RECORD(ISA, "Illegal search argument",
                 "The argument preceding a search command is 0. This\n"
                 "argument must not be 0.\n"),
    ERROR_RECORD(ISS, "Illegal search string",
                 "One of the search string special characters (^Q, ^V, ^W,\n"
                 "etc.) would have modified the search string delimiter\n"
                 "(usually ESCAPE).\n"),
    ERROR_RECORD(IUC, "Illegal character \"%s\" following ^",
                 "The character following a ^ must have an ASCII value\n"
                 "between 100 and 137 inclusive or between 141 and 172\n"
                 "inclusive.\n"),
    ERROR_RECORD(MAP, "Missing '",
                 "Every conditional (opened with the \" command) must be\n"
                 "closed with the ' command.\n"),
    ERROR_RECORD(MEM, "Memory overflow",
                 "Insufficient memory available to complete the current\n"
                 "command. Make sure the Q-register area does not contain\n"
                 "much unnecessary text. Breaking up the text area into\n"
                 "multiple pages might be useful.\n"),
    ERROR_RECORD(NAB, "No argument before ^_ ",
                 "The ^_ command must be preceded by either a specific\n"
                 "numeric argument or a command that returns a numeric\n"
                 "value.\n"),
    ERROR_RECORD(NAC, "No argument before ,",
                 "A command has been executed in which a , is not preceded\n"
                 "by a numeric argument.\n"),
    ERROR_RECORD(NAE, "No argument before =",
                 "The =, ==, or === command must be preceded by either a\n"
                 "specific numeric argument or a command that returns a\n"
                 "numeric value.\n"),
    ERROR_RECORD(NAP, "No argument before )",
                 "A ) parenthesis has been encountered and is not properly\n"
                 "preceded by a specific numeric argument or a command\n"
                 "that returns a numeric value.\n"),
    ERROR_RECORD(NAQ, "No argument before \"",
                 "The \" commands must be preceded by a single numeric\n"
                 "argument on which the decision to execute the following\n"
                 "commands or skip to the matching ' is based.\n"),
    ERROR_RECORD(NAS, "No argument before ;",
                 "The ; command must be preceded by a single numeric\n"
                 "argument on which the decision to execute the following\n"
                 "commands or skip to the matching > is based.\n"),
    ERROR_RECORD(NAU, "No argument before U",
                 "The U comand must be preceded by either a specific\n"
                 "numeric argument or a command that returns a numeric\n"
                 "value.\n"),
    ERROR_RECORD(NCA, "Negative argument to ,",
                 "A comma was preceded by a negative number.\n"),
    ERROR_RECORD(NFI, "No file for input",
                 "Before issuing an input command, such as Y, it is\n"
                 "necessary to open an input file by use of a command such\n"
                 "as ER or EB.\n"),
    ERROR_RECORD(NFO, "No file for output",
                 "Before issuing an output command, such as N or P,\n"
                 "it is necessary to open an output file by use of a\n"
                 "command such as EW or EB.\n"),
    ERROR_RECORD(NYA, "Numeric argument with Y",
                 "The Y command must not be preceded by either a numeric\n"
                 "argument or a command that returns a numeric value.\n"),
    ERROR_RECORD(NYI, "Not yet implemented",
                 "A command was issued that is not yet implemented in this\n"
                 "version of VINK.\n"),
    ERROR_RECORD(OFO, "Output file already open",
                 "A command has been executed which tried to create an\n"
                 "output file, but an output file currently is open. It\n"
                 "is typically appropriate to use the EC or EK command as\n"
                 "the situation calls for to close the output file.\n"),
    ERROR_RECORD(PDO, "Push-down list overflow",
                 "The command string has become too complex. Simplify it.\n"),
    ERROR_RECORD(PES, "Attempt to pop an empty stack",
                 "A ] command (pop off q-register stack into a q-register)\n"
                 "was encountered when there was nothing on the q-register\n"
                 "stack.\n"),
    ERROR_RECORD(POP, "Attempt to move pointer off page with \"%s\"",
                 "A J, C or R command has been executed which attempted to\n"
                 "move the pointer off the page. The result of executing\n"
                 "one of these commands must leave the pointer between 0\n"
                 "and Z, inclusive. The characters referenced by a D or\n"
                 "nA command must also be within the buffer boundary.\n"),
    ERROR_RECORD(SNI, "; not in iteration",
                 "A ; command has been executed outside of an open\n"
                 "iteration bracket. This command may only be executed\n"
                 "within iteration brackets.\n"),
    ERROR_RECORD(SRH, "Search failure \"%s\"",
                 "A search command not preceded by a colon modifier and\n"
                 "not within an iteration has failed to find the specified\n"
                 "\"text\". After an S search fails the pointer is left at\n"
                 "the beginning of the buffer. After an N or _ search\n"
                 "fails the last page of the input file has been input\n"
                 "and, in the case of N, output, and the buffer is\n"
                 "cleared. In the case of an N search it is usually\n"
                 "necessary to close the output file and reopen it for\n"
                 "continued editing.\n"),
    ERROR_RECORD(STL, "String too long",
                 "A search or file name string is too long. This is most\n"
                 "likely the result of a missing ESCAPE after the string.\n"),
    ERROR_RECORD(TAG, "Missing tag !%s!",
                 "The tag !tag! specified by an O command cannot be\n"
                 "found. This tag must be in the same macro level as the\n"
                 "O command referencing it.\n"),
    ERROR_RECORD(UTC, "Unterminated command",
                 "This is a general error which is usually caused by an\n"
                 "unterminated insert, search, or filename argument, an\n"
                 "unterminated ^A message, an unterminated tag or comment\n"
                 "(i.e., unterminated ! construct), or a missing '\n"
                 "character which closes a conditional execution command.\n"),
    ERROR_RECORD(UTM, "Unterminated macro",
                 "This error is that same as the ?UTC error except that the\n"
                 "unterminated command was executing from a Q-register\n"
                 "(i.e., it was a macro). (Note: An entire command\n"
                 "sequence stored in a q-register must be complete within\n"
                 "the Q-register.)\n"),
    ERROR_RECORD(XAB, "Execution aborted",
                 "Execution of VINK was aborted. This is usually due to\n"
                 "the typing of <CTRL/C>.\n"),
    ERROR_RECORD(YCA, "Y command aborted",
                 "An attempt has been made to execute a Y or _ search\n"
                 "command with an output file open, that would cause text\n"
                 "in the text buffer to be erased without outputting it to\n"
                 "the output file. The ED command controls this check.\n"),
    ERROR_RECORD(IFE, "ill-formed numeric expression",
                 "The numeric expression preceding a command doesn't make\n"
                 "sense.  For example, 5+ isn't a complete expression.\n"),
    ERROR_RECORD(SIC, "Standard input holds the command strings",
                 "ER- or EB- would read standard input as the input file,\n"
                 "but the command strings are read from standard input\n"
                 "too, or it is the keyboard. Put the commands in a\n"
                 "command file (EI, or the command file of MUNG) and give\n"
                 "the text on standard input from a pipe or a file.\n"),
    ERROR_RECORD(SYS, "%s", ""),
    ERROR_RECORD(UCD, "unable to close and delete output file %s", ""),
    ERROR_RECORD(UCI, "unable to close input file", ""),
    ERROR_RECORD(UCO, "unable to close output file", ""),
    ERROR_RECORD(UFI, "unable to open file %s for input", ""),
    ERROR_RECORD(UFO, "unable to open file %s for output", ""),
    ERROR_RECORD(URC, "unable to read character from terminal", ""),
    ERROR_RECORD(URE, "unable to read VINK command file", ""),
    ERROR_RECORD(URL, "unable to read line from input file", ""),
    ERROR_RECORD(UWL, "unable to write line to output file", ""),
};

#undef ERROR_RECORD
// clang-format on

constexpr bool RecordIsWellFormed(const ErrorRecord& record, int index) {
  // The view measures the literal up to its NUL, which can be done in a constant expression. The
  // "%s" counts as two characters of the size although it is never typed when an insertion
  // replaces it.
  const std::string_view text = record.Text;
  const std::string_view explanation = record.Explanation;
  // Three conditions hold for a good record. The code must equal the position. The text must be at
  // most 64 characters, which leaves an insertion at least 128 - 2 - 64 = 62 characters of the
  // message line. The explanation must be empty or end in "\n"; checking the last character is
  // enough, because a search for "\n" from any earlier position then finds one. The empty test has
  // to come first, since back() may not be called on an empty view.
  return record.Code == index && text.size() <= MaxTableTextLength &&
         (explanation.empty() || explanation.back() == '\n');
}

// Evaluated by the compiler through the static_assert below, so a long table costs nothing when
// the program starts. It gives one yes or no for the whole table and does not tell which record
// failed.
constexpr bool TableIsWellFormed() {
  // The bound is the number of codes, not of records. Records beyond the last code are therefore
  // not visited here; the size comparison catches those.
  for (int i = 0; i < ErrorCodeCount; ++i) {
    // If the records of BNI and DTB changed places, position 1 would hold code 2, and the walk
    // would stop here with false.
    if (!RecordIsWellFormed(ErrorTable[i], i)) return false;
  }
  // Reached only when every position from 0 to ErrorCodeCount - 1 held a good record.
  return true;
}

// Needed beside the walk over the table, which would accept an extra record at the end. With 55
// codes the table must have exactly 55 records, so an enumerator added without a record also stops
// the build here.
static_assert(std::size(ErrorTable) == ErrorCodeCount, "one record per error code");
// Covers what the count cannot show: two swapped records leave the size right but would give each
// code the other's message. Raising MaxTableTextLength to get a longer text past this check also
// shrinks the room that AssembleMessageLine has for insertions.
static_assert(TableIsWellFormed(), "records in code order, texts short enough, lines ended");

}  // namespace

// The code is used as an index without a range check, so it must be a real error code: neither
// ErrorCodeCount, which is one past the last record, nor the -1 that LastError holds before the
// first error. The result points to a string literal that lives as long as the program; callers
// must not free or change it.
const char* ErrorText(ErrorCode code) { return ErrorTable[code].Text; }

// Has the same precondition as ErrorText. ShowExplanation takes a plain int and therefore checks
// the range before it converts the number and calls this. The result is an empty string, not null,
// for codes such as SYS that have no explanation.
const char* ErrorExplanation(ErrorCode code) { return ErrorTable[code].Explanation; }
