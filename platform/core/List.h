#pragma once
// CList: a doubly linked list with the MFC template's POSITION interface. A POSITION names one node
// and stays valid until that node is removed. GetNext/GetPrev return the element at the position and
// move the position on (to nullptr past either end). Lists may be copied and moved. Not thread-safe.

#include <cstddef>
#include <utility>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList
{
  struct Node
  {
    Node* next = nullptr;
    Node* prev = nullptr;
    TYPE data{};
  };
  static Node* N(POSITION p) { return reinterpret_cast<Node*>(p); }
  static POSITION P(const Node* n) { return reinterpret_cast<POSITION>(const_cast<Node*>(n)); }

public:
  explicit CList(INT_PTR blockSize = 10) {}
  CList(const CList& other) { AddTail(&other); }
  CList(CList&& other) noexcept { Swap(other); }
  CList& operator=(const CList& other)
  {
    if (this != &other) {
      RemoveAll();
      AddTail(&other);
    }
    return *this;
  }
  CList& operator=(CList&& other) noexcept
  {
    if (this != &other) {
      RemoveAll();
      Swap(other);
    }
    return *this;
  }
  ~CList() { RemoveAll(); }

  INT_PTR GetCount() const { return m_count; }
  INT_PTR GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }

  TYPE& GetHead() { ASSERT(m_head); return m_head->data; }
  const TYPE& GetHead() const { ASSERT(m_head); return m_head->data; }
  TYPE& GetTail() { ASSERT(m_tail); return m_tail->data; }
  const TYPE& GetTail() const { ASSERT(m_tail); return m_tail->data; }

  // Removing from an empty list is a caller error; it returns a default value instead of crashing.
  TYPE RemoveHead()
  {
    if (!m_head) return TYPE{};
    TYPE v(std::move(m_head->data));
    Unlink(m_head);
    return v;
  }
  TYPE RemoveTail()
  {
    if (!m_tail) return TYPE{};
    TYPE v(std::move(m_tail->data));
    Unlink(m_tail);
    return v;
  }

  POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(P(m_head), newElement); }
  POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(P(m_tail), newElement); }
  void AddHead(const CList* newList)
  {
    if (!newList) return;
    CList copy(*newList);  // newList may be this list
    for (POSITION p = copy.GetTailPosition(); p;) AddHead(copy.GetPrev(p));
  }
  void AddTail(const CList* newList)
  {
    if (!newList) return;
    if (newList == this) {
      CList copy(*newList);
      AddTail(&copy);
      return;
    }
    for (POSITION p = newList->GetHeadPosition(); p;) AddTail(newList->GetNext(p));
  }
  void RemoveAll()
  {
    for (Node* n = m_head; n;) {
      Node* next = n->next;
      delete n;
      n = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
  }

  POSITION GetHeadPosition() const { return P(m_head); }
  POSITION GetTailPosition() const { return P(m_tail); }
  TYPE& GetNext(POSITION& rPosition)
  {
    Node* n = N(rPosition);
    rPosition = P(n->next);
    return n->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const
  {
    const Node* n = N(rPosition);
    rPosition = P(n->next);
    return n->data;
  }
  TYPE& GetPrev(POSITION& rPosition)
  {
    Node* n = N(rPosition);
    rPosition = P(n->prev);
    return n->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const
  {
    const Node* n = N(rPosition);
    rPosition = P(n->prev);
    return n->data;
  }
  TYPE& GetAt(POSITION position) { return N(position)->data; }
  const TYPE& GetAt(POSITION position) const { return N(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { N(pos)->data = newElement; }
  void RemoveAt(POSITION position)
  {
    if (position) Unlink(N(position));
  }

  // A null position inserts at the head (InsertBefore) or at the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
  {
    Node* at = N(position);
    Node* n = new Node;
    n->data = newElement;
    if (!at) at = m_head;
    n->next = at;
    n->prev = at ? at->prev : nullptr;
    if (n->prev) n->prev->next = n;
    else m_head = n;
    if (at) at->prev = n;
    else m_tail = n;
    ++m_count;
    return P(n);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
  {
    Node* at = N(position);
    Node* n = new Node;
    n->data = newElement;
    if (!at) at = m_tail;
    n->prev = at;
    n->next = at ? at->next : nullptr;
    if (n->next) n->next->prev = n;
    else m_tail = n;
    if (at) at->next = n;
    else m_head = n;
    ++m_count;
    return P(n);
  }

  // The first element equal to searchValue after startAfter (from the head when null).
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
  {
    const Node* n = startAfter ? N(startAfter)->next : m_head;
    for (; n; n = n->next)
      if (n->data == searchValue) return P(n);
    return nullptr;
  }
  // The position of the element at a 0-based index, or nullptr when out of range.
  POSITION FindIndex(INT_PTR index) const
  {
    if (index < 0 || index >= m_count) return nullptr;
    const Node* n = m_head;
    while (index-- > 0) n = n->next;
    return P(n);
  }

private:
  void Unlink(Node* n)
  {
    if (n->prev) n->prev->next = n->next;
    else m_head = n->next;
    if (n->next) n->next->prev = n->prev;
    else m_tail = n->prev;
    delete n;
    --m_count;
  }
  void Swap(CList& other) noexcept
  {
    std::swap(m_head, other.m_head);
    std::swap(m_tail, other.m_tail);
    std::swap(m_count, other.m_count);
  }

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  INT_PTR m_count = 0;
};

typedef CList<CString, const CString&> CStringList;
typedef CList<void*, void*> CPtrList;

// A list of typed pointers over a pointer list base (CPtrList).
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS
{
public:
  explicit CTypedPtrList(INT_PTR blockSize = 10) : BASE_CLASS(blockSize) {}
  TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
  TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
  TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
  TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
  TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
  TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
  TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
  TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
  TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
  TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
  TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
  TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
  void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
  POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
  POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
  POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
};
