// What the fuzzer's file calls share with its scratch directory.
#pragma once

// Closes every file still open, as the end of an input or of the process
// leaves them.
void CloseAllScratchFiles();
// Starts the file calls of an input afresh: temporary names from the first,
// no error remembered, and the nth call failing with EIO (none when n is 0).
void BeginFileCalls(long failingCall);
