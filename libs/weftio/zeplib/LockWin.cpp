#include "libs/weftio/zeplib/LockWin.h"

namespace Zeplib {

LockWin::~LockWin() = default;

void LockWin::Lock()
{
  m_cs.lock();
  m_nDepth.fetch_add(1, std::memory_order_acq_rel);
}

void LockWin::Unlock()
{
  m_nDepth.fetch_sub(1, std::memory_order_acq_rel);
  m_cs.unlock();
}

}  // namespace Zeplib
