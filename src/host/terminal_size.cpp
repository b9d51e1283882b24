// The size of the terminal window that standard output shows in.
#include "host/host.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr std::size_t ColumnsWithoutTerminal = 80;

}  // namespace

std::size_t HostTerminalColumns() {
  winsize size = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return ColumnsWithoutTerminal;
  return size.ws_col;
}
