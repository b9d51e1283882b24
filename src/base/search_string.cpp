// The search string area and the case conversion of text arguments.
#include "base/search_string.h"

SearchStringState SearchArea;
