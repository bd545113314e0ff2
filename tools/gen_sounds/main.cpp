// Placeholder until the generator is built: makes the output directory only.
#include <sys/stat.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  mkdir(argv[1], 0755);
  return 0;
}
