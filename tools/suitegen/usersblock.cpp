#include "tools/suitegen/usersblock.h"

#include <array>
#include <charconv>

#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

constexpr std::string_view kUsersUsage = "users FILE [security on|off|CODE] [salt \"HEX\"] [capacity N]";
constexpr std::string_view kMasterUsage =
    "master NAME PASSWORD [level N] [option N] [byte244 N] [byte245 N] [byte246 N]";
constexpr std::string_view kUserUsage =
    "user NAME PASSWORD [level N] [option N] [byte244 N] [byte245 N] [byte246 N] [record R slot S]";
constexpr std::string_view kRightsUsage = "rights PREFIX COMPANY [scramble-byte N] [checksum N|bad]";

// The entries marked true are fetched below with word() and interpreted by their own code; the
// others are fetched with number() within the bounds given here.
constexpr std::array<SettingKind, 3> kUsersSettings = {{
    {"security", 0, 0, true},
    {"salt", 0, 0, true},
    {"capacity", 0, 65535},
}};

// The order matters: a master line accepts the first five entries, so a new setting for users
// alone belongs after byte246.
constexpr std::array<SettingKind, 7> kUserSettings = {{
    {"level", 0, 255},
    {"option", 0, 255},
    {"byte244", 0, 255},
    {"byte245", 0, 255},
    {"byte246", 0, 255},
    {"record", 1, kSlotRecordCount},
    {"slot", 0, kSlotsPerRecord - 1},
}};

constexpr std::array<SettingKind, 2> kRightsSettings = {{
    {"scramble-byte", 0, 255},
    {"checksum", 0, 0, true},
}};

// The whole text must be one decimal number that fits an int: "12x", an empty text and an
// overflowing number all throw. The error names the list forms because numberList is the caller.
int parseNumber(std::string_view text, std::string_view what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw Error(std::string(what) + " '" + std::string(text) + "' is not a number, a range N-M or all");
  }
  return value;
}

// The fallback for the level comes from the caller, 100 for the master and 0 for a user; the other
// four bytes default to 0. The braces follow the field order of UserBytes.
UserBytes readUserBytes(const Settings& settings, std::uint8_t level) {
  const auto byte = [&](std::string_view keyword, std::uint8_t fallback) {
    return static_cast<std::uint8_t>(settings.number(keyword).value_or(fallback));
  };
  return {byte("level", level), byte("option", 0), byte("byte244", 0), byte("byte245", 0), byte("byte246", 0)};
}

class UsersBlock final : public Block {
 public:
  explicit UsersBlock(const Line& opening) : name_(openingFileName(opening, kUsersUsage)) {
    // Settings start at word 2, after the keyword and the file name.
    const Settings settings(opening, 2, kUsersSettings, kUsersUsage);
    if (const auto security = settings.word("security")) file_.securityCode = securityCodeOf(*security);
    // The salt has to be settled here, before any login line, because passwordOf mixes it into
    // each password value. Without a salt setting a random one is drawn, so the same description
    // gives different bytes on each run.
    if (const auto salt = settings.word("salt")) {
      file_.salt = hexBytes(*salt);
      if (file_.salt.size() != kInstallationSaltLength) throw Error("the salt is 16 hex bytes");
    } else {
      file_.salt = randomInstallationSalt();
    }
    if (const auto capacity = settings.number("capacity")) file_.capacity = static_cast<std::uint32_t>(*capacity);
  }

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    if (keyword == "master") {
      addMaster(line);
    } else if (keyword == "user") {
      addUser(line);
    } else if (keyword == "special" || keyword == "special-check" || keyword == "no-special" ||
               keyword == "rights" || keyword == "grant" || keyword == "chain") {
      userDirective(line, currentUser(keyword));
    } else {
      throw Error("unknown directive '" + keyword + "' in a users block");
    }
  }

  // Layout errors, such as two users in one slot or a user without any chain record, come up here
  // and not at the line that caused them.
  std::vector<SuiteFile> finish() override { return {{name_, file_.bytes(), ""}}; }

 private:

  // The password value depends on the name and the salt as well as the password, so the same
  // password gives a value tied to its user and file.
  std::string passwordOf(const Line& line) const {
    return passwordValue(line.argument(1).text, line.argument(0).text, file_.salt);
  }

  void addMaster(const Line& line) {
    if (line.words.size() < 3) throw Error("usage: " + std::string(kMasterUsage));
    if (file_.master) throw Error("the users file has one master login");
    // Words 0 to 2 are the keyword, name and password. Taking the first five settings keeps record
    // and slot out, since the master lives in the header and has no slot.
    const Settings settings(line, 3, std::span<const SettingKind>(kUserSettings).first(5), kMasterUsage);
    file_.master = Master{nameValue(line.argument(0).text), passwordOf(line), readUserBytes(settings, 100)};
  }

  void addUser(const Line& line) {
    if (line.words.size() < 3) throw Error("usage: " + std::string(kUserUsage));
    const Settings settings(line, 3, kUserSettings, kUserUsage);
    User user;
    user.nameValue = nameValue(line.argument(0).text);
    // Names are compared as name values, the form stored in the file, not as typed text.
    if (file_.findUser(user.nameValue) != nullptr) throw Error("the user " + line.argument(0).text + " is given twice");
    user.passwordValue = passwordOf(line);
    user.bytes = readUserBytes(settings, 0);
    const auto record = settings.number("record");
    const auto slot = settings.number("slot");
    // Half a place means nothing, so one setting without the other is refused. With neither, the
    // place stays unset and the first free slot is found when the file is written.
    if (record.has_value() != slot.has_value()) throw Error("record and slot are given together");
    if (record) user.place = std::pair{static_cast<int>(*record), static_cast<int>(*slot)};
    file_.users.push_back(user);
    // A grant line straight after this one must not reach the previous user's block; it needs a
    // rights line of its own first.
    block_ = nullptr;
  }

  // The reference is good until the next user line, which may move the users in memory.
  User& currentUser(const std::string& keyword) {
    if (file_.users.empty()) throw Error("'" + keyword + "' belongs to a user line");
    return file_.users.back();
  }

  void userDirective(const Line& line, User& user) {
    const std::string& keyword = line.keyword();
    if (keyword == "special") {
      if (line.words.size() < 2) throw Error("usage: special CODE... | special none");
      // A later special line replaces the earlier one and does not add to it. With none, the set
      // stays empty but the special record is still written; no-special is what leaves the record
      // out.
      user.specialRights.clear();
      if (line.words.size() == 2 && line.argument(0).text == "none") return;
      // The word count includes the keyword, hence i + 1. For example, "special 101,103-105 107"
      // holds 101, 103, 104, 105 and 107.
      for (std::size_t i = 0; i + 1 < line.words.size(); ++i) {
        for (int code : numberList(line.argument(i).text, 101, 107, "special right")) user.specialRights.insert(code);
      }
    } else if (keyword == "special-check") {
      line.expectArguments(1, "special-check bad");
      if (line.argument(0).text != "bad") throw Error("usage: special-check bad");
      user.badSpecialCheck = true;
    } else if (keyword == "no-special") {
      line.expectArguments(0, "no-special");
      user.specialRecord = false;
    } else if (keyword == "rights") {
      addBlock(line, user);
    } else if (keyword == "grant") {
      grant(line);
    } else {
      setFault(line, user);
    }
  }

  void addBlock(const Line& line, User& user) {
    if (line.words.size() < 3) throw Error("usage: " + std::string(kRightsUsage));
    const Settings settings(line, 3, kRightsSettings, kRightsUsage);
    const std::string& prefix = line.argument(0).text;
    const std::string& company = line.argument(1).text;
    if (prefix.size() != 4 || company.size() != 2) throw Error("usage: " + std::string(kRightsUsage));
    for (const RightsBlock& block : user.blocks) {
      if (block.prefix == prefix && block.company == company)
        throw Error("the block " + prefix + " " + company + " is given twice");
    }
    block_ = &user.block(prefix, company);
    block_->scrambleByte = static_cast<std::uint8_t>(settings.number("scramble-byte").value_or(0));
    if (const auto checksum = settings.word("checksum")) {
      badChecksum_ = checksum->text == "bad";
      if (!badChecksum_)
        block_->checksum = static_cast<std::uint32_t>(wholeNumber(*checksum, 0, 4294967295LL, "checksum"));
    } else {
      badChecksum_ = false;
    }
    refreshBadChecksum();
  }

  void grant(const Line& line) {
    if (block_ == nullptr) throw Error("'grant' follows a rights line");
    if (line.words.size() < 3) throw Error("usage: grant PROGRAMS RIGHTS...");
    // Each right is granted for each program: "grant 0-2 1,9" sets six bits, rights 1 and 9 of
    // programs 0, 1 and 2.
    for (int program : numberList(line.argument(0).text, 0, 99, "program")) {
      for (std::size_t i = 1; i + 1 < line.words.size(); ++i) {
        for (int right : numberList(line.argument(i).text, 1, 16, "right")) block_->grant(program, right);
      }
    }
    refreshBadChecksum();
  }

  // A bad checksum is one off the right one, whatever the grants.
  void refreshBadChecksum() {
    if (badChecksum_) block_->checksum = rightsSum(block_->rights) + 1;
  }

  // A user has one fault at a time, so a second chain line replaces the first. The damage itself
  // is done when the file's bytes are built.
  static void setFault(const Line& line, User& user) {
    line.expectArguments(1, "chain loop|into-slots|beyond-high-water");
    const std::string& fault = line.argument(0).text;
    if (fault == "loop") {
      user.fault = ChainFault::Loop;
    } else if (fault == "into-slots") {
      user.fault = ChainFault::IntoSlots;
    } else if (fault == "beyond-high-water") {
      user.fault = ChainFault::BeyondHighWater;
    } else {
      throw Error("usage: chain loop|into-slots|beyond-high-water");
    }
  }

  std::string name_;
  UsersFile file_;
  RightsBlock* block_ = nullptr;  // the block the grant lines go to
  bool badChecksum_ = false;
};

}  // namespace

std::unique_ptr<Block> openUsersBlock(const Line& opening) { return std::make_unique<UsersBlock>(opening); }

std::vector<int> numberList(std::string_view text, int lowest, int highest, std::string_view what) {
  std::vector<int> numbers;
  // Only the bare word counts as every number; inside a comma list, all is refused as not a
  // number.
  if (text == "all") {
    for (int n = lowest; n <= highest; ++n) numbers.push_back(n);
    return numbers;
  }
  while (!text.empty()) {
    const std::size_t comma = std::min(text.find(','), text.size());
    const std::string_view item = text.substr(0, comma);
    const std::size_t dash = item.find('-');
    // A leading dash leaves an empty first part, which throws, so negative numbers cannot get in.
    const int first = parseNumber(item.substr(0, dash), what);
    const int last = dash == std::string_view::npos ? first : parseNumber(item.substr(dash + 1), what);
    checkRange(first, lowest, highest, std::string(what));
    // The first number is the lower bound for the last, so "5-3" throws instead of giving nothing.
    // In "1,3-5" the first item gives 1 and the second 3, 4 and 5; repeated numbers are kept.
    checkRange(last, first, highest, std::string(what));
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  if (numbers.empty()) throw Error(std::string(what) + " list is empty");
  return numbers;
}

// The words are short for two codes, on for 1 and off for 59; a number may be anything that fits
// 32 unsigned bits.
std::uint32_t securityCodeOf(const Word& word) {
  if (word.text == "on") return kSecurityOnCode;
  if (word.text == "off") return kSecurityOffCode;
  return static_cast<std::uint32_t>(wholeNumber(word, 0, 4294967295LL, "security code"));
}

}  // namespace suitegen
