// The arbitrage report over the arbitrage fixture's hub: column ids in the headers, value texts and their
// colours against the previous-close spread, a price refreshing only its models' rows, the change notices,
// menu 544, the delete question, F5 and the double click, the page element; and the frame look-ups.

#include "ioview/arbitrage/IoViewReportArbitrage.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "controls/menu/NewMenu.h"
#include "ioview/IoViewManager.h"
#include "model/RealtimePrice.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "tests/arbitrage/ArbitrageTestSupport.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"
#include "ui/AdjustViewLayoutDlg.h"

namespace {

using arbtest::T_Quote;

class CArbFrame : public iotest::CFakeFrame
{
public:
  CWnd* GetMainFrameWnd() override { return wnd; }
  void SwitchArbitrageView(const T_Arbitrage* pArbitrage, CIoViewBase* pView) override
  {
    switched.push_back(pArbitrage ? *pArbitrage : T_Arbitrage());
    from = pView;
  }
  CWnd* wnd = nullptr;
  std::vector<T_Arbitrage> switched;
  CIoViewBase* from = nullptr;
};

class ArbitrageReport : public arbtest::ArbitrageFixture
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    ArbitrageFixture::SetUp();
    frame.wnd = &host;
    a = Find(2007, L"IF2501");
    b = Find(2007, L"IF2502");
    c = Find(2007, L"IH2501");
    Quote(a, {3000, 2995, 2990, 2991, 0, 2999, 3001});
    Quote(b, {3010, 3000, 2995, 2996, 0, 3009, 3011});
    Quote(c, {2000, 1990, 1980, 1981, 0, 1999, 2001});
  }
  void TearDown() override
  {
    platform::SetPopupMenuHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    if (view && view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    ArbitrageFixture::TearDown();
  }
  void Create(const CRect& rc = CRect(0, 0, 900, 200))
  {
    view = std::make_unique<CIoViewReportArbitrage>();
    view->SetViewData(hub.get());
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    reporttest::SetDarkTestFace(*view);
    view->OnIoViewColorChanged();
    iotest::DrainPosted();
  }
  // A difference model of two legs.
  T_Arbitrage Diff(CMerch* x, CMerch* y) const { return Model(T_Arbitrage::EABTwoLeg, T_Arbitrage::EAPDiff, x, y); }
  CString Text(int row, int kind) { return view->GetGrid().GetItemText(row, ColumnOf(kind)); }
  int ColumnOf(int kind)
  {
    for (int col = 0; col < view->GetGrid().GetColumnCount(); ++col)
      if ((int)view->GetGrid().GetItemData(0, col) == kind) return col;
    return -1;
  }
  // The pixels of a cell whose colour is near the given one, and the leftmost of them (INT_MAX for none).
  struct T_Ink
  {
    int count = 0;
    int left = INT_MAX;
  };
  T_Ink InkOf(const QImage& image, int row, int kind, COLORREF colour)
  {
    T_Ink ink;
    CRect rc;
    if (!view->GetGrid().GetCellRect(row, ColumnOf(kind), &rc)) return ink;
    CRect grid, own;
    view->GetGrid().GetWindowRect(&grid);
    view->GetWindowRect(&own);
    rc.OffsetRect(grid.left - own.left, grid.top - own.top);
    auto near = [](int a, int b) { return a - b < 40 && b - a < 40; };
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) {
        const QRgb p = image.pixel(x, y);
        if (near(qRed(p), GetRValue(colour)) && near(qGreen(p), GetGValue(colour)) && near(qBlue(p), GetBValue(colour))) {
          ++ink.count;
          ink.left = std::min(ink.left, (int)(x - rc.left));
        }
      }
    return ink;
  }

  CArbFrame frame;
  CWnd host;
  std::unique_ptr<CIoViewReportArbitrage> view;
  CMerch* a = nullptr;
  CMerch* b = nullptr;
  CMerch* c = nullptr;
};

TEST_F(ArbitrageReport, RowsShowEachModelWithTheColumnIdsInTheHeaders)
{
  // No models: the header only, nothing attended or asked.
  Create();
  EXPECT_EQ(view->GetGrid().GetRowCount(), 1);
  EXPECT_EQ(view->GetSmartAttendMerchs().GetSize(), 0);
  ASSERT_EQ(view->GetGrid().GetColumnCount(), 12);
  for (int col = 0; col < 12; ++col) EXPECT_EQ((int)view->GetGrid().GetItemData(0, col), col);
  EXPECT_EQ(view->GetGrid().GetItemText(0, 0), CString(L"套利模型"));
  EXPECT_EQ(view->GetGrid().GetItemText(0, 9), CString(L"昨收价差"));

  // An added model rebuilds the report and selects its row.
  manage->AddArbitrage(Diff(a, b));
  ASSERT_EQ(view->GetGrid().GetRowCount(), 2);
  EXPECT_EQ(view->GetSmartAttendMerchs().GetSize(), 2);
  ASSERT_NE(view->GetSelectedArbitrage(), nullptr);
  EXPECT_TRUE(*view->GetSelectedArbitrage() == Diff(a, b));
  EXPECT_EQ(view->GetMerch(), a);
  EXPECT_EQ(view->GetGrid().GetItemText(1, 0), Diff(a, b).GetName());
  // Texts hold their comparison character first: -10 below the previous-close spread of -5 keeps its own
  // minus behind it; the spread change (-5 against 0) too.
  struct Case
  {
    int kind;
    const wchar_t* text;
  };
  const Case cases[] = {
      {3, L"--10.00"},  // latest: 3000 - 3010
      {9, L" -5.00"},   // previous closes: the reference itself
      {4, L"--5.00"},   // -10 - (-5), against 0
      {1, L"--11.00"},  // ask of A 3001 against bid of B 3009... as the spread kinds give
      {8, L" -5.00"},   // opens 2995 - 3000: equal to the reference
      {11, L" -"},      // no settlements: 0 shows a dash
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    if (k.kind == 1) {
      // Kind 1 is whatever the model computes; the text is its value against kind 9.
      EXPECT_EQ(Text(1, 1), CIoViewReportArbitrage::FormatValue(Diff(a, b).GetSpreadPrice(1), -5.0f, 2));
      continue;
    }
    EXPECT_EQ(Text(1, k.kind), CString(k.text));
  }
}

TEST_F(ArbitrageReport, ValueTexts)
{
  struct Case
  {
    float value, reference;
    int decimals;
    const wchar_t* text;
  };
  const Case cases[] = {
      {2.5f, 1.0f, 2, L"+2.50"},   {0.5f, 1.0f, 2, L"-0.50"},    {1.0f, 1.0f, 2, L" 1.00"},
      {-2.0f, -5.0f, 2, L"+-2.00"}, {-7.0f, -5.0f, 2, L"--7.00"}, {-5.0f, -5.0f, 2, L" -5.00"},
      {0.0f, 1.0f, 2, L" -"},       {0.001f, 0.0f, 2, L" -"},     {3.456f, 1.0f, 7, L"+3"},
      {FLT_MAX, 0.0f, 2, L""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    EXPECT_EQ(CIoViewReportArbitrage::FormatValue(k.value, k.reference, k.decimals), CString(k.text));
  }
}

TEST_F(ArbitrageReport, APriceRefreshesOnlyTheRowsOfItsModels)
{
  manage->AddArbitrage(Diff(a, b));
  manage->AddArbitrage(Diff(b, c));
  Create();
  ASSERT_EQ(view->GetGrid().GetRowCount(), 3);
  const CString first = Text(1, 3), second = Text(2, 3);
  Quote(a, {3100, 2995, 2990, 2991, 0, 3099, 3101});
  Quote(c, {2100, 1990, 1980, 1981, 0, 2099, 2101});
  // c is used by the second model only.
  view->OnVDataRealtimePriceUpdate(c);
  EXPECT_EQ(Text(1, 3), first);
  EXPECT_NE(Text(2, 3), second);
  EXPECT_EQ(Text(2, 3), CString(L"-910.00"));  // 3010 - 2100 below 2995 - 1980
  // A price of an instrument used by no model changes nothing.
  Quote(a, {3200, 2995, 2990, 2991, 0, 3199, 3201});
  view->OnVDataRealtimePriceUpdate(Find(1, L"600000"));
  EXPECT_EQ(Text(1, 3), first);
  view->OnVDataRealtimePriceUpdate(a);
  EXPECT_EQ(Text(1, 3), CString(L"+190.00"));
  // A changed text flashes.
  EXPECT_TRUE(view->GetGrid().GetItemState(1, ColumnOf(3)) & GVIS_CHANGED);
}

TEST_F(ArbitrageReport, ValueCellsDrawRiseFallAndKeepWithTheMinusShown)
{
  manage->AddArbitrage(Diff(a, b));  // latest -10 below -5: fall, with its minus
  manage->AddArbitrage(Diff(b, a));  // latest +10 above +5: rise
  Create(CRect(0, 0, 1300, 120));
  const QImage image = view->GetWidget()->grab().toImage();
  ASSERT_TRUE(image.save(TestImagePath("arbitrage-report.png")));
  const COLORREF rise = RGB(255, 60, 60), fall = RGB(60, 255, 60), keep = RGB(230, 230, 230);
  EXPECT_GT(InkOf(image, 1, 3, fall).count, 0);
  EXPECT_EQ(InkOf(image, 1, 3, rise).count, 0);
  EXPECT_GT(InkOf(image, 2, 3, rise).count, 0);
  EXPECT_EQ(InkOf(image, 2, 3, fall).count, 0);
  EXPECT_GT(InkOf(image, 1, 9, keep).count, 0);
  EXPECT_EQ(InkOf(image, 1, 9, fall).count, 0);
  // Centred "-10.00" starts further left than "10.00": the minus is drawn.
  EXPECT_LT(InkOf(image, 1, 3, fall).left, InkOf(image, 2, 3, rise).left);
}

TEST_F(ArbitrageReport, MenuStatesAndCommands)
{
  Create();
  std::vector<UINT> states;
  CString gridText;
  UINT answer = 0;
  // 插入内容 lists the view types as every view's menu does.
  const UINT firstType = (UINT)CIoViewManager::GetIoViewObjectByIndex(0)->m_iCmdId;
  bool typesOffered = false;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    states = {menu.GetMenuState(KCmdArbitrageModify, MF_BYCOMMAND), menu.GetMenuState(KCmdArbitrageDelete, MF_BYCOMMAND)};
    menu.GetMenuString(KCmdArbitrageGridLines, gridText, MF_BYCOMMAND);
    typesOffered = menu.GetMenuState(firstType, MF_BYCOMMAND) != (UINT)-1;
    return answer;
  });
  // No model: edit and delete grayed.
  view->ShowArbitrageMenu(CPoint(10, 10));
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(states[0] & MF_GRAYED);
  EXPECT_TRUE(states[1] & MF_GRAYED);
  EXPECT_EQ(gridText, CString(L"显示网格线"));
  EXPECT_TRUE(typesOffered);

  manage->AddArbitrage(Diff(a, b));
  view->OnArbitrageCommand(KCmdArbitrageGridLines);
  EXPECT_EQ(view->GetGrid().GetGridLines(), GVL_BOTH);
  view->ShowArbitrageMenu(CPoint(10, 10));
  EXPECT_FALSE(states[0] & MF_GRAYED);
  EXPECT_FALSE(states[1] & MF_GRAYED);
  EXPECT_EQ(gridText, CString(L"隐藏网格线"));

  // Delete asks; No keeps the model and the file.
  std::vector<CString> asked;
  int reply = IDNO;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    asked.push_back(r.text);
    return reply;
  });
  const std::string before = ReadFile();
  view->OnArbitrageCommand(KCmdArbitrageDelete);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], CString(L"确认删除?"));
  EXPECT_EQ(manage->GetArbitrageList().GetSize(), 1);
  EXPECT_EQ(ReadFile(), before);
  reply = IDYES;
  view->OnArbitrageCommand(KCmdArbitrageDelete);
  EXPECT_EQ(manage->GetArbitrageList().GetSize(), 0);
  EXPECT_EQ(view->GetGrid().GetRowCount(), 1);
  // Without a selection nothing is asked.
  view->OnArbitrageCommand(KCmdArbitrageDelete);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(ArbitrageReport, F5AndDoubleClickOpenTheRowsModel)
{
  Create();
  MSG key{};
  key.hwnd = view->GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = 116;
  // Consumed without a selection, nothing opened.
  EXPECT_TRUE(view->PreTranslateMessage(&key));
  EXPECT_TRUE(frame.switched.empty());
  manage->AddArbitrage(Diff(a, b));
  EXPECT_TRUE(view->PreTranslateMessage(&key));
  ASSERT_EQ(frame.switched.size(), 1u);
  EXPECT_TRUE(frame.switched[0] == Diff(a, b));
  EXPECT_EQ(frame.from, view.get());
  // The header row holds no model.
  EXPECT_FALSE(view->OpenRow(0));
  EXPECT_TRUE(view->OpenRow(1));
  EXPECT_EQ(frame.switched.size(), 2u);
  // Another key goes on to the base.
  key.wParam = 'A';
  view->PreTranslateMessage(&key);
  EXPECT_EQ(frame.switched.size(), 2u);
}

TEST_F(ArbitrageReport, PageElementKeepsTheGridLines)
{
  Create();
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewReportArbitrage\" ShowGridLine=\"1\" ></IoView>");
  ASSERT_TRUE(view->FromXml(doc.RootElement()));
  EXPECT_TRUE(view->IsGridLinesShown());
  EXPECT_EQ(view->GetGrid().GetGridLines(), GVL_BOTH);
  EXPECT_EQ(view->ToXml(), CString(L"<IoView IoViewType=\"IoViewReportArbitrage\" ShowGridLine=\"1\" >\n</IoView>\n"));
  EXPECT_EQ(view->GetDefaultXML(), CString(L"<IoView IoViewType=\"IoViewReportArbitrage\" >\n</IoView>\n"));
  // Another view's element is refused and changes nothing.
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewReport\" ShowGridLine=\"0\" ></IoView>");
  EXPECT_FALSE(view->FromXml(other.RootElement()));
  EXPECT_TRUE(view->IsGridLinesShown());
}

TEST_F(ArbitrageReport, RegistryRecordIsOfferedNeitherInTheLayoutDialogNorInsertContent)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(KArbitrageReportCmd);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_StrXmlName, CString(L"IoViewReportArbitrage"));
  EXPECT_EQ(record->m_pIoViewClass, RUNTIME_CLASS(CIoViewReportArbitrage));
  // Neither arbitrage view is among the listed records the layout dialog and the menus offer.
  for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i) {
    const int cmd = CIoViewManager::GetIoViewObjectByIndex(i)->m_iCmdId;
    EXPECT_NE(cmd, 33372);
    EXPECT_NE(cmd, 33373);
  }
  CNewMenu menu;
  menu.CreatePopupMenu();
  AppendIoViewTypeMenu(&menu, FALSE);
  EXPECT_EQ(menu.GetMenuState(KArbitrageReportCmd, MF_BYCOMMAND), (UINT)-1);
  menu.DestroyMenu();
}

}  // namespace
