#pragma once
// CTokenStack: the last-in-first-out list of token ids of the tokenizer, the postfix compiler and the run
// loop. Popping an empty stack gives 0, an id that names nothing.
//
// Used by one thread at a time.

#include <vector>

class CTokenStack
{
public:
  CTokenStack() { m_ids.reserve(64); }

  int Push(int id)
  {
    m_ids.push_back(id);
    return id;
  }
  int Pop()
  {
    if (m_ids.empty()) return 0;
    const int id = m_ids.back();
    m_ids.pop_back();
    return id;
  }
  // Removes and returns the bottom id (0 when empty).
  int PopBottom()
  {
    if (m_ids.empty()) return 0;
    const int id = m_ids.front();
    m_ids.erase(m_ids.begin());
    return id;
  }
  int Top() const { return m_ids.empty() ? 0 : m_ids.back(); }
  bool IsEmpty() const { return m_ids.empty(); }
  int GetSize() const { return (int)m_ids.size(); }
  void RemoveAll() { m_ids.clear(); }

private:
  std::vector<int> m_ids;
};
