// The mode flags: eight 16-bit words that tune editing, error messages,
// searches, the terminal and file reading, read by every layer above.
#pragma once

#include <cstdint>

struct ModeFlagWords {
  int16_t ED = 0;     // editing
  int16_t EH = 0;     // error help: verbosity in bits 1 and 2, bit 4 shows the command
  int16_t ES = 0;     // lines shown after a successful search
  int16_t ET = 0;     // terminal; the start-up takes InitialET once it has the terminal
  int16_t EU = -1;    // case flagging of typed text; -1 none
  int16_t EV = 0;     // lines shown before each prompt
  int16_t EZ = 0;     // file reading
  int16_t CtrlX = 0;  // 0: searches ignore case; otherwise exact
};

extern ModeFlagWords ModeFlags;

constexpr uint16_t EdCaretIsOrdinary = 1;
constexpr uint16_t EdYankDespiteOutput = 2;
constexpr uint16_t EdKeepPointerOnFailure = 16;
constexpr uint16_t EdOverlappingSearch = 64;

constexpr uint16_t EhVerbosityMask = 3;
constexpr uint16_t EhShowCommand = 4;

constexpr uint16_t EtImageOutput = 1;
constexpr uint16_t EtScope = 2;
constexpr uint16_t EtKeepLowerCase = 4;
constexpr uint16_t EtNoEchoCtrlT = 8;
constexpr uint16_t EtNoWaitCtrlT = 32;
constexpr uint16_t EtExitOnError = 128;
constexpr uint16_t EtReadOnly512 = 512;
constexpr uint16_t EtReadOnly1024 = 1024;
constexpr uint16_t EtSwapBsDel = 2048;
constexpr uint16_t EtEightBit = 4096;
constexpr uint16_t EtGraveIsEscape = 8192;
constexpr uint16_t EtVt200 = 16384;
constexpr uint16_t EtAbsorbCtrlC = 32768;

constexpr int16_t InitialET = 6150;

constexpr uint16_t EzFormFeedOrdinary = 128;

inline bool FlagBit(int16_t word, uint16_t bit) { return (static_cast<uint16_t>(word) & bit) != 0; }
inline bool EtBit(uint16_t bit) { return FlagBit(ModeFlags.ET, bit); }
inline bool EdBit(uint16_t bit) { return FlagBit(ModeFlags.ED, bit); }
