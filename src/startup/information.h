// The three requests that a command line may make instead of starting the
// editor: --help for a short usage, --version, and --allow-ini, which
// allows the current directory's start-up file.
#pragma once

// When the arguments are one request, alone or after the command word that
// the launchers vink and mung pass, writes its answer to the output stream
// and returns the exit status (0, or 1 when the output failed); otherwise -1.
// The terminal is not touched.
int AnswerInformationRequest(int argc, char** argv);
