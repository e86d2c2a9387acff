#pragma once
// CMarketSnapshotInfo: the latest snapshot of one market (counts of rising and falling merchandise), as
// the market-snapshot answer delivers it and as each CMarket keeps it.

class CMarketSnapshotInfo
{
public:
  CMarketSnapshotInfo() = default;

  int m_iMarketId = -1;
  int m_iRiseCount = 0;  // 上涨家数
  int m_iFallCount = 0;  // 下跌家数
};
