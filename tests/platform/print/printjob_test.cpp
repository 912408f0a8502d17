// Raw jobs to a network share: the share names that are refused before anything is sent, a file that
// cannot be read, and a host where no scheduler answers.
#include "platform/print/printjob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/lasterror.h"
#include "platform/print/printers.h"
#include "tests/support/tempdir.h"

namespace {

TEST(RawShareJob, SharesFilesAndHostsThatCannotTakeTheJobFailClearly) {
  // No scheduler listens on the discard port.
  setenv("IPP_PORT", "9", 1);
  testsupport::TempDir folder;
  const std::string spool = folder.file("EW06pr01.tmp");
  testsupport::writeFile(spool, "LINE ONE\r\nLINE TWO\r\n");
  struct Case {
    const char* share;
    std::string path;
    DWORD error;
  };
  const Case cases[] = {
      {"hq-print\\payroll", spool, ERROR_INVALID_PRINTER_NAME},
      {"\\\\hq-print", spool, ERROR_INVALID_PRINTER_NAME},
      {"\\\\\\payroll", spool, ERROR_INVALID_PRINTER_NAME},
      {"\\\\hq-print\\payroll\\more", spool, ERROR_INVALID_PRINTER_NAME},
      {"\\\\127.0.0.1\\payroll", folder.file("missing.tmp"), ERROR_FILE_NOT_FOUND},
      {"\\\\127.0.0.1\\payroll", spool, ERROR_NOT_READY},
      {"//127.0.0.1/payroll", spool, ERROR_NOT_READY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    SetLastError(0);
    EXPECT_FALSE(platform::print::submitRawToShare(c.share, c.path, "EW06"));
    EXPECT_EQ(GetLastError(), c.error);
  }
}

}  // namespace
