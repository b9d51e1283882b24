// Saves a file unchanged the plain way with the editor's durability: the
// whole file read into fresh memory, written to a new file in pieces of a
// megabyte, the new file synced, renamed over the old one, the directory synced.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string name = argv[1];
  const std::string temporary = name + ".new";
  const int in = open(name.c_str(), O_RDONLY);
  struct stat status {};
  if (in < 0 || fstat(in, &status) != 0) return 1;
  const auto size = static_cast<std::size_t>(status.st_size);
  char* text = static_cast<char*>(std::malloc(size + 1));
  std::size_t got = 0;
  for (ssize_t n; got < size && (n = read(in, text + got, size - got)) > 0;) got += static_cast<std::size_t>(n);
  close(in);
  const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  for (std::size_t done = 0; done < got;) {
    const ssize_t n = write(out, text + done, std::min<std::size_t>(got - done, 1 << 20));
    if (n <= 0) return 1;
    done += static_cast<std::size_t>(n);
  }
  if (fsync(out) != 0 || close(out) != 0 || std::rename(temporary.c_str(), name.c_str()) != 0) return 1;
  const int directory = open(".", O_RDONLY | O_DIRECTORY);
  fsync(directory);
  close(directory);
  std::free(text);
}
