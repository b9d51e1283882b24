// Number formatting into NumberBuffer: decimal signed, octal and hexadecimal
// as unsigned 32-bit values, without leading zeros or a terminating byte.
#include "terminal/terminal.h"

void FormatNumber(int32_t value, int radix) {
  unsigned char digits[11];  // the 32 bits in octal, the longest form
  std::size_t count = 0;
  TerminalOut.NumberLength = 0;
  if (radix == 10 && value < 0) {
    TerminalOut.NumberBuffer[TerminalOut.NumberLength++] = '-';
    // The remainders of a negative value are 0 .. -9, so the most negative
    // value needs no negation.
    for (int32_t rest = value; rest != 0; rest /= 10) {
      digits[count++] = static_cast<unsigned char>(DigitTable[-(rest % 10)]);
    }
  } else {
    const uint32_t base = radix == 10 ? 10 : radix == 8 ? 8 : 16;
    auto rest = static_cast<uint32_t>(value);
    do {
      digits[count++] = static_cast<unsigned char>(DigitTable[rest % base]);
      rest /= base;
    } while (rest != 0);
  }
  while (count > 0) TerminalOut.NumberBuffer[TerminalOut.NumberLength++] = digits[--count];
}
