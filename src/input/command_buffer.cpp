// The command buffer's block: one guard byte, then CommandBuffer.
#include "input/command_buffer.h"

#include <algorithm>
#include <functional>

#include "base/command_text.h"
#include "buffer/edit_buffer.h"
#include "host/host.h"
#include "input/input_state.h"

bool AllocateCommandBuffer() {
  Input.CommandBufferBlock = static_cast<unsigned char*>(AllocateBlock(CommandBufferSize + 1));
  if (Input.CommandBufferBlock == nullptr) return false;
  Command.CommandBuffer = Input.CommandBufferBlock + 1;
  Command.CommandAreaSize = CommandBufferSize;
  return true;
}

void ReleaseCommandBuffer() {
  FreeBlock(Input.CommandBufferBlock);
  Input.CommandBufferBlock = Command.CommandBuffer = nullptr;
  Command.CommandAreaSize = 0;
}

namespace {

// A command text pointer that may point into the command buffer (its guard
// byte and the byte after its end included), kept as an offset while the
// block moves.
class BufferPointer {
 public:
  explicit BufferPointer(const unsigned char*& pointer) : pointer_(pointer) {
    const std::less_equal<const unsigned char*> notAfter;
    inside_ = pointer != nullptr && notAfter(Input.CommandBufferBlock, pointer) &&
              notAfter(pointer, Command.CommandBuffer + Command.CommandAreaSize);
    offset_ = inside_ ? pointer - Command.CommandBuffer : 0;
  }
  void Rebase() const {
    if (inside_) pointer_ = Command.CommandBuffer + offset_;
  }

 private:
  const unsigned char*& pointer_;
  bool inside_;
  std::ptrdiff_t offset_;
};

}  // namespace

// The area doubles, up to the text limit, so that a long paste costs few moves.
bool GrowCommandBuffer(std::size_t size) {
  if (size <= Command.CommandAreaSize) return true;
  if (!TextMayGrow(0, size)) return false;
  const std::size_t grown = std::max(size, std::min(2 * Command.CommandAreaSize, TextRoom(0)));
  const BufferPointer pointers[] = {BufferPointer(Command.CommandStart), BufferPointer(Command.CommandCursor),
                                    BufferPointer(Command.CommandEnd)};
  void* block = ResizeBlock(Input.CommandBufferBlock, grown + 1);
  if (block == nullptr) return false;
  Input.CommandBufferBlock = static_cast<unsigned char*>(block);
  Command.CommandBuffer = Input.CommandBufferBlock + 1;
  Command.CommandAreaSize = grown;
  for (const BufferPointer& pointer : pointers) pointer.Rebase();
  return true;
}
