/*
 * Reads and writes the calculator's three tables as one file. Load and Save must keep the same
 * section order, because a section is recognised only by its place. The shared g_PlfFileState
 * carries damage found while reading up to Load, while Save learns of a failure from the return
 * values.
 */
#include "features/profitloss/ProfitLossStateFile.h"

#include <filesystem>

#include "features/profitloss/GridCtrlHoldings.h"
#include "features/profitloss/GridCtrlProfitLoss.h"
#include "features/profitloss/GridCtrlTransaction.h"
#include "features/profitloss/PlfCodec.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"

namespace {

std::filesystem::path StateFsPath(const CString& path) { return std::filesystem::path(platform::WideToUtf8(path.GetString())); }

}  // namespace

CProfitLossStateFile::E_LoadResult CProfitLossStateFile::Load(CGridCtrlTransaction& trades,
                                                               CGridCtrlHoldings& holdings,
                                                               CGridCtrlProfitLoss& losses)
{
  // Flags left by an earlier read would otherwise make a whole file look damaged.
  g_PlfFileState.Reset();
  CFile file;
  if (m_StrPath.IsEmpty() || !file.Open(m_StrPath, CFile::modeRead | CFile::typeBinary)) return ELRNoFile;
  // Each section only while the ones before it were whole: after damage the rest of the bytes mean nothing.
  if (trades.LoadFrom(&file) && holdings.LoadFrom(&file)) losses.LoadFrom(&file);
  file.Close();
  if (!g_PlfFileState.m_bDamaged) return ELRLoaded;
  KeepBackup();
  return ELRDamaged;
}

bool CProfitLossStateFile::Save(const CGridCtrlTransaction& trades, const CGridCtrlHoldings& holdings,
                                const CGridCtrlProfitLoss& losses) const
{
  if (m_StrPath.IsEmpty()) return false;
  const CString temp = GetTempPath();
  std::error_code ec;
  {
    CFile file;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
    // The chain stops at the first failed write and the flush counts as part of it, so a failure
    // at any step keeps the rename below from being reached.
    const bool written = trades.SaveTo(&file) && holdings.SaveTo(&file) && losses.SaveTo(&file) && file.Flush();
    file.Close();
    if (!written) {
      std::filesystem::remove(StateFsPath(temp), ec);
      return false;
    }
  }
  // The temporary's path is the target's with a suffix, so both lie in the same folder and the new
  // file takes the old one's place without being copied.
  std::filesystem::rename(StateFsPath(temp), StateFsPath(m_StrPath), ec);
  if (ec) {
    std::filesystem::remove(StateFsPath(temp), ec);
    return false;
  }
  return true;
}

bool CProfitLossStateFile::KeepBackup() const
{
  std::error_code ec;
  std::filesystem::copy_file(StateFsPath(m_StrPath), StateFsPath(GetBackupPath()),
                             std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}
