/*
 * Hands out compiled formula programs by key and compiles on a miss. A list in order of use owns
 * the entries and a hash map points into it, so both must change together under m_lock. A program
 * leaves as a shared pointer, so one that is dropped or cleared lives on while a run still holds
 * it.
 */
#include "ioview/formula/FormulaProgramCache.h"

#include "ioview/formula/FormulaCompiler.h"

CFormulaProgramCache& CFormulaProgramCache::Instance()
{
  static CFormulaProgramCache cache;
  return cache;
}

std::wstring CFormulaProgramCache::MakeKey(const std::wstring& text, const std::vector<CString>& paramNames)
{
  // Every part is preceded by its length, so no text can pose as another split of parts.
  std::wstring key = std::to_wstring(text.size()) + L':' + text;
  // Text "ab" with names n and m gives 2:ab1:n1:m; with the single name nm it gives 2:ab2:nm.
  for (const CString& name : paramNames) key += std::to_wstring(name.GetLength()) + L':' + name.Str();
  return key;
}

std::shared_ptr<const CFormulaProgram> CFormulaProgramCache::CompileFresh(const std::wstring& text,
                                                                          const std::vector<CString>& paramNames)
{
  CFormulaCompiler compiler(text, false);
  for (const CString& name : paramNames) compiler.AddParam(name);
  compiler.Compile();
  return compiler.TakeProgram();
}

std::shared_ptr<const CFormulaProgram> CFormulaProgramCache::Get(const std::wstring& text,
                                                                 const std::vector<CString>& paramNames)
{
  std::wstring key = MakeKey(text, paramNames);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_index.find(key);
    if (it != m_index.end()) {
      // Splicing relinks the node without copying it, so the iterator kept in m_index stays valid.
      m_recent.splice(m_recent.begin(), m_recent, it->second);
      return it->second->second;
    }
  }
  // Compiled outside the lock; two threads compiling the same text at once keep the first program.
  std::shared_ptr<const CFormulaProgram> program = CompileFresh(text, paramNames);
  std::lock_guard<std::mutex> guard(m_lock);
  const auto it = m_index.find(key);
  if (it != m_index.end()) return it->second->second;
  m_recent.emplace_front(std::move(key), program);
  // key has been moved from by now, so the index takes its copy from the list node.
  m_index.emplace(m_recent.front().first, m_recent.begin());
  while (m_recent.size() > kCapacity) {
    // The index entry goes first, as its key is read from the node that pop_back destroys.
    m_index.erase(m_recent.back().first);
    m_recent.pop_back();
  }
  return program;
}

void CFormulaProgramCache::Clear()
{
  std::lock_guard<std::mutex> guard(m_lock);
  m_index.clear();
  m_recent.clear();
}

size_t CFormulaProgramCache::GetCount() const
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_recent.size();
}
