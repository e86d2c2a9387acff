// The frame's ways to the K-line view's indicators, through a real frame with the shipped K-line page: the
// keyboard wizard's indicator choice, the feature bar's indicator services and the tips commands.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "app/FeatureBarServices.h"
#include "app/MainFrame.h"
#include "common/HotKey.h"
#include "controls/toolbar/TBWndButton.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "ioview/CfmManager.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewDuoGuTongLie.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "ioview/KLineFormulaChooser.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "platform/gui/WinApp.h"
#include "tests/common/TempWorkDir.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

// The special tools' names are loaded as the frame loads them at its creation, before any test runs: the frame
// copies the table once, on first use.
class CHandOffFeatureTable : public ::testing::Environment
{
public:
  void SetUp() override { CMainFrame::LoadSpecialTools(); }
};
const ::testing::Environment* const kHandOffFeatureTable =
    ::testing::AddGlobalTestEnvironment(new CHandOffFeatureTable);

void HandOffDrain()
{
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

std::string HandOffIndex(const std::string& name, unsigned flag)
{
  return "<index id=\"" + name + "\" content=\"a:c;\" often=\"1\" flag=\"" + std::to_string(flag) + "\" />";
}

class KLineHandOffTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    using namespace formula_lib_test;
    CIoViewBase::SetIoViewActive(nullptr);
    WriteFile(lib.Path(&T_FormularPaths::m_strSys),
              PlainFile({Technical("技术指标公式", "趋势型",
                                   HandOffIndex("MA", 0x10FFFF) + HandOffIndex("BOLL", 0x10FFFF) +
                                       HandOffIndex("MACD", 0x20FFFF) + HandOffIndex("KDJ", 0x20FFFF) +
                                       HandOffIndex("RSI", 0x20FFFF) + HandOffIndex("VOL", 0x20FFFF) +
                                       HandOffIndex("大盘逃顶", 0x10FFFF)),
                         OneLevel("交易系统", 3, Index("TRDSYS", "enterlong:c>o;"))}));
    lib.Load();
    CFormularLib::SetInstance(lib.m_pLib.get());
    store.Init(nullptr);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frametest::CopyShippedPages({"K线分析", "分时走势", "多股同列"});
    frame = frametest::StartFrame(&hub.hub, 1200, 800);
    ASSERT_NE(frame, nullptr);
    CCfmManager::Instance().SetAppName(L"qlnx");
    CCfmManager::Instance().Initialize(L"trader");
  }
  void TearDown() override
  {
    SetKLineFormulaChooser(nullptr);
    frametest::StopFrame(frame);
    CCfmManager::Instance().Reset();
    CIoViewBase::SetIoViewActive(nullptr);
    CFormularLib::SetInstance(nullptr);
  }
  // The K-line page's view with a merchandise, opened as the keyboard wizard's indicator choice opens it.
  CIoViewKLine* KLineWithIndicator(const wchar_t* name)
  {
    auto* key = new CHotKey;
    key->m_eHotKeyType = CHotKey::EHKTIndex;
    key->m_StrParam1 = name;
    frame->SendMessage(UM_MainFrame_KeyboardWizard, reinterpret_cast<WPARAM>(key), 0);
    CIoViewKLine* kline = KLineOfActivePage();
    return kline && kline->GetMerch() ? kline : nullptr;
  }
  CIoViewKLine* KLineOfActivePage()
  {
    return dynamic_cast<CIoViewKLine*>(frame->FindIoViewInPage(33351, frame->GetActivePage(), FALSE, FALSE, -1));
  }

  formula_lib_test::LibFolder lib;
  TempWorkDir folder;
  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(KLineHandOffTest, WizardIndicatorOpensTheKLinePageAndShowsIt)
{
  auto* key = new CHotKey;
  key->m_eHotKeyType = CHotKey::EHKTIndex;
  key->m_StrParam1 = L"MACD";
  key->m_StrSummary = L"MACD";
  frame->SendMessage(UM_MainFrame_KeyboardWizard, reinterpret_cast<WPARAM>(key), 0);
  CIoViewKLine* kline = KLineOfActivePage();
  ASSERT_NE(kline, nullptr);
  // A merchandise was given to the empty chart, and the indicator shows in it.
  EXPECT_NE(kline->GetMerch(), nullptr);
  EXPECT_NE(kline->FindIndexByName(L"MACD"), nullptr);
}

TEST_F(KLineHandOffTest, FeatureServicesAndTipsCommandsReachTheView)
{
  auto* key = new CHotKey;
  key->m_eHotKeyType = CHotKey::EHKTIndex;
  key->m_StrParam1 = L"KDJ";
  frame->SendMessage(UM_MainFrame_KeyboardWizard, reinterpret_cast<WPARAM>(key), 0);
  CIoViewKLine* kline = KLineOfActivePage();
  ASSERT_NE(kline, nullptr);
  ASSERT_NE(kline->GetMerch(), nullptr);

  // The feature bar's services: on, listed, then replaced by the general one.
  CFeatureBarServices services(frame.get());
  services.ShowIndexByName(kline, L"BOLL");
  std::vector<CString> shown;
  services.GetShownIndexNames(kline, shown);
  EXPECT_NE(std::find(shown.begin(), shown.end(), CString(L"BOLL")), shown.end());
  EXPECT_TRUE(frame->IsIndicatorShownInKLine(L"BOLL", 0));
  services.ReplaceIndexByName(kline, L"BOLL", L"MA");
  EXPECT_EQ(kline->FindIndexByName(L"BOLL"), nullptr);
  EXPECT_NE(kline->FindIndexByName(L"MA"), nullptr);
  EXPECT_FALSE(frame->IsIndicatorShownInKLine(L"BOLL", 0));

  // 35104 through the frame reaches the trading-system chooser of the active K-line view; 35105 clears it.
  static int s_modes = 0;
  s_modes = 0;
  SetKLineFormulaChooser([](CWnd*, int mode) {
    s_modes = mode;
    return GetChartFormulaEngine()->FindFormular(L"TRDSYS");
  });
  ASSERT_EQ(frame->GetActiveIoView(), kline);
  frame->SendMessage(WM_COMMAND, 35104, 0);
  HandOffDrain();
  EXPECT_EQ(s_modes, 3);
  CStringArray names;
  kline->GetShownIndexNames(names);
  EXPECT_TRUE(CIoViewChart::ContainsName(L"TRDSYS", names));
  frame->SendMessage(WM_COMMAND, 35105, 0);
  HandOffDrain();
  kline->GetShownIndexNames(names);
  EXPECT_FALSE(CIoViewChart::ContainsName(L"TRDSYS", names));
}

TEST_F(KLineHandOffTest, FeatureButtonAndSpecialToolTurnTheirIndicatorOnAndBackToTheGeneralOne)
{
  CIoViewKLine* kline = KLineWithIndicator(L"MACD");
  ASSERT_NE(kline, nullptr);
  auto* bar = dynamic_cast<CTBWndSpecial*>(frame->GetReBar().GetBandChild(frame->GetSpecialBarBand()));
  ASSERT_NE(bar, nullptr);
  CTBWndButton* button = bar->FindButtonById(258);
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->GetCaption(), CString(L"大盘逃顶"));
  auto click = [&] {
    const CPoint centre = button->GetRect().CenterPoint();
    QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
    HandOffDrain();
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  };
  // Button 258: its indicator into the main chart, the button checked; pressed again, "MA" in its place.
  click();
  EXPECT_NE(kline->FindIndexByName(L"大盘逃顶"), nullptr);
  EXPECT_TRUE(button->GetCheck());
  click();
  EXPECT_EQ(kline->FindIndexByName(L"大盘逃顶"), nullptr);
  EXPECT_NE(kline->FindIndexByName(L"MA"), nullptr);
  EXPECT_FALSE(button->GetCheck());

  // The special tool 35109 bound to the same indicator by the supplied table, its check following.
  ASSERT_EQ(GetFeatureString(35109), CString(L"大盘逃顶"));
  auto checked = [&] {
    CCmdUI ui(35109, FALSE, FALSE, CString());
    frame->OnUpdateCmdUI(&ui);
    return ui.m_nCheck;
  };
  EXPECT_EQ(checked(), 0);
  frame->SendMessage(WM_COMMAND, 35109, 0);
  HandOffDrain();
  EXPECT_NE(kline->FindIndexByName(L"大盘逃顶"), nullptr);
  EXPECT_EQ(checked(), 1);
  frame->SendMessage(WM_COMMAND, 35109, 0);
  HandOffDrain();
  EXPECT_EQ(kline->FindIndexByName(L"大盘逃顶"), nullptr);
  EXPECT_NE(kline->FindIndexByName(L"MA"), nullptr);
  EXPECT_EQ(checked(), 0);
}

TEST_F(KLineHandOffTest, BringingAViewToTheTopShowsItsTabAndActivatesItsPageAndMainView)
{
  CIoViewKLine* kline = KLineWithIndicator(L"MACD");
  ASSERT_NE(kline, nullptr);
  CMPIChildFrame* klinePage = frame->GetActivePage();
  CIoViewManager* container = kline->GetIoViewManager();
  ASSERT_NE(container, nullptr);
  EXPECT_TRUE(kline->IsActiveIoView());
  // A second view in the K-line's container takes its tab; another page comes in front.
  CIoViewBase* other = frame->CreateIoView(33350, TRUE, container);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, kline);
  ASSERT_EQ(container->GetActiveIoView(), other);
  EXPECT_FALSE(kline->IsActiveIoView());
  EXPECT_TRUE(other->IsActiveIoView());
  ASSERT_NE(frame->OpenNewPage(TRUE), nullptr);
  HandOffDrain();
  ASSERT_NE(frame->GetActivePage(), klinePage);

  kline->BringToTop(CString());
  HandOffDrain();
  EXPECT_EQ(frame->GetActivePage(), klinePage);
  EXPECT_EQ(container->GetActiveIoView(), kline);
  EXPECT_TRUE(kline->IsActiveIoView());
  EXPECT_FALSE(other->IsActiveIoView());
  EXPECT_EQ(frame->GetActiveIoView(), kline);
}

TEST_F(KLineHandOffTest, MultiStockPageTakesOverTheKLineAndOpensItsActiveCell)
{
  auto* key = new CHotKey;
  key->m_eHotKeyType = CHotKey::EHKTIndex;
  key->m_StrParam1 = L"MACD";
  frame->SendMessage(UM_MainFrame_KeyboardWizard, reinterpret_cast<WPARAM>(key), 0);
  CIoViewKLine* kline = KLineOfActivePage();
  ASSERT_NE(kline, nullptr);
  CMerch* first = kline->GetMerch();
  ASSERT_NE(first, nullptr);
  kline->SetIntervalAll(ENTIWeek);

  // 46072 from the K-line page: the page opens and its grid takes the K-line view over.
  frame->SendMessage(WM_COMMAND, 46072, 0);
  HandOffDrain();
  CMPIChildFrame* page = frame->GetActivePage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCfmName(), CString(L"多股同列"));
  auto* grid = dynamic_cast<CIoViewDuoGuTongLie*>(frame->FindIoViewInPage(33370, page, FALSE, FALSE, -1));
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->GetChildType(), CIoViewDuoGuTongLie::KChildKLine);
  EXPECT_EQ(grid->GetKLineCell(0)->GetMerch(), first);
  EXPECT_EQ(grid->GetKLineCell(0)->GetMainInterval(), ENTIWeek);
  EXPECT_NE(grid->GetKLineCell(0)->FindIndexByName(L"MACD"), nullptr);
  // While the grid is the active view it receives the keyboard wizard's choices.
  ASSERT_EQ(frame->GetActiveIoView(), grid);
  EXPECT_EQ(frame->GetKeyboardWizardOwner(), grid);

  // 46072 on the open page: the active cell's merchandise goes to the K-line page.
  CMerch* second = grid->GetKLineCell(1)->GetMerch();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  grid->SetActiveChild(1);
  frame->SendMessage(WM_COMMAND, 46072, 0);
  HandOffDrain();
  CIoViewKLine* shown = KLineOfActivePage();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"K线分析"));
  EXPECT_EQ(shown->GetMerch(), second);
  EXPECT_NE(frame->GetKeyboardWizardOwner(), grid);
}

}  // namespace
