#include "cli/KestrivaneCommand.h"

int main(int argc, char** argv) {
  return kestrivane::cli::runKestrivane(argc, argv);
}
