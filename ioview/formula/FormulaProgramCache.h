#pragma once
// CFormulaProgramCache: the process-wide store of compiled formula programs, keyed by the formula text
// (lower-cased, comments blanked) and the parameter names in order. A formula is compiled once and the
// immutable program is shared by every run on every thread; a run owns only its values.
//
// Thread-safe: lookups and insertions take one mutex for the time of a hash lookup. The least recently
// used programs are dropped beyond a fixed number of entries (the editor compiles a new text on every
// keystroke; those texts need not stay).

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ioview/formula/FormulaProgram.h"
#include "platform/core/String.h"

class CFormulaProgramCache
{
public:
  static CFormulaProgramCache& Instance();

  // The compiled program of the text with these parameter names: the kept one, or a new compilation
  // that is then kept.
  std::shared_ptr<const CFormulaProgram> Get(const std::wstring& text, const std::vector<CString>& paramNames);

  // A fresh compilation, not kept (tests compare it with the kept program).
  static std::shared_ptr<const CFormulaProgram> CompileFresh(const std::wstring& text,
                                                             const std::vector<CString>& paramNames);

  void Clear();
  size_t GetCount() const;

  static constexpr size_t kCapacity = 512;

private:
  CFormulaProgramCache() = default;
  static std::wstring MakeKey(const std::wstring& text, const std::vector<CString>& paramNames);

  using Entry = std::pair<std::wstring, std::shared_ptr<const CFormulaProgram>>;
  mutable std::mutex m_lock;
  std::list<Entry> m_recent;  // most recently used first
  std::unordered_map<std::wstring, std::list<Entry>::iterator> m_index;
};
