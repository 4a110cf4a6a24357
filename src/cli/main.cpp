#include "cli/KestrivaneCommand.h"

#include <signal.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Memory freed during a run stays with the allocator for reuse instead of going back to the
  // system: a run is short, and touching fresh pages costs far more than reusing freed ones.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  // A write past the file-size limit (ulimit -f) fails with EFBIG instead of killing the
  // process: the writers then keep the previous report and the run ends with "Error: ".
  ::signal(SIGXFSZ, SIG_IGN);
  return kestrivane::cli::runKestrivane(argc, argv);
}
