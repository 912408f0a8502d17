// The keyed scan between the low and the high key, over a generated employee file and its multi-level key files;
// the expected walk is worked out from the generated rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "brimla/data/fields.h"
#include "brimla/data/keyfile.h"
#include "brimla/ranges/superranges.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/ranges/rangesfixture.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/encoding.h"

namespace {

using rangestest::Employee;
using rangestest::EmployeeFiles;
using rangestest::kDepartmentField;
using rangestest::kNumberField;

// With at most 3 keys to a node, two levels hold no more than 3 + 4 * 3 = 15 keys, so both the 240
// keys of staff() and the 61 of signedStaff() need the three levels that SetUp insists on.
constexpr std::size_t kKeysPerNode = 3;

// 240 employees, numbers 1 to 240 in a scrambled record order, departments 0 to 5.
std::vector<Employee> staff() {
  std::vector<Employee> employees;
  for (int i = 0; i < 240; ++i) {
    // 97 shares no factor with 240, so the remainders do not repeat and the numbers are unique:
    // records 1, 2 and 3 hold numbers 1, 98 and 195. A multiplier such as 96 would produce
    // duplicates.
    const int number = (i * 97) % 240 + 1;
    employees.push_back(
        {number, rangestest::numbered("Emp", number), static_cast<std::int16_t>(number % 6), number * 10.5});
  }
  return employees;
}

// Both ends belong to the range. A low value above its high one describes an empty range, which
// several cases use on purpose.
struct Range {
  std::int32_t lowNumber, highNumber;
  std::int16_t lowDepartment, highDepartment;
};

// Compares signed values, unlike keyOrder: -5 lies below 7 here although its key bytes sort above
// those of 7.
bool inRange(const Employee& employee, const Range& range) {
  return employee.number >= range.lowNumber && employee.number <= range.highNumber &&
         employee.department >= range.lowDepartment && employee.department <= range.highDepartment;
}

// The stored segments compare as unsigned big-endian bytes: a negative number sorts after every positive one.
std::tuple<std::uint16_t, std::uint32_t> keyOrder(const Employee& employee, bool byDepartment) {
  // By number alone the department is held at 0, so the tuples differ in the number only. The
  // casts turn number -1 into 4294967295 and department -3 into 65533, which puts them behind 30
  // and 3.
  return {byDepartment ? static_cast<std::uint16_t>(employee.department) : std::uint16_t{0},
          static_cast<std::uint32_t>(employee.number)};
}

// The record numbers a scan must answer, in the key order of (department, number) or of number alone.
std::vector<std::int32_t> expectedWalk(const std::vector<Employee>& employees, const Range& range, bool byDepartment) {
  std::vector<std::int32_t> records;
  for (std::size_t i = 0; i < employees.size(); ++i) {
    // Record numbers count from 1 and the vector from 0, hence i + 1 here and a - 1 in the sort
    // below.
    if (inRange(employees[i], range)) records.push_back(static_cast<std::int32_t>(i + 1));
  }
  // Orders record numbers by the keys they stand for: numbers 1, 2 and 3 lie in records 1, 194 and
  // 147, and the walk lists them in that order. Employee numbers are unique, so no two keys tie
  // and the result does not depend on how std::sort treats equals.
  std::sort(records.begin(), records.end(), [&](std::int32_t a, std::int32_t b) {
    return keyOrder(employees[a - 1], byDepartment) < keyOrder(employees[b - 1], byDepartment);
  });
  return records;
}

// The employees are chosen at construction, SetUp writes the files from them, and the tests work
// out their expected walks from the same vector. Changing the vector after SetUp would part the
// expectation from the files.
class KeyedScanTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rangestest::writeDictionary(folder(), rangestest::employeeDictionary());
    files = std::make_unique<EmployeeFiles>(folder(), employees, kKeysPerNode);
    // A fatal failure in SetUp keeps googletest from running the test body, so no test walks files
    // that did not open.
    ASSERT_EQ(files->opened, 0);
    IndexHeader header;
    unsigned char raw[indexHeaderSize];
    ASSERT_EQ(readIndexHeader(header, raw, files->byDepartment), FS_OK);
    ASSERT_GE(header.levels, 3) << "the key files must have several levels";
  }
  void TearDown() override {
    // Undoes SetUp in reverse, letting the files go while the engine fixture still stands. After a
    // SetUp that failed early the pointer is null and reset() does nothing.
    files.reset();
    EngineTest::TearDown();
  }

  // Gives all four bounds as decimal text, so the loaded defaults play no part in tests that use
  // this helper. A failed ASSERT_EQ leaves only this function, not the calling test.
  void load(SuperRanges& ranges, const Range& range) {
    ASSERT_EQ(ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr), 1);
    ranges.SetFrom(kNumberField, std::to_string(range.lowNumber).c_str());
    ranges.SetTo(kNumberField, std::to_string(range.highNumber).c_str());
    ranges.SetFrom(kDepartmentField, std::to_string(range.lowDepartment).c_str());
    ranges.SetTo(kDepartmentField, std::to_string(range.highDepartment).c_str());
  }

  // Every record a whole scan answers, checking that each is the data file's current record.
  std::vector<std::int32_t> scan(SuperRanges& ranges, std::int16_t indexSlot) {
    std::vector<std::int32_t> records;
    // One record and key pair is handed back to the scan on each call, so it has to live outside
    // the loop; -1 is the value that the scans here start from.
    std::int32_t record = -1;
    char key[rangeKeyBufferSize] = {};
    while (ranges.NextInRange(&record, key, sizeof key, indexSlot, files->data)) {
      std::int32_t number = 0;
      EXPECT_EQ(getField(2, kNumberField, &number, files->data), FS_OK);
      // Matching the number read through the data slot with the row of the answered record shows
      // that the call also moved the data file, not just the record variable.
      EXPECT_EQ(number, employees[record - 1].number) << "record " << record;
      records.push_back(record);
      // Bounds a scan that would never end: with 240 employees it stops at 241 answers, more than
      // expectedWalk can hold, so the caller's comparison fails instead of hanging.
      if (records.size() > employees.size()) break;
    }
    return records;
  }

  std::vector<Employee> employees = staff();
  std::unique_ptr<EmployeeFiles> files;
};

TEST_F(KeyedScanTest, WalksTheRecordsInRangeInKeyOrder) {
  struct Case {
    const char* what;
    Range range;
    bool byDepartment;
  };
  // For departments 2 to 3 and numbers 50 to 120 the walk is 50, 56 up to 116 and then 51, 57 up
  // to 117: 12 employees from each department, with the number falling back where the department
  // changes. For 100 to 200 in department 4 it is 100, 106 up to 196, 17 employees. The two From
  // above To cases and 241 to 500 expect an empty walk.
  const Case cases[] = {
      {"by number 100 to 200", {100, 200, 0, 32767}, false},
      {"by number, one department", {100, 200, 4, 4}, false},
      {"by department 2 to 3, numbers 50 to 120", {50, 120, 2, 3}, true},
      {"by department, every one", {0, 2147483647, 0, 32767}, true},
      {"by department, the first key", {1, 1, 1, 1}, true},
      {"by department, the last key", {240, 240, 0, 0}, true},
      {"From above To", {200, 100, 0, 32767}, false},
      {"department From above To", {1, 240, 4, 2}, true},
      {"nothing in range", {241, 500, 0, 32767}, false},
  };
  for (const Case& c : cases) {
    SuperRanges ranges;
    load(ranges, c.range);
    // The slot and the order given to expectedWalk must follow the same flag, or a correct scan
    // would be compared with the wrong order.
    const std::int16_t indexSlot = c.byDepartment ? files->byDepartment : files->byNumber;
    EXPECT_EQ(scan(ranges, indexSlot), expectedWalk(employees, c.range, c.byDepartment)) << c.what;
  }
}

TEST_F(KeyedScanTest, StopsAtTheFirstKeyPastTheHighKey) {
  SuperRanges ranges;
  load(ranges, {100, 200, 0, 32767});
  std::vector<std::int32_t> found;
  // Loops by hand instead of through scan(), because the record and key left behind by the call
  // that answers false are what this test examines.
  std::int32_t record = -1;
  char key[rangeKeyBufferSize] = {};
  while (ranges.NextInRange(&record, key, sizeof key, files->byNumber, files->data)) found.push_back(record);
  // Both ends count: 200 - 100 + 1 = 101.
  ASSERT_EQ(found.size(), 101u);
  // The scan ended on the key of employee 201, the first beyond 200, though later keys exist.
  ASSERT_GT(record, 0);
  EXPECT_EQ(employees[record - 1].number, 201);
  // The key is the number followed by the record number, four bytes each. The length is given
  // because the bytes contain zeros, at which a plain C string would end.
  EXPECT_EQ(std::string(key, 8), suitegen::big32(201) + suitegen::big32(record));
}

TEST_F(KeyedScanTest, TheFirstSearchStartsAtTheLowKeyOfTheFromValues) {
  // From above To: the scan ends on the first key it finds, the first at or above the From values; a low key of
  // cleared fields would walk on from the file's first key to the first key past To instead.
  struct Case {
    const char* what;
    Range range;
    bool byDepartment;
    std::int32_t landingNumber;  // the employee of that first key
  };
  // By number, the scan lands on 150 itself; starting from the file's first key it would have
  // ended on 101. By department, the low key is department 3 with number 200, and 201 is the first
  // number from there on with 201 % 6 = 3; from the file's first key the end would have been
  // department 3, number 3.
  const Case cases[] = {
      {"by number", {150, 100, 0, 32767}, false, 150},
      {"by department, then number", {200, 240, 3, 2}, true, 201},
  };
  for (const Case& c : cases) {
    SuperRanges ranges;
    load(ranges, c.range);
    std::int32_t record = -1;
    char key[rangeKeyBufferSize] = {};
    // A single call is enough: the first key found already lies past the high key, so the answer
    // is false while record and key still tell where the search landed.
    EXPECT_FALSE(ranges.NextInRange(&record, key, sizeof key, c.byDepartment ? files->byDepartment : files->byNumber,
                                    files->data))
        << c.what;
    // Must be fatal, since a record still at -1 would index the vector at -2.
    ASSERT_GT(record, 0) << c.what;
    const Employee& landed = employees[record - 1];
    EXPECT_EQ(landed.number, c.landingNumber) << c.what;
    // The department file's key is 2 + 4 + 4 bytes and the number file's 4 + 4, both ending in the
    // record number. Only that many bytes are compared, so the rest of the buffer is left out of
    // the check.
    const std::string expectedKey = c.byDepartment
                                        ? rangestest::joined({suitegen::big16(landed.department),
                                                              suitegen::big32(landed.number), suitegen::big32(record)})
                                        : rangestest::joined({suitegen::big32(landed.number), suitegen::big32(record)});
    EXPECT_EQ(std::string(key, expectedKey.size()), expectedKey) << c.what;
  }
}

TEST_F(KeyedScanTest, RangesOutsideTheKeyAreTestedOnEveryRecordBetweenTheKeys) {
  // Department is no part of key file 2: every key from 1 to 60 is read, only department 5 passes.
  SuperRanges ranges;
  load(ranges, {1, 60, 5, 5});
  // Ten of the 60 numbers pass: 5, 11 and so on up to 59.
  EXPECT_EQ(scan(ranges, files->byNumber), expectedWalk(employees, {1, 60, 5, 5}, false));
}

TEST_F(KeyedScanTest, AHiddenItemTakesNoPartInTheKeysOrTheTest) {
  SuperRanges ranges;
  load(ranges, {100, 101, 3, 3});
  // Numbers 100 and 101 belong to departments 4 and 5, so if the hidden range still counted, in
  // the key or in the test, nothing would be found. Hidden, it leaves all 40 employees of
  // department 3, which is why the expected range opens the number fully.
  ranges.HideField(kNumberField);
  EXPECT_EQ(scan(ranges, files->byDepartment), expectedWalk(employees, {0, 2147483647, 3, 3}, true));
}

TEST_F(KeyedScanTest, TwoScansGoOnSideBySideEachWithItsOwnHighKey) {
  SuperRanges low;
  SuperRanges high;
  load(low, {1, 30, 0, 32767});
  load(high, {200, 240, 2, 2});
  std::vector<std::int32_t> lowFound, highFound;
  std::int32_t lowRecord = -1, highRecord = -1;
  char lowKey[rangeKeyBufferSize] = {}, highKey[rangeKeyBufferSize] = {};
  bool lowGoes = true, highGoes = true;
  // The scans share the data slot and take turns on it, each with its own record and key. The high
  // one has 7 records (200, 206 up to 236) and the low one 30, so the low scan also has to carry
  // on alone after the other has ended.
  while (lowGoes || highGoes) {
    // The flag is tested before it is assigned, so a scan that has answered false is not called
    // again.
    if (lowGoes && (lowGoes = low.NextInRange(&lowRecord, lowKey, sizeof lowKey, files->byNumber, files->data))) {
      lowFound.push_back(lowRecord);
    }
    if (highGoes &&
        (highGoes = high.NextInRange(&highRecord, highKey, sizeof highKey, files->byDepartment, files->data))) {
      highFound.push_back(highRecord);
    }
  }
  EXPECT_EQ(lowFound, expectedWalk(employees, {1, 30, 0, 32767}, false));
  EXPECT_EQ(highFound, expectedWalk(employees, {200, 240, 2, 2}, true));
}

TEST_F(KeyedScanTest, AKeyBufferShorterThanTheKeyIsRefusedUntouched) {
  SuperRanges ranges;
  load(ranges, {1, 240, 0, 32767});
  std::int32_t record = -1;
  char key[rangeKeyBufferSize];
  // A filler that differs from the zeros used elsewhere makes a partly written key visible over
  // the whole buffer.
  std::memset(key, '#', sizeof key);
  // Key file 3's keys are 2 + 4 + 4 bytes.
  EXPECT_FALSE(ranges.NextInRange(&record, key, 9, files->byDepartment, files->data));
  EXPECT_EQ(record, -1);
  EXPECT_EQ(std::string(key, sizeof key), std::string(sizeof key, '#'));
  // The same record and key succeed with one byte more, which shows that 10 is the exact limit and
  // that the refusal did not spoil the start of the scan.
  EXPECT_TRUE(ranges.NextInRange(&record, key, 10, files->byDepartment, files->data));
}

// 61 employees, numbers -30 to 30 in a scrambled record order, departments -3 to 3.
std::vector<Employee> signedStaff() {
  std::vector<Employee> employees;
  for (int i = 0; i < 61; ++i) {
    // 61 is prime, so the numbers do not repeat: records 1, 2 and 3 hold -30, -13 and 4.
    const int number = (i * 17) % 61 - 30;
    // Adding 33 keeps the left side of % between 3 and 63; C++ would give a negative remainder for
    // a negative number. Number -30 gets 3 % 7 - 3 = 0 and number 30 gets 63 % 7 - 3 = -3, so the
    // signs of number and department mix freely.
    employees.push_back(
        {number, rangestest::numbered("Emp", i), static_cast<std::int16_t>((number + 33) % 7 - 3), number * 2.5});
  }
  return employees;
}

class SignedKeyedScanTest : public KeyedScanTest {
 protected:
  // Has to happen in the constructor: googletest runs it before SetUp, which writes the files from
  // this vector.
  SignedKeyedScanTest() { employees = signedStaff(); }
};

TEST_F(SignedKeyedScanTest, SignedKeySegmentsFindEveryRecordInRange) {
  // nullptr leaves the loaded default, From -2147483647 and To 2147483647 for the number, -32767 and 32767 for
  // the department.
  struct Case {
    const char* what;
    const char* numberFrom;
    const char* numberTo;
    const char* departmentFrom;
    const char* departmentTo;
    Range range;
  };
  constexpr std::int32_t lowest = -2147483647, highest = 2147483647;
  // A range across zero is two stretches of keys: -5 to 7 is expected as 0 to 7 and then -5 to -1,
  // because -5 is stored as FFFFFFFB. From 5 above To -5 is the reverse trap: as key bytes 5 does
  // lie below FFFFFFFB, yet the answer must be empty.
  const Case cases[] = {
      {"the default ranges", nullptr, nullptr, nullptr, nullptr, {lowest, highest, -32767, 32767}},
      {"number From -5", "-5", nullptr, nullptr, nullptr, {-5, highest, -32767, 32767}},
      {"number From 3", "3", nullptr, nullptr, nullptr, {3, highest, -32767, 32767}},
      {"number To -1", nullptr, "-1", nullptr, nullptr, {lowest, -1, -32767, 32767}},
      {"number -12 to -4", "-12", "-4", nullptr, nullptr, {-12, -4, -32767, 32767}},
      {"number -5 to 7", "-5", "7", nullptr, nullptr, {-5, 7, -32767, 32767}},
      {"number 0 to 0", "0", "0", nullptr, nullptr, {0, 0, -32767, 32767}},
      {"number From 5 above To -5", "5", "-5", nullptr, nullptr, {5, -5, -32767, 32767}},
      {"department From -1", nullptr, nullptr, "-1", nullptr, {lowest, highest, -1, 32767}},
      {"department To -2", nullptr, nullptr, nullptr, "-2", {lowest, highest, -32767, -2}},
      {"department -1 to 1, number From 3", "3", nullptr, "-1", "1", {3, highest, -1, 1}},
      {"department 2 to 3, number -20 to -1", "-20", "-1", "2", "3", {-20, -1, 2, 3}},
  };
  for (const Case& c : cases) {
    // Both orders run for each case, so a bound is tried as a leading segment, as a following one,
    // and, for the department in the number file, as no segment at all.
    for (const bool byDepartment : {false, true}) {
      SuperRanges ranges;
      ASSERT_EQ(ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr), 1);
      if (c.numberFrom != nullptr) ranges.SetFrom(kNumberField, c.numberFrom);
      if (c.numberTo != nullptr) ranges.SetTo(kNumberField, c.numberTo);
      if (c.departmentFrom != nullptr) ranges.SetFrom(kDepartmentField, c.departmentFrom);
      if (c.departmentTo != nullptr) ranges.SetTo(kDepartmentField, c.departmentTo);
      // Confirms that the From text in force is the one behind the range written by hand in the
      // case; otherwise the expected walk would describe other bounds.
      ASSERT_EQ(std::string(ranges.GetItem(kNumberField)->from), c.numberFrom ? c.numberFrom : "-2147483647");
      ASSERT_EQ(std::string(ranges.GetItem(kDepartmentField)->from), c.departmentFrom ? c.departmentFrom : "-32767");
      const std::int16_t indexSlot = byDepartment ? files->byDepartment : files->byNumber;
      const std::vector<std::int32_t> walk = expectedWalk(employees, c.range, byDepartment);
      EXPECT_EQ(scan(ranges, indexSlot), walk) << c.what << (byDepartment ? ", by department" : ", by number");
    }
  }
}

TEST_F(SignedKeyedScanTest, ARangeOfOneSignSetsBothBoundKeys) {
  // Numbers -12 to -4 lie in one stretch of keys: the scan ends on the key of -3, the first past the high key.
  SuperRanges ranges;
  ASSERT_EQ(ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr), 1);
  ranges.SetFrom(kNumberField, "-12");
  ranges.SetTo(kNumberField, "-4");
  std::int32_t record = -1;
  char key[rangeKeyBufferSize] = {};
  std::size_t found = 0;
  while (ranges.NextInRange(&record, key, sizeof key, files->byNumber, files->data)) ++found;
  // The count alone would also come out right if the scan read on and merely rejected later
  // records; the landing check below is what shows that the high key ended it.
  EXPECT_EQ(found, 9u);
  ASSERT_GT(record, 0);
  // The bounds are stored as FFFFFFF4 and FFFFFFFC, and the next key, FFFFFFFD, is -3.
  EXPECT_EQ(employees[record - 1].number, -3);
}

// A payroll company written by suitegen with the payroll dictionary: the employee walk's key files hold
// texts only (number, name, custom key, social security number), and the department is a signed field
// outside every key.
class PayrollKeyedScanTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Points AUSER at the same folder that the register line below is written into, and does so
    // before openFileSet runs.
    setenv("AUSER", (folder() + "AUSER/").c_str(), 1);
    suitegen::Suite suite;
    suite.addDescription(
        "dictionary AFILES/JXPRDICT.DAT payroll\n"
        "register AUSER/JXPR03FR.DAT payroll\n"
        "  data-for 1\n"
        "    row 1 16 \"000030\" 17 \"DIETZ CARL\" 18 \"KITDIETZ\" 34 \"142-30-7772\" 43 \"A\" 48 -2\n"
        "    row 2 16 \"000010\" 17 \"RUIZ ANN\" 18 \"FLRRUIZ\" 34 \"142-10-5550\" 43 \"A\" 48 3\n"
        "    row 3 16 \"000050\" 17 \"ABBOTT EVE\" 18 \"BARABBOTT\" 34 \"142-50-9994\" 43 \"C\" 48 0\n"
        "    row 4 16 \"000020\" 17 \"WU DANA\" 18 \"FLRWU\" 34 \"142-20-6661\" 43 \"A\" 48 -1\n",
        "company");
    // Reports the text of each description error before the fatal check below ends SetUp.
    for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
    ASSERT_TRUE(suite.ok());
    suite.write(folder());
    // The slots arrive through the pointers in requests, so the members are usable only after this
    // call.
    ASSERT_EQ(openFileSet("JXPR", "03", requests, 1, 1, 0, 0), 0);
  }
  void TearDown() override {
    closeFileList(requests);
    EngineTest::TearDown();
  }

  // The employee ranges as the General page makes them, the department's From given unless null.
  std::vector<std::int32_t> walk(std::int16_t indexSlot, const char* departmentFrom) {
    SuperRanges ranges;
    EXPECT_EQ(ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr), 1);
    ranges.Customize("PR", 'A', nullptr);
    if (departmentFrom != nullptr) ranges.SetFrom(48, departmentFrom);
    std::vector<std::int32_t> records;
    std::int32_t record = -1;
    char key[rangeKeyBufferSize] = {};
    // The cap of 10, well above the four employees, ends a scan that would repeat itself; the
    // surplus records then fail the comparison.
    while (ranges.NextInRange(&record, key, sizeof key, indexSlot, employees) && records.size() < 10) {
      records.push_back(record);
    }
    return records;
  }

  std::int16_t employees = -1, byNumber = -1, byName = -1, byCustomKey = -1, bySocialSecurity = -1;
  // The requests hold the addresses of the slot members above, which is how walk() and the test
  // cases see the slots once the files are open. The last entry names no file and no slot.
  FileRequest requests[6] = {{1, 0, &employees},   {2, 0, &byNumber},          {3, 0, &byName},
                             {4, 0, &byCustomKey}, {25, 0, &bySocialSecurity}, {0, 0, nullptr}};
};

TEST_F(PayrollKeyedScanTest, TheDefaultEmployeeRangesFindEveryEmployeeInEachKeyOrder) {
  struct Case {
    const char* what;
    const std::int16_t* slot;
    const char* departmentFrom;
    std::vector<std::int32_t> records;
  };
  // Records 1 to 4 have departments -2, 3, 0 and -1. The default ranges must therefore keep the
  // two negative ones, From -1 drops record 1 only, and From 1 leaves record 2 alone.
  const Case cases[] = {
      {"by employee number", &byNumber, nullptr, {2, 4, 1, 3}},
      {"by name", &byName, nullptr, {3, 1, 2, 4}},
      {"by custom key", &byCustomKey, nullptr, {3, 2, 4, 1}},
      {"by social security number", &bySocialSecurity, nullptr, {2, 4, 1, 3}},
      {"by number, department From -1", &byNumber, "-1", {2, 4, 3}},
      {"by name, department From 1", &byName, "1", {2}},
  };
  for (const Case& c : cases) EXPECT_EQ(walk(*c.slot, c.departmentFrom), c.records) << c.what;
}

}  // namespace
