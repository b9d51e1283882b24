// The names under which HELP finds a row or a paragraph of the reference:
// the commands, flags, keys, constructs, options and codes it names, in
// upper case (^U, FS, ET, SRH, /INSPECT, VINK).
#pragma once

#include <string>
#include <vector>

namespace help_generator {

// The names of a table row, from its first cell as written: those of its code
// spans, or, when it has none, of its plain words ("Backspace, Delete").
std::vector<std::string> RowNames(const std::string& firstCell);
// The names a paragraph mentions in its code spans.
std::vector<std::string> MentionedNames(const std::string& marked);
// A section's own topic name: its heading in upper case.
std::string SectionName(const std::string& heading);

}  // namespace help_generator
