#pragma once
// What every cached file of one store shares: the writer that puts its files on the disk. Owned by
// COfflineDataManager; the buffers only use it.

#include "libs/storehub/OfflineFileWriter.h"

namespace storehub {

struct T_OfflineStoreContext
{
  COfflineFileWriter m_plainWriter;
  // The writer in use: the plain one unless a test installed another before the store's first save.
  COfflineFileWriter* m_pWriter = &m_plainWriter;
};

}  // namespace storehub
