// The page "筹码分布" against marketsim after a test login: the day K-line chart of 600000 with its chip view
// linked, the chips following the chart's cursor, and the back-test view's states on its three cycles.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/IoViewKLine.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "ioview/analysis/IoViewDetail.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "platform/core/CodePage.h"
#include "platform/gui/EnumChildWindows.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/TestPaths.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

TEST(AnalysisLiveTest, ChipPageFollowsTheChartAndTheBackTestShowsItsCycles)
{
  CLiveLoginSession session("analysis_live", 70);
  ASSERT_EQ(session.Start(), "");
  // The shipped system formulas ("SYSTEM" among them), as ./run.sh puts them in the data folder.
  charttest::CShippedFormulas formulas;
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  frame.MoveWindow(0, 0, 1200, 800);
  frame.ShowWindow(SW_SHOW);

  const std::filesystem::path file = std::filesystem::path(testpaths::SourceDir()) / "app/data/workspace/筹码分布.cfm";
  TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(file.string().c_str(), TIXML_ENCODING_UTF8));
  auto* page = new CMPIChildFrame;
  ASSERT_TRUE(page->Create(nullptr, L"qlnx", 0, CRect(0, 0, 1100, 700), &frame));
  ASSERT_TRUE(page->FromXml(doc.RootElement()->FirstChildElement("ChildFrame")));
  page->ShowWindow(SW_SHOW);
  CIoViewKLine* kline = nullptr;
  CIoViewChouMa* chip = nullptr;
  CIoViewDetail* detail = nullptr;
  platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (auto* k = dynamic_cast<CIoViewKLine*>(wnd)) kline = k;
    if (auto* c = dynamic_cast<CIoViewChouMa*>(wnd)) chip = c;
    if (auto* d = dynamic_cast<CIoViewDetail*>(wnd)) detail = d;
    return true;
  });
  ASSERT_NE(kline, nullptr);
  ASSERT_NE(chip, nullptr);
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(kline->GetMerch(), nullptr);
  EXPECT_EQ(kline->GetMerch()->m_StrCode, CString(L"600000"));
  kline->ForceRequestViewData();
  detail->ForceRequestViewData();
  chip->ForceRequestViewData();

  // The chart's bars reach the chip view through its notices.
  ASSERT_TRUE(ProcessUntil([&] { return chip->GetKLineView() == kline && chip->GetKLines().GetSize() > 100; }, 30000));
  ASSERT_TRUE(ProcessUntil([&] { return chip->GetHighestPrice() > chip->GetLowestPrice(); }, 30000));
  chip->RecalcChouMa();
  const CGmtTime lastTime = chip->GetKLines()[chip->GetKLines().GetSize() - 1].m_TimeCurrent;
  const CString lastDate = chip->DateText();
  const double lastTotal = chip->CalcFigures().dTotal;

  // The cursor on a bar 60 bars back: the date line and the profile change.
  const CKLine earlier = chip->GetKLines()[chip->GetKLines().GetSize() - 61];
  kline->PostChouMaNotify(2, earlier.m_fPriceClose, (int32_t)earlier.m_TimeCurrent.GetTime());
  ASSERT_TRUE(ProcessUntil([&] { return chip->GetCursorTime() == earlier.m_TimeCurrent; }, 10000));
  EXPECT_NE(chip->DateText(), lastDate);
  EXPECT_NE(chip->GetCursorTime(), lastTime);
  EXPECT_NE(chip->CalcFigures().dTotal, lastTotal);

  // The back-test view: states on its three cycles and a list of events.
  const bool states = ProcessUntil([&] {
    for (int k = 0; k < CIoViewDetail::KCycles; ++k)
      if (detail->GetCycle(k).m_aStates.IsEmpty()) return false;
    return true;
  }, 30000);
  for (int k = 0; k < CIoViewDetail::KCycles; ++k)
    EXPECT_FALSE(detail->GetCycle(k).m_aStates.IsEmpty())
        << "cycle " << k << " bars " << detail->GetCycle(k).m_aKLines.GetSize() << " formula "
        << (detail->GetCycle(k).m_pFormula != nullptr);
  ASSERT_TRUE(states);
  detail->RebuildSignalList(3);
  EXPECT_GT(detail->GetList().GetRowCount(), 0);

  // A 30-minute cycle asks for 1,800 five-minute bars counted back from the server time: they come back whole.
  detail->SetCurIndex(0);
  detail->OnCycleCommand(CIoViewDetail::KCmdCycleFirst + 5);
  EXPECT_EQ(detail->GetCycle(0).m_iInterval, 5);
  CMerch* merch = kline->GetMerch();
  auto fiveMinuteBars = [&] {
    int index = -1;
    CMerchKLineNode* node = nullptr;
    return merch->FindMerchKLineNode(EKTBMinute5, index, node) && node ? (int)node->m_aKLines.GetSize() : 0;
  };
  EXPECT_TRUE(ProcessUntil([&] { return fiveMinuteBars() >= 1800; }, 30000)) << fiveMinuteBars();
  EXPECT_TRUE(ProcessUntil([&] { return !detail->GetCycle(0).m_aStates.IsEmpty(); }, 30000));
  page->DestroyWindow();
  iotest::DrainPosted();
}

}  // namespace
