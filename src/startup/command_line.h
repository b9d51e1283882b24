// The command-line step of start-up: the program's arguments become the text
// of Q-register Z, and the built-in start-up macro runs on it.
#pragma once

#include <cstddef>

#include "host/host.h"

// The longest command line taken: room for an output and an input name of the
// longest length the host takes, their quotes, the command word and every option.
constexpr std::size_t CommandLineCapacity = 2 * HostNameSize + 256;

// The built-in start-up macro, generated from clpars.vin at build time.
extern const unsigned char ClparsText[];
extern const std::size_t ClparsTextLength;

// The length of the arguments joined into one text: each followed by a space
// (the last one not), one that holds a space or a tab between double quotes.
std::size_t JoinedArgumentsLength(int argc, char** argv);
// Writes the joined arguments to `text`, which has room for their length.
void JoinArguments(int argc, char** argv, unsigned char* text);
// Puts the joined arguments into Q-register Z and runs the start-up macro;
// a line longer than CommandLineCapacity, one whose double quotes the macro
// would misread, or no memory for it, ends the program. When a command of the
// macro fails, start-up still ends as the macro would have ended it
// (PutBackAfterFailedStart), and the failure counts for the exit status.
void BuildCommandLine(int argc, char** argv);
// Puts back the registers and settings the start-up macro saved on the
// push-down list above the depth `base`, empties its scratch registers and,
// unless it holds the user's text already, the buffer, selects the primary
// streams and closes the secondary input.
void PutBackAfterFailedStart(int base);
