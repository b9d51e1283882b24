// --help, --version and --allow-ini: answered before the terminal is set up, so that they
// can be asked anywhere, output going to a pipe or a file included.
#include "startup/information.h"

#include <cstring>

#include "host/host.h"
#include "services/allowed_startup_file.h"

namespace {

constexpr char Usage[] =
    "Usage: vink [options] [file | output=input] [+line]\n"
    "       mung commandfile [text]\n"
    "       vinkx make file\n"
    "       vinkx vink|mung|make ...   (what vink and mung run)\n"
    "Options: /INSPECT /NOCREATE /NOINI /NOMEMORY /NOPAGE /NORENAME /SCROLL[:n][:SEEALL]\n"
    "Environment: VIN$INIT, VIN$LIBRARY, VIN$MEMORY (or VIN_INIT, VIN_LIBRARY,\n"
    "VIN_MEMORY), COMSPEC.\n"
    "At the * prompt a command string ends with two ESC keys, shown as $$.\n"
    "EX writes the file back and leaves; see vink(1).\n"
    "VINK.INI in the current directory runs only once allowed: vinkx --allow-ini\n"
    "there allows it as it is now.\n"
    "Words after -- are file names, even those beginning with - or /.\n"
    "vinkx --help (or -h) shows this text, vinkx --version the version.\n"
    "At the * prompt HELP and Enter shows how to begin; HELP S, HELP FS, HELP ET or\n"
    "HELP SRH explains a command, flag or error code; HELP TOPICS lists the topics.\n";

constexpr char Version[] = "vinkx 1.0\n";

bool IsLauncherWord(const char* word) { return std::strcmp(word, "vink") == 0 || std::strcmp(word, "mung") == 0; }

// The one argument after the program's name and the launcher's word, or nullptr.
const char* OnlyArgument(int argc, char** argv) {
  if (argc == 2) return argv[1];
  if (argc == 3 && IsLauncherWord(argv[1])) return argv[2];
  return nullptr;
}

int Answer(const char* text, std::size_t length) {
  const bool written = HostWrite(text, length) == length;
  return HostFlush() && written ? 0 : 1;
}

}  // namespace

int AnswerInformationRequest(int argc, char** argv) {
  const char* request = OnlyArgument(argc, argv);
  if (request == nullptr) return -1;
  if (std::strcmp(request, "--help") == 0 || std::strcmp(request, "-h") == 0) return Answer(Usage, sizeof Usage - 1);
  if (std::strcmp(request, "--version") == 0) return Answer(Version, sizeof Version - 1);
  if (std::strcmp(request, "--allow-ini") == 0) return AllowStartupFile();
  return -1;
}
