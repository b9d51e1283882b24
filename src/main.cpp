// Program entry: answer --help or --version, or start up, then read and
// execute command strings for ever.
#include "startup/information.h"
#include "startup/start_up.h"

int main(int argc, char** argv) {
  const int answered = AnswerInformationRequest(argc, argv);
  if (answered >= 0) return answered;
  StartUp(argc, argv);
  RunMainLoop();
}
