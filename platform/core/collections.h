// MFC collections: the growable array CArray, the doubly linked list CList and the hash map CMap, with the
// typed collections built on them (CUIntArray, CObArray, CStringList, CMapStringToPtr, ...).
//
// Ownership: a collection owns its elements (copies of what was added). Collections of pointers
// (CPtrArray, CObArray, CObList, CMapStringToOb, ...) own the pointers only, never what they point to.
// Collections are not copyable (they are CObjects) and not thread-safe: one thread at a time per collection.
//
// Misuse is a programming error, as in MFC: an index outside the array for GetAt/SetAt/ElementAt/[] and
// RemoveAt, a null POSITION for GetNext/GetAt/RemoveAt, or GetHead/RemoveHead on an empty list assert in
// debug builds. SetAtGrow and InsertAt past the end grow the array, filling the gap with default elements
// (zero for numbers and pointers).
//
// A POSITION is an opaque iterator: null means "no element". It stays valid until its element is removed.
// CMap's iteration order is unspecified (hash order); GetNextAssoc visits every pair exactly once and sets
// the position to null after the last. Removing the pair just visited while iterating is safe.
//
// Keys: HashKey<ARG_KEY> hashes integers, enumerations, pointers and texts (const char*, CString); other key
// types specialise HashKey. CompareElements compares with ==; two text pointers compare as texts. A map
// keyed by const char* stores the pointer, not a copy: the caller keeps the text alive.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/cobject.h"
#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

namespace platform {
struct PositionTag;

template <class T>
inline constexpr bool isTextPointer =
    std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>;
template <class>
inline constexpr bool alwaysFalse = false;

UINT hashText(const char* text);
}  // namespace platform

using POSITION = platform::PositionTag*;

// element helpers

template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* element1, const ARG_TYPE* element2) {
  if constexpr (platform::isTextPointer<TYPE> && platform::isTextPointer<ARG_TYPE>) {
    if (*element1 == nullptr || *element2 == nullptr) return *element1 == *element2;
    return std::strcmp(*element1, *element2) == 0;
  } else {
    return *element1 == *element2;
  }
}

template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
  using Key = std::remove_cvref_t<ARG_KEY>;
  if constexpr (std::is_pointer_v<Key>) {
    const auto address = reinterpret_cast<std::uintptr_t>(key) >> 4;  // heap blocks are 16-byte aligned
    return static_cast<UINT>(address ^ (static_cast<std::uint64_t>(address) >> 32));
  } else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
    using Integer = typename std::conditional_t<std::is_enum_v<Key>, std::underlying_type<Key>,
                                                std::type_identity<Key>>::type;
    const auto value = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<Integer>>(key));
    return static_cast<UINT>(value ^ (value >> 32));
  } else {
    static_assert(platform::alwaysFalse<Key>, "specialise HashKey for this key type");
    return 0;
  }
}

template <>
inline UINT HashKey<const char*>(const char* key) { return platform::hashText(key); }
template <>
inline UINT HashKey<const CString&>(const CString& key) { return platform::hashText(key); }
template <>
inline UINT HashKey<CString>(CString key) { return platform::hashText(key); }

// CArray

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
  static_assert(!std::is_same_v<TYPE, bool>, "use BOOL elements");

 public:
  CArray() = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(elements_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return elements_.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }

  // Sets the number of elements: new ones are default (zero), surplus ones are destroyed. growBy (when not
  // negative) is how many elements each reallocation adds at least; 0 lets the array choose. Size 0 frees
  // the storage.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    assert(newSize >= 0);
    if (growBy >= 0) growBy_ = growBy;
    if (newSize == 0) {
      RemoveAll();
      return;
    }
    reserveFor(newSize);
    elements_.resize(static_cast<std::size_t>(newSize));
  }
  void FreeExtra() { elements_.shrink_to_fit(); }
  void RemoveAll() { std::vector<TYPE>().swap(elements_); }

  const TYPE& GetAt(INT_PTR index) const { return elements_[checked(index)]; }
  TYPE& GetAt(INT_PTR index) { return elements_[checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE element) { elements_[checked(index)] = element; }
  const TYPE& ElementAt(INT_PTR index) const { return GetAt(index); }
  TYPE& ElementAt(INT_PTR index) { return GetAt(index); }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return GetAt(index); }
  // The contiguous elements; invalidated by anything that changes the size.
  const TYPE* GetData() const { return elements_.data(); }
  TYPE* GetData() { return elements_.data(); }

  // Stores the element at index, growing the array first when index is past the end.
  void SetAtGrow(INT_PTR index, ARG_TYPE element) {
    assert(index >= 0);
    TYPE value(element);  // element may live in this array
    if (index >= GetSize()) SetSize(index + 1);
    elements_[static_cast<std::size_t>(index)] = std::move(value);
  }
  // Appends the element and answers its index.
  INT_PTR Add(ARG_TYPE element) {
    const INT_PTR index = GetSize();
    SetAtGrow(index, element);
    return index;
  }
  // Appends copies of another array's elements; answers the index of the first of them.
  INT_PTR Append(const CArray& source) {
    assert(this != &source);
    const INT_PTR first = GetSize();
    reserveFor(first + source.GetSize());
    elements_.insert(elements_.end(), source.elements_.begin(), source.elements_.end());
    return first;
  }
  // Makes this array a copy of another.
  void Copy(const CArray& source) {
    if (this != &source) elements_ = source.elements_;
  }

  // Inserts count copies of the element before index; past the end the array grows to index + count.
  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
    assert(index >= 0 && count > 0);
    TYPE value(element);
    openGap(index, count);
    std::fill_n(elements_.begin() + index, count, value);
  }
  // Inserts copies of all elements of another array (which may be this one) before startIndex.
  void InsertAt(INT_PTR startIndex, const CArray* newArray) {
    assert(newArray != nullptr && startIndex >= 0);
    if (newArray->IsEmpty()) return;
    const std::vector<TYPE> inserted(newArray->elements_);
    openGap(startIndex, static_cast<INT_PTR>(inserted.size()));
    std::copy(inserted.begin(), inserted.end(), elements_.begin() + startIndex);
  }
  // Removes count elements from index on; later elements move down.
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    assert(index >= 0 && count >= 0 && index + count <= GetSize());
    elements_.erase(elements_.begin() + index, elements_.begin() + index + count);
  }

 private:
  std::size_t checked(INT_PTR index) const {
    assert(index >= 0 && index < GetSize());
    return static_cast<std::size_t>(index);
  }
  // Makes room for count default elements at index (growing the array when index is past the end).
  void openGap(INT_PTR index, INT_PTR count) {
    const INT_PTR size = GetSize();
    if (index >= size) {
      SetSize(index + count);
      return;
    }
    reserveFor(size + count);
    elements_.insert(elements_.begin() + index, static_cast<std::size_t>(count), TYPE());
  }
  void reserveFor(INT_PTR size) {
    const auto needed = static_cast<std::size_t>(size);
    if (needed <= elements_.capacity()) return;
    const INT_PTR chosen = std::clamp<INT_PTR>(GetSize() / 8, 4, 1024);
    const auto step = static_cast<std::size_t>(growBy_ > 0 ? growBy_ : chosen);
    elements_.reserve(std::max(needed, elements_.capacity() + step));
  }

  std::vector<TYPE> elements_;
  INT_PTR growBy_ = 0;
};

// CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  // Nodes are allocated one by one; the block size is accepted for compatibility.
  explicit CList(INT_PTR blockSize = 10) { static_cast<void>(blockSize); }
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return count_; }
  INT_PTR GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  TYPE& GetHead() { return nonEmpty(head_)->data; }
  const TYPE& GetHead() const { return nonEmpty(head_)->data; }
  TYPE& GetTail() { return nonEmpty(tail_)->data; }
  const TYPE& GetTail() const { return nonEmpty(tail_)->data; }

  POSITION AddHead(ARG_TYPE element) { return position(link(nullptr, head_, element)); }
  POSITION AddTail(ARG_TYPE element) { return position(link(tail_, nullptr, element)); }
  // Adds copies of another list's elements (which may be this list's), keeping their order.
  void AddHead(const CList* newList) {
    assert(newList != nullptr);
    CNode* source = newList->tail_;
    for (INT_PTR left = newList->count_; left > 0; --left, source = source->pPrev) AddHead(source->data);
  }
  void AddTail(const CList* newList) {
    assert(newList != nullptr);
    CNode* source = newList->head_;
    for (INT_PTR left = newList->count_; left > 0; --left, source = source->pNext) AddTail(source->data);
  }
  TYPE RemoveHead() { return unlinkValue(nonEmpty(head_)); }
  TYPE RemoveTail() { return unlinkValue(nonEmpty(tail_)); }
  void RemoveAll() {
    while (head_ != nullptr) unlink(head_);
  }

  POSITION GetHeadPosition() const { return position(head_); }
  POSITION GetTailPosition() const { return position(tail_); }
  // The element at the position; the position moves to the next (previous) element, null past the end.
  TYPE& GetNext(POSITION& pos) { return step(pos, &CNode::pNext)->data; }
  const TYPE& GetNext(POSITION& pos) const { return step(pos, &CNode::pNext)->data; }
  TYPE& GetPrev(POSITION& pos) { return step(pos, &CNode::pPrev)->data; }
  const TYPE& GetPrev(POSITION& pos) const { return step(pos, &CNode::pPrev)->data; }

  TYPE& GetAt(POSITION pos) { return nodeAt(pos)->data; }
  const TYPE& GetAt(POSITION pos) const { return nodeAt(pos)->data; }
  void SetAt(POSITION pos, ARG_TYPE element) { nodeAt(pos)->data = element; }
  void RemoveAt(POSITION pos) { unlink(nodeAt(pos)); }
  // Insert next to the element at pos; a null position inserts at the head (before) or the tail (after).
  POSITION InsertBefore(POSITION pos, ARG_TYPE element) {
    if (pos == nullptr) return AddHead(element);
    CNode* next = nodeAt(pos);
    return position(link(next->pPrev, next, element));
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE element) {
    if (pos == nullptr) return AddTail(element);
    CNode* previous = nodeAt(pos);
    return position(link(previous, previous->pNext, element));
  }

  // The first element equal to value after startAfter (from the head when null), or null.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    CNode* candidate = startAfter != nullptr ? nodeAt(startAfter)->pNext : head_;
    while (candidate != nullptr && !CompareElements(&candidate->data, &value)) candidate = candidate->pNext;
    return position(candidate);
  }
  // The position of the index-th element from the head, or null when there is none.
  POSITION FindIndex(INT_PTR index) const {
    if (index < 0 || index >= count_) return nullptr;
    CNode* candidate = head_;
    for (; index > 0; --index) candidate = candidate->pNext;
    return position(candidate);
  }

 private:
  static POSITION position(CNode* node) { return reinterpret_cast<POSITION>(node); }
  static CNode* nodeAt(POSITION pos) {
    assert(pos != nullptr);
    return reinterpret_cast<CNode*>(pos);
  }
  static CNode* nonEmpty(CNode* end) {
    assert(end != nullptr);
    return end;
  }
  static CNode* step(POSITION& pos, CNode* CNode::*direction) {
    CNode* node = nodeAt(pos);
    pos = position(node->*direction);
    return node;
  }
  CNode* link(CNode* previous, CNode* next, ARG_TYPE element) {
    CNode* node = new CNode{next, previous, TYPE(element)};
    (previous != nullptr ? previous->pNext : head_) = node;
    (next != nullptr ? next->pPrev : tail_) = node;
    ++count_;
    return node;
  }
  void unlink(CNode* node) {
    (node->pPrev != nullptr ? node->pPrev->pNext : head_) = node->pNext;
    (node->pNext != nullptr ? node->pNext->pPrev : tail_) = node->pPrev;
    --count_;
    delete node;
  }
  TYPE unlinkValue(CNode* node) {
    TYPE value(std::move(node->data));
    unlink(node);
    return value;
  }

  CNode* head_ = nullptr;
  CNode* tail_ = nullptr;
  INT_PTR count_ = 0;
};

// CMap

// A hash map with a fixed number of buckets (17 unless InitHashTable chose another): the table does not
// grow, so a map meant for many keys is given a prime about a fifth larger than the expected count.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
  struct CAssoc {
    CAssoc* pNext;
    UINT bucket;
    KEY key;
    VALUE value;
  };

 public:
  // Pairs are allocated one by one; the block size is accepted for compatibility.
  explicit CMap(INT_PTR blockSize = 10) { static_cast<void>(blockSize); }
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return count_; }
  INT_PTR GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  // Copies the value of key into value and answers TRUE; FALSE (value untouched) when key is absent.
  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    const CAssoc* assoc = find(key);
    if (assoc == nullptr) return FALSE;
    value = assoc->value;
    return TRUE;
  }
  // The value of key, added as a default (zero) value when key is absent.
  VALUE& operator[](ARG_KEY key) {
    if (CAssoc* assoc = find(key)) return assoc->value;
    if (buckets_.empty()) buckets_.assign(hashTableSize_, nullptr);
    const UINT bucket = bucketOf(key);
    CAssoc* assoc = new CAssoc{buckets_[bucket], bucket, KEY(key), VALUE()};
    buckets_[bucket] = assoc;
    ++count_;
    return assoc->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  // Removes key; FALSE when it was absent.
  BOOL RemoveKey(ARG_KEY key) {
    if (buckets_.empty()) return FALSE;
    for (CAssoc** link = &buckets_[bucketOf(key)]; *link != nullptr; link = &(*link)->pNext) {
      if (!CompareElements(&(*link)->key, &key)) continue;
      CAssoc* gone = *link;
      *link = gone->pNext;
      delete gone;
      --count_;
      return TRUE;
    }
    return FALSE;
  }
  void RemoveAll() {
    for (CAssoc* chain : buckets_) {
      while (chain != nullptr) delete std::exchange(chain, chain->pNext);
    }
    std::vector<CAssoc*>().swap(buckets_);
    count_ = 0;
  }

  // The position of the first pair, null when the map is empty.
  POSITION GetStartPosition() const { return position(firstFrom(0)); }
  // Copies the pair at pos and moves pos to the next pair, null after the last.
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    assert(pos != nullptr);
    const CAssoc* assoc = reinterpret_cast<const CAssoc*>(pos);
    key = assoc->key;
    value = assoc->value;
    pos = position(assoc->pNext != nullptr ? assoc->pNext : firstFrom(assoc->bucket + 1));
  }

  UINT GetHashTableSize() const { return hashTableSize_; }
  // Chooses the number of buckets; only while the map is empty. allocNow allocates them at once.
  void InitHashTable(UINT hashSize, BOOL allocNow = TRUE) {
    assert(count_ == 0 && hashSize > 0);
    hashTableSize_ = hashSize;
    std::vector<CAssoc*>().swap(buckets_);
    if (allocNow) buckets_.assign(hashTableSize_, nullptr);
  }

 private:
  static POSITION position(const CAssoc* assoc) { return reinterpret_cast<POSITION>(const_cast<CAssoc*>(assoc)); }
  UINT bucketOf(ARG_KEY key) const { return HashKey<ARG_KEY>(key) % hashTableSize_; }
  CAssoc* find(ARG_KEY key) const {
    if (buckets_.empty()) return nullptr;
    CAssoc* assoc = buckets_[bucketOf(key)];
    while (assoc != nullptr && !CompareElements(&assoc->key, &key)) assoc = assoc->pNext;
    return assoc;
  }
  CAssoc* firstFrom(std::size_t bucket) const {
    for (; bucket < buckets_.size(); ++bucket) {
      if (buckets_[bucket] != nullptr) return buckets_[bucket];
    }
    return nullptr;
  }

  std::vector<CAssoc*> buckets_;  // empty until the first pair (or InitHashTable with allocNow)
  UINT hashTableSize_ = 17;
  INT_PTR count_ = 0;
};

// typed collections

#define PLATFORM_TYPED_COLLECTION(class_name, ...) \
  class class_name : public __VA_ARGS__ {          \
   public:                                         \
    using CollectionBase = __VA_ARGS__;            \
    using CollectionBase::CollectionBase;          \
    DECLARE_DYNAMIC(class_name)                    \
  }

PLATFORM_TYPED_COLLECTION(CByteArray, CArray<BYTE, BYTE>);
PLATFORM_TYPED_COLLECTION(CWordArray, CArray<WORD, WORD>);
PLATFORM_TYPED_COLLECTION(CDWordArray, CArray<DWORD, DWORD>);
PLATFORM_TYPED_COLLECTION(CUIntArray, CArray<UINT, UINT>);
PLATFORM_TYPED_COLLECTION(CPtrArray, CArray<void*, void*>);
PLATFORM_TYPED_COLLECTION(CObArray, CArray<CObject*, CObject*>);
PLATFORM_TYPED_COLLECTION(CStringArray, CArray<CString, const CString&>);

PLATFORM_TYPED_COLLECTION(CPtrList, CList<void*, void*>);
PLATFORM_TYPED_COLLECTION(CObList, CList<CObject*, CObject*>);
PLATFORM_TYPED_COLLECTION(CStringList, CList<CString, const CString&>);

PLATFORM_TYPED_COLLECTION(CMapStringToPtr, CMap<CString, LPCSTR, void*, void*>);
PLATFORM_TYPED_COLLECTION(CMapStringToString, CMap<CString, LPCSTR, CString, LPCSTR>);
PLATFORM_TYPED_COLLECTION(CMapStringToOb, CMap<CString, LPCSTR, CObject*, CObject*>);
PLATFORM_TYPED_COLLECTION(CMapPtrToPtr, CMap<void*, void*, void*, void*>);
PLATFORM_TYPED_COLLECTION(CMapWordToPtr, CMap<WORD, WORD, void*, void*>);

#undef PLATFORM_TYPED_COLLECTION
