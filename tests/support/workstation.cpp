// Plays another workstation for multi-process tests: reads one command a line from standard input,
// acts on it, and answers one line ("ok ..." or "error ...") on standard output. Commands grow with the
// tests that need them; "quit" (or end of input) ends the process.
#include <iostream>
#include <sstream>
#include <string>

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "quit") break;
    if (command == "ping") {
      std::cout << "ok pong" << std::endl;
      continue;
    }
    std::cout << "error unknown command " << command << std::endl;
  }
  return 0;
}
