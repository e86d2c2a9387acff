#pragma once
// CMap: a chained hash map with the MFC template's hashing and iteration, so that "map order" (the
// order GetStartPosition/GetNextAssoc visit entries) is the one the program was written against:
// buckets in index order, and within a bucket the most recently added key first. The table does not
// grow by itself (default 17 buckets); InitHashTable sets its size (and rehashes entries already in
// the map, where MFC would refuse).
//
// Hash values: integers and pointers hash to (UINT)value >> 4; texts (CString or wide C strings) to
// h = h * 33 + ch over their characters.
//
// Removing the entry GetNextAssoc just returned is safe while iterating; removing others is not.
// Maps may be copied (the copy keeps the map order). Not thread-safe.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#ifndef BEFORE_START_POSITION
#define BEFORE_START_POSITION ((POSITION)(intptr_t)-1)
#endif

namespace platform {

inline UINT HashText(const wchar_t* key)
{
  UINT hash = 0;
  if (key)
    while (*key) hash = (hash << 5) + hash + (UINT)*key++;
  return hash;
}

template <class T>
UINT HashKey(const T& key)
{
  using U = std::decay_t<T>;
  if constexpr (std::is_same_v<U, const wchar_t*> || std::is_same_v<U, wchar_t*>) {
    return HashText(key);
  } else if constexpr (std::is_base_of_v<CString, U>) {
    return HashText(key.GetString());
  } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
    return ((UINT)(DWORD)key) >> 4;
  } else if constexpr (std::is_pointer_v<U>) {
    return ((UINT)(uintptr_t)key) >> 4;
  } else {
    return (UINT)std::hash<U>()(key);
  }
}

}  // namespace platform

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap
{
  struct Assoc
  {
    Assoc* next = nullptr;
    UINT hash = 0;
    KEY key{};
    VALUE value{};
  };

public:
  explicit CMap(INT_PTR blockSize = 10) {}
  CMap(const CMap& other) { CopyFrom(other); }
  CMap(CMap&& other) noexcept { Swap(other); }
  CMap& operator=(const CMap& other)
  {
    if (this != &other) {
      RemoveAll();
      CopyFrom(other);
    }
    return *this;
  }
  CMap& operator=(CMap&& other) noexcept
  {
    if (this != &other) {
      RemoveAll();
      Swap(other);
    }
    return *this;
  }
  ~CMap() { RemoveAll(); }

  INT_PTR GetCount() const { return m_count; }
  INT_PTR GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }
  UINT GetHashTableSize() const { return m_tableSize; }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const
  {
    UINT hash;
    const Assoc* a = Find(key, hash);
    if (!a) return FALSE;
    rValue = a->value;
    return TRUE;
  }
  // Our addition: the value of key or nullptr, without copying it.
  const VALUE* PLookupValue(ARG_KEY key) const
  {
    UINT hash;
    const Assoc* a = Find(key, hash);
    return a ? &a->value : nullptr;
  }
  VALUE* PLookupValue(ARG_KEY key)
  {
    UINT hash;
    Assoc* a = const_cast<Assoc*>(Find(key, hash));
    return a ? &a->value : nullptr;
  }

  // The value of key, added with a default value when missing.
  VALUE& operator[](ARG_KEY key)
  {
    UINT hash;
    Assoc* a = const_cast<Assoc*>(Find(key, hash));
    if (a) return a->value;
    if (m_table.empty()) m_table.assign(m_tableSize, nullptr);
    a = new Assoc;
    a->hash = hash;
    a->key = key;
    UINT bucket = hash % m_tableSize;
    a->next = m_table[bucket];
    m_table[bucket] = a;
    ++m_count;
    return a->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  BOOL RemoveKey(ARG_KEY key)
  {
    if (m_table.empty()) return FALSE;
    UINT hash = platform::HashKey(key);
    Assoc** link = &m_table[hash % m_tableSize];
    for (Assoc* a = *link; a; link = &a->next, a = a->next) {
      if (a->hash == hash && a->key == key) {
        *link = a->next;
        delete a;
        --m_count;
        return TRUE;
      }
    }
    return FALSE;
  }
  void RemoveAll()
  {
    for (Assoc*& head : m_table) {
      for (Assoc* a = head; a;) {
        Assoc* next = a->next;
        delete a;
        a = next;
      }
      head = nullptr;
    }
    m_table.clear();
    m_count = 0;
  }

  POSITION GetStartPosition() const { return m_count == 0 ? nullptr : BEFORE_START_POSITION; }
  // Returns the entry at rNextPosition and advances it (nullptr after the last entry).
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
  {
    const Assoc* a = reinterpret_cast<const Assoc*>(rNextPosition);
    if (rNextPosition == BEFORE_START_POSITION) a = FirstFrom(0);
    if (!a) {
      rNextPosition = nullptr;
      return;
    }
    const Assoc* next = a->next ? a->next : FirstFrom(a->hash % m_tableSize + 1);
    rNextPosition = reinterpret_cast<POSITION>(const_cast<Assoc*>(next));
    rKey = a->key;
    rValue = a->value;
  }

  // Sets the number of buckets (MFC suggests a prime a little above the expected count).
  void InitHashTable(UINT hashSize, BOOL allocNow = TRUE)
  {
    if (hashSize == 0) hashSize = 17;
    std::vector<Assoc*> old;
    old.swap(m_table);
    m_tableSize = hashSize;
    if (allocNow || !old.empty()) m_table.assign(m_tableSize, nullptr);
    // Re-link in map order, keeping each bucket's relative order.
    std::vector<Assoc*> tails(m_table.size(), nullptr);
    for (Assoc* head : old) {
      for (Assoc* a = head; a;) {
        Assoc* next = a->next;
        Link(a, tails);
        a = next;
      }
    }
  }

private:
  const Assoc* Find(ARG_KEY key, UINT& hash) const
  {
    hash = platform::HashKey(key);
    if (m_table.empty()) return nullptr;
    for (const Assoc* a = m_table[hash % m_tableSize]; a; a = a->next)
      if (a->hash == hash && a->key == key) return a;
    return nullptr;
  }
  const Assoc* FirstFrom(UINT bucket) const
  {
    for (UINT b = bucket; b < m_table.size(); ++b)
      if (m_table[b]) return m_table[b];
    return nullptr;
  }
  // Appends a at the end of its bucket's chain.
  void Link(Assoc* a, std::vector<Assoc*>& tails)
  {
    UINT bucket = a->hash % m_tableSize;
    a->next = nullptr;
    if (tails[bucket]) tails[bucket]->next = a;
    else m_table[bucket] = a;
    tails[bucket] = a;
  }
  void CopyFrom(const CMap& other)
  {
    m_tableSize = other.m_tableSize;
    if (other.m_table.empty()) return;
    m_table.assign(m_tableSize, nullptr);
    std::vector<Assoc*> tails(m_tableSize, nullptr);
    for (const Assoc* head : other.m_table) {
      for (const Assoc* a = head; a; a = a->next) {
        Assoc* c = new Assoc;
        c->hash = a->hash;
        c->key = a->key;
        c->value = a->value;
        Link(c, tails);
        ++m_count;
      }
    }
  }
  void Swap(CMap& other) noexcept
  {
    std::swap(m_table, other.m_table);
    std::swap(m_tableSize, other.m_tableSize);
    std::swap(m_count, other.m_count);
  }

  std::vector<Assoc*> m_table;  // empty until the first insertion
  UINT m_tableSize = 17;
  INT_PTR m_count = 0;
};

// The non-template maps of MFC, as instances with the same argument types.
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*>
{
public:
  explicit CMapStringToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR>
{
public:
  explicit CMapStringToString(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*>
{
public:
  explicit CMapPtrToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*>
{
public:
  explicit CMapWordToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD>
{
public:
  explicit CMapPtrToWord(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
