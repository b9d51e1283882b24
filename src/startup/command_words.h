// The words of the command line that name files, told apart from the options
// before the start-up macro runs, so that a line it would misread is refused
// before any file is opened or created.
#pragma once

// The index of the first argument after "--", which ends the options of the
// editing and making commands; argc when the line has no such word. Every
// word from there on is a file name, whatever it begins with.
int FirstNameOnlyArgument(int argc, char** argv);
// True for the "--" that FirstNameOnlyArgument found, which is dropped.
bool IsEndOfOptions(int argc, char** argv, int k);
// Ends the program with status 2 and a message on standard error when a word
// begins with "-" and is no option, or when more than one word is left for
// the file name once the options are taken out.
void RefuseMisreadWords(int argc, char** argv);
