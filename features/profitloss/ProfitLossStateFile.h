#pragma once
// CProfitLossStateFile: the calculator's state file "TradeLoacate.plf" as the window reads and writes it: three
// sections (trades, holdings, realised records), each a count and its records (features/profitloss/PlfCodec.h).
//
// Reading is bounded by the file: a damaged file (a count, a text or a record cut by its end) keeps every whole
// record before the damage; the file is then copied beside itself as "TradeLoacate.plf.bak" before anything can
// be written over it, and the caller says so once. Writing never leaves half a file: the sections go to
// "<file>.tmp", which is flushed to the disk and then renamed over the file; a failure leaves the old file as it
// was and removes the temporary. UI thread only.

#include "platform/core/String.h"

class CGridCtrlHoldings;
class CGridCtrlProfitLoss;
class CGridCtrlTransaction;

class CProfitLossStateFile
{
public:
  enum E_LoadResult
  {
    ELRNoFile,   // nothing to open: the calculator starts empty
    ELRLoaded,   // every section read whole
    ELRDamaged,  // the records before the damage were read; the file was copied to the ".bak" path
  };

  explicit CProfitLossStateFile(const CString& StrPath) : m_StrPath(StrPath) {}

  const CString& GetPath() const { return m_StrPath; }
  CString GetBackupPath() const { return m_StrPath + L".bak"; }
  CString GetTempPath() const { return m_StrPath + L".tmp"; }

  // Appends the file's records to the three grids' tables. The file state's flags (old format, damage) are
  // cleared first and tell the caller the layout afterwards.
  E_LoadResult Load(CGridCtrlTransaction& trades, CGridCtrlHoldings& holdings, CGridCtrlProfitLoss& losses);
  // Writes the three tables whole; false when the file could not be written (it is then unchanged).
  bool Save(const CGridCtrlTransaction& trades, const CGridCtrlHoldings& holdings,
            const CGridCtrlProfitLoss& losses) const;
  // Copies the file to the ".bak" path (replacing an older copy); false when that failed.
  bool KeepBackup() const;

private:
  CString m_StrPath;
};
