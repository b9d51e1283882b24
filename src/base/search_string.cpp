// The search string area and the case conversion of text arguments.
#include "base/search_string.h"

unsigned char* SearchString = nullptr;
std::size_t SearchStringLength = 0;
int TextCaseMode = 1;
