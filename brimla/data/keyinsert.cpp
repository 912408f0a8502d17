#include "brimla/data/keyinsert.h"

#include <algorithm>
#include <cstring>

#include "brimla/data/errordisplay.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordio.h"
#include "brimla/data/workmemory.h"

namespace {

constexpr std::int16_t routineInsertKey = 2;
constexpr std::int16_t routineDeleteKey = 36;

// One node being worked on: its number and its bytes in a work buffer that holds one entry more than a node.
class WorkNode {
 public:
  void attach(unsigned char* bytes, std::size_t bufferLength, int keyLength) {
    view_ = IndexNode(bytes, keyLength);
    bufferLength_ = bufferLength;
  }

  std::int32_t number = 0;

  IndexNode& view() { return view_; }
  int count() const { return view_.count(); }
  unsigned char* key(int index) const { return view_.key(index); }
  std::int32_t child(int index) const { return view_.child(index); }
  void setKey(int index, const unsigned char* key) { std::memcpy(view_.key(index), key, keyLength()); }

  // A new empty node: all zero bytes.
  void reset(std::int32_t nodeNumber) {
    number = nodeNumber;
    std::memset(view_.bytes(), 0, bufferLength_);
  }

  // The key and its right child become entry index; the entries from index on move one place right.
  void insertEntry(int index, const unsigned char* key, std::int32_t child) {
    const int n = count();
    std::memmove(view_.key(index + 1), view_.key(index), static_cast<std::size_t>(n - index + 1) * entry());
    setKey(index, key);
    view_.setChild(index, child);
    view_.setCount(n + 1);
  }
  void append(const unsigned char* key, std::int32_t child) { insertEntry(count() + 1, key, child); }

  // Entry index goes; the entries after it move one place left and the last place is cleared.
  void removeEntry(int index) {
    const int n = count();
    std::memmove(view_.key(index), view_.key(index + 1), static_cast<std::size_t>(n - index) * entry());
    clearEntry(n);
  }
  void removeLast() { clearEntry(count()); }

  // child becomes child 0 and key key 1; the old child 0 and every entry move one place right.
  void insertFront(std::int32_t child, const unsigned char* key) {
    const int n = count();
    std::memmove(view_.bytes() + view_.childOffset(1), view_.bytes() + view_.childOffset(0),
                 static_cast<std::size_t>(n) * entry() + recordNumberSize);
    view_.setChild(0, child);
    setKey(1, key);
    view_.setCount(n + 1);
  }
  // Child 0 and key 1 go; child 1 becomes child 0 and every later entry moves one place left.
  void removeFront() {
    const int n = count();
    std::memmove(view_.bytes() + view_.childOffset(0), view_.bytes() + view_.childOffset(1),
                 static_cast<std::size_t>(n - 1) * entry() + recordNumberSize);
    clearEntry(n);
  }

  // Keeps keys 1 to count and clears everything after them.
  void truncate(int count) {
    const std::size_t from = view_.keyOffset(count + 1);
    std::memset(view_.bytes() + from, 0, bufferLength_ - from);
    view_.setCount(count);
  }

 private:
  std::size_t entry() const { return static_cast<std::size_t>(view_.entryLength()); }
  std::size_t keyLength() const { return entry() - recordNumberSize; }
  void clearEntry(int index) {
    std::memset(view_.key(index), 0, entry());
    view_.setCount(count() - 1);
  }

  IndexNode view_{nullptr, 0};
  std::size_t bufferLength_ = 0;
};

// One key passes from right through the parent's key `separator` into left.
void moveIntoLeft(WorkNode& parent, int separator, WorkNode& left, WorkNode& right) {
  left.append(parent.key(separator), right.child(0));
  parent.setKey(separator, right.key(1));
  right.removeFront();
}

// One key passes from left through the parent's key `separator` into right.
void moveIntoRight(WorkNode& parent, int separator, WorkNode& left, WorkNode& right) {
  right.insertFront(left.child(left.count()), parent.key(separator));
  parent.setKey(separator, left.key(left.count()));
  left.removeLast();
}

// left takes the parent's key `separator` and every key and child of right (the parent keeps the key).
void mergeInto(WorkNode& left, const WorkNode& parent, int separator, WorkNode& right) {
  left.append(parent.key(separator), right.child(0));
  for (int index = 1; index <= right.count(); ++index) left.append(right.key(index), right.child(index));
}

// The next-free hint after a node; a hint past the capacity restarts the search at node 1.
std::int32_t following(std::int32_t node) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(node) + 1u);
}

enum class UpdateKind { Insert, Delete };

// The nodes of an update's path as the update last read or wrote them, by level: record 0 is held from start
// to end, so no other workstation writes them meanwhile and reading one again would only give these bytes.
class PathCopies {
 public:
  // storage: one record length of bytes for each level 1 to maxIndexLevels.
  void attach(unsigned char* storage, std::size_t recordLength) {
    storage_ = storage;
    recordLength_ = recordLength;
  }
  void keep(int level, std::int32_t number, const unsigned char* bytes) {
    if (level < 1 || level > maxIndexLevels) return;
    numbers_[level] = number;
    std::memcpy(bytesOf(level), bytes, recordLength_);
  }
  // Copies the node into bytes when it is kept.
  bool copyOut(std::int32_t number, unsigned char* bytes) const {
    for (int level = 1; level <= maxIndexLevels; ++level) {
      if (numbers_[level] != number) continue;
      std::memcpy(bytes, bytesOf(level), recordLength_);
      return true;
    }
    return false;
  }
  // A node written: its kept copy becomes what was written.
  void refresh(std::int32_t number, const unsigned char* bytes) {
    for (int level = 1; level <= maxIndexLevels; ++level) {
      if (numbers_[level] == number) std::memcpy(bytesOf(level), bytes, recordLength_);
    }
  }

 private:
  unsigned char* bytesOf(int level) const { return storage_ + static_cast<std::size_t>(level - 1) * recordLength_; }

  unsigned char* storage_ = nullptr;
  std::size_t recordLength_ = 0;
  std::int32_t numbers_[maxIndexLevels + 1] = {};  // 0: nothing kept at the level
};

// Work buffers and path copies of most key files fit on the stack.
constexpr std::size_t updateMemoryInline = 8192;

// One insert or delete, from the lock on record 0 to endIndexUpdate.
class IndexUpdate {
 public:
  IndexUpdate(std::int16_t slot, UpdateKind kind) : slot_(slot), kind_(kind), lock_(slot) {}

  // Reserves the work buffers, locks record 0 and reads the header. Anything but FS_OK is the update's final
  // answer (the update has ended).
  FileStatus begin();
  FileStatus insert(const unsigned char* key);
  FileStatus remove(unsigned char* key);
  // Writes the header when it changed or the update marked it in progress (with the damage flag after a failure
  // other than FS_KEY_NOT_FOUND) and releases record 0; answers status, or the header write's failure.
  FileStatus endIndexUpdate(FileStatus status);

 private:
  static constexpr int pathSize = maxIndexLevels + 2;

  std::int16_t routine() const { return kind_ == UpdateKind::Insert ? routineInsertKey : routineDeleteKey; }
  FileStatus failedStart(FileStatus status);
  // Reads the header and, with it, record 1 into head (two record lengths); the root there is kept as the path's
  // level 1.
  FileStatus readHead(unsigned char* head);
  int keyLength() const { return header_.keyLength; }
  int compare(const unsigned char* first, const unsigned char* second) const {
    return std::memcmp(first, second, static_cast<std::size_t>(keyLength()));
  }
  int minimumFill() const { return header_.keysPerNode / 2; }
  void changeHeader() { headerChanged_ = true; }

  // Reads a node, or takes it from the path copies when this update has read it already.
  FileStatus readNode(WorkNode& node, std::int32_t number);
  // readNode for a node of the descent, which is kept for the rest of the update.
  FileStatus readPathNode(WorkNode& node, int level, std::int32_t number);
  // Writes the node; the update's first node write is preceded by markInProgress.
  FileStatus writeNode(WorkNode& node);
  // Writes the header as read with the damage flag 'Y', once per update: a process that ends before
  // endIndexUpdate leaves the file marked damaged.
  FileStatus markInProgress();
  // Fills the node with 0xFF and writes it; the header counts one node less.
  FileStatus releaseNode(WorkNode& node);
  // A free node's number, or -1: from the next-free hint up to the capacity, then from 1; neither leg goes past
  // the file's last whole record.
  std::int32_t newIndexNode();
  // The two work nodes other than `node`.
  WorkNode& other(const WorkNode& node, int which);

  // Insert steps.
  FileStatus rotateIntoSibling(int level, WorkNode& node, bool& rotated);
  FileStatus splitNode(WorkNode& node, unsigned char* entryKey, std::int32_t& entryChild);
  FileStatus growRoot(const unsigned char* entryKey, std::int32_t entryChild);

  // Delete steps.
  FileStatus refill(int level, WorkNode* current, unsigned char* key);
  FileStatus findPosition(const WorkNode& parent, std::int32_t child, int& position);
  // The one-key root whose two children merged into merged gives way to it: at record 1 it takes the merged
  // node's entries and that node is released, elsewhere the root is released and the merged node is the root.
  FileStatus collapseRoot(WorkNode& root, WorkNode& merged);

  std::int16_t slot_;
  UpdateKind kind_;
  IndexLock lock_;
  IndexHeader header_;
  unsigned char rawHeader_[indexHeaderSize] = {};
  bool headerChanged_ = false;
  bool markedInProgress_ = false;  // the stored header carries 'Y' since this update's first node write
  std::uint16_t recordLength_ = 0;
  WorkMemory<updateMemoryInline> memory_;
  WorkNode nodes_[3];
  PathCopies pathCopies_;
  std::int32_t path_[pathSize] = {};
  std::int32_t leftSibling_[pathSize] = {};
  std::int32_t rightSibling_[pathSize] = {};
  int position_[pathSize] = {};
};

FileStatus IndexUpdate::failedStart(FileStatus status) {
  lock_.release();
  if (kind_ == UpdateKind::Insert) return showError(routine(), status, "", 0, 0);
  return status;
}

FileStatus IndexUpdate::begin() {
  if (!isValidSlot(slot_)) return failedStart(FS_FILE_ERROR);
  recordLength_ = fileTable[slot_].recordLength;
  if (recordLength_ < indexHeaderSize) return failedStart(FS_FILE_ERROR);
  const std::size_t bufferLength = recordLength_ + 2 * static_cast<std::size_t>(maxKeyLength + recordNumberSize);
  unsigned char* buffers = memory_.reserve(3 * bufferLength + maxIndexLevels * std::size_t{recordLength_});
  if (buffers == nullptr) {
    showError(routine(), FS_NO_MEMORY, "", 0, 0);
    return FS_NO_MEMORY;
  }
  if (FileStatus status = lock_.acquireWaiting(); status != FS_OK) return failedStart(status);
  pathCopies_.attach(buffers + 3 * bufferLength, recordLength_);
  if (FileStatus status = readHead(buffers); status != FS_OK) return failedStart(status);
  if (kind_ == UpdateKind::Insert && header_.damageFlag == indexDamagedFlag) {
    lock_.release();
    return FS_INDEX_DAMAGED;
  }
  if (!isUsableIndexHeader(header_, slot_)) return endIndexUpdate(FS_INDEX_DAMAGED);
  for (int index = 0; index < 3; ++index) {
    nodes_[index].attach(buffers + index * bufferLength, bufferLength, keyLength());
  }
  return FS_OK;
}

FileStatus IndexUpdate::readHead(unsigned char* head) {
  bool rootRead = false;
  if (FileStatus status = readIndexHead(header_, head, rootRead, slot_); status != FS_OK) return status;
  std::memcpy(rawHeader_, head, indexHeaderSize);
  if (rootRead && header_.root == rootRecord) pathCopies_.keep(1, rootRecord, head + recordLength_);
  return FS_OK;
}

FileStatus IndexUpdate::endIndexUpdate(FileStatus status) {
  if (status != FS_OK && status != FS_KEY_NOT_FOUND) {
    header_.damageFlag = indexDamagedFlag;
    changeHeader();
  }
  if (headerChanged_ || markedInProgress_) {
    header_.toBytes(rawHeader_);
    FileStatus written = writeRecord(rawHeader_, 0, indexHeaderSize, slot_);
    if (status == FS_OK) status = written;
  }
  lock_.release();
  return status;
}

FileStatus IndexUpdate::readNode(WorkNode& node, std::int32_t number) {
  if (number < 1 || number > header_.capacity) return FS_INDEX_DAMAGED;
  node.number = number;
  if (!pathCopies_.copyOut(number, node.view().bytes())) {
    if (FileStatus status = readRecord(node.view().bytes(), number, recordLength_, slot_, false); status != FS_OK) {
      return status;
    }
  }
  if (isFreeRecord(node.view().bytes()) || node.count() == 0) return FS_INDEX_DAMAGED;
  if (node.count() > header_.keysPerNode) node.view().setCount(header_.keysPerNode);
  return FS_OK;
}

FileStatus IndexUpdate::readPathNode(WorkNode& node, int level, std::int32_t number) {
  FileStatus status = readNode(node, number);
  if (status == FS_OK) pathCopies_.keep(level, number, node.view().bytes());
  return status;
}

FileStatus IndexUpdate::markInProgress() {
  if (markedInProgress_) return FS_OK;
  unsigned char marked[indexHeaderSize];
  std::memcpy(marked, rawHeader_, sizeof marked);
  marked[indexDamageFlagOffset] = static_cast<unsigned char>(indexDamagedFlag);
  FileStatus status = writeRecord(marked, 0, indexHeaderSize, slot_);
  markedInProgress_ = status == FS_OK;
  return status;
}

FileStatus IndexUpdate::writeNode(WorkNode& node) {
  if (FileStatus status = markInProgress(); status != FS_OK) return status;
  pathCopies_.refresh(node.number, node.view().bytes());
  return writeRecord(node.view().bytes(), node.number, recordLength_, slot_);
}

FileStatus IndexUpdate::releaseNode(WorkNode& node) {
  std::memset(node.view().bytes(), deletedByte, recordLength_);
  --header_.activeCount;
  changeHeader();
  return writeNode(node);
}

std::int32_t IndexUpdate::newIndexNode() {
  if (header_.activeCount >= header_.capacity) return -1;
  std::int64_t lastWhole = 0;  // a capacity beyond the file's end is scanned no further than the file goes
  if (lastWholeRecord(slot_, lastWhole) != FS_OK) return -1;
  const std::int64_t last = std::min<std::int64_t>(header_.capacity, lastWhole);
  std::int32_t start = header_.nextFree;
  if (start < 1 || start > header_.capacity) start = 1;
  for (std::int64_t number = start; number <= last; ++number) {
    if (hoverRecord(static_cast<std::int32_t>(number), recordLength_, slot_, true) == FS_OK) {
      return static_cast<std::int32_t>(number);
    }
  }
  for (std::int32_t number = 1; number < start && number <= last; ++number) {
    if (hoverRecord(number, recordLength_, slot_, true) == FS_OK) return number;
  }
  return -1;
}

WorkNode& IndexUpdate::other(const WorkNode& node, int which) {
  WorkNode* others[2];
  int found = 0;
  for (WorkNode& candidate : nodes_) {
    if (&candidate != &node) others[found++] = &candidate;
  }
  return *others[which];
}

// insert

FileStatus IndexUpdate::insert(const unsigned char* key) {
  unsigned char entryKey[maxKeyLength];
  std::memcpy(entryKey, key, static_cast<std::size_t>(keyLength()));
  std::int32_t entryChild = 0;
  WorkNode& node = nodes_[0];
  const int levels = header_.levels;

  std::int32_t number = header_.root;
  for (int level = 1; level <= levels; ++level) {
    if (number < 1 || number > header_.capacity) return FS_INDEX_DAMAGED;
    path_[level] = number;
    if (level == levels) break;
    if (FileStatus status = readPathNode(node, level, number); status != FS_OK) return status;
    int below = 0;
    for (int index = 1; index <= node.count(); ++index) {
      const int order = compare(node.key(index), entryKey);
      if (order == 0) return FS_OK;  // the key is in the file already
      if (order > 0) break;
      below = index;
    }
    leftSibling_[level + 1] = below > 0 ? node.child(below - 1) : 0;
    rightSibling_[level + 1] = below < node.count() ? node.child(below + 1) : 0;
    position_[level + 1] = below;
    number = node.child(below);
  }

  for (int level = levels; level >= 1; --level) {
    if (FileStatus status = readNode(node, path_[level]); status != FS_OK) return status;
    int at = 1;
    for (; at <= node.count(); ++at) {
      const int order = compare(node.key(at), entryKey);
      if (order == 0) return FS_OK;
      if (order > 0) break;
    }
    node.insertEntry(at, entryKey, entryChild);
    if (node.count() <= header_.keysPerNode) return writeNode(node);
    if (level > 1) {
      bool rotated = false;
      FileStatus status = rotateIntoSibling(level, node, rotated);
      if (status != FS_OK || rotated) return status;
    }
    if (FileStatus status = splitNode(node, entryKey, entryChild); status != FS_OK) return status;
  }
  return growRoot(entryKey, entryChild);
}

FileStatus IndexUpdate::rotateIntoSibling(int level, WorkNode& node, bool& rotated) {
  WorkNode& sibling = other(node, 0);
  WorkNode& parent = other(node, 1);
  const int position = position_[level];
  for (const bool left : {true, false}) {
    const std::int32_t number = left ? leftSibling_[level] : rightSibling_[level];
    if (number == 0) continue;
    if (FileStatus status = readNode(sibling, number); status != FS_OK) return status;
    if (sibling.count() >= header_.keysPerNode) continue;
    if (FileStatus status = readNode(parent, path_[level - 1]); status != FS_OK) return status;
    const int separator = left ? position : position + 1;
    if (separator < 1 || separator > parent.count()) return FS_INDEX_DAMAGED;
    if (left) {
      moveIntoLeft(parent, separator, sibling, node);
    } else {
      moveIntoRight(parent, separator, node, sibling);
    }
    rotated = true;
    for (WorkNode* written : {&parent, &node, &sibling}) {
      if (FileStatus status = writeNode(*written); status != FS_OK) return status;
    }
    return FS_OK;
  }
  return FS_OK;
}

FileStatus IndexUpdate::splitNode(WorkNode& node, unsigned char* entryKey, std::int32_t& entryChild) {
  const std::int32_t number = newIndexNode();
  if (number < 0) return FS_FILE_FULL;
  WorkNode& upper = other(node, 0);
  upper.reset(number);
  const int count = node.count();
  const int half = count / 2;
  upper.view().setChild(0, node.child(half + 1));
  for (int index = half + 2; index <= count; ++index) upper.append(node.key(index), node.child(index));
  std::memcpy(entryKey, node.key(half + 1), static_cast<std::size_t>(keyLength()));
  entryChild = number;
  node.truncate(half);
  for (WorkNode* written : {&node, &upper}) {
    if (FileStatus status = writeNode(*written); status != FS_OK) return status;
  }
  header_.nextFree = following(header_.nextFree);
  ++header_.activeCount;
  changeHeader();
  return FS_OK;
}

FileStatus IndexUpdate::growRoot(const unsigned char* entryKey, std::int32_t entryChild) {
  const std::int32_t number = newIndexNode();
  if (number < 0) return FS_FILE_FULL;
  std::int32_t lower = header_.levels == 0 ? 0 : header_.root;
  std::int32_t rootNumber = number;
  if (lower == rootRecord) {  // the root stays at record 1: the split root's lower half, in nodes_[0], moves out
    WorkNode& moved = nodes_[0];
    moved.number = number;
    if (FileStatus status = writeNode(moved); status != FS_OK) return status;
    lower = number;
    rootNumber = rootRecord;
  }
  WorkNode& root = nodes_[1];
  root.reset(rootNumber);
  root.view().setChild(0, lower);
  root.append(entryKey, entryChild);
  if (FileStatus status = writeNode(root); status != FS_OK) return status;
  header_.nextFree = following(number);
  ++header_.activeCount;
  header_.root = rootNumber;
  ++header_.levels;
  changeHeader();
  return header_.levels > header_.maxLevels ? FS_INDEX_DAMAGED : FS_OK;
}

// delete

FileStatus IndexUpdate::remove(unsigned char* key) {
  WorkNode& node = nodes_[0];
  const int levels = header_.levels;
  int foundLevel = 0;
  int foundIndex = 0;

  std::int32_t number = header_.root;
  for (int level = 1; level <= levels; ++level) {
    if (FileStatus status = readPathNode(node, level, number); status != FS_OK) return status;
    path_[level] = number;
    int below = node.count();
    for (int index = 1; index <= node.count(); ++index) {
      const int order = compare(node.key(index), key);
      if (order == 0) {
        foundLevel = level;
        foundIndex = index;
      } else if (order > 0) {
        below = index - 1;
        break;
      }
    }
    if (level == levels) break;
    leftSibling_[level + 1] = below > 0 ? node.child(below - 1) : 0;
    rightSibling_[level + 1] = below < node.count() ? node.child(below + 1) : 0;
    number = node.child(below);
  }
  if (foundLevel == 0) return FS_KEY_NOT_FOUND;

  if (foundLevel < levels) {  // an inner key: its successor, the leaf's first key, takes its place
    WorkNode& inner = nodes_[1];
    if (FileStatus status = readNode(inner, path_[foundLevel]); status != FS_OK) return status;
    if (foundIndex > inner.count()) return FS_INDEX_DAMAGED;
    inner.setKey(foundIndex, node.key(1));
    if (FileStatus status = writeNode(inner); status != FS_OK) return status;
    std::memcpy(key, node.key(1), static_cast<std::size_t>(keyLength()));
    foundIndex = 1;
  }
  node.removeEntry(foundIndex);
  return refill(levels, &node, key);
}

FileStatus IndexUpdate::collapseRoot(WorkNode& root, WorkNode& merged) {
  WorkNode* released = &root;
  std::int32_t newRoot = merged.number;
  if (root.number == rootRecord) {  // the root stays at record 1: the merged node's entries move in, its record goes
    std::memcpy(root.view().bytes(), merged.view().bytes(), recordLength_);
    if (FileStatus status = writeNode(root); status != FS_OK) return status;
    released = &merged;
    newRoot = rootRecord;
  }
  if (FileStatus status = releaseNode(*released); status != FS_OK) return status;
  --header_.levels;
  header_.root = newRoot;
  header_.nextFree = released->number;
  return FS_OK;
}

FileStatus IndexUpdate::findPosition(const WorkNode& parent, std::int32_t child, int& position) {
  for (position = 0; position <= parent.count(); ++position) {
    if (parent.child(position) == child) return FS_OK;
  }
  return FS_INDEX_DAMAGED;
}

// From a node that has just lost a key, upward: writes it when it still holds enough, else borrows for it from
// a sibling or merges it with one, removing the separator from the parent in turn.
FileStatus IndexUpdate::refill(int level, WorkNode* current, unsigned char* key) {
  for (;;) {
    if (level == 1) {
      if (current->count() >= 1) return writeNode(*current);
      if (header_.levels != 1) return FS_INDEX_DAMAGED;  // an inner root never loses its last key here
      header_.root = 0;
      header_.levels = 0;
      header_.nextFree = 1;
      return releaseNode(*current);
    }
    if (current->count() >= minimumFill()) return writeNode(*current);

    enum class Plan { MergeRight, MergeLeft, BorrowRight, BorrowLeft } plan;
    WorkNode* right = &other(*current, 0);
    WorkNode* left = &other(*current, 1);
    const std::int32_t rightNumber = rightSibling_[level];
    const std::int32_t leftNumber = leftSibling_[level];
    if (rightNumber != 0) {
      if (FileStatus status = readNode(*right, rightNumber); status != FS_OK) return status;
    }
    if (rightNumber != 0 && right->count() == minimumFill()) {
      plan = Plan::MergeRight;
    } else {
      if (leftNumber != 0) {
        if (FileStatus status = readNode(*left, leftNumber); status != FS_OK) return status;
      }
      if (leftNumber != 0 && (left->count() == minimumFill() || (rightNumber == 0 && left->count() < minimumFill()))) {
        plan = Plan::MergeLeft;
      } else if (rightNumber != 0) {
        plan = right->count() > minimumFill() ? Plan::BorrowRight : Plan::MergeRight;
      } else if (leftNumber != 0) {
        plan = Plan::BorrowLeft;
      } else {
        return FS_INDEX_DAMAGED;  // a node below the root without siblings
      }
    }

    WorkNode* partner = right;
    WorkNode* parent = left;
    if (plan == Plan::MergeLeft) {  // the left sibling takes this node's keys
      partner = current;
      current = left;
      parent = right;
    } else if (plan == Plan::BorrowLeft) {
      partner = left;
      parent = right;
    }
    if (FileStatus status = readNode(*parent, path_[level - 1]); status != FS_OK) return status;
    int position = 0;
    if (FileStatus status = findPosition(*parent, current->number, position); status != FS_OK) return status;

    if (plan == Plan::BorrowRight || plan == Plan::BorrowLeft) {
      if (plan == Plan::BorrowRight) {
        if (position + 1 > parent->count()) return FS_INDEX_DAMAGED;
        moveIntoLeft(*parent, position + 1, *current, *partner);
      } else {
        if (position < 1) return FS_INDEX_DAMAGED;
        moveIntoRight(*parent, position, *partner, *current);
      }
      for (WorkNode* written : {parent, current, partner}) {
        if (FileStatus status = writeNode(*written); status != FS_OK) return status;
      }
      return FS_OK;
    }

    if (position + 1 > parent->count()) return FS_INDEX_DAMAGED;
    mergeInto(*current, *parent, position + 1, *partner);
    if (FileStatus status = writeNode(*current); status != FS_OK) return status;
    if (FileStatus status = releaseNode(*partner); status != FS_OK) return status;
    header_.nextFree = partner->number;
    if (level - 1 == 1 && parent->count() == 1) {  // the root gives way to the merged node
      return collapseRoot(*parent, *current);
    }
    std::memcpy(key, parent->key(position + 1), static_cast<std::size_t>(keyLength()));
    parent->removeEntry(position + 1);
    current = parent;
    --level;
  }
}

}  // namespace

FileStatus insertKey(const unsigned char* key, std::int16_t keySlot) {
  IndexUpdate update(keySlot, UpdateKind::Insert);
  if (FileStatus status = update.begin(); status != FS_OK) return status;
  return update.endIndexUpdate(update.insert(key));
}

FileStatus deleteKey(unsigned char* key, std::int16_t keySlot) {
  IndexUpdate update(keySlot, UpdateKind::Delete);
  if (FileStatus status = update.begin(); status != FS_OK) return status;
  return update.endIndexUpdate(update.remove(key));
}
