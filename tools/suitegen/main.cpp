// suitegen: writes suite files from plain descriptions (see tools/suitegen/README.md).
#include <iostream>

int main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) {
    std::cerr << "usage: suitegen DESCRIPTION-FILE...\n";
    return 2;
  }
  return 0;
}
