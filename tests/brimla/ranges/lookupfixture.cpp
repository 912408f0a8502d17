#include "tests/brimla/ranges/lookupfixture.h"

#include <algorithm>
#include <cstdio>

#include "brimla/data/fileregister.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "brimla/data/session.h"

namespace lookuptest {

namespace {

constexpr int files[] = {1, 2, 3, 5, 6, 7, 8};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string codeOf(std::size_t place) {
  std::string code = place + 1 < 10 ? "C0" : "C";
  code += std::to_string(place + 1);
  return code;
}

}  // namespace

std::vector<Employee> employees(int count) {
  std::vector<Employee> staff;
  for (int r = 1; r <= count; ++r) {
    char number[16];
    std::snprintf(number, sizeof number, "%6d", ((r * 7) % count + 1) * 10);
    char name[32];
    std::snprintf(name, sizeof name, "Name %03d", (r * 11) % count);
    staff.push_back({r, number, name, r * 1.25});
  }
  return staff;
}

std::vector<std::int32_t> byNumber(const std::vector<Employee>& staff) {
  std::vector<Employee> sorted = staff;
  std::sort(sorted.begin(), sorted.end(), [](const Employee& a, const Employee& b) { return a.number < b.number; });
  std::vector<std::int32_t> records;
  for (const Employee& e : sorted) records.push_back(e.record);
  return records;
}

std::vector<std::int32_t> byName(const std::vector<Employee>& staff) {
  std::vector<Employee> sorted = staff;
  std::sort(sorted.begin(), sorted.end(), [](const Employee& a, const Employee& b) {
    return a.name != b.name ? a.name < b.name : a.record < b.record;
  });
  std::vector<std::int32_t> records;
  for (const Employee& e : sorted) records.push_back(e.record);
  return records;
}

std::string lookupsBlock(const std::string& name, const std::string& version, const std::string& extra) {
  std::string text = "lookups " + name + " version " + quoted(version) + "\n";
  text += "  definition \"JXPR\" 1 K\n";
  text += "    key 16 T R 6 6 \"Number\" index 2\n";
  text += "    key 17 T L 20 20 \"Name\" index 3\n";
  text += "    display 45 D R 8 8 \"Rate\" decimals 2\n";
  text += "  definition \"JXPR\" 5 R\n";
  text += "    key 0 L R 6 4 \"Record\"\n";
  text += "    display 108 T L 20 20 \"Pay Type\"\n";
  text += "  definition \"JXPR\" 8 L owner 7 next-link 40 first-link 30\n";
  text += "    key 42 T L 6 6 \"Code\"\n";
  text += extra;
  return text;
}

void LookupTest::SetUp() {
  SuiteTest::SetUp();
  readRetries = 1;
  sessionWindow = nullptr;
}

void LookupTest::TearDown() {
  closeCompany();
  SuiteTest::TearDown();
}

void LookupTest::writeCompany(const Company& company) {
  std::string d = "register user/JXPR01FR.DAT\n";
  d += "  record 1\n    text 0 2 \"01\"\n    text 2 30 \"Lookup Company\"\n";
  d += "  define 1 kind M length 64 capacity 200\n    keys 2 P 3 S\n    set 2\n";
  d += "      field 16 T 6 P\n      field 17 T 20 S\n      field 45 D 8\n";
  for (const Employee& e : company.staff) {
    d += "    row " + std::to_string(e.record) + " 16 " + quoted(e.number) + " 17 " + quoted(e.name) + " 45 " +
         std::to_string(e.rate) + "\n";
  }
  d += "  define 2 kind K length 64 capacity 200\n    set 1\n      field 16 T 6\n    index keys-per-node 3\n";
  d += "  define 3 kind K length 128 capacity 200\n    set 1\n      field 17 T 20\n    index keys-per-node 3\n";
  d += "  define 5 kind M length 32 capacity 60\n    set 2\n      field 108 T 20\n";
  std::int32_t highest = 0;
  for (std::int32_t r : company.payTypes) highest = std::max(highest, r);
  d += "    data\n";
  for (std::int32_t r = 1; r <= highest; ++r) {
    if (std::find(company.payTypes.begin(), company.payTypes.end(), r) != company.payTypes.end()) {
      d += "    row " + std::to_string(r) + " 108 \"Pay " + std::to_string(r) + "\"\n";
    } else {
      d += "    deleted " + std::to_string(r) + "\n";
    }
  }
  d +=
      "  define 6 kind M length 64 capacity 20\n    set 2\n      field 60 D 8\n      field 61 F 4\n      field 62 I 2\n"
      "      field 63 J 4\n      field 64 L 4\n      field 65 P 1\n      field 66 T 10\n      field 67 Y 1\n    data\n";
  for (const std::string& row : company.typedRows) d += "    row " + row + "\n";
  const std::int32_t first = company.chain.empty() ? 0 : company.chain.front();
  const std::int32_t last = company.chain.empty() ? 0 : company.chain.back();
  d += "  define 7 kind M length 32 capacity 4\n    set 2\n      field 1 T 4\n      field 30 L 4\n      field 31 L 4\n";
  d += "    row 1 1 \"OWN1\" 30 " + std::to_string(first) + " 31 " + std::to_string(last) + "\n";
  d += "  define 8 kind M length 32 capacity 200\n    set 2\n      field 42 T 6\n      field 40 L 4\n      field 41 L "
       "4\n";
  d += "    data\n";
  for (std::size_t i = 0; i < company.chain.size(); ++i) {
    const std::int32_t next = i + 1 < company.chain.size() ? company.chain[i + 1] : 0;
    const std::int32_t previous = i > 0 ? company.chain[i - 1] : 0;
    d += "    row " + std::to_string(company.chain[i]) + " 42 " + quoted(codeOf(i)) + " 40 " + std::to_string(next) +
         " 41 " + std::to_string(previous) + "\n";
  }
  describe(d);
}

void LookupTest::openCompany(std::int16_t openMode) {
  if (open) return;
  FileRequest requests[fileCount + 1];
  for (int i = 0; i < fileCount; ++i) {
    requests[i] = FileRequest{static_cast<std::int16_t>(files[i]), openMode, &slots[i]};
  }
  requests[fileCount] = FileRequest{0, 0, nullptr};
  ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 0, 0, 0), 0);
  open = true;
  std::int32_t owner = 1;
  ASSERT_EQ(recordOp(2, owner, slotOf(7), 'G'), FS_OK);
}

void LookupTest::closeCompany() {
  if (!open) return;
  FileRequest requests[fileCount + 1];
  for (int i = 0; i < fileCount; ++i) requests[i] = FileRequest{static_cast<std::int16_t>(files[i]), 0, &slots[i]};
  requests[fileCount] = FileRequest{0, 0, nullptr};
  closeFileList(requests);
  open = false;
}

std::int16_t LookupTest::slotOf(int file) const {
  for (int i = 0; i < fileCount; ++i) {
    if (files[i] == file) return slots[i];
  }
  return -1;
}

}  // namespace lookuptest
