// The K-line view in a page of a real frame after a login against marketsim in this process: the ex-rights marks
// of 600000's day chart sit at the weight file's ex-dates with its figures in their tips, the news server's
// information mines show as magenta dots, and 000001 added as an overlay arrives, is drawn in grey on the
// percentage axis and keeps to the main chart's window when it scrolls back within the overlay's bars.

#include <gtest/gtest.h>

#include <set>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "ioview/MerchNodeUserData.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveFrame.h"
#include "tests/app/LiveLoginSession.h"

namespace {

int KLineLiveShown(CIoViewKLine* view)
{
  const auto& datas = view->GetMerchDatas();
  return datas.IsEmpty() || !datas[0]->m_pKLinesShow ? 0 : (int)datas[0]->m_pKLinesShow->GetSize();
}

QImage KLineLivePicture(CIoViewKLine* view)
{
  view->SetRedrawFlags(CIoViewChart::KRedrawAll);
  view->DrawChart();
  return view->GetWidget()->grab().toImage();
}

int64_t KLineLiveDay(int64_t t) { return t / 86400; }

}  // namespace

TEST(KLineLiveMarksTest, ExRightsAndMineMarksAndAnOverlayThatScrollsWithTheChart)
{
  CLiveLoginSession session("kline_marks_live", 55);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(StartLiveFrame(frame, hub, 1200, 800));
  CMerch* stock = nullptr;
  CMerch* index = nullptr;
  ASSERT_TRUE(ProcessUntil(
      [&] {
        return hub->m_MerchManager.FindMerch(L"600000", 1, stock) && stock &&
               hub->m_MerchManager.FindMerch(L"000001", 0, index) && index;
      },
      30000));
  ASSERT_NE(frame.OpenNewPage(TRUE), nullptr);
  auto* view = dynamic_cast<CIoViewKLine*>(frame.CreateIoView(33351, TRUE, nullptr));
  ASSERT_NE(view, nullptr);
  hub->OnViewMerchChanged(view, stock);
  view->SetIntervalAll(ENTIDay);
  ASSERT_TRUE(ProcessUntil([&] {
    return KLineLiveShown(view) > 0 && !stock->m_aWeightDatas.IsEmpty() && !view->GetMineCopy().empty();
  }, 30000)) << KLineLiveShown(view) << " bars, " << stock->m_aWeightDatas.GetSize() << " events, "
             << view->GetMineCopy().size() << " mines";
  T_MerchNodeUserData* main = view->GetMerchDatas()[0];

  // 000001 as an overlay on the percentage axis (the question answered yes), drawn in grey once its bars came.
  platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDYES; });
  ASSERT_EQ(view->AddOverlayMerch(index, TRUE, TRUE), 1);
  EXPECT_EQ(view->GetAxisYType(), 1);
  ASSERT_EQ(view->GetMerchDatas().GetSize(), 2);
  T_MerchNodeUserData* overlay = view->GetMerchDatas()[1];
  ASSERT_TRUE(ProcessUntil([&] { return overlay->m_iShowCountInFullList > 0; }, 20000));
  CChartCurve* curve = nullptr;
  for (int i = 0; i < view->GetMainRegion()->GetCurveCount(); i++)
    if (view->GetMainRegion()->GetCurve(i)->m_clrCurve == 0x7F7F7F) curve = view->GetMainRegion()->GetCurve(i);
  ASSERT_NE(curve, nullptr);
  EXPECT_GT(curve->GetNodes()->GetSize(), 0);
  QImage picture = KLineLivePicture(view);
  const CRect plot = view->GetMainRegion()->GetPlotRect();
  int grey = 0;
  for (int y = plot.top; y < plot.bottom; y++)
    for (int x = plot.left; x < plot.right; x++)
      if (picture.pixel(x, y) == qRgb(0x7F, 0x7F, 0x7F)) grey++;
  EXPECT_GT(grey, 50);

  // Scrolled back: the overlay's window starts and ends on the main chart's days.
  auto sameWindow = [&] {
    CGmtTime first, last;
    view->GetShownTimeRange(first, last);
    const CArray<CKLine>& bars = overlay->m_aKLinesFull;
    return overlay->m_iShowCountInFullList > 0 &&
           bars[overlay->m_iShowPosInFullList].m_TimeCurrent.GetTime() == first.GetTime() &&
           bars[overlay->m_iShowPosInFullList + overlay->m_iShowCountInFullList - 1].m_TimeCurrent.GetTime() ==
               last.GetTime();
  };
  auto windows = [&] {
    CGmtTime first, last;
    view->GetShownTimeRange(first, last);
    const CArray<CKLine>& bars = overlay->m_aKLinesFull;
    std::string text = std::to_string(first.GetTime()) + ".." + std::to_string(last.GetTime()) + " overlay " +
                       std::to_string(bars.GetSize()) + " bars from " +
                       std::to_string(bars.IsEmpty() ? 0 : bars[0].m_TimeCurrent.GetTime()) + " shown " +
                       std::to_string(overlay->m_iShowPosInFullList) + "+" + std::to_string(overlay->m_iShowCountInFullList);
    if (overlay->m_iShowCountInFullList > 0)
      text += " " + std::to_string(bars[overlay->m_iShowPosInFullList].m_TimeCurrent.GetTime()) + ".." +
              std::to_string(bars[overlay->m_iShowPosInFullList + overlay->m_iShowCountInFullList - 1].m_TimeCurrent.GetTime());
    return text;
  };
  EXPECT_TRUE(sameWindow()) << windows();
  CGmtTime before, ignored;
  view->GetShownTimeRange(before, ignored);
  view->ScrollLeft(40);
  CGmtTime after;
  view->GetShownTimeRange(after, ignored);
  EXPECT_LT(after, before);
  EXPECT_TRUE(ProcessUntil(sameWindow, 20000)) << windows();
  // Without overlays the plain axis again.
  view->RemoveAllOverlayMerchs();
  EXPECT_EQ(view->GetAxisYType(), 0);
  EXPECT_EQ(view->GetMerchDatas().GetSize(), 1);

  // Older bars until the window reaches back over the latest ex-date.
  const CWeightData latest = stock->m_aWeightDatas[stock->m_aWeightDatas.GetSize() - 1];
  for (int i = 0; i < 40 && main->m_aKLinesFull[main->m_iShowPosInFullList].m_TimeCurrent >= latest.m_Time; i++) {
    const INT_PTR held = main->m_aKLinesFull.GetSize();
    const int asked = view->GetKLineRequestCount();
    view->ShowMoreBars();
    if (view->GetKLineRequestCount() > asked) {
      ASSERT_TRUE(ProcessUntil([&] { return main->m_aKLinesFull.GetSize() > held; }, 20000));
    }
  }
  ASSERT_LT(main->m_aKLinesFull[main->m_iShowPosInFullList].m_TimeCurrent, latest.m_Time);

  // The "△" of the latest event under its bar (or the bar before, when the day has none), its tip the event's.
  picture = KLineLivePicture(view);
  const CArray<CRect>& marks = view->GetWeightMarkRects();
  ASSERT_EQ(marks.GetSize(), stock->m_aWeightDatas.GetSize());
  const CRect mark = marks[marks.GetSize() - 1];
  ASSERT_FALSE(mark.IsRectNull());
  const CArray<CAxisNode, CAxisNode&>& axis = view->GetMainRegion()->GetXAxisNodes();
  int bar = -1;
  for (INT_PTR i = 0; i < axis.GetSize(); i++)
    if (KLineLiveDay(axis[i].m_iTime) <= KLineLiveDay(latest.m_Time.GetTime())) bar = (int)i;
  ASSERT_GE(bar, 0);
  EXPECT_EQ(mark.CenterPoint().x, axis[bar].m_iCenterPixel);
  CString text, title;
  ASSERT_TRUE(view->GetMarkTip(mark.CenterPoint().x, mark.CenterPoint().y, text, title));
  EXPECT_EQ(title, CString(L"权息资料变动"));
  EXPECT_EQ(text, CIoViewKLine::WeightTipText(latest));
  CString date;
  date.Format(L"%04d/%02d/%02d", latest.m_Time.GetYear(), latest.m_Time.GetMonth(), latest.m_Time.GetDay());
  EXPECT_GE(text.Find(date), 0) << platform::WideToUtf8(text.GetString());
  if (latest.m_fCashBonus > 0) {
    CString cash;
    cash.Format(L"每10股派现 %.2f 元", latest.m_fCashBonus / 1000.0);
    EXPECT_GE(text.Find(cash), 0) << platform::WideToUtf8(text.GetString());
  }

  // The news server's mines of the shown days: magenta dots over their bars.
  ASSERT_FALSE(view->GetMineMarks().empty());
  // The past weeks' mines too, each over a bar of its own: one mark per mine, on more than one bar.
  EXPECT_EQ(view->GetMineMarks().size(), view->GetMineCopy().size());
  std::set<int> columns;
  for (const CIoViewKLine::T_MineMark& mine : view->GetMineMarks()) columns.insert(mine.rect.left);
  EXPECT_GT(columns.size(), 1u);
  for (const CIoViewKLine::T_MineMark& mine : view->GetMineMarks()) {
    const CPoint c = mine.rect.CenterPoint();
    const QColor p = picture.pixelColor(c.x, c.y);
    EXPECT_TRUE(p.red() > 200 && p.green() < 60 && p.blue() > 200) << platform::WideToUtf8(mine.key.GetString());
    CGmtTime when;
    EXPECT_TRUE(view->FindMineMarkTime(c.x, c.y, when));
  }

  hub->SetOwnerWindow(nullptr);
  frame.DestroyWindow();
}
