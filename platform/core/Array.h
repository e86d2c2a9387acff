#pragma once
// CArray: a growable array with the MFC template's semantics, sizes and growth rule, so code written
// against it keeps its behaviour (including how often the buffer moves).
//
// Growth: SetSize(n, growBy) remembers growBy when it is >= 0. When the array must grow past its
// capacity, the step is the remembered growBy, or, when that is 0 (the default), min(1024, max(4,
// size/8)); the new capacity is max(n, capacity + step). The first allocation holds max(n, growBy).
// Pointers from GetData/ElementAt are valid until the next call that grows the array.
//
// Unlike MFC's, these arrays may be copied and moved. Adding or inserting an element that lives in the
// array itself is safe (the value is copied before the buffer moves). Out-of-range RemoveAt counts are
// cut to the elements that exist.
//
// Not thread-safe: one thread at a time, as with any container.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray
{
  static_assert(!std::is_same_v<TYPE, bool>, "use BOOL or BYTE elements: GetData needs real storage");

public:
  CArray() = default;
  CArray(const CArray& other) { Copy(other); }
  CArray(CArray&& other) noexcept
      : m_data(std::move(other.m_data)), m_maxSize(other.m_maxSize), m_growBy(other.m_growBy)
  {
    other.m_data.clear();
    other.m_maxSize = 0;
  }
  CArray& operator=(const CArray& other)
  {
    Copy(other);
    return *this;
  }
  CArray& operator=(CArray&& other) noexcept
  {
    if (this != &other) {
      m_data = std::move(other.m_data);
      m_maxSize = other.m_maxSize;
      m_growBy = other.m_growBy;
      other.m_data.clear();
      other.m_maxSize = 0;
    }
    return *this;
  }

  // Takes over the elements of an array of the same element type declared with the other argument type
  // (CArray<T, T> and CArray<T, const T&> are two types over one storage): no copy; other is left empty
  // with its growth step, this array keeps its own.
  template <class OTHER_ARG>
  void TakeElements(CArray<TYPE, OTHER_ARG>& other) noexcept
  {
    m_data = std::move(other.m_data);
    m_maxSize = other.m_maxSize;
    other.m_data.clear();
    other.m_maxSize = 0;
  }

  // Attributes
  INT_PTR GetSize() const { return (INT_PTR)m_data.size(); }
  INT_PTR GetCount() const { return (INT_PTR)m_data.size(); }
  BOOL IsEmpty() const { return m_data.empty(); }
  INT_PTR GetUpperBound() const { return (INT_PTR)m_data.size() - 1; }
  // The number of elements the buffer holds before it has to move (MFC's m_nMaxSize).
  INT_PTR GetAllocSize() const { return m_maxSize; }

  void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
  {
    if (growBy >= 0) m_growBy = growBy;
    if (newSize <= 0) {
      std::vector<TYPE>().swap(m_data);
      m_maxSize = 0;
      return;
    }
    if (m_maxSize == 0) {
      m_maxSize = std::max(newSize, m_growBy);
      m_data.reserve((size_t)m_maxSize);
    } else if (newSize > m_maxSize) {
      INT_PTR step = m_growBy;
      if (step == 0) step = std::min<INT_PTR>(1024, std::max<INT_PTR>(4, GetSize() / 8));
      Reallocate(std::max(newSize, m_maxSize + step));
    }
    m_data.resize((size_t)newSize);
  }

  // Operations
  void FreeExtra()
  {
    if (m_maxSize != GetSize()) Reallocate(GetSize());
  }
  void RemoveAll() { SetSize(0, -1); }

  const TYPE& GetAt(INT_PTR index) const { ASSERT(InRange(index)); return m_data[(size_t)index]; }
  TYPE& GetAt(INT_PTR index) { ASSERT(InRange(index)); return m_data[(size_t)index]; }
  void SetAt(INT_PTR index, ARG_TYPE newElement) { ASSERT(InRange(index)); m_data[(size_t)index] = newElement; }
  const TYPE& ElementAt(INT_PTR index) const { return GetAt(index); }
  TYPE& ElementAt(INT_PTR index) { return GetAt(index); }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return GetAt(index); }

  const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
  TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

  // Sets the element at index, growing the array (with default elements in between) when needed.
  void SetAtGrow(INT_PTR index, ARG_TYPE newElement)
  {
    if (index < 0) return;
    if (index >= GetSize()) {
      TYPE value(newElement);  // may live in this array; the buffer can move below
      SetSize(index + 1, -1);
      m_data[(size_t)index] = std::move(value);
    } else {
      m_data[(size_t)index] = newElement;
    }
  }
  INT_PTR Add(ARG_TYPE newElement)
  {
    INT_PTR index = GetSize();
    SetAtGrow(index, newElement);
    return index;
  }
  // Appends a copy of src; returns the index of its first element.
  INT_PTR Append(const CArray& src)
  {
    INT_PTR oldSize = GetSize();
    if (&src == this) {
      CArray copy(src);
      return Append(copy);
    }
    SetSize(oldSize + src.GetSize(), -1);
    std::copy(src.m_data.begin(), src.m_data.end(), m_data.begin() + oldSize);
    return oldSize;
  }
  void Copy(const CArray& src)
  {
    if (&src == this) return;
    SetSize(src.GetSize(), -1);
    std::copy(src.m_data.begin(), src.m_data.end(), m_data.begin());
  }

  // Inserts count copies of newElement before index; an index past the end grows the array first.
  void InsertAt(INT_PTR index, ARG_TYPE newElement, INT_PTR count = 1)
  {
    if (index < 0 || count <= 0) return;
    TYPE value(newElement);
    INT_PTR oldSize = GetSize();
    if (index >= oldSize) {
      SetSize(index + count, -1);
    } else {
      SetSize(oldSize + count, -1);
      std::move_backward(m_data.begin() + index, m_data.begin() + oldSize, m_data.begin() + oldSize + count);
    }
    std::fill(m_data.begin() + index, m_data.begin() + index + count, value);
  }
  void InsertAt(INT_PTR startIndex, const CArray* newArray)
  {
    if (!newArray || newArray->GetSize() == 0 || startIndex < 0) return;
    if (newArray == this) {
      CArray copy(*newArray);
      InsertAt(startIndex, &copy);
      return;
    }
    InsertAt(startIndex, newArray->GetAt(0), newArray->GetSize());
    std::copy(newArray->m_data.begin(), newArray->m_data.end(), m_data.begin() + startIndex);
  }
  void RemoveAt(INT_PTR index, INT_PTR count = 1)
  {
    if (index < 0 || index >= GetSize() || count <= 0) return;
    count = std::min(count, GetSize() - index);
    m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
  }

  // Range-for support.
  TYPE* begin() { return m_data.data(); }
  TYPE* end() { return m_data.data() + m_data.size(); }
  const TYPE* begin() const { return m_data.data(); }
  const TYPE* end() const { return m_data.data() + m_data.size(); }

private:
  template <class, class>
  friend class CArray;

  bool InRange(INT_PTR index) const { return index >= 0 && index < GetSize(); }
  void Reallocate(INT_PTR capacity)
  {
    std::vector<TYPE> moved;
    moved.reserve((size_t)capacity);
    for (auto& v : m_data) moved.push_back(std::move(v));
    m_data.swap(moved);
    m_maxSize = capacity;
  }

  std::vector<TYPE> m_data;
  INT_PTR m_maxSize = 0;
  INT_PTR m_growBy = 0;
};

typedef CArray<CString, const CString&> CStringArray;
typedef CArray<void*, void*> CPtrArray;
typedef CArray<DWORD, DWORD> CDWordArray;
typedef CArray<UINT, UINT> CUIntArray;
typedef CArray<WORD, WORD> CWordArray;
typedef CArray<BYTE, BYTE> CByteArray;

// An array of typed pointers over a pointer array base (CPtrArray).
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS
{
public:
  TYPE GetAt(INT_PTR index) const { return (TYPE)BASE_CLASS::GetAt(index); }
  TYPE& ElementAt(INT_PTR index) { return (TYPE&)BASE_CLASS::ElementAt(index); }
  void SetAt(INT_PTR index, TYPE ptr) { BASE_CLASS::SetAt(index, ptr); }
  void SetAtGrow(INT_PTR index, TYPE ptr) { BASE_CLASS::SetAtGrow(index, ptr); }
  INT_PTR Add(TYPE ptr) { return BASE_CLASS::Add(ptr); }
  void InsertAt(INT_PTR index, TYPE ptr, INT_PTR count = 1) { BASE_CLASS::InsertAt(index, ptr, count); }
  TYPE operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }
};
