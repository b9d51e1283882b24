// The vectorised prefilter of the forward scan: up to three tests of the bytes
// at fixed distances after a candidate, run over a whole block of candidates
// at once, with the widest vectors the processor offers.
#pragma once

#include <cstddef>

// A test of the byte Offset positions after a candidate: a byte b passes
// when (b | Or) equals WantA or b equals WantB. One byte c is {0, c, c}; two
// bytes a, b differing in one bit d (a letter in either case) are {d, a | d,
// a | d}; any two other bytes are {0, a, b}.
struct Probe {
  ptrdiff_t Offset = 0;
  unsigned char Or = 0;
  unsigned char WantA = 0;
  unsigned char WantB = 0;
};

inline bool ProbePasses(const Probe& probe, unsigned char b) {
  return (b | probe.Or) == probe.WantA || b == probe.WantB;
}

struct ProbeSet;
// A kernel: the first of the `count` candidates base[0] .. base[count - 1] at
// which all the tests pass, or -1. Only whole blocks are tested: `scanned`
// tells how many candidates were, and those after them are left to the
// caller. Reads no byte beyond base[count - 1 + Reach].
using ProbeKernel = ptrdiff_t (*)(const ProbeSet& set, const unsigned char* base, ptrdiff_t count, ptrdiff_t& scanned);

// The first Count tests (1 to 3) must all pass. Pairs tells that some test
// has two bytes differing in more than one bit, whose WantB differs from
// WantA. Reach is the largest offset.
struct ProbeSet {
  Probe Tests[3];
  int Count = 1;
  bool Pairs = false;
  ptrdiff_t Reach = 0;
  ProbeKernel Find = nullptr;  // chosen for the tests by ChooseProbeKernel
};

// Chooses the widest kernel this processor runs for the number and kind of
// the tests.
void ChooseProbeKernel(ProbeSet& set);

inline ptrdiff_t FindProbed(const ProbeSet& set, const unsigned char* base, ptrdiff_t count, ptrdiff_t& scanned) {
  return set.Find(set, base, count, scanned);
}

// The number of kernel widths this processor runs, and a run of the kernel of
// one of them (0 is the one ChooseProbeKernel takes, the widest; the last
// tests a word at a time).
int ProbeKernelCount();
ptrdiff_t FindProbedWith(int kernel, const ProbeSet& set, const unsigned char* base, ptrdiff_t count,
                         ptrdiff_t& scanned);
