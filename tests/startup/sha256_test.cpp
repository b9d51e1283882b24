// The fingerprint of an allowed start-up file: the standard test vectors,
// and the same digest whatever pieces the text comes in.
#include <gtest/gtest.h>

#include <string>

#include "services/sha256.h"

namespace {

// The piece must not be 0, or the loop would never advance. An empty text makes no call to Add.
std::string HexOf(const std::string& text, std::size_t piece) {
  Sha256 hash;
  for (std::size_t at = 0; at < text.size(); at += piece) {
    // The last piece may be shorter: 56 bytes in pieces of 3 end with one of 2 bytes at 54.
    const std::size_t n = std::min(piece, text.size() - at);
    hash.Add(reinterpret_cast<const unsigned char*>(text.data() + at), n);
  }
  char hex[Sha256::HexSize + 1];
  hash.FinishHex(hex);
  return hex;
}

struct Vector {
  std::string Text;
  const char* Digest;
};

const Vector Vectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
     "nopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, GivesTheStandardDigests) {
  // A piece one longer than the text gives a single Add, and is still 1 for the empty text. The
  // label is cut to 20 characters to keep the million letters out of a failure.
  for (const Vector& v : Vectors) EXPECT_EQ(HexOf(v.Text, v.Text.size() + 1), v.Digest) << v.Text.substr(0, 20);
}

TEST(Sha256, GivesTheSameDigestWhateverThePieces) {
  for (const Vector& v : Vectors) {
    // SHA-256 works on blocks of 64 bytes, so 63, 64 and 65 end a piece just before, on and just
    // after a block's end.
    for (std::size_t piece : {1, 3, 63, 64, 65, 4096}) EXPECT_EQ(HexOf(v.Text, piece), v.Digest) << piece;
  }
}

}  // namespace
