// The key codes and input classes the command-string editor acts on. The
// class numbers are the low four bits of CharClass.
#pragma once

constexpr unsigned char KeyCtrlC = 3;
constexpr unsigned char KeyBell = 7;
constexpr unsigned char KeyBackspace = 8;
constexpr unsigned char KeyTab = 9;
constexpr unsigned char KeyLineFeed = 10;
constexpr unsigned char KeyVerticalTab = 11;
constexpr unsigned char KeyFormFeed = 12;
constexpr unsigned char KeyReturn = 13;
constexpr unsigned char KeyCtrlU = 21;
constexpr unsigned char KeyCtrlUnderscore = 31;
constexpr unsigned char KeyEscape = 27;
constexpr unsigned char KeyDelete = 127;

enum InputClassCode : int {
  ClassEscape = 0,
  ClassStar = 1,
  ClassBackspace = 2,
  ClassControl = 3,
  ClassReturn = 4,
  ClassBell = 5,
  ClassCtrlU = 6,
  ClassCtrlZ = 7,
  ClassOrdinary = 8,
  ClassDelete = 9,
  ClassGrave = 10,
  ClassLineFeed = 11,
  ClassLowerCase = 12,
  ClassSpace = 13,
  ClassPageBreak = 14,
  ClassCtrlC = 15,
};
