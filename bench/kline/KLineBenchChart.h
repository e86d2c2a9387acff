#pragma once
// The K-line page the K-line benchmarks draw and rebuild: 600000 with 100,000 weekday bars and an ex-rights event
// every 250 bars (forward ex-rights), MA in the main chart and MACD, KDJ, RSI and VOL in four sub-charts, trend
// signals on, in a view of 1,600 x 900 pixels over a hub on a fake market-data manager.

#include <algorithm>

#include "bench/chartview/ChartBenchSupport.h"
#include "chart/ChartRegion.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "model/KLineCombine.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/WeightData.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace klinebench {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kBars = 100000;

class CBenchKLineView : public CIoViewKLine
{
public:
  using CIoViewKLine::ComputeIndexes;
  using CIoViewKLine::m_aMerchDatas;
  using CIoViewKLine::m_bFullRecompute;
  using CIoViewKLine::m_WeightCache;
  using CIoViewKLine::OnTimer;
};

// 600000 with 100,000 weekday bars and an ex-rights event every 250 bars, shown at the period.
struct T_KLineBenchChart
{
  explicit T_KLineBenchChart(int interval) : hub(&manager, nullptr, nullptr, nullptr)
  {
    chartbench::Formulas();
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, merch);
    CMarket* market = merch->m_pMarket;
    market->m_iMarketKind = 1;
    market->m_iTimeInit = 510;
    market->m_aOpenCloseTimes.RemoveAll();
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
    merch->m_StrName = L"浦发银行";
    merch->m_iSaveDec = 2;

    auto node = std::make_unique<CMerchKLineNode>();
    node->m_iMarketId = 1;
    node->m_StrCode = L"600000";
    node->m_eKLineTypeBase = EKTBDay;
    unsigned r = 12345;
    float price = 20.0f;
    int64_t t = CGmtTime(1640, 1, 2, 0, 0, 0).GetTime();
    while (node->m_aKLines.GetSize() < kBars) {
      t += 86400;
      const int dow = CGmtTime(t).GetDayOfWeek();
      if (dow == 1 || dow == 7) continue;
      r = r * 1664525u + 1013904223u;
      const float open = price;
      price = std::max(1.0f, price + ((float)((r >> 8) % 41) - 20.0f) * 0.01f);
      CKLine k;
      k.m_TimeCurrent = CGmtTime(t);
      k.m_fPriceOpen = open;
      k.m_fPriceClose = price;
      k.m_fPriceHigh = std::max(open, price) + 0.05f;
      k.m_fPriceLow = std::min(open, price) - 0.05f;
      k.m_fPriceAvg = (open + price) / 2;
      k.m_fVolume = 10000.0f + (float)((r >> 4) % 50000);
      k.m_fAmount = k.m_fVolume * k.m_fPriceAvg;
      node->m_aKLines.Add(k);
      if (node->m_aKLines.GetSize() % 250 == 0 && node->m_aKLines.GetSize() < kBars) {  // none on the newest bar
        CWeightData w;
        w.m_Time = CGmtTime(t);
        w.m_fGiveShares = 10000.0f;  // 1 per 10
        w.m_fCashBonus = 500.0f;     // 0.5 per 10
        if (node->m_aKLines.GetSize() % 1000 == 0) {
          w.m_fRightsShares = 20000.0f;  // 2 per 10 at 5.0
          w.m_fRightsPrice = 5000.0f;
        }
        merch->m_aWeightDatas.Add(w);
      }
    }
    bars = node.get();
    pushed = bars;
    // The quarter is combined from month bars, the 30 minutes from five-minute bars: the month bars of the days,
    // or 100,000 five-minute bars (48 a day) over the newest days, each day's close moved through its bars.
    std::unique_ptr<CMerchKLineNode> base;
    if (interval == ENTIQuarter || interval == ENTIMinute30) {
      base = std::make_unique<CMerchKLineNode>();
      base->m_iMarketId = 1;
      base->m_StrCode = L"600000";
    }
    if (interval == ENTIQuarter) {
      base->m_eKLineTypeBase = EKTBMonth;
      CombineMonthKLines(bars->m_aKLines, 1, base->m_aKLines);
    }
    if (interval == ENTIMinute30) {
      base->m_eKLineTypeBase = EKTBMinute5;
      constexpr int kPerDay = 48;
      const int days = kBars / kPerDay;
      for (int d = kBars - days; d < kBars; d++) {
        const CKLine& day = bars->m_aKLines[d];
        int slot = 0;
        for (const T_OpenCloseTime& session : market->m_aOpenCloseTimes)
          for (int m = session.m_iOpen; m < session.m_iClose; m += 5, slot++) {
            CKLine k = day;
            k.m_TimeCurrent = day.m_TimeCurrent + CGmtTimeSpan(60 * (int64_t)m);
            const float at = (float)slot / kPerDay;
            k.m_fPriceOpen = day.m_fPriceOpen + (day.m_fPriceClose - day.m_fPriceOpen) * at;
            k.m_fPriceClose = day.m_fPriceOpen + (day.m_fPriceClose - day.m_fPriceOpen) * (at + 1.0f / kPerDay);
            k.m_fPriceHigh = std::max(k.m_fPriceOpen, k.m_fPriceClose) + 0.01f;
            k.m_fPriceLow = std::min(k.m_fPriceOpen, k.m_fPriceClose) - 0.01f;
            k.m_fPriceAvg = (k.m_fPriceOpen + k.m_fPriceClose) / 2;
            k.m_fVolume = day.m_fVolume / kPerDay;
            k.m_fAmount = k.m_fVolume * k.m_fPriceAvg;
            base->m_aKLines.Add(k);
          }
      }
    }
    merch->m_aKLineNodes.push_back(std::move(node));
    if (base) {
      pushed = base.get();
      merch->m_aKLineNodes.push_back(std::move(base));
    }
    hub.SetServerTimeForTest(bars->m_aKLines[kBars - 1].m_TimeCurrent + CGmtTimeSpan(0, 10, 0, 0));
    CIoViewBase::SetWeightType(0);

    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    view.SetViewData(&hub);
    view.Create(WS_CHILD | WS_VISIBLE, &host, CRect(0, 0, kWidth, kHeight), 10301);
    view.OnVDataMerchChanged(1, L"600000", merch);  // MA, RSI and VOL
    for (const wchar_t* name : {L"MACD", L"KDJ"}) {
      view.AddSubRegion(FALSE, FALSE);
      view.AddIndexToRegion(view.GetSubRegions()[view.GetSubRegions().GetSize() - 1].m_pSubRegionMain, name);
    }
    view.SetDrawSaneIndex(true);
    if (interval != ENTIDay) view.SetIntervalAll(interval);
    Rebuild();
  }
  ~T_KLineBenchChart()
  {
    view.SetViewData(nullptr);
    view.DestroyWindow();
    host.DestroyWindow();
  }
  T_MerchNodeUserData* Main() { return view.m_aMerchDatas[0]; }
  // What a merchandise change rebuilds: everything, the signal states from scratch.
  void Rebuild()
  {
    // A new merchandise has no adjusted bars to keep.
    view.m_WeightCache = decltype(view.m_WeightCache)();
    view.m_bFullRecompute = 1;
    view.UpdateMainMerchKLine(Main(), true);
  }
  // A pushed price: the last bar's close moves by a tick either way, its volume by a hundred shares (back and forth,
  // so that many pushes do not grow the bar into the highest volume of the window).
  void Push()
  {
    CKLine& last = pushed->m_aKLines[pushed->m_aKLines.GetSize() - 1];
    flip = !flip;
    last.m_fPriceClose += flip ? 0.01f : -0.01f;
    last.m_fVolume += flip ? 100.0f : -100.0f;
    view.OnVDataMerchKLineUpdate(merch);
  }
  // A new bar of the base kind, a day after the last (the trend signals complete the bar before it).
  void NewBar()
  {
    CKLine next = pushed->m_aKLines[pushed->m_aKLines.GetSize() - 1];
    next.m_TimeCurrent = next.m_TimeCurrent + CGmtTimeSpan(1, 0, 0, 0);
    flip = !flip;
    next.m_fPriceClose += flip ? 0.01f : -0.01f;
    pushed->m_aKLines.Add(next);
    view.OnVDataMerchKLineUpdate(merch);
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CMerch* merch = nullptr;
  CMerchKLineNode* bars = nullptr;
  CMerchKLineNode* pushed = nullptr;  // the bars of the period's base kind, whose last bar a push moves
  CWnd host;
  CBenchKLineView view;
  bool flip = false;
};

}  // namespace klinebench
