// Telling the option words of the editing and making commands from the words
// of the file name: the start-up macro joins every word it does not take as
// an option into one name, so two names would silently become a third.
#include "startup/command_words.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/ending.h"
#include "host/host.h"

namespace {

// One option the macro takes after a slash: its full name, the fewest letters that may stand for
// it, and whether a colon and a value may follow.
struct SlashOption {
  const char* Name;
  std::size_t Shortest;
  bool Colon;
};

// Names stand in upper case because only the typed word is folded before the comparison.
constexpr SlashOption SlashOptions[] = {{"NOINI", 3, false},  {"NOMEMORY", 3, false}, {"NOCREATE", 3, false},
                                        {"NOPAGE", 3, false}, {"NORENAME", 3, false}, {"VTEDIT", 2, false},
                                        {"SCROLL", 2, true},  {"INSPECT", 2, false},  {"FIND", 2, false}};

// A word shorter than the prefix fails at its terminating NUL, so nothing past its end is read.
bool StartsWithFold(const char* word, const char* prefix) {
  for (; *prefix != '\0'; ++word, ++prefix) {
    if (std::toupper(static_cast<unsigned char>(*word)) != *prefix) return false;
  }
  return true;
}

// The command word of the editing and making commands; MUNG's "VI @file"
// form is neither.
bool TakesFileName(int argc, char** argv) {
  if (argc < 2) return false;
  if (StartsWithFold(argv[1], "MA")) return true;
  return StartsWithFold(argv[1], "VI") && (argc < 3 || argv[2][0] != '@');
}

bool MatchesSlashOption(const char* word, const SlashOption& option) {
  std::size_t length = 0;
  while (word[length] != '\0' && word[length] != ':') ++length;
  // What follows a permitted colon is not checked: "scr:5" matches SCROLL on its first 3 letters,
  // while "find:5" is refused here.
  if (word[length] == ':' && !option.Colon) return false;
  if (length < option.Shortest || length > std::strlen(option.Name)) return false;
  for (std::size_t k = 0; k < length; ++k) {
    if (std::toupper(static_cast<unsigned char>(word[k])) != option.Name[k]) return false;
  }
  return true;
}

bool IsSlashOption(const char* word) {
  if (word[0] != '/') return false;
  for (const SlashOption& option : SlashOptions) {
    if (MatchesSlashOption(word + 1, option)) return true;
  }
  return false;
}

// Takes "+12"; a lone "+" or "+1a" is left to count as a file name.
bool IsLineOption(const char* word) {
  if (word[0] != '+' || word[1] == '\0') return false;
  for (const char* c = word + 1; *c != '\0'; ++c) {
    if (std::isdigit(static_cast<unsigned char>(*c)) == 0) return false;
  }
  return true;
}

// A lone "-" does not count, so it passes as a file name.
bool IsDashWord(const char* word) { return word[0] == '-' && word[1] != '\0'; }

[[noreturn]] void RefuseWith(const std::string& message) {
  HostWriteError(message.data(), message.size());
  CleanUpAndExit(2);
}

bool EndsWithEquals(const char* word) {
  const std::size_t length = std::strlen(word);
  return length > 0 && word[length - 1] == '=';
}

}  // namespace

int FirstNameOnlyArgument(int argc, char** argv) {
  if (!TakesFileName(argc, argv)) return argc;
  for (int k = 2; k < argc; ++k) {
    if (std::strcmp(argv[k], "--") == 0) return k + 1;
  }
  return argc;
}

bool IsEndOfOptions(int argc, char** argv, int k) {
  // The comparison is needed because, without a "--", FirstNameOnlyArgument returns argc and the
  // last argument would sit at that index too.
  return TakesFileName(argc, argv) && k == FirstNameOnlyArgument(argc, argv) - 1 && std::strcmp(argv[k], "--") == 0;
}

void RefuseMisreadWords(int argc, char** argv) {
  if (!TakesFileName(argc, argv)) return;
  const int namesOnly = FirstNameOnlyArgument(argc, argv);
  std::string names;
  int groups = 0;
  bool joined = false;
  for (int k = 2; k < argc; ++k) {
    const char* word = argv[k];
    const bool optional = k < namesOnly;
    // The "--" itself must be skipped before the next test, which would refuse it as an unknown
    // option.
    if (optional && (IsSlashOption(word) || IsLineOption(word) || IsEndOfOptions(argc, argv, k))) continue;
    if (optional && IsDashWord(word)) {
      RefuseWith(std::string("?unknown option ") + word + " (try --help)\n");
    }
    // Words around an "=" form one group: "out = in" and "out= in" count 1, "a b" counts 2 and is
    // refused below. An "=" that opens a word joins it to the one before, and one that ends a word
    // joins the next.
    if (!joined && word[0] != '=') ++groups;
    joined = EndsWithEquals(word);
    names += std::string(names.empty() ? "" : " ") + "\"" + word + "\"";
  }
  if (groups > 1) {
    RefuseWith("?More than one file name: " + names + "; quote a name that holds blanks\n");
  }
}
