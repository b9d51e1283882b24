// Program entry: start up, then read and execute command strings for ever.
#include "core/interpreter.h"

int main(int argc, char** argv) {
  StartUp(argc, argv);
  RunMainLoop();
}
