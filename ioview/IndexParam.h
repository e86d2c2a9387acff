#pragma once
// T_IndexParam: one indicator shown by a chart view: its name, its unique indicator id (from a process-wide
// counter) and its private copy of the formula, filed in the formula library under that id and released when
// the instance goes. The least the trend signals need of it; the chart views extend it.
// An instance belongs to one thread; the counter may be taken from any.

#include <atomic>

#include "ioview/formula/library/FormularLib.h"
#include "platform/core/String.h"

struct T_IndexParam
{
  T_IndexParam() : m_iIndexId(NextId()) {}
  ~T_IndexParam()
  {
    if (m_pContent)
      if (CFormularLib* lib = CFormularLib::Existing()) lib->ReleaseClone(m_iIndexId);
  }
  T_IndexParam(const T_IndexParam&) = delete;
  T_IndexParam& operator=(const T_IndexParam&) = delete;

  static long NextId()
  {
    static std::atomic<long> counter{0};
    return ++counter;
  }

  CString m_strIndexName;
  long m_iIndexId;
  CFormularContent* m_pContent = nullptr;  // the library's private copy under m_iIndexId
};
