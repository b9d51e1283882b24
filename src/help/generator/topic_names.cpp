// Finding the command a code span names: the arguments written before a
// command (n, m,n, a count, the colon and at-sign modifiers) are passed over,
// then a caret and its character, E or F and the character after it, or one
// character make the name. Spans that begin with a lower-case word name a
// shell command (vink notes.txt) or stand for an argument (text$).
#include "help/generator/topic_names.h"

#include <algorithm>
#include <cctype>

namespace help_generator {

namespace {

bool IsLower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void AddName(std::vector<std::string>& names, const std::string& name) {
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

std::vector<std::string> CodeSpans(const std::string& marked, std::string* prose) {
  std::vector<std::string> spans;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = marked.find('`', at);
    const std::size_t close = open == std::string::npos ? std::string::npos : marked.find('`', open + 1);
    if (close == std::string::npos) break;
    if (prose != nullptr) *prose += marked.substr(at, open - at) + ",";
    spans.push_back(marked.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  if (prose != nullptr) *prose += marked.substr(std::min(at, marked.size()));
  return spans;
}

std::size_t LowerWordLength(const std::string& span) {
  std::size_t length = 0;
  while (length < span.size() && IsLower(span[length])) ++length;
  return length;
}

// vink notes.txt names VINK; vinkx make new.txt names VINKX and MAKE.
void AddShellNames(std::vector<std::string>& names, const std::string& span, std::size_t wordLength) {
  AddName(names, Upper(span.substr(0, wordLength)));
  if (span.compare(0, wordLength, "vinkx") != 0 || wordLength + 1 >= span.size()) return;
  const std::string rest = span.substr(wordLength + 1);
  const std::size_t second = LowerWordLength(rest);
  if (second > 1 && (second == rest.size() || rest[second] == ' ')) AddName(names, Upper(rest.substr(0, second)));
}

// "+ - * /" and "( )": single characters apart, each a name.
bool IsCharacterList(const std::string& span) {
  if (span.size() < 3 || span.size() % 2 == 0) return false;
  for (std::size_t i = 1; i < span.size(); i += 2) {
    if (span[i] != ' ' || span[i - 1] == ' ') return false;
  }
  return true;
}

// The span without the arguments and modifiers written before its command.
std::string WithoutArguments(const std::string& span) {
  std::size_t at = 0;
  if (span.compare(0, 3, "m,n") == 0) at = 3;
  if (at == 0 && span.size() > 1 && span[0] == 'n' && !IsLower(span[1])) at = 1;
  while (at + 1 < span.size() && (span[at] == '-' || span[at] == ',' || IsDigit(span[at]))) ++at;
  while (at + 1 < span.size() && (span[at] == ':' || span[at] == '@')) ++at;
  return span.substr(at);
}

// ^U, ^EA and ^E< (a construct), E_, FS, or one character in upper case.
std::string CommandName(const std::string& command) {
  if (command.empty() || IsLower(command[0])) return "";
  if (command[0] == '^' && command.size() > 1) {
    std::string name(1, '^');
    name += Upper(command.substr(1, 1));
    const bool construct =
        name == "^E" && command.size() > 2 && (IsUpper(command[2]) || command[2] == '<' || command[2] == '[');
    return construct ? name + command[2] : name;
  }
  if ((command[0] == 'E' || command[0] == 'F') && command.size() > 1) return Upper(command.substr(0, 2));
  return Upper(command.substr(0, 1));
}

void AddSpanNames(std::vector<std::string>& names, const std::string& span) {
  const std::size_t word = LowerWordLength(span);
  if (span.compare(0, 4, "HELP") == 0) {
    AddName(names, "HELP");
  } else if (word > 1) {
    if (word == span.size() || span[word] == ' ') AddShellNames(names, span, word);
  } else if (span.size() > 1 && span[0] == '/' && std::isalpha(static_cast<unsigned char>(span[1]))) {
    AddName(names, Upper(span.substr(0, span.find(' '))));
  } else if (span == "m,n") {
    AddName(names, ",");
  } else if (IsCharacterList(span)) {
    for (std::size_t i = 0; i < span.size(); i += 2) AddName(names, span.substr(i, 1));
  } else {
    AddName(names, CommandName(WithoutArguments(span)));
  }
}

// "the BS key" names BS, "ESC ESC" names ESC.
void AddWordNames(std::vector<std::string>& names, const std::string& prose) {
  std::size_t at = 0;
  while (at < prose.size()) {
    std::size_t end = prose.find(',', at);
    if (end == std::string::npos) end = prose.size();
    std::string part = prose.substr(at, end - at);
    part.erase(0, part.find_first_not_of(' '));
    if (part.compare(0, 4, "the ") == 0) part.erase(0, 4);
    AddName(names, Upper(part.substr(0, part.find(' '))));
    at = end + 1;
  }
}

}  // namespace

std::vector<std::string> RowNames(const std::string& firstCell) {
  std::vector<std::string> names;
  std::string prose;
  for (const std::string& span : CodeSpans(firstCell, &prose)) AddSpanNames(names, span);
  if (names.empty()) AddWordNames(names, prose);
  return names;
}

// In running text a span like `?SRH` or `%s` quotes a message: a sign names
// its command only where it stands alone (`$`, `;`).
std::vector<std::string> MentionedNames(const std::string& marked) {
  std::vector<std::string> names;
  for (const std::string& span : CodeSpans(marked, nullptr)) {
    std::vector<std::string> spanNames;
    AddSpanNames(spanNames, span);
    for (const std::string& name : spanNames) {
      const bool sign = name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])) == 0;
      if (!sign || WithoutArguments(span) == name) AddName(names, name);
    }
  }
  return names;
}

std::string SectionName(const std::string& heading) { return Upper(heading); }

}  // namespace help_generator
