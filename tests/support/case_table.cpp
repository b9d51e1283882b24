// Parses the case tables and runs the program as a child process with its
// standard streams on temporary files, so that any byte can be fed and seen.
#include "support/case_table.h"
#include "support/directory_entries.h"
#include "support/program_start.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Returns -1 for anything that is not a digit, so a caller can tell it from the digit 0.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The words of a field, separated by spaces.
std::vector<std::string> SplitWords(const std::string& field) {
  std::vector<std::string> words;
  std::istringstream in(field);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Decodes a byte field; with `expand` clear a repetition \{n} adds its byte
// once, which checks the field's escapes without building a long text.
std::string Decode(const std::string& field, bool expand) {
  std::string bytes;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      bytes += field[i];
      continue;
    }
    // Steps onto the letter after the backslash, and throws before a field that ends there is read
    // past its last character.
    if (++i == field.size()) throw std::runtime_error("backslash at the end of a field");
    switch (field[i]) {
      case 'e': bytes += '\x1b'; break;
      case 'r': bytes += '\r'; break;
      case 'n': bytes += '\n'; break;
      case 't': bytes += '\t'; break;
      case '\\': bytes += '\\'; break;
      case '{': {
        const std::size_t close = field.find('}', i);
        // The byte repeated is the last one decoded, so it may itself have come from an escape,
        // but it must stand in the same field.
        if (bytes.empty() || close == std::string::npos)
          throw std::runtime_error("\\{n} needs a byte before it and a }");
        // The count is added to the byte already there: a\{3} gives four letters a, or two when
        // expand is clear. A count that is not a number makes stoul throw.
        const std::size_t count = std::stoul(field.substr(i + 1, close - i - 1));
        bytes.append(expand ? count : 1, bytes.back());
        // Leaves i on the closing brace; the loop's own step then moves past it.
        i = close;
        break;
      }
      case 'x': {
        // The bounds are tested before each digit is read, so a field cut short, such as one
        // ending in \x4, gives -1 and throws.
        const int high = i + 1 < field.size() ? HexValue(field[i + 1]) : -1;
        const int low = i + 2 < field.size() ? HexValue(field[i + 2]) : -1;
        if (high < 0 || low < 0) throw std::runtime_error("\\x needs two hexadecimal digits");
        // For example, \x1B gives 1 * 16 + 11 = 27, the escape character.
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default: throw std::runtime_error(std::string("unknown escape \\") + field[i]);
    }
  }
  return bytes;
}

// A byte field as the table gives it, once its escapes have been checked.
std::string Checked(const std::string& field) {
  // The decoded bytes are dropped; the call is made for the exception it throws on a bad escape.
  Decode(field, false);
  return field;
}

}  // namespace

std::string DecodeBytes(const std::string& field) { return Decode(field, true); }

void DecodeCase(EndToEndCase& c) {
  c.Input = DecodeBytes(c.Input);
  c.Output = DecodeBytes(c.Output);
  c.Error = DecodeBytes(c.Error);
  for (auto& [name, file] : c.Before) file.Bytes = DecodeBytes(file.Bytes);
  for (auto& [name, bytes] : c.After) bytes = DecodeBytes(bytes);
}

// DecodeBytes turns the result back into the same bytes. Runs are written out in full, never as a
// \{n} repetition.
std::string EncodeBytes(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const char ch : bytes) {
    // As a signed char a byte above 127 would be negative and its shifted value no index into the
    // digits. Unsigned, 255 gives 15 and 15, shown as \xFF.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case 27: text += "\\e"; break;
      case '\r': text += "\\r"; break;
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      case '\\': text += "\\\\"; break;
      default:
        if (c >= 32 && c < 127) {
          text += static_cast<char>(c);
        } else {
          text += "\\x";
          text += digits[c >> 4];
          text += digits[c & 15];
        }
    }
  }
  return text;
}

std::vector<EndToEndCase> ReadCaseTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<EndToEndCase> cases;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and # lines are skipped, so that messages and cases carry the
    // line's real number in the table.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) throw std::runtime_error(path + ":" + std::to_string(number) + ": no field name");
    const std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    // Just one space is taken off, so a value that must begin with a space is written with two
    // after the colon.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (key == "case") {
      cases.push_back(EndToEndCase{});
      cases.back().File = path;
      cases.back().Line = number;
      cases.back().Name = value;
      continue;
    }
    if (cases.empty()) throw std::runtime_error(path + ":" + std::to_string(number) + ": field before the first case");
    // The reference stays good for this line's work, since the vector grows only at a "case" line.
    EndToEndCase& c = cases.back();
    try {
      if (key == "in") {
        // Repeated lines join into one text with nothing put between them. Each line is checked
        // alone, so an escape cannot run on into the next, and a \{n} needs its byte on its own
        // line.
        c.Input += Checked(value);
      } else if (key == "out") {
        c.Output += Checked(value);
      } else if (key == "err") {
        c.Error += Checked(value);
        // Even an empty err field sets this, which lets a case ask for an empty error output.
        c.CheckError = true;
      } else if (key == "status") {
        c.Status = std::stoi(value);
      } else if (key == "args") {
        // Splitting comes before decoding, so a space written as \x20 stays inside its argument.
        for (const std::string& word : SplitWords(value)) c.Arguments.push_back(DecodeBytes(word));
      } else if (key == "env") {
        const std::size_t equals = value.find('=');
        if (equals == std::string::npos) throw std::runtime_error("env needs NAME=value");
        c.Environment.emplace_back(value.substr(0, equals), DecodeBytes(value.substr(equals + 1)));
      } else {
        // Takes every key not matched above, and throws on one it does not know either.
        ApplyFileField(c, key, value);
      }
    } catch (const std::exception& e) {
      // Puts the table and line in front of any error raised for the field, those of stoi and
      // stoul included.
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return cases;
}

namespace {

// The first equals sign divides the two, and the value may be empty. The file fields decode the
// name afterwards, so a name that holds an equals sign can write it as \x3D.
std::pair<std::string, std::string> NameAndValue(const std::string& value) {
  const std::size_t equals = value.find('=');
  if (equals == std::string::npos || equals == 0) throw std::runtime_error("needs NAME=value");
  return {value.substr(0, equals), value.substr(equals + 1)};
}

// Used both for what is found and for what is expected, so that a subdirectory compares equal on
// the two sides.
constexpr const char* DirectoryEntry = "<directory>";

// The bytes of every entry; a subdirectory shows as DirectoryEntry and
// anything else that is not a regular file (a link the system will not
// follow among them) as "<not a file>".
std::map<std::string, std::string> ListFiles(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& [name, entry] : EntriesIn(directory)) {
    std::error_code unfollowed;
    if (name.ends_with('/')) {
      files[name] = DirectoryEntry;
    } else {
      // With an error code the test answers false where it would otherwise throw. It follows
      // links, so a link to a regular file shows the bytes of its target.
      files[name] = entry.is_regular_file(unfollowed) ? ReadWholeFile(entry.path()) : "<not a file>";
    }
  }
  return files;
}

}  // namespace

void ApplyFileField(EndToEndCase& c, const std::string& key, const std::string& value) {
  c.CheckFiles = true;
  // Handled before the split because its whole value is a name, with no equals sign needed.
  if (key == "absent") {
    c.Absent.push_back(DecodeBytes(value));
    return;
  }
  const auto [field, text] = NameAndValue(value);
  const std::string name = DecodeBytes(field);
  if (key == "file") {
    // Indexing makes the entry when it is new, so file and mode lines may come in either order,
    // and a mode alone gives an empty file.
    c.Before[name].Bytes += Checked(text);
  } else if (key == "mode") {
    // The mode is read as octal: 644 gives 6 * 64 + 4 * 8 + 4 = 420.
    c.Before[name].Mode = static_cast<unsigned>(std::stoul(text, nullptr, 8));
  } else if (key == "after") {
    c.After[name] += Checked(text);
  } else if (key == "copy") {
    c.Copies[name] = DecodeBytes(text);
  } else {
    throw std::runtime_error("unknown field " + key);
  }
}

// Later steps win over earlier ones: the files before, then After, Copies and Absent. The case
// must have been through DecodeCase, or the bytes would still be in the table's notation.
std::map<std::string, std::string> ExpectedFiles(const EndToEndCase& c) {
  std::map<std::string, std::string> files;
  for (const auto& [name, file] : c.Before) {
    files[name] = file.Bytes;
    // Adds each directory on the way to the file: a/b/c gives a/ and a/b/. Names in After and
    // Copies add none, so a directory the run makes needs an entry of its own.
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
      files[name.substr(0, slash + 1)] = DirectoryEntry;
    }
  }
  for (const auto& [name, bytes] : c.After) files[name] = bytes;
  for (const auto& [name, source] : c.Copies) {
    // Looks in Before rather than in the map being built, so a source that After changes still
    // gives its old bytes, as for a backup copy.
    const auto before = c.Before.find(source);
    if (before == c.Before.end()) throw std::runtime_error("copy: of " + source + ", a file not given before");
    files[name] = before->second.Bytes;
  }
  for (const std::string& name : c.Absent) files.erase(name);
  return files;
}

RunResult RunProgram(const std::string& input, const std::vector<std::pair<std::string, std::string>>& environment,
                     const std::vector<std::string>& arguments, int timeoutSeconds, const CaseFiles& files) {
  const ScratchDirectory scratch("case");
  // A directory apart from the case's own, so that the program's state does not show among the
  // files compared after the run.
  const ScratchDirectory state("state");
  const fs::path& directory = scratch.Path();
  WriteFiles(directory, files);
  // Comes after WriteFiles, since the file must exist to be allowed, and uses the same state
  // directory as the run below.
  if (files.count("VINK.INI") != 0) AllowStartupFileIn(directory.string(), state.Path().string());
  std::vector<std::pair<std::string, std::string>> variables{{"XDG_STATE_HOME", state.Path().string()}};
  variables.insert(variables.end(), environment.begin(), environment.end());
  return RunProgramIn(directory.string(), input, variables, arguments, timeoutSeconds);
}

void WriteFiles(const fs::path& directory, const CaseFiles& files) {
  for (const auto& [name, file] : files) {
    fs::create_directories((directory / name).parent_path());
    WriteWholeFile(directory / name, file.Bytes);
    // Set after the bytes are written, so that a mode without write permission does not stop the
    // writing.
    if (file.Mode != 0) fs::permissions(directory / name, static_cast<fs::perms>(file.Mode));
  }
}

void AllowStartupFileIn(const std::string& directory, const std::string& stateDirectory) {
  const RunResult allowed = RunProgramIn(directory, "", {{"XDG_STATE_HOME", stateDirectory}}, {"--allow-ini"}, 10);
  // A run that timed out or was ended by a signal has status -1, so it throws here too.
  if (allowed.Status != 0) throw std::runtime_error("VINK.INI not allowed: " + allowed.Error);
}

RunResult RunProgramIn(const std::string& directory, const std::string& input,
                       const std::vector<std::pair<std::string, std::string>>& environment,
                       const std::vector<std::string>& arguments, int timeoutSeconds) {
  const fs::path at(directory);
  // With files as its streams the program cannot block on a full pipe, so nothing has to read its
  // output while it runs.
  WriteWholeFile(at / ".stdin", input);
  const int in = open((at / ".stdin").c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open((at / ".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = open((at / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (in < 0 || out < 0 || err < 0) throw std::runtime_error("no standard streams in " + directory);
  const pid_t child = StartProgram({.Directory = directory,
                                    .Input = in,
                                    .Output = out,
                                    .Error = err,
                                    .Arguments = arguments,
                                    .Environment = environment});
  // The parent's descriptors are closed once the program has been started; the output is read back
  // through the files' names.
  for (const int fd : {in, out, err}) close(fd);
  RunResult result;
  const std::optional<int> status = WaitForProgram(child, timeoutSeconds);
  result.TimedOut = !status;
  // Status keeps its -1 after a time-out and after a death by signal; TimedOut tells the two
  // apart.
  if (status && WIFEXITED(*status)) result.Status = WEXITSTATUS(*status);
  result.Output = ReadWholeFile(fs::path(directory) / ".stdout");
  result.Error = ReadWholeFile(fs::path(directory) / ".stderr");
  result.Files = ListFiles(directory);
  // Removed only after they have been read, so that the directory can serve another run.
  for (const char* name : {".stdin", ".stdout", ".stderr"}) fs::remove(fs::path(directory) / name);
  return result;
}
