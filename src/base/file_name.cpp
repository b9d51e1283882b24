// The file name area, allocated at start-up.
#include "base/file_name.h"

FileNameState FileName;
