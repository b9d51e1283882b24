// Register names inside texts that are not the command text: the name is
// read by the one reader of names, with the command text's cursor and end
// pointed into that text for the moment.
#include "base/command_text.h"
#include "qregisters/qregisters.h"

Result SelectQRegisterWithin(const unsigned char* name, const unsigned char* last, const unsigned char*& lastOfName) {
  const unsigned char* const savedCursor = Command.CommandCursor;
  const unsigned char* const savedEnd = Command.CommandEnd;
  const bool savedTrace = Command.TraceMode;
  Command.CommandCursor = name;
  Command.CommandEnd = last;
  Command.TraceMode = false;
  const Result result = SelectQRegister();
  lastOfName = Command.CommandCursor;
  Command.CommandCursor = savedCursor;
  Command.CommandEnd = savedEnd;
  Command.TraceMode = savedTrace;
  return result;
}
