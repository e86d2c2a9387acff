#pragma once
// The K-line tests' fixture: a K-line view in a host window over a hub on a fake market-data manager, with day
// bars of 600000 in its cache.

#include <QApplication>
#include <QTest>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

#include "chart/ChartRegion.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "platform/gui/Dialog.h"
#include "ui/DlgSetDateTime.h"

namespace klinetest {

using charttest::CChartHost;


inline CKLine DayBar(int64_t t, float open, float close)
{
  CKLine k;
  k.m_TimeCurrent = CGmtTime(t);
  k.m_fPriceOpen = open;
  k.m_fPriceClose = close;
  k.m_fPriceHigh = std::max(open, close) + 0.2f;
  k.m_fPriceLow = std::min(open, close) - 0.2f;
  k.m_fPriceAvg = (open + close) / 2;
  k.m_fVolume = 1000.0f;
  k.m_fAmount = 1000.0f * k.m_fPriceAvg;
  return k;
}

// Trading days (Monday to Friday) from 2024-01-01, rising and falling in turns.
inline CArray<CKLine> DayBars(int n, float base = 10.0f)
{
  CArray<CKLine> bars;
  int64_t t = CGmtTime(2024, 1, 1, 0, 0, 0).GetTime();
  for (int i = 0; bars.GetSize() < n; i++, t += 86400) {
    const int weekday = CGmtTime(t).GetDayOfWeek();  // 1 Sunday .. 7 Saturday
    if (weekday == 1 || weekday == 7) continue;
    const float open = base + 0.05f * (float)(i % 40);
    bars.Add(DayBar(t, open, i % 2 ? open + 0.3f : open - 0.3f));
  }
  return bars;
}

inline void PutCache(CMerch* merch, E_KLineTypeBase kind, const CArray<CKLine>& bars)
{
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!merch->FindMerchKLineNode(kind, index, node)) {
    merch->m_aKLineNodes.push_back(std::make_unique<CMerchKLineNode>());
    node = merch->m_aKLineNodes.back().get();
    node->m_eKLineTypeBase = kind;
    node->m_iMarketId = merch->m_iMarketId;
    node->m_StrCode = merch->m_StrCode;
  }
  node->m_aKLines.Copy(bars);
}

// The view painted twice (the first paint measures the axis texts), with its value strip where it lies.
inline QImage ViewPicture(CIoViewKLine& view)
{
  // The first paint measures the axis texts and posts the fitting of the axis widths.
  view.SetRedrawFlags(CIoViewChart::KRedrawAll);
  view.DrawChart();
  charttest::Drain();
  view.UpdateAxisLayout(FALSE);
  view.SetRedrawFlags(CIoViewChart::KRedrawAll);
  view.DrawChart();
  QImage picture = charttest::Snapshot(&view);
  // The value strip is a child window over the chart: its picture goes where it lies.
  CGridCtrlSys& strip = view.GetNodeInfoGrid();
  if (strip.GetSafeHwnd() && strip.IsWindowVisible()) {
    strip.UpdateWindow();
    strip.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
    const QImage cells = charttest::Snapshot(&strip);
    CRect rc;
    strip.GetWindowRect(&rc);
    view.ScreenToClient(&rc);
    QPainter painter(&picture);
    painter.drawImage(rc.left, rc.top, cells);
  }
  return picture;
}

// One wheel event at a point of a widget, as the desktop sends it: delta in eighths of a degree, 120 a notch,
// positive away from the user.
inline void Wheel(QWidget* widget, QPoint at, int delta)
{
  QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// A K-line view bound to a hub over a fake market-data manager: 600000 in market 1 (a stock market), HSIZ6 and HSIC0 in
// market 5 (a futures market), with a distinct face.
struct CKLineFixture
{
  explicit CKLineFixture(int bars = 300, int width = 1000, int height = 700)
      : hub(&manager, nullptr, nullptr, nullptr)
  {
    // Each test starts without stored axis parameters (the manager lives as long as the process).
    CKLineBParamMgr::Instance()->Reset();
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000", L"600001"}}, {5, {L"HSIZ6", L"HSIC0"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, stock);
    hub.m_MerchManager.FindMerch(L"HSIZ6", 5, future);
    stock->m_iSaveDec = 2;
    stock->m_StrName = L"浦发银行";
    stock->m_pMarket->m_iMarketKind = 1;
    future->m_pMarket->m_iMarketKind = 0;
    hub.SetServerTimeForTest(CGmtTime(2026, 3, 2, 2, 0, 0));
    if (bars > 0) PutCache(stock, EKTBDay, DayBars(bars));
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, width, height));
    for (int key = 0; key < ESCCount; key++) view.SetIoViewColor(key, RGB(90, 90, 110));
    view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    view.SetIoViewColor(ESCText, RGB(192, 192, 192));
    view.SetIoViewColor(ESCChartAxisLine, RGB(160, 0, 0));
    view.SetIoViewColor(ESCKLineRise, RGB(255, 60, 60));
    view.SetIoViewColor(ESCKLineFall, RGB(60, 255, 60));
  }
  ~CKLineFixture()
  {
    CIoViewBase::SetWeightType(2);
    if (view.GetSafeHwnd()) view.DestroyWindow();
    CKLineBParamMgr::Instance()->Reset();
    CKLineBParamMgr::Instance()->SetFile(CString());
  }

  void Show(CMerch* merch) { view.OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch); }
  T_MerchNodeUserData* Main() { return view.GetMerchDatas().IsEmpty() ? nullptr : view.GetMerchDatas()[0]; }
  size_t Sent(int type) { return manager.OfType(type).size(); }
  QImage Picture() { return ViewPicture(view); }

  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CChartHost host;
  CIoViewKLine view;
  CMerch* stock = nullptr;
  CMerch* future = nullptr;
};

// Sets the view's start through command 34219, the date dialog answered with a day alone (no time). The dialog
// hook stays set: the caller takes it away.
inline void SetStartDayByDialog(CIoViewKLine& view, int y, int m, int d)
{
  const CTime day(y, m, d, 0, 0, 0);
  CDialog::SetModalTestHook([day](CDialog& dialog) -> INT_PTR {
    auto& dt = dynamic_cast<CDlgSetDateTime&>(dialog);
    dt.m_bUseDate = 1;
    dt.m_Date = day;
    dt.m_bUseTime = 0;
    return IDOK;
  });
  view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdStartDate, 0);
}

// A K-line page of day bars whose pushes are waited for; Page is the page built on it, which the pushed change
// is handed.
template <typename Page>
struct TPushedPage
{
  TPushedPage(int bars, int width, int height) : f(bars, width, height) {}
  CMerchKLineNode* Bars()
  {
    int index = -1;
    CMerchKLineNode* node = nullptr;
    f.stock->FindMerchKLineNode(EKTBDay, index, node);
    return node;
  }
  CKLine& Last() { return Bars()->m_aKLines[Bars()->m_aKLines.GetSize() - 1]; }
  // The pushed change, then the view's deferred redraw and its paint, waited for.
  bool Push(const std::function<void(Page&)>& change)
  {
    change(static_cast<Page&>(*this));
    f.view.OnVDataMerchKLineUpdate(f.stock);
    return QTest::qWaitFor([&] { return f.view.GetMainRegion()->GetDrawFlag() == 0; }, 5000);
  }
  QImage Full()
  {
    f.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    f.view.DrawChart();
    return charttest::Snapshot(&f.view);
  }
  CKLineFixture f;
};

}  // namespace klinetest
