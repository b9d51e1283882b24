// The editor's own environment variables (VIN$INIT, VIN$LIBRARY,
// VIN$MEMORY). POSIX shells cannot export a name holding "$", so each is also
// known under its second spelling, with "_" in place of the "$" (VIN_INIT):
// read under it when the first is not defined, and set and removed under
// both, since a shell passes on only the names it could export. Other names
// are passed to the host as they are.
#pragma once

#include <cstddef>

// Longer than any name the editor reads; a longer name has no second spelling.
constexpr std::size_t LongestVariableName = 64;

// Writes the second spelling of an editor variable's name to `exportable`
// (LongestVariableName bytes); false when the name has none.
bool SecondSpelling(const char* name, char* exportable);
// The value, or nullptr when neither spelling is defined.
const char* GetEditorVariable(const char* name);
// -1 when the host refuses the name or the value.
int SetEditorVariable(const char* name, const char* value);
// -1 when the host refuses.
int RemoveEditorVariable(const char* name);
