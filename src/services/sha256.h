// SHA-256 of a text given in pieces: the fingerprint by which an allowed
// start-up file is known again, so that a file changed since it was allowed
// is not taken for it.
#pragma once

#include <cstddef>
#include <cstdint>

class Sha256 {
 public:
  static constexpr std::size_t DigestSize = 32;
  static constexpr std::size_t HexSize = 2 * DigestSize;

  Sha256();
  void Add(const unsigned char* bytes, std::size_t count);
  // Ends the text and writes the digest as 64 lower-case hex digits and a
  // terminator (HexSize + 1 bytes); the object is used up.
  void FinishHex(char* hex);

 private:
  void Compress(const unsigned char* block);

  uint32_t State[8];
  unsigned char Block[64];
  std::size_t Filled = 0;
  uint64_t TotalBytes = 0;
};
