// A slot's read state saved and put back: the record buffer, the current record, every hold copy and key flag,
// and nothing put back into a slot whose fields are no longer laid out as saved.
#include "brimla/data/recordreadstate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "brimla/data/filetable.h"
#include "tests/brimla/data/enginefixture.h"

namespace {

constexpr std::int16_t kSlot = 7;
constexpr std::uint16_t kLength = 16;
constexpr std::uint16_t kHoldLength = 10;

// A data file's entry made by hand: field 1 T 6 primary, field 2 T 4 secondary, field 3 L 4 no key segment.
class RecordReadStateTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    build(fileTable[kSlot]);
  }
  void TearDown() override {
    fileTable[kSlot] = FileTableEntry{};
    EngineTest::TearDown();
  }

  static void build(FileTableEntry& entry) {
    entry.recordBlock = std::make_unique<unsigned char[]>(kLength + kHoldLength);
    unsigned char* block = entry.recordBlock.get();
    entry.fieldTable = std::make_unique<FieldDescriptor[]>(4);
    FieldDescriptor* fields = entry.fieldTable.get();
    fields[0] = {1, 2, 'T', block, block + kLength, 6, 'P'};
    fields[1] = {2, 2, 'T', block + 6, block + kLength + 6, 4, 'N'};
    fields[2] = {3, 2, 'L', block + 10, nullptr, 4, 'X'};
    fields[3] = FieldDescriptor{};
    entry.recordLength = kLength;
    entry.kind = 'M';
    entry.fileMark = 0;
    entry.currentRecord = 4;
    std::memcpy(block, "ABCDEFWXYZ\0\0\0\4..", kLength);
    std::memcpy(block + kLength, "ABCDEFWXYZ", kHoldLength);
  }

  static std::string block() {
    const unsigned char* bytes = fileTable[kSlot].recordBlock.get();
    return std::string(reinterpret_cast<const char*>(bytes), kLength + kHoldLength);
  }
  static std::string flags() {
    const FieldDescriptor* fields = fileTable[kSlot].fieldTable.get();
    return {fields[0].keyFlag, fields[1].keyFlag, fields[2].keyFlag};
  }

  // What a read of another record leaves: other bytes, hold copies, a changed flag and current record.
  static void browse() {
    FileTableEntry& entry = fileTable[kSlot];
    std::memcpy(entry.recordBlock.get(), "QRSTUVMNOP\0\0\0\x09..QRSTUVMNOP", kLength + kHoldLength);
    entry.fieldTable[1].keyFlag = 'Y';
    entry.currentRecord = 9;
  }
};

TEST_F(RecordReadStateTest, RestorePutsBackTheBufferTheCurrentRecordTheHoldCopiesAndTheFlags) {
  const std::string blockBefore = block();
  const RecordReadState state(kSlot);
  ASSERT_TRUE(state.isSaved());
  browse();
  ASSERT_NE(block(), blockBefore);
  EXPECT_TRUE(state.restore());
  EXPECT_EQ(block(), blockBefore);
  EXPECT_EQ(flags(), "PNX");
  EXPECT_EQ(fileTable[kSlot].currentRecord, 4);
}

TEST_F(RecordReadStateTest, NothingIsPutBackWhereNothingWasSavedOrAnotherFileTookTheSlot) {
  RecordReadState unsaved;
  EXPECT_FALSE(unsaved.restore());
  EXPECT_FALSE(unsaved.save(kSlot + 1)) << "a free slot has no record buffer";
  EXPECT_FALSE(unsaved.save(-1));

  const RecordReadState state(kSlot);
  fileTable[kSlot] = FileTableEntry{};
  build(fileTable[kSlot]);
  fileTable[kSlot].fieldTable[1].length = 3;  // another file's fields in the slot
  browse();
  const std::string browsed = block();
  EXPECT_FALSE(state.restore());
  EXPECT_EQ(block(), browsed);
  EXPECT_EQ(fileTable[kSlot].currentRecord, 9);
}

}  // namespace
