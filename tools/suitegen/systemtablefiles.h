// The suite's small system tables and a register's company records, as description blocks and encoders:
//   config FOLDER/JXCONFIG.DAT [terminals N]     the terminal configuration (944-byte records)
//     options [date-order N] [date-separator N]  record 0, bytes 50 and 51 (1 unless given)
//     terminal T [date YYYY-MM-DD] [date-text "TEXT"] [bar C] [dash C]   record T + 1; field directives follow
//   applications FOLDER/JXAPPLTB.DAT [capacity N]   the application table (332-byte records)
//     module "PPPP" [company "CC"]               the next record: prefix, and every terminal's company
//     terminal T "CC" | terminal T hex "HEX"     terminal T's entry of the module before it
//     header FIELD VALUE...
//   paths FOLDER/JXPATHTB.DAT [capacity N]        the path table (52-byte records)
//     path N "FOLDER"                            record N: the folder, NUL-padded
//     header FIELD VALUE...
// and, inside a register block, its company records:
//     company "CC" "NAME" ["ADDRESS 1" ["ADDRESS 2" ["ADDRESS 3"]]]   record 1
//     identification "ID 1" ["ID 2" ... ["ID 6"]]                    record 2
// The bytes follow the formats alone (see tools/suitegen/README.md); pure functions, any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/suitegen/block.h"
#include "tools/suitegen/recordfile.h"

namespace suitegen {

constexpr std::size_t kConfigRecordLength = 944;
constexpr std::size_t kApplicationRecordLength = 332;
constexpr std::size_t kPathRecordLength = 52;
constexpr int kTerminalCount = 100;

// A date text in the stored form: month, day and two-digit year, joined by '.' for 2000-2099 and by '/' for
// 1900-1999 ("12.31.26", "07/04/76"). A date that does not exist or lies outside 1900-2099 throws.
std::string storedDateText(int year, int month, int day);

// Record 1 of a register: the code (2 characters), the name (30) and up to three address lines (30 each),
// blank-padded Windows-1252 bytes; a longer text throws.
void putCompanyRecord(Record& record, std::string_view code, std::string_view name,
                      const std::vector<std::string>& addresses);
// Record 2: up to six identification fields, 30, 30, 20, 20, 20 and 20 characters from offset 1.
void putIdentificationRecord(Record& record, const std::vector<std::string>& fields);

// The register record a company directive writes (1 for `company`, 2 for `identification`), 0 for another
// keyword; and the directive's write.
std::uint32_t companyDirectiveRecord(std::string_view keyword);
void applyCompanyDirective(const Line& line, Record& record);

std::unique_ptr<Block> openConfigBlock(const Line& opening);
std::unique_ptr<Block> openApplicationsBlock(const Line& opening);
std::unique_ptr<Block> openPathsBlock(const Line& opening);

}  // namespace suitegen
