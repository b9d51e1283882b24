// The bytes of bracketed paste at a terminal: the switches the editor
// writes to turn it on and off, and the marks around what the terminal sends
// as one paste.
#pragma once

#include <string>

inline const std::string PasteOn = "\x1b[?2004h";
inline const std::string PasteOff = "\x1b[?2004l";
inline const std::string PasteStart = "\x1b[200~";
inline const std::string PasteEnd = "\x1b[201~";

// The text as a terminal sends it when it is pasted.
inline std::string Pasted(const std::string& text) { return PasteStart + text + PasteEnd; }
