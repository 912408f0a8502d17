/*
 * Lays a set of users out as fixed-length records and takes such a file apart again. Writing first
 * gives each user a slot, then builds and numbers the chains, and last fills the header, the slots
 * and the chain records, with each slot holding the number of its chain's first record. Reading
 * follows those links back, checking the check values and checksums on the way, and throws on
 * damage, so the faults that can be written are not read back. The user's name value goes into the
 * special rights, their check and the scrambling of the rights, so a chain can be read only with
 * the name from its slot.
 */
#include "tools/suitegen/usersfile.h"

#include <algorithm>
#include <map>

#include "tools/suitegen/recordfile.h"

namespace suitegen {

namespace {

// Record 26, right after the header and the 25 slot records; a chain link below it is damage.
constexpr std::uint32_t kFirstChainRecord = kSlotRecordCount + 1;
constexpr char kSpecialType = 1;
constexpr char kRightsType = 2;

// Offsets of record 0.
constexpr std::size_t kMasterNameSecond = 16;
// The master's name and password halves are interleaved: name at 40 and 16, password at 32 and 48,
// eight bytes each.
constexpr std::size_t kSecurityCode = 28;
constexpr std::size_t kMasterPasswordFirst = 32;
constexpr std::size_t kMasterNameFirst = 40;
constexpr std::size_t kMasterPasswordSecond = 48;
constexpr std::size_t kMasterBytes = 60;  // level, option, then the bytes for 244, 245, 246
constexpr std::size_t kSaltOffset = 80;

// A slot's values: its first field at 8 s, its second at 32 + 8 s.
constexpr std::size_t kNameFields = 0;
// For slot 2 the name is at 16 and 48, the password at 80 and 112, the link at 136 and the level
// at 146.
constexpr std::size_t kPasswordFields = 64;
constexpr std::size_t kChainLinks = 128;
constexpr std::size_t kLevels = 144;
constexpr std::size_t kOptions = 148;
constexpr std::size_t kBytes244 = 152;
constexpr std::size_t kBytes245 = 156;
constexpr std::size_t kBytes246 = 160;

// Chain records.
constexpr std::size_t kNextLink = 4;
// Seven fields of eight bytes, for 101 to 107, fill 16 to 71; the check follows directly at 72.
constexpr std::size_t kSpecialValues = 16;
constexpr std::size_t kSpecialCheck = 72;
constexpr std::size_t kBlockPrefix = 16;
constexpr std::size_t kBlockCompany = 20;
constexpr std::size_t kScrambleByte = 22;
constexpr std::size_t kChecksum = 24;
// The 200 bytes of rights run from here to the end of the 232-byte record.
constexpr std::size_t kBlockRights = 32;

// The most significant byte comes first: 00 00 01 02 is 258. The cast keeps bytes from 0x80 up
// from being sign-extended over the higher ones. The caller sees to it that four bytes are there.
std::uint32_t readBig32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::uint8_t byteAt(std::string_view bytes, std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); }

// A login value's two fields where a record keeps them apart.
void putValue(Record& record, std::size_t firstAt, std::size_t secondAt, std::string_view value) {
  // The value must be 16 bytes long to fill both fields; with fewer than 8, the second substr
  // throws.
  record.putBytes(firstAt, value.substr(0, 8)).putBytes(secondAt, value.substr(8, 8));
}
std::string valueAt(std::string_view record, std::size_t firstAt, std::size_t secondAt) {
  return std::string(record.substr(firstAt, 8)) + std::string(record.substr(secondAt, 8));
}

void checkRight(int program, int right) {
  if (program < 0 || program > 99) throw Error("program " + std::to_string(program) + " is outside 0..99");
  if (right < 1 || right > 16) throw Error("right " + std::to_string(right) + " is outside 1..16");
}

// The division must come before the multiplication, as it picks the plane: right 8 of program 5 is
// in byte 5, right 9 in byte 105.
std::size_t rightByte(int program, int right) { return static_cast<std::size_t>((right - 1) / 8 * 100 + program); }
// The bit starts again in each plane: right 8 is 0x80 and right 9 is 0x01.
char rightBit(int right) { return static_cast<char>(1 << ((right - 1) % 8)); }

// Where every user goes: the places given, then the first free slots in order.
std::vector<std::pair<int, int>> assignPlaces(const std::vector<User>& users) {
  // Given places are collected in a pass of their own, so that a user without one, listed earlier,
  // cannot take a slot asked for later. If the second of two users asks for slot 0 of record 1,
  // the first gets slot 1.
  std::set<std::pair<int, int>> taken;
  for (const User& user : users) {
    if (!user.place) continue;
    const auto [record, slot] = *user.place;
    if (record < 1 || record > kSlotRecordCount || slot < 0 || slot >= kSlotsPerRecord) {
      throw Error("slot " + std::to_string(slot) + " of record " + std::to_string(record) + " is no user slot");
    }
    if (!taken.insert(*user.place).second) {
      throw Error("two users in slot " + std::to_string(slot) + " of record " + std::to_string(record));
    }
  }
  // Filled in the order of the users, so that places[i] belongs to users[i].
  std::vector<std::pair<int, int>> places;
  std::pair<int, int> next{1, 0};
  for (const User& user : users) {
    if (user.place) {
      places.push_back(*user.place);
      continue;
    }
    // The search only moves forward, from slot 3 of a record to slot 0 of the next. It goes past
    // record 25 once all 100 slots are taken.
    while (taken.count(next) != 0) next = next.second + 1 < kSlotsPerRecord ? std::pair{next.first, next.second + 1}
                                                                             : std::pair{next.first + 1, 0};
    if (next.first > kSlotRecordCount) throw Error("the users file holds at most 100 users");
    taken.insert(next);
    places.push_back(next);
  }
  return places;
}

// Must agree with the number of records chainRecords makes; it lets an empty chain be refused
// before anything is built.
std::size_t chainLength(const User& user) { return (user.specialRecord ? 1 : 0) + user.blocks.size(); }

// The chain's records in order, with their links still 0.
std::vector<Record> chainRecords(const User& user) {
  std::vector<Record> records;
  if (user.specialRecord) {
    Record record(kUsersRecordLength, 0);
    record.putBytes(0, std::string(1, kSpecialType));
    std::string values;
    for (int code = 101; code <= 107; ++code) {
      // A right that is not held still takes eight zero bytes, so each code keeps its fixed field:
      // 103 is at 16 + 2 * 8 = 32.
      values += user.specialRights.count(code) != 0 ? heldSpecialRight(user.nameValue, code) : std::string(8, '\0');
    }
    std::string check = specialCheckValue(user.nameValue, values);
    // The check is computed properly first and then one bit is flipped, so it is certain to
    // disagree.
    if (user.badSpecialCheck) check[7] = static_cast<char>(check[7] ^ 0x01);
    record.putBytes(kSpecialValues, values).putBytes(kSpecialCheck, check);
    records.push_back(record);
  }
  for (const RightsBlock& block : user.blocks) {
    // Blocks can be filled in directly without the description's own checks, so the lengths are
    // tested again before they reach fixed fields.
    if (block.prefix.size() != 4 || block.company.size() != 2) {
      throw Error("a rights block needs a four-character module prefix and a two-character company");
    }
    Record record(kUsersRecordLength, 0);
    // The checksum is taken over the plain rights, not the scrambled ones, so a reader has to
    // unscramble before comparing. A checksum set on the block wins over the computed one.
    record.putBytes(0, std::string(1, kRightsType))
        .putBytes(kBlockPrefix, block.prefix)
        .putBytes(kBlockCompany, block.company)
        .putU8(kScrambleByte, block.scrambleByte)
        .putI32(kChecksum, block.checksum.value_or(rightsSum(block.rights)))
        .putBytes(kBlockRights, scrambledRights(user.nameValue, block.scrambleByte, block.rights));
    records.push_back(record);
  }
  return records;
}

// The users in the order their chains are written: the one whose chain lies beyond the high-water mark last.
std::vector<std::size_t> chainOrder(const std::vector<User>& users) {
  // The mark cuts off everything after it, so a chain written behind the cut one would be lost
  // with it. For the same reason two such users are refused.
  std::vector<std::size_t> order;
  std::optional<std::size_t> beyond;
  for (std::size_t i = 0; i < users.size(); ++i) {
    if (users[i].fault != ChainFault::BeyondHighWater) {
      order.push_back(i);
    } else if (beyond) {
      throw Error("only one user's chain can lie beyond the high-water mark");
    } else {
      beyond = i;
    }
  }
  if (beyond) order.push_back(*beyond);
  return order;
}

// Four users share a slot record, so this touches the bytes of one slot and leaves the others as
// they are. The link is the number of the chain's first record.
void putUserBytes(Record& slots, int slot, const User& user, std::uint32_t link) {
  const auto s = static_cast<std::size_t>(slot);
  putValue(slots, kNameFields + 8 * s, kNameFields + 32 + 8 * s, user.nameValue);
  putValue(slots, kPasswordFields + 8 * s, kPasswordFields + 32 + 8 * s, user.passwordValue);
  slots.putI32(kChainLinks + 4 * s, link)
      .putU8(kLevels + s, user.bytes.level)
      .putU8(kOptions + s, user.bytes.option)
      .putU8(kBytes244 + s, user.bytes.byte244)
      .putU8(kBytes245 + s, user.bytes.byte245)
      .putU8(kBytes246 + s, user.bytes.byte246);
}

void putHeader(Record& header, const UsersFile& file) {
  // A salt of another length would leave part of the field unset or run past it.
  if (file.salt.size() != kInstallationSaltLength) throw Error("the installation salt has 16 bytes");
  header.putI32(kSecurityCode, file.securityCode).putBytes(kSaltOffset, file.salt);
  // Without a master its name field stays zero, which is how read() recognizes that there is none.
  if (!file.master) return;
  const Master& master = *file.master;
  putValue(header, kMasterNameFirst, kMasterNameSecond, master.nameValue);
  putValue(header, kMasterPasswordFirst, kMasterPasswordSecond, master.passwordValue);
  header.putU8(kMasterBytes, master.bytes.level)
      .putU8(kMasterBytes + 1, master.bytes.option)
      .putU8(kMasterBytes + 2, master.bytes.byte244)
      .putU8(kMasterBytes + 3, master.bytes.byte245)
      .putU8(kMasterBytes + 4, master.bytes.byte246);
}

// Widened before multiplying, so that a large record number does not wrap in 32 bits.
std::string recordOf(std::string_view bytes, std::uint32_t number) {
  return std::string(bytes.substr(std::size_t{number} * kUsersRecordLength, kUsersRecordLength));
}

// Follows the links until one is 0 and adds what it finds to the user. The name value must already
// be set, as it is needed for the checks and the unscrambling.
void readChain(std::string_view bytes, std::uint32_t link, std::uint32_t highWater, User& user) {
  std::set<std::uint32_t> visited;
  bool first = true;
  for (; link != 0; first = false) {
    // In 64 bits, because a link of 4294967295 plus one would wrap to 0 and pass the size test.
    const std::uint64_t end = (std::uint64_t{link} + 1) * kUsersRecordLength;
    // A link must point to a chain record, not lie beyond the high-water mark, be wholly inside
    // the file and be new to this chain. The last condition is what ends a loop.
    if (link < kFirstChainRecord || link > highWater || end > bytes.size() || !visited.insert(link).second) {
      throw Error("the rights chain of a user is damaged at record " + std::to_string(link));
    }
    const std::string record = recordOf(bytes, link);
    // A special record is accepted at the head of the chain; further on it falls through to the
    // type error.
    if (record[0] == kSpecialType && first) {
      const std::string values = record.substr(kSpecialValues, 56);
      if (specialCheckValue(user.nameValue, values) != record.substr(kSpecialCheck, 8)) {
        throw Error("the special rights of a user in record " + std::to_string(link) + " are damaged");
      }
      for (int code = 101; code <= 107; ++code) {
        // The held value is computed again for this name and compared; a field with anything else
        // counts as not held.
        if (values.substr(8 * static_cast<std::size_t>(code - 101), 8) == heldSpecialRight(user.nameValue, code)) {
          user.specialRights.insert(code);
        }
      }
    } else if (record[0] == kRightsType) {
      RightsBlock block;
      block.prefix = record.substr(kBlockPrefix, 4);
      block.company = record.substr(kBlockCompany, 2);
      block.scrambleByte = byteAt(record, kScrambleByte);
      // The same function with the same name and scramble byte undoes the scrambling done on
      // writing. The checksum can then be compared, and is not kept, so a rewrite computes it
      // afresh.
      block.rights = scrambledRights(user.nameValue, block.scrambleByte, record.substr(kBlockRights));
      if (rightsSum(block.rights) != readBig32(record, kChecksum)) {
        throw Error("the rights block in record " + std::to_string(link) + " has a wrong checksum");
      }
      user.blocks.push_back(block);
    } else {
      throw Error("record " + std::to_string(link) + " of a rights chain has type " +
                  std::to_string(byteAt(record, 0)));
    }
    // Keeps a chain that begins with a rights block from gaining a special record when it is
    // written again.
    if (first) user.specialRecord = record[0] == kSpecialType;
    link = readBig32(record, kNextLink);
  }
}

}  // namespace

void RightsBlock::grant(int program, int right) {
  checkRight(program, right);
  // The bit is added to those already there, so granting a right twice changes nothing.
  rights[rightByte(program, right)] = static_cast<char>(rights[rightByte(program, right)] | rightBit(right));
}

bool RightsBlock::holds(int program, int right) const {
  checkRight(program, right);
  return (rights[rightByte(program, right)] & rightBit(right)) != 0;
}

// The reference is good until another block is added to this user, which may move the vector's
// contents.
RightsBlock& User::block(const std::string& prefix, const std::string& company) {
  for (RightsBlock& block : blocks) {
    if (block.prefix == prefix && block.company == company) return block;
  }
  RightsBlock block;
  block.prefix = prefix;
  block.company = company;
  blocks.push_back(block);
  return blocks.back();
}

// The pointer leads into users and is good until that vector changes; the caller may edit the user
// through it.
User* UsersFile::findUser(std::string_view nameValue) {
  for (User& user : users) {
    if (user.nameValue == nameValue) return &user;
  }
  return nullptr;
}

std::string UsersFile::bytes() const {
  const std::vector<std::pair<int, int>> places = assignPlaces(users);
  std::map<std::size_t, std::uint32_t> firstRecord;  // user index -> its chain's first record
  std::vector<Record> chains;
  std::optional<std::uint32_t> highWater;
  std::uint32_t number = kFirstChainRecord;
  for (std::size_t index : chainOrder(users)) {
    const User& user = users[index];
    // A slot with link 0 is taken for an empty one by read(), so a user without a chain would
    // vanish.
    if (chainLength(user) == 0) throw Error("a user needs a chain record: a special-rights or a rights block");
    std::vector<Record> records = chainRecords(user);
    const std::uint32_t first = number;
    firstRecord[index] = first;
    // Chain records are consecutive, so each links to the next number. A first user with a special
    // record and two blocks gets 26, 27 and 28, with links 27, 28 and 0, and the next chain starts
    // at 29.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) records[i].putI32(kNextLink, first + i + 1);
    const std::uint32_t last = first + static_cast<std::uint32_t>(records.size()) - 1;
    if (user.fault == ChainFault::Loop) {
      // With the records 26 to 28 of such a user the last links to 27, past the special record. A
      // chain without one, or with nothing else in it, links back to its first record.
      records.back().putI32(kNextLink, user.specialRecord && records.size() > 1 ? first + 1 : first);
    } else if (user.fault == ChainFault::IntoSlots) {
      records.back().putI32(kNextLink, 1);
    } else if (user.fault == ChainFault::BeyondHighWater) {
      // This chain is the last one written, so the mark leaves out just its final record: 27 for a
      // chain in 26 to 28.
      highWater = last - 1;
    }
    for (Record& record : records) chains.push_back(std::move(record));
    number = last + 1;
  }
  const std::uint32_t lastRecord = number - 1;
  // With no users, lastRecord is 25, the last slot record. A capacity smaller than what is needed
  // is raised to fit.
  RecordFile file(kUsersRecordLength, std::max(capacity.value_or(0), lastRecord));
  putHeader(file.record(0), *this);
  // Asks for all the slot records, even those where no user goes, as read() expects records 0 to
  // 25.
  for (int record = 1; record <= kSlotRecordCount; ++record) file.record(static_cast<std::uint32_t>(record));
  for (std::size_t i = 0; i < users.size(); ++i) {
    const auto [record, slot] = places[i];
    // Places and first records are looked up by user index, since the chains may have been written
    // in another order than the users.
    putUserBytes(file.record(static_cast<std::uint32_t>(record)), slot, users[i], firstRecord.at(i));
  }
  for (std::size_t i = 0; i < chains.size(); ++i) {
    file.record(kFirstChainRecord + static_cast<std::uint32_t>(i)) = chains[i];
  }
  // Done after all the records are filled in, and just for the requested fault.
  if (highWater) file.setHighWater(*highWater);
  return file.bytes();
}

// The reverse of bytes(). Users come out in slot order, so a later write may number their chains
// differently from the file read.
UsersFile UsersFile::read(std::string_view bytes) {
  if (bytes.size() < (kSlotRecordCount + 1) * kUsersRecordLength || bytes.size() % kUsersRecordLength != 0) {
    throw Error("a users file holds whole 232-byte records, at least records 0 to 25");
  }
  UsersFile file;
  const std::string header = recordOf(bytes, 0);
  file.securityCode = readBig32(header, kSecurityCode);
  file.salt = header.substr(kSaltOffset, kInstallationSaltLength);
  const std::uint32_t highWater = readBig32(header, 12);
  // A capacity equal to the mark is left unset, so the file can grow or shrink with its chains.
  if (readBig32(header, 8) > highWater) file.capacity = readBig32(header, 8);  // room kept for more chains
  const std::string masterName = valueAt(header, kMasterNameFirst, kMasterNameSecond);
  if (masterName != std::string(kLoginValueLength, '\0')) {
    Master master;
    master.nameValue = masterName;
    master.passwordValue = valueAt(header, kMasterPasswordFirst, kMasterPasswordSecond);
    master.bytes = {byteAt(header, kMasterBytes), byteAt(header, kMasterBytes + 1), byteAt(header, kMasterBytes + 2),
                    byteAt(header, kMasterBytes + 3), byteAt(header, kMasterBytes + 4)};
    file.master = master;
  }
  for (int number = 1; number <= kSlotRecordCount; ++number) {
    const std::string slots = recordOf(bytes, static_cast<std::uint32_t>(number));
    for (std::size_t s = 0; s < kSlotsPerRecord; ++s) {
      const std::uint32_t link = readBig32(slots, kChainLinks + 4 * s);
      if (link == 0) continue;
      User user;
      user.nameValue = valueAt(slots, kNameFields + 8 * s, kNameFields + 32 + 8 * s);
      user.passwordValue = valueAt(slots, kPasswordFields + 8 * s, kPasswordFields + 32 + 8 * s);
      user.bytes = {byteAt(slots, kLevels + s), byteAt(slots, kOptions + s), byteAt(slots, kBytes244 + s),
                    byteAt(slots, kBytes245 + s), byteAt(slots, kBytes246 + s)};
      // Kept so that the user stays in this slot when the file is written again, while users added
      // later fill the gaps.
      user.place = std::pair{number, static_cast<int>(s)};
      readChain(bytes, link, highWater, user);
      file.users.push_back(user);
    }
  }
  return file;
}

}  // namespace suitegen
