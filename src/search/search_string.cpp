// The search string area and the case conversion of text arguments.
#include "search/search_string.h"

unsigned char* SearchString = nullptr;
std::size_t SearchStringLength = 0;
int TextCaseMode = 1;
