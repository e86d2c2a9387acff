// The style settings dialog: what it shows at opening, palette switching, colour edits from the tree, font
// hand-overs and their range, Cancel keeping what changed at once, OK, and how the preview looks.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "app/MainFrame.h"
#include "common/CommandIds.h"
#include "ioview/FaceChemeMgr.h"
#include "ioview/IoViewManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewKLine.h"
#include "tests/ioview/IoViewStandIn.h"
#include "platform/gui/DC.h"
#include "platform/gui/MDIChildWnd.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ui/RenderChecks.h"
#include "ui/DlgSetupSysFaceCheme.h"

namespace {

constexpr int KKLineIndex = 2;  // a stand-in record: the views of one type whose face spreads by type

// The main window as the dialog sees it: it records what is posted to it.
class CPostSink : public CWnd
{
public:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    if (message >= 0x504 && message <= 0x506) posts.push_back({message, wParam});
    if (message == WM_PAINT && wParam == 0 && lParam == 0 && !painted) painted = true;
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  }
  std::vector<std::pair<UINT, WPARAM>> posts;
  bool painted = false;
};

class CSinkFrame : public iotest::CFakeFrame
{
public:
  CWnd* GetMainFrameWnd() override { return sink; }
  CWnd* sink = nullptr;
};

// Puts the scheme manager's palettes back after each test: the dialog works on the process's palettes.
class CPaletteGuard
{
public:
  CPaletteGuard()
  {
    CFaceChemeMgr* mgr = CFaceChemeMgr::Instance();
    for (int i = 0; i < mgr->GetGroupCount(); ++i) saved.push_back(*mgr->GetGroupAt(i));
    current = mgr->GetCurPalette();
  }
  ~CPaletteGuard()
  {
    CFaceChemeMgr* mgr = CFaceChemeMgr::Instance();
    for (int i = 0; i < mgr->GetGroupCount() && i < (int)saved.size(); ++i) *mgr->GetGroupAt(i) = saved[(size_t)i];
    mgr->SetCurPalette(current);
  }
  std::vector<CFaceChemeGroup> saved;
  int current = 0;
};

COLORREF PaletteColour(int palette, int sysColour)
{
  return (COLORREF)CFaceChemeMgr::Instance()->GetGroupAt(palette)->GetColorByKey(CFaceScheme::GetPaletteItemKey(sysColour), false).Color;
}

class DlgSetupSysFaceChemeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    store.Init(nullptr);
    ASSERT_TRUE(sink.CreateEx(0, nullptr, L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    frame.sink = &sink;
    view.SetViewData(&hub.hub);
    // Colours no palette has, so every change shows.
    for (int i = 0; i < ESCCount; ++i) view.SetIoViewColor(i, RGB(10 + i, 20, 30));
    view.SetUseFaceCheme(CFaceChemeMgr::KPaletteDarkBlue);
    CFaceChemeMgr::Instance()->SetCurPalette(CFaceChemeMgr::KPaletteWhite);
  }
  void TearDown() override
  {
    if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    sink.DestroyWindow();
  }
  void Open(CIoViewBase* pView)
  {
    dlg = std::make_unique<CDlgSetupSysFaceCheme>();
    dlg->SetIoView(pView);
    ASSERT_TRUE(dlg->Create(CDlgSetupSysFaceCheme::IDD, nullptr));
    dlg->ShowWindow(SW_SHOWNA);
  }
  void Choose(CComboBox& combo, int index)
  {
    combo.SetCurSel(index);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELENDOK), (LPARAM)combo.m_hWnd);
  }
  // Handles the posted messages; the sink has them once the queue is empty.
  void Deliver()
  {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  std::vector<UINT> PostedMessages() const
  {
    std::vector<UINT> out;
    for (const auto& p : sink.posts) out.push_back(p.first);
    return out;
  }

  CPaletteGuard guard;
  CFaceScheme store;
  iotest::CTestHub hub;
  CPostSink sink;
  CSinkFrame frame;
  CIoViewKLine view;  // view kind 2
  std::unique_ptr<CDlgSetupSysFaceCheme> dlg;
};

TEST_F(DlgSetupSysFaceChemeTest, OpensOnTheViewsPaletteColoursAndFonts)
{
  store.FaceEffectRange = EFERSameGroupIoView;
  Open(&view);
  EXPECT_EQ(dlg->GetPaletteIndex(), CFaceChemeMgr::KPaletteDarkBlue);
  EXPECT_EQ(dlg->GetPaletteCombo().GetCurSel(), CFaceChemeMgr::KPaletteDarkBlue);
  EXPECT_EQ(dlg->GetPaletteCombo().GetCount(), CFaceChemeMgr::Instance()->GetGroupCount());
  EXPECT_EQ(dlg->GetRangeCombo().GetCurSel(), EFERSameGroupIoView);
  EXPECT_EQ(CFaceChemeMgr::Instance()->GetCurPalette(), CFaceChemeMgr::KPaletteDarkBlue);
  EXPECT_EQ(dlg->GetViewKind(), 2);  // K-line
  for (int i = 0; i < ESCCount; ++i) EXPECT_EQ(dlg->GetWorkingColors()[i], view.GetIoViewColor(i)) << i;
  // The tree shows the palette with the view's colours written into it.
  EXPECT_EQ(dlg->GetTree().GetItemText(dlg->GetTree().GetRootItem()), dlg->GetPaletteGroup()->GetName());
  EXPECT_EQ(PaletteColour(CFaceChemeMgr::KPaletteDarkBlue, ESCBackground), view.GetIoViewColor(ESCBackground));
  EXPECT_EQ(dlg->GetFontTargetCombo().GetCurSel(), 0);
  EXPECT_EQ(dlg->GetBoldBox().GetCheck(), BST_UNCHECKED);
  CString size;
  dlg->GetSizeCombo().GetLBText(dlg->GetSizeCombo().GetCurSel(), size);
  EXPECT_EQ((int)std::wcstol(size.GetString(), nullptr, 10), FontHeightToPoints(view.GetIoViewFont(0)->lfHeight, store.GetLogPixelsY()));
}

TEST_F(DlgSetupSysFaceChemeTest, ViewKindAndEmptyDialog)
{
  // A view class without a registry record counts as kind 0.
  iotest::CTestView plain;
  EXPECT_EQ(CDlgSetupSysFaceCheme::ViewKindOf(&plain), 0);
  EXPECT_EQ(CDlgSetupSysFaceCheme::ViewKindOf(nullptr), 0);
  // Without a view the dialog stays empty and OK hands nothing over.
  Open(nullptr);
  EXPECT_EQ(dlg->GetPaletteCombo().GetCount(), 0);
  EXPECT_EQ(dlg->GetTree().GetRootItem(), nullptr);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  Deliver();
  EXPECT_TRUE(sink.posts.empty());
}

TEST_F(DlgSetupSysFaceChemeTest, APaletteIdNamingNoPaletteOpensOnTheCurrentOne)
{
  // A page file may carry any number as the view's palette id.
  view.SetUseFaceCheme(9);
  Open(&view);
  EXPECT_EQ(dlg->GetPaletteIndex(), CFaceChemeMgr::KPaletteWhite);
  EXPECT_EQ(CFaceChemeMgr::Instance()->GetCurPalette(), CFaceChemeMgr::KPaletteWhite);
  EXPECT_EQ(dlg->GetPaletteGroup(), CFaceChemeMgr::Instance()->GetGroupAt(CFaceChemeMgr::KPaletteWhite));
}

TEST_F(DlgSetupSysFaceChemeTest, TheBoldBoxMakesEveryPreviewTextBold)
{
  std::vector<COLORREF> colours(ESCCount);
  store.ReadPaletteColors(colours.data(), CFaceChemeMgr::KPaletteWhite, TRUE);
  for (int i = 0; i < ESCCount; ++i) view.SetIoViewColor(i, colours[(size_t)i]);
  Open(&view);
  for (int i = 0; i < ESFCount; ++i) EXPECT_NE(dlg->GetWorkingFonts()[i].lfWeight, FW_BOLD);
  // Text pixels (far from the background) in the rows of the preview's table.
  auto textPixels = [this] {
    QWidget* top = dlg->GetWidget();
    const QImage image = top->grab().toImage();
    const QRect preview = renderchecks::RectIn(dlg->GetDlgItem(CDlgSetupSysFaceCheme::IDC_PREVIEW)->GetWidget(), top);
    const QColor back(GetRValue(dlg->GetWorkingColors()[ESCBackground]), GetGValue(dlg->GetWorkingColors()[ESCBackground]),
                      GetBValue(dlg->GetWorkingColors()[ESCBackground]));
    int count = 0;
    for (int y = preview.top() + 195; y < preview.top() + 262; ++y)
      for (int x = preview.left() + 12; x < preview.left() + 62; ++x)
      {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) + std::abs(c.blue() - back.blue()) > 150) ++count;
      }
    return count;
  };
  const int plain = textPixels();
  dlg->GetBoldBox().SetCheck(BST_CHECKED);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSetupSysFaceCheme::IDC_BOLD, BN_CLICKED), 0);
  const int bold = textPixels();
  EXPECT_GT(plain, 0);
  EXPECT_GT(bold, plain + plain / 10);
}

TEST_F(DlgSetupSysFaceChemeTest, PaletteChoices)
{
  Open(&view);
  const std::vector<COLORREF> atOpen(dlg->GetWorkingColors(), dlg->GetWorkingColors() + ESCCount);
  Choose(dlg->GetFontTargetCombo(), 2);
  ASSERT_EQ(dlg->GetFontTarget(), 2);

  // The palette already current changes nothing, not even the font target.
  Choose(dlg->GetPaletteCombo(), CFaceChemeMgr::KPaletteDarkBlue);
  EXPECT_EQ(dlg->GetFontTarget(), 2);
  EXPECT_EQ(std::vector<COLORREF>(dlg->GetWorkingColors(), dlg->GetWorkingColors() + ESCCount), atOpen);

  // Another built-in palette: its colours, then those of the view kind's member scheme; target back to 0.
  // The K-line scheme of the black palette is given a background of its own, which must win.
  CFaceChemeGroup* black = CFaceChemeMgr::Instance()->GetGroupAt(CFaceChemeMgr::KPaletteBlack);
  const CViewFaceCheme* klineScheme = black->FindScheme(2);
  int backgroundItem = -1;
  for (int i = 0; i < klineScheme->GetColorCount(); ++i)
    if (CFaceScheme::GetSysColorIndex(klineScheme, i) == ESCBackground) backgroundItem = i;
  ASSERT_GE(backgroundItem, 0);
  T_SysColorObject own = klineScheme->GetColor(backgroundItem);
  own.Color = (int)RGB(9, 8, 7);
  black->SetColor(own);
  Choose(dlg->GetPaletteCombo(), CFaceChemeMgr::KPaletteBlack);
  EXPECT_EQ(dlg->GetFontTarget(), 0);
  EXPECT_EQ(dlg->GetFontTargetCombo().GetCurSel(), 0);
  EXPECT_EQ(view.GetUseFaceCheme(), CFaceChemeMgr::KPaletteBlack);
  EXPECT_EQ(CFaceChemeMgr::Instance()->GetCurPalette(), CFaceChemeMgr::KPaletteBlack);
  EXPECT_EQ(dlg->GetTree().GetItemText(dlg->GetTree().GetRootItem()),
            CFaceChemeMgr::Instance()->GetGroupAt(CFaceChemeMgr::KPaletteBlack)->GetName());
  std::vector<COLORREF> expected(ESCCount);
  store.ReadPaletteColors(expected.data(), CFaceChemeMgr::KPaletteBlack, TRUE);
  store.ApplyKindColors(expected.data(), 2, CFaceChemeMgr::KPaletteBlack);
  EXPECT_EQ(std::vector<COLORREF>(dlg->GetWorkingColors(), dlg->GetWorkingColors() + ESCCount), expected);
  EXPECT_EQ(expected[ESCBackground], RGB(9, 8, 7));

  // The custom palette brings back the colours of the opening and holds them.
  Choose(dlg->GetPaletteCombo(), CFaceChemeMgr::KPaletteCustom);
  EXPECT_EQ(std::vector<COLORREF>(dlg->GetWorkingColors(), dlg->GetWorkingColors() + ESCCount), atOpen);
  EXPECT_EQ(view.GetUseFaceCheme(), CFaceChemeMgr::KPaletteCustom);
  EXPECT_EQ(PaletteColour(CFaceChemeMgr::KPaletteCustom, ESCText), atOpen[ESCText]);
}

TEST_F(DlgSetupSysFaceChemeTest, ColourEditsFromTheTree)
{
  Open(&view);
  const CViewFaceCheme* kline = dlg->GetPaletteGroup()->FindScheme(2);
  ASSERT_NE(kline, nullptr);
  int item = -1, sysColour = -1;
  for (int i = 0; i < kline->GetColorCount() && item < 0; ++i)
    if ((sysColour = CFaceScheme::GetSysColorIndex(kline, i)) >= 0) item = i;
  ASSERT_GE(item, 0);

  struct Case
  {
    int index;            // item index in the K-line scheme
    COLORREF colour;
    bool changesWorking;  // the item stands for a view colour
  };
  const Case cases[] = {{item, RGB(1, 2, 3), true}, {kline->GetColorCount() + 5, RGB(4, 5, 6), false}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.index);
    view.SetUseFaceCheme(CFaceChemeMgr::KPaletteDarkBlue);
    const std::vector<COLORREF> before(dlg->GetWorkingColors(), dlg->GetWorkingColors() + ESCCount);
    T_SysColorObject edited = c.index < kline->GetColorCount() ? kline->GetColor(c.index) : kline->GetColor(0);
    edited.Index = c.index;
    edited.Color = (int)c.colour;
    EXPECT_EQ(dlg->SendMessage(UM_ChemeColorTree_ColorChanged, (WPARAM)&edited, CDlgSetupSysFaceCheme::IDC_TREE), 1);
    // The view's palette becomes the custom one, while the combo still shows the built-in palette.
    EXPECT_EQ(view.GetUseFaceCheme(), CFaceChemeMgr::KPaletteCustom);
    EXPECT_EQ(dlg->GetPaletteCombo().GetCurSel(), CFaceChemeMgr::KPaletteDarkBlue);
    std::vector<COLORREF> expected = before;
    if (c.changesWorking) expected[(size_t)sysColour] = c.colour;
    EXPECT_EQ(std::vector<COLORREF>(dlg->GetWorkingColors(), dlg->GetWorkingColors() + ESCCount), expected);
  }
  // The palette item took the colour.
  EXPECT_EQ((COLORREF)dlg->GetPaletteGroup()->FindScheme(2)->GetColor(item).Color, RGB(1, 2, 3));
}

TEST_F(DlgSetupSysFaceChemeTest, FontChoicesApplyOnlyRealChangesWithTheRangeShown)
{
  Open(&view);
  ASSERT_GE(dlg->GetFaceCombo().GetCount(), 2);
  CString first, second;
  dlg->GetFaceCombo().GetLBText(0, first);
  dlg->GetFaceCombo().GetLBText(1, second);
  // The view's font 0 is the first family in another letter case.
  LOGFONT lf = *view.GetIoViewFont(0);
  CString lower = first;
  lower.MakeLower();
  wcsncpy(lf.lfFaceName, lower.GetString(), LF_FACESIZE - 1);
  view.SetIoViewFont(0, lf);
  dlg->DestroyWindow();
  Open(&view);
  CFontPreviewCombo& faces = dlg->GetFaceCombo();

  const int points = FontHeightToPoints(view.GetIoViewFont(0)->lfHeight, store.GetLogPixelsY());
  const int otherSize = dlg->GetSizeCombo().FindStringExact(-1, points == 20 ? L"22" : L"20");
  const int sameSize = dlg->GetSizeCombo().FindStringExact(-1, CString(std::to_wstring(points).c_str()));
  ASSERT_GE(otherSize, 0);
  // The range combo changed without a handler: the next font change spreads with it.
  dlg->GetRangeCombo().SetCurSel(EFERSameTypeIoView);
  struct Case
  {
    CComboBox* combo;
    int index;
    bool applies;
  };
  const Case cases[] = {
      {&faces, 0, false},  // the same face in another case
      {&faces, 1, true},
      {&dlg->GetSizeCombo(), sameSize, false},
      {&dlg->GetSizeCombo(), otherSize, true},
  };
  for (const Case& c : cases)
  {
    if (c.index < 0) continue;
    SCOPED_TRACE(c.index);
    sink.posts.clear();
    store.FaceEffectRange = EFERSingleIoView;
    Choose(*c.combo, c.index);
    Deliver();
    ASSERT_EQ(PostedMessages(), c.applies ? std::vector<UINT>{0x504} : std::vector<UINT>{});
    if (c.applies)
    {
      EXPECT_EQ(sink.posts[0].second, (WPARAM)&view);
      EXPECT_EQ(store.FaceEffectRange, EFERSameTypeIoView);
    }
  }
  T_SysFont current[ESFCount];
  store.GetCurFonts(current);
  EXPECT_EQ(CString(current[0].lfFaceName), second);
  EXPECT_EQ(current[0].lfHeight, dlg->GetWorkingFonts()[0].lfHeight);
  EXPECT_NE(current[0].lfHeight, view.GetIoViewFont(0)->lfHeight);
}

TEST_F(DlgSetupSysFaceChemeTest, CancelHandsNoColoursOverAndKeepsWhatChangedAtOnce)
{
  CFaceChemeMgr* mgr = CFaceChemeMgr::Instance();
  COLORREF colorsBefore[ESCCount];
  store.GetCurColors(colorsBefore);
  Open(&view);
  Choose(dlg->GetPaletteCombo(), CFaceChemeMgr::KPaletteBlack);
  T_SysColorObject edited = dlg->GetPaletteGroup()->GetColorByKey(CFaceScheme::GetPaletteItemKey(ESCText), false);
  edited.Color = (int)RGB(7, 7, 7);
  dlg->SendMessage(UM_ChemeColorTree_ColorChanged, (WPARAM)&edited, CDlgSetupSysFaceCheme::IDC_TREE);
  const int other = dlg->GetSizeCombo().GetCurSel() == 0 ? 1 : 0;
  Choose(dlg->GetSizeCombo(), other);
  T_SysFont fontsAfterChange[ESFCount];
  store.GetCurFonts(fontsAfterChange);

  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  // The palette switch, the edited item and the view's palette id (custom after an edit) stay.
  EXPECT_EQ(mgr->GetCurPalette(), CFaceChemeMgr::KPaletteBlack);
  EXPECT_EQ(PaletteColour(CFaceChemeMgr::KPaletteBlack, ESCText), RGB(7, 7, 7));
  EXPECT_EQ(view.GetUseFaceCheme(), CFaceChemeMgr::KPaletteCustom);
  // No colour was handed over; the font change was and stays.
  for (int i = 0; i < ESCCount; ++i) EXPECT_EQ(store.GetCurColor(i), colorsBefore[i]) << i;
  T_SysFont fontsNow[ESFCount];
  store.GetCurFonts(fontsNow);
  EXPECT_EQ(fontsNow[0].lfHeight, fontsAfterChange[0].lfHeight);
  Deliver();
  EXPECT_EQ(PostedMessages(), std::vector<UINT>{0x504});
}

TEST_F(DlgSetupSysFaceChemeTest, OkHandsTheColoursOverAndBoldPostsAtOnce)
{
  Open(&view);
  Choose(dlg->GetPaletteCombo(), CFaceChemeMgr::KPaletteBlack);
  dlg->GetRangeCombo().SetCurSel(EFERSameGroupIoView);
  dlg->GetBoldBox().SetCheck(BST_CHECKED);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSetupSysFaceCheme::IDC_BOLD, BN_CLICKED), 0);
  const std::vector<COLORREF> working(dlg->GetWorkingColors(), dlg->GetWorkingColors() + ESCCount);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  Deliver();
  ASSERT_EQ(PostedMessages(), (std::vector<UINT>{0x506, 0x505}));
  EXPECT_EQ(sink.posts[0].second, 1u);
  EXPECT_EQ(sink.posts[1].second, (WPARAM)&view);
  EXPECT_TRUE(sink.painted);
  for (int i = 0; i < ESCCount; ++i) EXPECT_EQ(store.GetCurColor(i), working[(size_t)i]) << i;
  EXPECT_EQ(store.PaletteIndex, CFaceChemeMgr::KPaletteBlack);
  EXPECT_EQ(store.FaceEffectRange, EFERSameGroupIoView);
  EXPECT_EQ(store.GetBackColor(), working[ESCBackground]);
  EXPECT_EQ(store.GetSpliterColor(), working[ESCSpliter]);
  EXPECT_EQ(store.GetActiveFrameColor(), working[ESCAcWinFrame]);
  // OK keeps what was chosen.
  EXPECT_EQ(CFaceChemeMgr::Instance()->GetCurPalette(), CFaceChemeMgr::KPaletteBlack);
}

TEST_F(DlgSetupSysFaceChemeTest, PreviewIsDrawnInsideItsFrameWithEachPalette)
{
  for (int palette = CFaceChemeMgr::KPaletteCustom; palette <= CFaceChemeMgr::KPaletteBlack; ++palette)
  {
    SCOPED_TRACE(palette);
    // The view carries the palette's colours, as a view on that palette does.
    std::vector<COLORREF> colours(ESCCount);
    store.ReadPaletteColors(colours.data(), palette == 0 ? CFaceChemeMgr::KPaletteLightYellow : palette, TRUE);
    store.ApplyKindColors(colours.data(), 2, palette == 0 ? CFaceChemeMgr::KPaletteLightYellow : palette);
    for (int i = 0; i < ESCCount; ++i) view.SetIoViewColor(i, colours[(size_t)i]);
    view.SetUseFaceCheme(palette);
    Open(&view);
    QWidget* top = dlg->GetWidget();
    const QImage image = top->grab().toImage();
    image.save(TestImagePath(("DlgSetupSysFaceCheme-" + std::to_string(palette) + ".png").c_str()));
    const QRect preview = renderchecks::RectIn(dlg->GetDlgItem(CDlgSetupSysFaceCheme::IDC_PREVIEW)->GetWidget(), top);
    const COLORREF* c = dlg->GetWorkingColors();
    auto rgb = [](COLORREF v) { return QColor(GetRValue(v), GetGValue(v), GetBValue(v)); };
    const int L = preview.left(), T = preview.top();
    // The background right of the chart, and the body of the first rising candle.
    EXPECT_EQ(image.pixelColor(preview.right() - 6, T + 100), rgb(c[ESCBackground]));
    EXPECT_EQ(image.pixelColor(L + 22, T + 25), rgb(c[ESCKLineRise]));
    EXPECT_EQ(image.pixelColor(L + 36, T + 45), rgb(c[ESCKLineFall]));
    // The level line stands at the dialog's client height 100 (over the last rising candle), the first indicator
    // line at 63 + 4 x 19 = 139, whatever the preview's top.
    const int clientTop = T - dlg->GetPreviewRect().top;  // client row 0 in the picture
    EXPECT_EQ(image.pixelColor(L + 140, clientTop + 100), rgb(c[ESCKeep]));
    EXPECT_EQ(image.pixelColor(L + 20, clientTop + 139), rgb(c[ESCGuideLine1]));
    // Nothing is drawn below the preview frame.
    EXPECT_NE(image.pixelColor(L + 40, preview.bottom() + 3), rgb(c[ESCBackground]));
    renderchecks::ExpectLaidOut(top, image,
                                {dlg->GetPaletteCombo().GetWidget(), dlg->GetRangeCombo().GetWidget(),
                                 dlg->GetTree().GetWidget(), dlg->GetFontTargetCombo().GetWidget(),
                                 dlg->GetFaceCombo().GetWidget(), dlg->GetSizeCombo().GetWidget(),
                                 dlg->GetDlgItem(IDOK)->GetWidget(), dlg->GetDlgItem(IDCANCEL)->GetWidget()});
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    dlg->DestroyWindow();
  }
}

}  // namespace

// ---- the frame's side: command 32780 and the messages the dialog posts ----

namespace {

class StyleSetupFrameTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    env.GetViewData = [this] { return &hub.hub; };
    frame = std::make_unique<CMainFrame>(env);
    ASSERT_TRUE(frame->LoadFrame());
    store.Init(nullptr);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      return IDOK;
    });
    group1.SetGroupId(1);
    group2.SetGroupId(2);
    for (auto [v, container] : {std::pair{&kline, &group1}, std::pair{&klineSecond, &group1}, std::pair{&news, &group1},
                                std::pair{&klineOther, &group2}})
    {
      v->SetViewData(&hub.hub);
      v->SetIoViewManager(container);
      container->AddIoView(v);
    }
  }
  void TearDown() override
  {
    CDlgSetupSysFaceCheme::SetModalHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    if (page.GetSafeHwnd()) page.DestroyWindow();
    frame->DestroyWindow();
    frame.reset();
  }
  void OpenPage()
  {
    ASSERT_TRUE(page.Create(nullptr, L"page", WS_VISIBLE, CRect(0, 0, 300, 200), frame.get()));
    page.MDIActivate();
    ASSERT_TRUE(hubtest::ProcessUntil([this] { return frame->MDIGetActive() == &page; }));
  }
  std::vector<CIoViewStandIn*> Views() { return {&kline, &klineSecond, &news, &klineOther}; }

  CPaletteGuard guard;
  iotest::CTestHub hub;
  T_MainFrameEnv env;
  std::unique_ptr<CMainFrame> frame;
  CFaceScheme store;
  std::vector<platform::MessageBoxRequest> boxes;
  CMDIChildWnd page;
  CIoViewManager group1, group2;
  CIoViewStandIn kline{KKLineIndex}, klineSecond{KKLineIndex}, news{3}, klineOther{KKLineIndex};
};

TEST_F(StyleSetupFrameTest, WithoutAPageOrActiveViewTheCommandWarns)
{
  int opened = 0;
  CDlgSetupSysFaceCheme::SetModalHook([&](CDlgSetupSysFaceCheme&) { return (INT_PTR)(++opened, IDCANCEL); });
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_STYLE_SETUP, 0), 0);  // no page
  OpenPage();
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_STYLE_SETUP, 0), 0);  // a page, no active view
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes)
  {
    EXPECT_EQ(box.text, L"当前没有可设置的视图或窗口!");
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONWARNING);
  }
  // A view that left the hub is no active view any more.
  frame->OnActiveIoViewNotice(&kline, TRUE);
  EXPECT_EQ(frame->GetActiveIoView(), &kline);
  frame->OnActiveIoViewNotice(nullptr, FALSE);
  EXPECT_EQ(frame->GetActiveIoView(), nullptr);
}

TEST_F(StyleSetupFrameTest, ColoursAndFontsSpreadByTheRangeChosenInTheDialog)
{
  OpenPage();
  frame->OnActiveIoViewNotice(&kline, TRUE);
  struct Case
  {
    int range;
    bool colours;  // OK with another palette, else a font size change and Cancel
    std::vector<CIoViewStandIn*> reached;
  };
  const Case cases[] = {
      {EFERSingleIoView, true, {&kline}},
      {EFERSameTypeIoView, true, {&kline, &klineSecond, &klineOther}},
      {EFERSameGroupIoView, true, {&kline, &klineSecond, &news}},
      {EFERSingleIoView, false, {&kline}},
      {EFERSameGroupIoView, false, {&kline, &klineSecond, &news}},
  };
  const COLORREF marker = RGB(1, 2, 3);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "range " << c.range << (c.colours ? " colours" : " fonts"));
    for (CIoViewStandIn* v : Views())
    {
      v->SetIoViewColor(ESCBackground, marker);
      v->SetUseFaceCheme(CFaceChemeMgr::KPaletteWhite);
      LOGFONT lf = *v->GetIoViewFont(ESFNormal);
      lf.lfHeight = -5;
      v->SetIoViewFont(ESFNormal, lf);
    }
    int newHeight = 0;
    CDlgSetupSysFaceCheme::SetModalHook([&](CDlgSetupSysFaceCheme& dlg) {
      dlg.GetRangeCombo().SetCurSel(c.range);
      CComboBox& combo = c.colours ? dlg.GetPaletteCombo() : dlg.GetSizeCombo();
      combo.SetCurSel(c.colours ? CFaceChemeMgr::KPaletteBlack : combo.FindStringExact(-1, L"36"));
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELENDOK), 0);
      newHeight = dlg.GetWorkingFonts()[ESFNormal].lfHeight;
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(c.colours ? IDOK : IDCANCEL, BN_CLICKED), 0);
      return (INT_PTR)(c.colours ? IDOK : IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_STYLE_SETUP, 0), 0);
    if (c.colours)
      ASSERT_TRUE(hubtest::ProcessUntil([&] { return kline.GetIoViewColor(ESCBackground) != marker; }));
    else
      ASSERT_TRUE(hubtest::ProcessUntil([&] { return kline.GetIoViewFont(ESFNormal)->lfHeight != -5; }));
    for (CIoViewStandIn* v : Views())
    {
      const bool reached = std::find(c.reached.begin(), c.reached.end(), v) != c.reached.end();
      if (c.colours)
      {
        EXPECT_EQ(v->GetIoViewColor(ESCBackground), reached ? store.GetCurColor(ESCBackground) : marker);
        // Views reached by a group, a tab index or a page take the store's palette number with the colours; the
        // styled view took it in the dialog; views of its class alone keep their own number.
        const bool palette = reached && (c.range >= EFERSameGroupIoView || v == &kline);
        EXPECT_EQ(v->GetUseFaceCheme(), palette ? CFaceChemeMgr::KPaletteBlack : CFaceChemeMgr::KPaletteWhite);
      }
      else
        EXPECT_EQ(v->GetIoViewFont(ESFNormal)->lfHeight, reached ? newHeight : -5);
    }
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StyleSetupFrameTest, BoldReachesTheViewsOfTheActiveViewsContainer)
{
  OpenPage();
  frame->OnActiveIoViewNotice(&kline, TRUE);
  CDlgSetupSysFaceCheme::SetModalHook([](CDlgSetupSysFaceCheme& dlg) {
    dlg.GetBoldBox().SetCheck(BST_CHECKED);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSetupSysFaceCheme::IDC_BOLD, BN_CLICKED), 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return (INT_PTR)IDCANCEL;
  });
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_STYLE_SETUP, 0), 0);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return news.GetIoViewFont(ESFText)->lfWeight == FW_BOLD; }));
  for (CIoViewStandIn* v : {&kline, &klineSecond, &news})
    for (int f = 0; f < ESFCount; ++f) EXPECT_EQ(v->GetIoViewFont(f)->lfWeight, FW_BOLD);
  EXPECT_NE(klineOther.GetIoViewFont(ESFNormal)->lfWeight, FW_BOLD);
}

}  // namespace
