// The state of the command-string editor while one string is typed, and the
// steps its files share. Only positions 0..WritePosition of CommandBuffer
// belong to the string; WritePosition is -1 while the string is empty.
#pragma once

#include <cstddef>
#include <string_view>

#include "input/input_state.h"
#include "terminal/terminal.h"

inline void WriteText(std::string_view text) { ZDspBf(text.data(), text.size()); }
// A text of the editor's own, whose line ends follow the output (TypeOwnText).
inline void WriteOwnText(std::string_view text) { TypeOwnText(text.data(), text.size()); }

// Empties the string: the next key stored goes to position 0.
inline void DiscardString() { Input.WritePosition = -1; }

// Steps the write position on, growing the buffer when it is full. False
// once the string cannot be held: the position then stays where it was, and
// the rest of the string is dropped.
bool AdvanceWritePosition();
// Start of the line that holds the given position: just after the nearest
// line terminator before it, or 0.
ptrdiff_t LineStartBefore(ptrdiff_t position);

// Shows the display and the prompt, runs the immediate commands of the
// prompt and returns the first key of the new string.
int ReadFirstCharacter();
// Removes the character before the DEL stored at the write position.
void RubOut();
// The word that a first line asking for help begins with, in either case.
constexpr std::string_view HelpWord = "HELP";
// True when the first line asks for help: it begins with HelpWord.
bool CheckHelpLine();
// The editing keys: ^U, ^G space, ^G *, and the ESC of VT200 mode.
void DeleteLine();
void RetypeLine();
void RetypeString();
void ReadEscapeSequence();
// The keys after a refused string, shown and dropped up to its end.
void DropRestOfString();
