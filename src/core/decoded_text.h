// The decoded form of the command text being run: for each offset of the
// text, what running from there found out the first time, so that the next
// time the same step is taken at once. It holds the number literals with the
// radix they were read in, and the ends the skip loops reached with the
// modifiers they started from. The bytes of a running text never change
// (a register that is rewritten while it runs hands its old block to the
// frame that runs it), so what was found stays true for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

enum class DecodedKind : uint8_t {
  Unknown,
  Literal,           // Value: the number; Extra: offset of its last digit; Key: the radix
  ElseOrEnd,         // the skips: Value is the offset of their end, Extra the offset
  EndOfConditional,  // of the last text argument they located (-1 for none), Key the
  EndOfLoop,         // modifiers they started from and FlagsAfter those they left
};

struct DecodedEntry {
  int32_t Value;
  int32_t Extra;
  DecodedKind Kind;
  uint8_t Key;
  uint8_t FlagsAfter;
};

class DecodedText {
 public:
  // The longest text decoded; a longer one runs character by character.
  static constexpr std::size_t LongestText = std::size_t{1} << 20;

  // The form of first .. last (inclusive), holding nothing yet.
  DecodedText(const unsigned char* first, const unsigned char* last) : first_(first), last_(last) {}
  // Makes room for an entry at each offset, all unknown; without room, or
  // for a text longer than LongestText, the form stays without entries.
  void Decode();
  bool Decoded() const { return entries_ != nullptr; }

  // Whether the command text in force is the text this form decodes.
  bool Holds(const unsigned char* first, const unsigned char* last) const { return first == first_ && last == last_; }
  DecodedEntry& At(const unsigned char* at) { return entries_[at - first_]; }
  int32_t OffsetOf(const unsigned char* at) const { return static_cast<int32_t>(at - first_); }
  const unsigned char* PlaceOf(int32_t offset) const { return first_ + offset; }
  const unsigned char* Last() const { return last_; }

 private:
  const unsigned char* first_;
  const unsigned char* last_;
  std::unique_ptr<DecodedEntry[]> entries_;
};
