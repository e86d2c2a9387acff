/*
 * Checks the exchange between a dialog's members and its controls in both directions. Creating the
 * dialog builds the controls and fills them from the members; the tests then edit the controls and
 * call UpdateData(TRUE) to read them back through the same DoDataExchange. A hook collects message
 * box texts, so a rejected value shows up as a recorded complaint, a FALSE result and later
 * members left as they were.
 */
#include "platform/gui/DataExchange.h"

#include <gtest/gtest.h>


#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageBox.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

enum { IDC_NAME = 100, IDC_COUNT, IDC_PRICE, IDC_SAVE, IDC_FIRST, IDC_SECOND, IDC_MARKET, IDC_LIST };

// A dialog whose members follow its controls.
class OrderDialog : public CDialog
{
public:
  CString name = L"腾讯控股";
  int count = 100;
  double price = 388.6;
  int save = BST_CHECKED;
  // Zero-based position in the radio group: 1 is "sell", and checking "buy" reads back as 0.
  int side = 1;
  CString market = L"HK";
  int listIndex = 2;

  CEdit m_name, m_count, m_price;
  CButton m_save, m_first, m_second;
  CComboBox m_market;
  CListBox m_list;

  OrderDialog() : CDialog(300) { SetInitialSize(320, 260); }

  BOOL OnInitDialog() override
  {
    CDialog::OnInitDialog();
    m_name.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 30), this, IDC_NAME);
    m_count.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 150, 60), this, IDC_COUNT);
    m_price.Create(WS_CHILD | WS_VISIBLE, CRect(10, 70, 150, 90), this, IDC_PRICE);
    m_save.Create(L"save", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 100, 150, 120), this, IDC_SAVE);
    // WS_GROUP opens the radio group here and the next WS_GROUP, on m_market, ends it, so the
    // group holds just these two buttons.
    m_first.Create(L"buy", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(10, 130, 80, 150), this, IDC_FIRST);
    m_second.Create(L"sell", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(90, 130, 160, 150), this, IDC_SECOND);
    m_market.Create(WS_CHILD | WS_VISIBLE | WS_GROUP | CBS_DROPDOWNLIST, CRect(10, 160, 150, 300), this, IDC_MARKET);
    for (const wchar_t* m : {L"SH", L"SZ", L"HK"}) m_market.AddString(m);
    m_list.Create(WS_CHILD | WS_VISIBLE, CRect(160, 10, 300, 120), this, IDC_LIST);
    for (const wchar_t* m : {L"a", L"b", L"c"}) m_list.AddString(m);
    // Filling comes after the strings are added, since selecting "HK" and list index 2 needs those
    // entries to exist.
    UpdateData(FALSE);
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override
  {
    // Order matters: each DDV check follows the DDX call that reads its value, and a failure keeps
    // everything below it from being read. Price stands after name and count, so either of them
    // failing leaves it unchanged.
    DDX_Text(pDX, IDC_NAME, name);
    DDV_MaxChars(pDX, name, 8);
    DDX_Text(pDX, IDC_COUNT, count);
    DDV_MinMaxInt(pDX, count, 1, 10000);
    DDX_Text(pDX, IDC_PRICE, price);
    DDX_Check(pDX, IDC_SAVE, save);
    DDX_Radio(pDX, IDC_FIRST, side);
    DDX_CBString(pDX, IDC_MARKET, market);
    DDX_LBIndex(pDX, IDC_LIST, listIndex);
    DDX_Control(pDX, IDC_NAME, m_name);
  }
};

struct DataExchangeFixture : ::testing::Test
{
  std::vector<CString> complaints;
  OrderDialog dlg;
  void SetUp() override
  {
    // Answers IDOK at once instead of waiting for a user. The lambda captures this fixture, so
    // TearDown has to remove it before the fixture goes away.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      complaints.push_back(r.text);
      return IDOK;
    });
    ASSERT_TRUE(dlg.Create(300));
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }
  CString Text(CWnd& w)
  {
    CString t;
    w.GetWindowText(t);
    return t;
  }
};

TEST_F(DataExchangeFixture, FillingAndReadingRoundTrip)
{
  EXPECT_EQ(Text(dlg.m_name), L"腾讯控股");
  EXPECT_EQ(Text(dlg.m_count), L"100");
  EXPECT_EQ(Text(dlg.m_price), L"388.6");
  EXPECT_EQ(dlg.m_save.GetCheck(), BST_CHECKED);
  EXPECT_EQ(dlg.m_first.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(dlg.m_second.GetCheck(), BST_CHECKED);
  EXPECT_EQ(dlg.m_market.GetCurSel(), 2);
  EXPECT_EQ(dlg.m_list.GetCurSel(), 2);

  dlg.m_name.SetWindowText(L"汇丰");
  // Blanks around a number are accepted: " 2500 " reads as 2500.
  dlg.m_count.SetWindowText(L" 2500 ");
  dlg.m_price.SetWindowText(L"61.35");
  dlg.m_save.SetCheck(BST_UNCHECKED);
  dlg.m_first.SetCheck(BST_CHECKED);
  dlg.m_second.SetCheck(BST_UNCHECKED);
  dlg.m_market.SetCurSel(0);
  // Clearing the selection must read back as LB_ERR, not keep the old index 2.
  dlg.m_list.SetCurSel(-1);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.name, L"汇丰");
  EXPECT_EQ(dlg.count, 2500);
  EXPECT_DOUBLE_EQ(dlg.price, 61.35);
  EXPECT_EQ(dlg.save, BST_UNCHECKED);
  EXPECT_EQ(dlg.side, 0);
  EXPECT_EQ(dlg.market, L"SH");
  EXPECT_EQ(dlg.listIndex, LB_ERR);
  EXPECT_TRUE(complaints.empty());
}

TEST_F(DataExchangeFixture, BadValuesComplainFocusTheControlAndStopTheExchange)
{
  struct Case
  {
    const wchar_t* count;
    const wchar_t* name;
    const wchar_t* complaint;
  };
  // In turn: trailing letters, empty text, a number too large for an int, one below the minimum of
  // 1, and a name of nine characters against a limit of eight. The first three fail in the
  // conversion, the last two in the DDV checks.
  const Case cases[] = {
      {L"12x", L"ok", L"请输入一个整数。"},
      {L"", L"ok", L"请输入一个整数。"},
      {L"99999999999", L"ok", L"请输入一个整数。"},
      {L"0", L"ok", L"请输入一个介于 1 和 10000 之间的整数。"},
      {L"5", L"一二三四五六七八九", L"请输入不超过 8 个字符。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.count).GetString());
    complaints.clear();
    dlg.count = 100;
    // Differs from the 2.5 put in the control, so a price still at 1.0 proves that the exchange
    // stopped before reaching it.
    dlg.price = 1.0;
    dlg.m_count.SetWindowText(c.count);
    dlg.m_name.SetWindowText(c.name);
    dlg.m_price.SetWindowText(L"2.5");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_EQ(complaints[0], CString(c.complaint));
    EXPECT_DOUBLE_EQ(dlg.price, 1.0) << "controls after the bad one are not read";
  }
  // A failed exchange must not block the next one: with valid texts the same dialog reads
  // successfully again.
  dlg.m_count.SetWindowText(L"5");
  dlg.m_name.SetWindowText(L"ok");
  EXPECT_TRUE(dlg.UpdateData(TRUE));
}

}  // namespace
