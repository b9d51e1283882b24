// The entries of a decoded text start unknown; each is filled the first
// time its step runs.
#include "core/decoded_text.h"

#include <new>

namespace {

std::size_t LengthOf(const unsigned char* first, const unsigned char* last) {
  return last < first ? 0 : static_cast<std::size_t>(last - first) + 1;
}

}  // namespace

DecodedText::DecodedText(const unsigned char* first, const unsigned char* last) : first_(first), last_(last) {
  const std::size_t length = LengthOf(first, last);
  if (length > 0 && length <= LongestText) entries_.reset(new (std::nothrow) DecodedEntry[length]());
}
