// Moving a forward page-crossing search (N, _, E_, FN, F_) on to the next
// page once the current one holds no further occurrence. Writing, reading and
// discarding pages belong to the file layer, which is not part of the program
// yet: until it is, a search that has to leave its page reports NYI here,
// with the pointer and the page unchanged.
#include "errors/errors.h"
#include "search/search.h"

int AdvanceSearchPage(SearchKind, bool&) { return Fail(NYI); }
