#pragma once
// Insertion of breeds and markets in display order, with the rebuild of their id-to-index maps.

#include <map>
#include <memory>
#include <vector>

namespace model::detail {

// Inserts item before the first entry of a strictly greater m_iShowId (so equal orders keep their order
// of arrival), else appends; then maps every entry's id to its index.
template <class T, class IdOf>
void InsertInShowOrder(std::vector<std::unique_ptr<T>>& items, std::map<int, int>& index, std::unique_ptr<T> item,
                       IdOf idOf)
{
  auto at = items.begin();
  while (at != items.end() && (!*at || (*at)->m_iShowId <= item->m_iShowId)) ++at;
  items.insert(at, std::move(item));
  index.clear();
  for (int i = 0; i < (int)items.size(); ++i)
    if (items[i]) index[idOf(*items[i])] = i;
}

// The entry mapped to id, checked against the array; index -1 and null when there is none.
template <class T, class IdOf>
bool FindMapped(const std::vector<std::unique_ptr<T>>& items, const std::map<int, int>& index, int id, IdOf idOf,
                int& at, T*& found)
{
  at = -1;
  found = nullptr;
  auto it = index.find(id);
  if (it == index.end() || it->second < 0 || it->second >= (int)items.size()) return false;
  T* item = items[(size_t)it->second].get();
  if (!item || idOf(*item) != id) return false;
  at = it->second;
  found = item;
  return true;
}

}  // namespace model::detail
