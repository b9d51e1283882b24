// The entries of a decoded text start unknown; each is filled the first
// time its step runs.
#include "core/decoded_text.h"

#include <cstring>
#include <new>

namespace {

std::size_t LengthOf(const unsigned char* first, const unsigned char* last) {
  return last < first ? 0 : static_cast<std::size_t>(last - first) + 1;
}

}  // namespace

void DecodedText::Decode() {
  const std::size_t length = LengthOf(first_, last_);
  if (length == 0 || length > LongestText) return;
  entries_.reset(new (std::nothrow) DecodedEntry[length]);
  if (entries_ != nullptr) std::memset(entries_.get(), 0, length * sizeof(DecodedEntry));
}
