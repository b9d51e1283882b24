// The seed files every input of a scratch directory starts from.
#pragma once

// Writes every seed file into the directory (replacing what is there).
void WriteScratchSeeds(int directory);
// Writes the seed file of that name, when the name is one.
void RestoreScratchSeed(int directory, const char* name);
// True when the name is one of the seed files.
bool IsScratchSeed(const char* name);
// True when the seed file of that name is in the directory with exactly its
// seed bytes.
bool ScratchSeedIsIntact(int directory, const char* name);
