// Record files built through the C++ interface, against golden bytes worked out by hand.
#include "tools/suitegen/recordfile.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"
#include "tests/tools/hexbytes.h"

namespace {

using suitegen::Error;
using suitegen::FreeMark;
using suitegen::RecordFile;
using testbytes::fromHex;
using testbytes::toHex;

// Record length 32, capacity 3, five records (one behind the capacity).
RecordFile smallFile() {
  RecordFile file(32, 3);
  file.setRecordCount(5);
  file.record(0).putText(16, 4, "HDR");
  file.record(1)
      .putText(0, 6, "Caf\u00e9")
      .putI16(6, -2)
      .putI32(8, -100000)
      .putDouble(12, 2.5)
      .putDay(20, 1900, 2, 29)
      .putDay(24, 2099, 12, 31)
      .putFixed(28, 12.3456);
  file.markDeleted(2);
  return file;
}

TEST(RecordFile, SmallFileHasTheGoldenBytes) {
  const std::string golden = fromHex(
      // record 0: next-free 2, active 1, capacity 3, high-water 1; the file's own bytes
      "00 00 00 02 00 00 00 01 00 00 00 03 00 00 00 01"
      "48 44 52 20 00 00 00 00 00 00 00 00 00 00 00 00"
      // record 1: text, i16 -2, i32 -100000, double 2.5, days 60 and 73050, fixed 12.3456
      "43 61 66 e9 20 20 ff fe ff fe 79 60 00 00 00 00"
      "00 00 04 40 00 00 00 3c 00 01 1d 5a 00 01 e2 40"
      // record 2: deleted
      "ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff"
      "ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff"
      // record 3 and record 4 behind the capacity: never used
      "1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a"
      "1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a"
      "1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a"
      "1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a 1a");
  EXPECT_EQ(toHex(smallFile().bytes()), toHex(golden));
}

TEST(RecordFile, SixByteMarksKeepTheRestOfTheRecord) {
  RecordFile file(16, 3);
  file.record(1).putText(6, 4, "OLD");
  file.markDeleted(1, FreeMark::FirstSix);
  file.markNeverUsed(2, FreeMark::FirstSix);
  file.record(3).fill(0, 5, '\x1a');  // five marks only: in use
  const std::string bytes = file.bytes();
  EXPECT_EQ(toHex(bytes.substr(0, 16)), "00 00 00 01 00 00 00 01 00 00 00 03 00 00 00 03");
  EXPECT_EQ(toHex(bytes.substr(16, 16)), "ff ff ff ff ff ff 4f 4c 44 20 00 00 00 00 00 00");
  EXPECT_EQ(toHex(bytes.substr(32, 16)), "1a 1a 1a 1a 1a 1a 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(toHex(bytes.substr(48, 16)), "1a 1a 1a 1a 1a 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(RecordFile, HeaderIsComputedFromTheRecordContents) {
  RecordFile file(16, 6);
  file.record(2).putI16(0, 1);
  file.record(4).putI16(0, 1);
  file.record(5).fill(0, 16, '\xff');  // written in use, but its bytes make it free
  suitegen::FileHeader header = file.computedHeader();
  EXPECT_EQ(header.nextFree, 1);
  EXPECT_EQ(header.activeCount, 2);
  EXPECT_EQ(header.capacity, 6);
  EXPECT_EQ(header.highWater, 4);

  RecordFile full(16, 2);
  full.record(1).putI16(0, 1);
  full.record(2).putI16(0, 1);
  EXPECT_EQ(full.computedHeader().nextFree, 3);
  EXPECT_EQ(RecordFile(16, 2).computedHeader().highWater, 0);
}

TEST(RecordFile, ExplicitHeaderFieldsAreWrittenAsGiven) {
  RecordFile file(16, 4);
  file.record(1).putI16(0, 1);
  file.setNextFree(-1);
  file.setActiveCount(9);
  file.setHeaderCapacity(4294967295LL);
  file.setHighWater(7);
  EXPECT_EQ(toHex(file.bytes().substr(0, 16)), "ff ff ff ff 00 00 00 09 ff ff ff ff 00 00 00 07");
  EXPECT_THROW(file.setHighWater(4294967296LL), Error);

  RecordFile partly(16, 4);
  partly.record(3).putI16(0, 1);
  partly.setActiveCount(0);
  EXPECT_EQ(toHex(partly.bytes().substr(0, 16)), "00 00 00 01 00 00 00 00 00 00 00 04 00 00 00 03");
}

TEST(RecordFile, MisuseIsRefusedAndLeavesTheRecordAsItWas) {
  RecordFile file(32, 3);
  suitegen::Record& record = file.record(1).putText(0, 4, "KEEP");
  EXPECT_THROW(record.putI32(30, 1), Error);          // past the record
  EXPECT_THROW(record.putText(0, 3, "LONG"), Error);  // longer than its field
  EXPECT_THROW(record.putDay(0, 1901, 2, 29), Error);
  EXPECT_THROW(record.putI16(0, 40000 * 2), Error);
  EXPECT_EQ(record.bytes().substr(0, 4), "KEEP");
  EXPECT_THROW(file.record(0).putI16(14, 1), Error);  // over the header
  EXPECT_THROW(file.record(4), Error);                // past the file
  EXPECT_THROW(file.markDeleted(0), Error);
  EXPECT_THROW(file.setRecordLength(64), Error);      // records already described
  EXPECT_THROW(file.setRecordCount(3), Error);        // fewer than capacity + 1
  EXPECT_THROW(RecordFile(15, 1), Error);
  EXPECT_THROW(RecordFile(65535, 100000), Error);     // beyond the size limit
}

TEST(RecordFile, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("SMALL.DAT"), "old contents");
  const RecordFile file = smallFile();
  file.write(dir.file("SMALL.DAT"));
  EXPECT_EQ(testsupport::readFile(dir.file("SMALL.DAT")), file.bytes());
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
