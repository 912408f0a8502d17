// A real IPP printer on the loopback address for the printing tests: ippeveprinter, which needs DNS-SD, so
// the fixture runs its own system bus and avahi-daemon for it (as root) and stops all three by their ids. The
// printer keeps each document it receives (as PDF) in the fixture's folder. Without root or the programs the
// tests are skipped, saying why. The tests that use it share the CTest RESOURCE_LOCK ipp_printer: the machine
// has one avahi-daemon.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tempdir.h"

namespace testsupport {

// Whether the condition holds within the limit (asked every 50 ms).
template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

// A child program, stopped (SIGTERM, then waited for) when the object goes.
class ChildProgram;

class IppPrinter {
 public:
  IppPrinter();
  ~IppPrinter();  // stops the three programs
  IppPrinter(const IppPrinter&) = delete;
  IppPrinter& operator=(const IppPrinter&) = delete;

  // Starts the bus, avahi-daemon and the printer "Payroll Laser"; skips the test (GTEST_SKIP) without root or
  // the programs, fails it when one does not start. Call from a fixture's SetUp, then return when the test
  // IsSkipped() or HasFatalFailure().
  void start();
  // Stops the printer (as a printer that goes away).
  void stop();

  // The three programs' output.
  std::string logText() const;
  std::string uri() const;
  int port() const { return port_; }
  // The documents the printer kept.
  std::vector<std::string> keptDocuments() const;
  // A field of pdfinfo's answer for a PDF ("(none)" when it has none).
  std::string info(const std::string& pdf, const std::string& field) const;

 private:
  TempDir folder_;
  TempDir tools_;
  std::string spool_ = folder_.file("spool");
  int port_ = 0;
  std::unique_ptr<ChildProgram> bus_;
  std::unique_ptr<ChildProgram> avahi_;
  std::unique_ptr<ChildProgram> printer_;
};

}  // namespace testsupport
