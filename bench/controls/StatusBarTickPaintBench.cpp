// The status bar's paint at each 75 ms tick of an idle terminal (the scrolling announcement strip and the
// network pane repainted) beside the paint of the whole bar, on a bar of 1100 x 20 pixels with three
// tickers, the clock and two announcements. The tick repaints a part of the bar, so it should cost a
// fraction of the whole; the "ratio" counter of the tick case is its time over the whole bar's time.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QRegion>

#include <chrono>
#include <memory>

#include "controls/statusbar/StatusBarEx.h"
#include "platform/gui/DC.h"
#include "bench/common/GuiBenchMain.h"
#include "platform/gui/GuiApplication.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

using benchgui::App;

// The bar's paint reached through the window procedure, as the platform delivers it.
class PaintableBar : public CStatusBarEx
{
public:
  using CStatusBarEx::CStatusBarEx;
  void PaintInto(CDC* dc) { OnPaint(dc); }
};

struct TickingBar
{
  TickingBar() : hub(&manager, nullptr, nullptr, nullptr)
  {
    App();
    hubtest::BuildModel(hub.m_MerchManager, {{2005, {L"HSI"}}, {0, {L"600000", L"600001"}}});
    env.GetViewData = [this] { return &hub; };
    env.GetAppName = [] { return CString(L"qlnx"); };
    bar = std::make_unique<PaintableBar>(env);
    const struct
    {
      const wchar_t* name;
      int market;
      const wchar_t* code;
      float latest, prevClose;
    } tickers[] = {{L"恒指", 2005, L"HSI", 20120.5f, 20000.0f}, {L"浦发", 0, L"600000", 9.87f, 10.12f},
                   {L"平", 0, L"600001", 5.0f, 5.0f}};
    for (int i = 0; i < 3; ++i) {
      CMerch* merch = nullptr;
      hub.m_MerchManager.FindMerch(tickers[i].code, tickers[i].market, merch);
      merch->m_iSaveDec = 2;
      merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      merch->m_pRealtimePrice->m_fPriceNew = tickers[i].latest;
      merch->m_pRealtimePrice->m_fPricePrevClose = tickers[i].prevClose;
      merch->m_pRealtimePrice->m_fAmount = 123456789.0f;
      bar->Records()[i] = CStatusBarEx::T_StatusMerch(tickers[i].name, tickers[i].market, tickers[i].code);
      bar->Records()[i].m_pMerch = merch;
    }
    bar->RefreshTickers();
    host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 1100, 20), nullptr, 0);
    bar->Create(&host);
    bar->MoveWindow(CRect(0, 0, 1100, 20));
    std::vector<CStatusBarEx::T_OrgAdvertisement> ads(2);
    ads[0].m_StrTitle = L"欢迎体验模拟行情";
    ads[1].m_StrTitle = L"新功能上线";
    bar->SetAdvertisements(ads);
    for (int i = 0; i < 150; ++i) bar->ScrollAdStrip();
    image = QImage(1100, 20, QImage::Format_RGB32);
    dc.AttachImage(&image);
  }
  ~TickingBar()
  {
    bar->DestroyWindow();
    host.DestroyWindow();
  }
  // One paint clipped to region (null: the whole bar), in seconds.
  double PaintOnce(const QRegion* region)
  {
    dc.SetBaseClip(region);
    const auto start = std::chrono::steady_clock::now();
    bar->PaintInto(&dc);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // What the tick invalidates while the links keep their state: the announcement strip (the network pane too
  // when its icon changes).
  QRegion TickRegion() const
  {
    const CRect& r = bar->GetAdPane().m_rect;
    return QRegion(r.left, r.top, r.Width(), r.Height());
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
  T_StatusBarEnv env;
  std::unique_ptr<PaintableBar> bar;
  CWnd host;
  QImage image;
  CDC dc;
};

double g_wholeSeconds = 0;

void BM_PaintWholeBar(benchmark::State& state)
{
  TickingBar bar;
  double total = 0;
  for (auto _ : state) total += bar.PaintOnce(nullptr);
  g_wholeSeconds = total / (double)state.iterations();
}

void BM_PaintAtTick(benchmark::State& state)
{
  TickingBar bar;
  const QRegion region = bar.TickRegion();
  double total = 0;
  for (auto _ : state) total += bar.PaintOnce(&region);
  const double mean = total / (double)state.iterations();
  if (g_wholeSeconds > 0) state.counters["ratio"] = mean / g_wholeSeconds;
}

BENCHMARK(BM_PaintWholeBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAtTick)->Unit(benchmark::kMicrosecond);

}  // namespace
