// The variables that change what the editor does: every test run of the
// program starts without them, whatever the environment of the test itself.
// Without XDG_STATE_HOME no test reads the state of the user running it:
// the state directory then lies where nothing can be made. The terminal's
// kind is the one a test names, else one without a screen.
#pragma once

#include <cstdlib>
#include <cstring>

inline void ClearEditorEnvironment() {
  // Each of the editor's own variables also under its spelling with "_" for "$".
  for (const char* word : {"INIT", "MEMORY", "LIBRARY"}) {
    for (const char mark : {'$', '_'}) {
      char name[16] = {'V', 'I', 'N', mark};
      std::strcat(name, word);
      unsetenv(name);
    }
  }
  for (const char* name : {"COMSPEC", "VINKX_FAIL_ALLOCATION", "VINKX_TEXT_LIMIT", "VINKX_FAIL_FILE_CALL",
                           "VINKX_COUNT_ALLOCATIONS", "VINKX_COUNT_FILE_CALLS"}) {
    unsetenv(name);
  }
  setenv("XDG_STATE_HOME", "/dev/null/vinkx-tests", 1);
  // A terminal that can show no screen, unless a test names another.
  setenv("TERM", "dumb", 1);
}
