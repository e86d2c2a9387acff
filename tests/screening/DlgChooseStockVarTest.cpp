// The merchandise chooser over a model, a user-block store and a block configuration of the test: its tabs,
// the blocks holding the caller's merchandise, choices in list order, the scripted keyboard wizard, cancel,
// the virtual list's rows and colours; and the callers that go through it: the status-bar settings and 寻找.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <set>

#include "controls/statusbar/DlgStatusSetting.h"
#include "controls/statusbar/StatusBarEx.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/screening/ScreeningTestSupport.h"
#include "ui/screening/DlgChooseStockVar.h"

using namespace screeningtest;

namespace {

// Records the rows the virtual list asks texts for.
class CCountingChooser : public CDlgChooseStockVar
{
public:
  using CDlgChooseStockVar::CDlgChooseStockVar;
  // Notes the row and then forwards the message, so the real dialog still supplies the text. The
  // set is sorted and holds a row once however often it is drawn, which lets a test read the
  // lowest row ever asked for from its last element.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    // A WM_NOTIFY parameter points at a structure that begins with an NMHDR. The wider
    // NMLVDISPINFO cast is valid only after the control id and the code have both matched.
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_MERCHS && hdr->code == LVN_GETDISPINFO)
      asked.insert(reinterpret_cast<const NMLVDISPINFO*>(lParam)->item.iItem);
    return CDlgChooseStockVar::OnNotify(wParam, lParam, pResult);
  }
  std::set<int> asked;
};

class DlgChooseStockVarTest : public ScreeningFixture
{
protected:
  // Builds data in which each merchandise has a different standing: 600000 is in configured
  // blocks, 600001 only in the user's block, 000002 in none. The expected tabs below depend on
  // exactly this.
  void SetUp() override
  {
    ScreeningFixture::SetUp();
    std::vector<CString> many;
    // Gives 600000 to 600299 in market 0, many more rows than the list can show at once; the
    // virtual list test needs that surplus.
    for (int i = 0; i < 300; ++i) many.push_back(CString::Formatted(L"%06d", 600000 + i));
    Model({{0, many}, {1000, {L"000001", L"000002"}}, {2002, {L"00005"}}});
    Merch(0, L"600000")->m_StrName = L"浦发银行";
    UserBlocks({{L"自选", {Merch(0, L"600001")}}});
    // 600000 stands in three blocks here: 银行, 金融 and 分类. The last carries t="1", and the tab of
    // the caller's own blocks is expected to leave it out.
    BlockConfigXml("<XMLDATA><b0 name=\"行业板块\" id=\"2\"><b1 n=\"银行\" id=\"100\"><m c=\"600000\" m=\"0\"/>"
                   "<m c=\"600002\" m=\"0\"/></b1><b1 n=\"地产\" id=\"101\" s=\"1\"><m c=\"00005\" m=\"2002\"/></b1>"
                   "</b0><b0 name=\"概念板块\" id=\"3\" s=\"1\"><b1 n=\"金融\" id=\"200\"><m c=\"600000\" m=\"0\"/></b1>"
                   "<b1 n=\"分类\" id=\"201\" t=\"1\"><m c=\"600000\" m=\"0\"/></b1></b0></XMLDATA>");
  }
  // Opens the chooser without a modal loop. The current merchandise and the selection mode are set
  // before Create, because the tabs, title and buttons are checked as soon as the window exists.
  // The test that opened it must call DestroyWindow before the pointer goes.
  std::unique_ptr<CCountingChooser> Open(CMerch* current, int multi)
  {
    auto d = std::make_unique<CCountingChooser>(nullptr, &hub->m_MerchManager, config.get());
    d->SetCurrentMerch(current);
    d->SetMultiSelect(multi);
    EXPECT_TRUE(d->Create(CDlgChooseStockVar::IDD, nullptr));
    d->ShowWindow(SW_SHOW);
    return d;
  }
  // Reads the captions back through the control. GetItem copies into the buffer given in the item,
  // so text must outlive the call, and cchTextMax counts the terminator.
  std::vector<CString> Tabs(CDlgChooseStockVar& d)
  {
    std::vector<CString> out;
    for (int i = 0; i < d.GetTabs().GetItemCount(); ++i) {
      wchar_t text[64] = {};
      TCITEM item;
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = 64;
      d.GetTabs().GetItem(i, &item);
      out.push_back(text);
    }
    return out;
  }
  // Selecting the row makes the control notify the dialog, which then fills the merchandise list;
  // no message has to be sent by hand.
  void SelectBlockRow(CDlgChooseStockVar& d, int row) { d.GetBlockList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }
  // SetCurSel moves the tab but sends no notification, so TCN_SELCHANGE is sent here as a user's
  // click would. Without it the block list would still show the previous tab.
  void SelectTab(CDlgChooseStockVar& d, int tab)
  {
    d.GetTabs().SetCurSel(tab);
    NMHDR hdr{d.GetTabs().m_hWnd, (UINT_PTR)CDlgChooseStockVar::IDC_TABS, TCN_SELCHANGE};
    d.SendMessage(WM_NOTIFY, CDlgChooseStockVar::IDC_TABS, (LPARAM)&hdr);
  }
  CString Title(CDlgChooseStockVar& d)
  {
    CString t;
    d.GetWindowText(t);
    return t;
  }
};

// Each case opens a fresh dialog, as the tabs depend on the merchandise set before creation. The
// fifth tab appears, and is selected, only for a merchandise that lies in some block.
TEST_F(DlgChooseStockVarTest, TabsForTheCurrentMerchandise)
{
  struct Case
  {
    const char* what;
    CMerch* current;
    std::vector<CString> tabs;
    int selected;
    CString title;
    std::vector<CString> blocks;  // the block list of the selected tab
  } cases[] = {
      {"none", nullptr, {L"全部市场", L"行业板块", L"概念板块", L"自定义板块"}, 0, L"选择品种", {L"M0", L"M1000", L"M2002"}},
      {"in no block", Merch(1000, L"000002"), {L"全部市场", L"行业板块", L"概念板块", L"自定义板块"}, 0, L"选择品种",
       {L"M0", L"M1000", L"M2002"}},
      // Blocks of type 0 and the user's (10000), not the classification block.
      {"in blocks", Merch(0, L"600000"), {L"全部市场", L"行业板块", L"概念板块", L"自定义板块", L"所属板块"}, 4,
       L"选择品种 - [浦发银行 600000]", {L"银行", L"金融"}},
      {"in a user block", Merch(0, L"600001"), {L"全部市场", L"行业板块", L"概念板块", L"自定义板块", L"所属板块"}, 4,
       L"选择品种 - [600001 600001]", {L"自选"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = Open(c.current, 0);
    EXPECT_EQ(Tabs(*d), c.tabs);
    EXPECT_EQ(d->GetTabs().GetCurSel(), c.selected);
    EXPECT_EQ(Title(*d), c.title);
    std::vector<CString> blocks;
    for (int i = 0; i < d->GetBlockList().GetItemCount(); ++i) blocks.push_back(d->GetBlockList().GetItemText(i, 0));
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_TRUE(d->GetShownMerchs().empty());  // nothing until a block is chosen
    d->DestroyWindow();
  }
}

// Marks row 1 before row 0 and still expects 000001 first: the result follows the order of the
// list, not the order of the clicks.
TEST_F(DlgChooseStockVarTest, ChoicesComeBackInListOrder)
{
  auto d = Open(nullptr, 1);
  EXPECT_TRUE(d->GetSelectAllButton().IsWindowVisible());
  CString hint;
  d->GetHint().GetWindowText(hint);
  EXPECT_EQ(hint, CString(L"可多选，使用键盘精灵仅快速选择一个商品"));
  SelectBlockRow(*d, 1);  // market 1000
  ASSERT_EQ(d->GetShownMerchs().size(), 2u);
  d->GetMerchList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  d->GetMerchList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  d->CollectSelection();
  ASSERT_EQ(d->GetResult().GetSize(), 2);
  EXPECT_EQ(d->GetResult()[0]->m_StrCode, CString(L"000001"));
  EXPECT_EQ(d->GetResult()[1]->m_StrCode, CString(L"000002"));
  // A block of a collection tab; then 全选.
  SelectTab(*d, 1);
  // Row 0 of the 行业板块 tab is 银行, which holds 600000 and 600002. The result has two entries again,
  // not four, so CollectSelection starts afresh instead of adding to the earlier choice.
  SelectBlockRow(*d, 0);
  ASSERT_EQ(d->GetShownMerchs().size(), 2u);
  d->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChooseStockVar::IDC_SELECT_ALL, BN_CLICKED), 0);
  d->CollectSelection();
  ASSERT_EQ(d->GetResult().GetSize(), 2);
  EXPECT_EQ(d->GetResult()[0]->m_StrCode, CString(L"600000"));
  EXPECT_EQ(d->GetResult()[1]->m_StrCode, CString(L"600002"));
  d->DestroyWindow();

  // Single selection: no 全选, one row at most.
  auto one = Open(nullptr, 0);
  EXPECT_FALSE(one->GetSelectAllButton().IsWindowVisible());
  one->DestroyWindow();
}

// Runs the static entry point as its callers do. The modal hook takes the place of the message
// loop: it receives the created dialog, acts as the user, and what it returns is taken as the
// result of the modal run.
TEST_F(DlgChooseStockVarTest, ModalRunsThroughChooseMerchs)
{
  struct Case
  {
    const char* what;
    int multi;
    std::function<INT_PTR(CDlgChooseStockVar&)> user;
    int answer;
    std::vector<CString> chosen;
  } cases[] = {
      {"cancel", 1, [](CDlgChooseStockVar& d) { d.OnCancel(); return (INT_PTR)IDCANCEL; }, 0, {}},
      {"OK without a row stays open", 0,
       [](CDlgChooseStockVar& d) {
         // With no row selected OnOK must not end the dialog, so the case has to cancel afterwards
         // to finish the run.
         d.OnOK();
         EXPECT_FALSE(d.HasEnded());
         d.OnCancel();
         return (INT_PTR)IDCANCEL;
       },
       0, {}},
      {"double click on a row", 0,
       [this](CDlgChooseStockVar& d) {
         // Row 2 of the market tab is M2002, whose single member 00005 is then row 0 of the
         // merchandise list.
         SelectBlockRow(d, 2);
         d.GetMerchList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
         NMITEMACTIVATE nm;
         nm.hdr.hwndFrom = d.GetMerchList().m_hWnd;
         nm.hdr.idFrom = CDlgChooseStockVar::IDC_MERCHS;
         nm.hdr.code = NM_DBLCLK;
         nm.iItem = 0;
         d.SendMessage(WM_NOTIFY, CDlgChooseStockVar::IDC_MERCHS, (LPARAM)&nm);
         // Answers IDOK only if the double click itself ended the dialog, so a click that was
         // ignored shows up as a cancel.
         return (INT_PTR)(d.HasEnded() ? IDOK : IDCANCEL);
       },
       1, {L"00005"}},
      // A code typed into the wizard: exactly that merchandise, also when several may be chosen.
      {"the wizard's choice", 1,
       [this](CDlgChooseStockVar& d) {
         // Selects all 300 rows of market 0 first. The wizard's 000002 belongs to market 1000, so
         // getting it alone proves that the choice replaces the marked rows.
         SelectBlockRow(d, 0);
         d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChooseStockVar::IDC_SELECT_ALL, BN_CLICKED), 0);
         // The script must be in place before the text is set, since the change of the edit is
         // what brings up the wizard and hands it the typed code.
         frame.wizard.choice = std::make_unique<CHotKey>();
         frame.wizard.choice->m_eHotKeyType = CHotKey::EHKTMerch;
         frame.wizard.choice->m_StrParam1 = L"000002";
         frame.wizard.choice->m_iParam1 = 1000;
         d.GetCodeEdit().SetWindowText(L"000002");
         EXPECT_EQ(frame.placements.size(), 1u);
         EXPECT_EQ(frame.wizard.typed.back(), CString(L"000002"));
         // Just above the edit.
         CRect edit;
         d.GetCodeEdit().GetWindowRect(&edit);
         // The wizard is aligned with the edit's left side and ends at its top. Its upper side is
         // measured from the edit's bottom, so with an edit 20 pixels high it is
         // KEYBOARD_WIZARD_HEIGHT - 20 high. A narrow edit is widened to
         // KEYBOARD_WIZARD_MIN_WIDTH.
         EXPECT_EQ(frame.placements.back(), CRect(edit.left, edit.bottom - KEYBOARD_WIZARD_HEIGHT,
                                                  std::max(edit.right, edit.left + KEYBOARD_WIZARD_MIN_WIDTH), edit.top));
         d.OnOK();  // the wizard acts on Enter first
         EXPECT_EQ(frame.GetKeyboardWizardOwner(), nullptr);
         return (INT_PTR)(d.HasEnded() ? IDOK : IDCANCEL);
       },
       1, {L"000002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hook refers to the loop's case by reference, so it is set anew for each case and removed
    // before the next one begins.
    CDialog::SetModalTestHook([&](CDialog& dialog) { return c.user(static_cast<CDlgChooseStockVar&>(dialog)); });
    CArray<CMerch*, CMerch*> out;
    out.Add(Merch(0, L"600000"));  // emptied in every case
    EXPECT_EQ(CDlgChooseStockVar::ChooseMerchs(out, c.multi, nullptr, nullptr), c.answer);
    std::vector<CString> codes;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) codes.push_back(out[i]->m_StrCode);
    EXPECT_EQ(codes, c.chosen);
    CDialog::SetModalTestHook(nullptr);
  }
}

// The arrow keys work only once a wizard is up, hence the typed character first.
// PreTranslateMessage must return TRUE for them, which keeps them from the edit; Up is recorded as
// TRUE and Down as FALSE.
TEST_F(DlgChooseStockVarTest, TheWizardKeysAndAChoiceOutsideTheModel)
{
  auto d = Open(nullptr, 0);
  d->GetCodeEdit().SetWindowText(L"6");
  ASSERT_TRUE(frame.GetKeyboardWizard());
  for (UINT key : {(UINT)VK_UP, (UINT)VK_DOWN}) {
    MSG msg{d->GetCodeEdit().m_hWnd, WM_KEYDOWN, key, 0};
    EXPECT_TRUE(d->PreTranslateMessage(&msg));
  }
  EXPECT_EQ(frame.wizard.moves, (std::vector<BOOL>{TRUE, FALSE}));
  // A record that is not a merchandise, and one the model lacks, are ignored (and deleted by the dialog).
  for (int type : {(int)CHotKey::EHKTIndex, (int)CHotKey::EHKTMerch}) {
    auto* key = new CHotKey();
    key->m_eHotKeyType = (CHotKey::E_HotKeyType)type;
    key->m_StrParam1 = L"999999";
    // Sends the bare pointer in the message. The dialog deletes the record even when it ignores
    // it, so key must not be touched after this call.
    d->SendMessage(0x500, (WPARAM)key, 0);
    EXPECT_FALSE(d->HasEnded());
  }
  d->DestroyWindow();
}

TEST_F(DlgChooseStockVarTest, TheVirtualListDrawsOnlyItsRowsOnScreenInTwoColours)
{
  auto d = Open(nullptr, 1);
  SelectBlockRow(*d, 0);  // 300 merchandise
  ASSERT_EQ(d->GetMerchList().GetItemCount(), 300);
  // Forgets the rows asked for while the list was being filled; only those needed by the painting
  // below are counted.
  d->asked.clear();
  const QImage picture = platform::FrameWidget(d.get())->grab().toImage();
  EXPECT_TRUE(picture.save(TestImagePath("DlgChooseStockVar.png")));
  ASSERT_FALSE(d->asked.empty());
  EXPECT_LT(*d->asked.rbegin(), 60) << "rows below the list's bottom were asked for";
  // Row 0 (even) and row 1 (odd) at a pixel right of their texts, in the list's own picture.
  const QImage list = d->GetMerchList().GetWidget()->grab().toImage();
  CRect r0, r1;
  d->GetMerchList().GetItemRect(0, &r0, LVIR_BOUNDS);
  d->GetMerchList().GetItemRect(1, &r1, LVIR_BOUNDS);
  // COLORREF keeps red in its lowest byte and qRgb in its highest colour byte, so the bytes are
  // swapped: 0x112233 has red 0x33, green 0x22 and blue 0x11. The masks in the comparisons drop
  // the alpha byte.
  const auto rgb = [](COLORREF c) { return qRgb((int)(c & 0xFF), (int)(c >> 8 & 0xFF), (int)(c >> 16 & 0xFF)); };
  const int x = r0.left + 80;
  // The list's client area is the rows below its header; the picture holds the frame and the header too.
  CRect client;
  d->GetMerchList().GetClientRect(&client);
  // Takes the frame to be equally wide on both sides and at the bottom; what is left of the height
  // is above the rows. A picture of 204 by 330 around a client area of 200 by 300 gives side 2 and
  // top 28.
  const int side = (list.width() - client.Width()) / 2;
  const int top = list.height() - client.Height() - side;
  EXPECT_EQ(list.pixel(x, top + r0.CenterPoint().y) & 0xFFFFFF, rgb(CDlgChooseStockVar::KEvenRowColor) & 0xFFFFFF);
  EXPECT_EQ(list.pixel(x, top + r1.CenterPoint().y) & 0xFFFFFF, rgb(CDlgChooseStockVar::KOddRowColor) & 0xFFFFFF);
  d->DestroyWindow();
}

// Two dialogs are nested here: the settings dialog opens the chooser from OnModifyCurrent while
// its own hook call is still running.
TEST_F(DlgChooseStockVarTest, TheStatusBarSettingsChooseATickerThroughIt)
{
  CDlgStatusSetting dlg;
  dlg.SetData(CStatusBarEx::GetDefaultRecords(), CStatusBarEx::GetDefaultRecords(), 5);
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    // The same hook is entered for both dialogs, so the type decides which user to play. The
    // chooser's branch takes row 1 of market 1000, which is 000002.
    if (auto* chooser = dynamic_cast<CDlgChooseStockVar*>(&dialog)) {
      SelectBlockRow(*chooser, 1);
      chooser->GetMerchList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
      chooser->OnOK();
      return chooser->HasEnded() ? IDOK : IDCANCEL;
    }
    auto& settings = static_cast<CDlgStatusSetting&>(dialog);
    // Entry 2 of group 2 is the one that comes back as record 8, checked at the end.
    settings.GetGroupCombo(2).SetCurSel(2);
    settings.OnModifyCurrent(2);
    settings.OnOK();
    return IDOK;
  });
  // The bar's own dialog run: its chooser is the one under test.
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 400, 30), nullptr, 0));
  T_StatusBarEnv env;
  env.GetViewData = [this] { return hub.get(); };
  // The dialogs the main frame gives the bar.
  env.ChooseMerch = &CDlgChooseStockVar::ChooseOneMerch;
  CDlgStatusSetting::Records chosen;
  env.RunSettingDialog = [&](CDlgStatusSetting& d) {
    const INT_PTR r = d.DoModal();
    int interval = 0;
    // Reads the records after the modal run but while the dialog object still exists; chosen lives
    // outside the callback and keeps them for the checks.
    d.GetData(chosen, interval);
    return r;
  };
  CStatusBarEx bar(env);
  ASSERT_TRUE(bar.Create(&host));
  bar.ShowSettingDialog();
  CDialog::SetModalTestHook(nullptr);
  EXPECT_EQ(chosen[8].m_StrCode, CString(L"000002"));
  EXPECT_EQ(chosen[8].m_iMarketId, 1000);
  bar.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
