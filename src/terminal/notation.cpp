// The visible notation of characters: EchoChar shows one character, TypeText
// a stretch of text with case flagging and image mode.
#include "terminal/terminal.h"

#include <algorithm>
#include <cstring>

#include "base/char_class.h"
#include "base/interrupt.h"
#include "base/mode_flags.h"

namespace {

constexpr std::size_t MaxForm = 5;  // FF: CR and four LF

std::size_t Repeat(unsigned char* out, unsigned char byte, std::size_t count) {
  std::fill_n(out, count, byte);
  return count;
}

std::size_t ControlForm(unsigned char c, unsigned char* out) {
  switch (c) {
    case 8:
    case 9:
    case 10:
    case 13: out[0] = c; return 1;
    case 12: out[0] = '\r'; return 1 + Repeat(out + 1, '\n', 4);
    case 11: return Repeat(out, '\n', 4);
    case 7:
      out[0] = 7;
      out[1] = '^';
      out[2] = 'G';
      return 3;
    default: return VisibleForm(c, out);
  }
}

// The bytes EchoChar writes for c; returns their count.
std::size_t EchoForm(unsigned char c, unsigned char* out) {
  if (c == 127) return 0;
  if (c < 32) return ControlForm(c, out);
  if (c >= 128 && !EtBit(EtEightBit)) return VisibleForm(c, out);
  out[0] = c;
  return 1;
}

// The bytes TypeText writes for c: case flagging when EU asks for it, else
// the echo form with BS made visible.
std::size_t TypedForm(unsigned char c, unsigned char* out) {
  const int16_t eu = ModeFlags.EU;
  if (eu != -1 && IsLetter(c)) {
    std::size_t length = 0;
    if ((eu == 0 && IsLower(c)) || (eu == 1 && IsUpper(c))) out[length++] = '\'';
    out[length++] = FoldUpper(c);
    return length;
  }
  if (c == 8) {
    out[0] = '^';
    out[1] = 'H';
    return 2;
  }
  return EchoForm(c, out);
}

// Gathers typed bytes so that a line goes out in one write.
class OutputBatch {
 public:
  void Add(const unsigned char* bytes, std::size_t count) {
    if (length_ + count > sizeof bytes_) Flush();
    std::memcpy(bytes_ + length_, bytes, count);
    length_ += count;
    if (count > 0 && bytes[count - 1] == '\n') Flush();
  }
  void Flush() {
    if (length_ > 0) ZDspBf(bytes_, length_);
    length_ = 0;
  }

 private:
  unsigned char bytes_[512];
  std::size_t length_ = 0;
};

}  // namespace

std::size_t VisibleForm(unsigned char c, unsigned char* out) {
  if (c == 27) {
    out[0] = '$';
    return 1;
  }
  if (c < 32 || c == 127) {
    out[0] = '^';
    out[1] = static_cast<unsigned char>(c ^ 64);
    return 2;
  }
  if (c < 128) {
    out[0] = c;
    return 1;
  }
  out[0] = '[';
  out[1] = static_cast<unsigned char>(DigitTable[c >> 4]);
  out[2] = static_cast<unsigned char>(DigitTable[c & 15]);
  out[3] = ']';
  return 4;
}

void EchoChar(unsigned char c) {
  unsigned char form[MaxForm];
  const std::size_t length = EchoForm(c, form);
  if (length > 0) ZDspBf(form, length);
}

void TypeText(const unsigned char* start, const unsigned char* end) {
  if (start >= end) return;
  if (EtBit(EtImageOutput)) {
    ZDspBf(start, static_cast<std::size_t>(end - start));
    return;
  }
  OutputBatch batch;
  for (const unsigned char* p = start; p < end && !AbortRequested(); ++p) {
    unsigned char form[MaxForm];
    batch.Add(form, TypedForm(*p, form));
  }
  batch.Flush();
}
