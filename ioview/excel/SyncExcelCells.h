#pragma once
// The texts and font colours of one merchandise's row in a synchronised worksheet, keyed by report column id.
// The rules follow the quote report's columns but are a set of their own; columns without one read " -".
// Pure: everything the row needs comes in with T_SyncRowInput. Any thread.

#include "model/RealtimePrice.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMerch;

struct T_SyncRowInput
{
  const CMerch* m_pMerch = nullptr;  // code, display name and price decimals
  int m_iMerchKind = -1;             // the market kind (0: prices against the previous settlement)
  int m_iIndexInBlock = 0;           // column 0 shows this plus 1
  CRealtimePrice m_Price;            // a copy taken when the row is written
  // Finance figures from the total share capital on: total capital, circulating capital, total assets, current
  // liabilities, reserve per share, operating profit, undistributed per share, earnings per share, net assets per
  // share, adjusted net assets per share, equity ratio, and one not shown. All 0 without a finance record.
  float m_afFinance[12] = {};
  bool m_bHasIndex = false;  // the index signals have answered for this merchandise
  int m_iShortSignal = -1;
  int m_iMidSignal = -1;
  bool m_bHasStrength = false;  // the hub could tell the strength against the market's index
  float m_fStrength = 0.0f;
};

struct T_SyncCellText
{
  CString m_StrText;
  bool m_bColor = false;
  COLORREF m_clr = 0;
};

// Font colours of the rows.
constexpr COLORREF KSyncRiseColor = 0x0000E1;
constexpr COLORREF KSyncFallColor = 0x007F00;
constexpr COLORREF KSyncFlatColor = 0x7F7F7F;
constexpr COLORREF KSyncVolumeColor = 0x008080;

// True for the market kinds that carry open interest and settlement prices.
bool IsSyncFuturesKind(int iMerchKind);

T_SyncCellText MakeSyncExcelCellText(const T_SyncRowInput& row, int iColumnId);
