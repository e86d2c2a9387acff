#pragma once
// The listener list of a notification centre: pointers in registration order, each listed at most once, not
// owned. One thread (the UI thread); no lock.

#include <algorithm>
#include <vector>

template <class T>
class CListenerList
{
public:
  // False for null or a listener already listed.
  bool Add(T* listener)
  {
    if (!listener || Contains(listener))
      return false;
    m_items.push_back(listener);
    return true;
  }
  // Nothing for null or a listener not listed.
  void Remove(T* listener)
  {
    auto it = std::find(m_items.begin(), m_items.end(), listener);
    if (listener && it != m_items.end())
      m_items.erase(it);
  }
  bool Contains(const T* listener) const
  {
    return listener && std::find(m_items.begin(), m_items.end(), listener) != m_items.end();
  }
  typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
  typename std::vector<T*>::const_iterator end() const { return m_items.end(); }

private:
  std::vector<T*> m_items;
};
