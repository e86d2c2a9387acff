// The indicator parameter dialog: pages, the range and "MA" rules on every page, 恢复默认, names and ranges
// never read back.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "ui/formula/IndexParamsDialog.h"

namespace {

// Opens the parameter dialog on formulas built in memory, types into its edits, then reads back
// the edits and, after OK, the formula itself. The dialog works on a pointer to the test's
// formula, which has to live until OK is sent. A page holds four rows, so parameter i sits on page
// i / 4, row i % 4. Default i + 5 makes each value tell its parameter: 10 is index 5, on page 1,
// row 1.
CFormularContent Formula(const wchar_t* name, int count)
{
  CFormularContent f;
  f.m_strName = name;
  f.m_iParamCount = count;
  for (int i = 0; i < count; ++i) {
    f.m_strParamName[i].Format(L"p%d", i + 1);
    f.m_fParamMin[i] = 0;
    f.m_fParamMax[i] = 100;
    f.m_fParamDefault[i] = (float)(i + 5);
  }
  return f;
}

// Holds one dialog at a time. A second Open destroys the first dialog, so references returned
// earlier must not be used after it.
class ParamsTest : public ::testing::Test
{
protected:
  void SetUp() override { EnsureGuiApplication(); }
  CIndexParamsDialog& Open(CFormularContent& f, CFormularLib* lib = nullptr)
  {
    m_dialog = std::make_unique<CIndexParamsDialog>(&f, nullptr, lib);
    // EXPECT, not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(m_dialog->Create(CIndexParamsDialog::IDD, nullptr));
    m_dialog->ShowWindow(SW_SHOW);
    return *m_dialog;
  }
  CString Item(UINT id)
  {
    CString t;
    m_dialog->GetDlgItemText((int)id, t);
    return t;
  }
  void Set(UINT id, const wchar_t* text) { m_dialog->SetDlgItemText((int)id, text); }
  std::unique_ptr<CIndexParamsDialog> m_dialog;
};

TEST_F(ParamsTest, PagesShowTheUsedRowsOnly)
{
  CFormularContent f = Formula(L"KDJ", 3);
  f.m_fParamMin[0] = -1000;
  CIndexParamsDialog& d = Open(f);
  // Three parameters fill rows 0 to 2. Row 3 must be disabled and its name empty.
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(d.GetDlgItem(d.ValueId(r))->IsWindowEnabled() != 0, r < 3) << r;
    EXPECT_EQ(Item(d.CtrlId(r, 0)).IsEmpty(), r == 3) << r;
  }
  EXPECT_EQ(Item(d.CtrlId(0, 2)), L"");  // -1000 shows empty
  EXPECT_EQ(Item(d.CtrlId(0, 1)), L"100");
  EXPECT_EQ(Item(d.ValueId(1)), L"6");
  // Page 2 would start at parameter index 8, so none of its rows is in use.
  d.SelectPage(2);
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(d.GetDlgItem(d.ValueId(r))->IsWindowEnabled()) << r;
  d.SelectPage(0);
  d.GetWidget()->grab().toImage().save(TestImagePath("params.png"));
  Set(d.ValueId(0), L"7");
  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // The minimum the user could not edit stays -1000 (not 0 read back from an empty edit).
  EXPECT_FLOAT_EQ(f.m_fParamMin[0], -1000.0f);
  EXPECT_FLOAT_EQ(f.m_fParamDefault[0], 7.0f);
}

// A typed 0 is stored as 1 for KDJ with minimum 0, and 0.5 also becomes 1 for XMA. With minimum 2,
// XMA stores 2. 500 falls to the maximum 100, and -4 rises to the minimum 3.
TEST_F(ParamsTest, RangeAndMaRulesOnEveryPage)
{
  const struct
  {
    const wchar_t* name;
    float min;
    const wchar_t* typed;
    float stored;
  } cases[] = {
      {L"KDJ", 0, L"0", 1}, {L"XMA", 2, L"0.5", 2}, {L"XMA", 0, L"0.5", 1}, {L"KDJ", 0, L"500", 100}, {L"KDJ", 3, L"-4", 3},
  };
  for (const auto& c : cases) {
    for (int page : {0, 1}) {
      CFormularContent f = Formula(c.name, 8);
      for (int i = 0; i < 8; ++i) f.m_fParamMin[i] = c.min;
      CIndexParamsDialog& d = Open(f);
      d.SelectPage(page);
      Set(d.ValueId(1), c.typed);
      // Leave the page: its values are kept as typed until OK.
      d.SelectPage(1 - page);
      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      EXPECT_FALSE(d.IsWindowVisible());
      // Row 1 is index 1 on page 0 and index 5 on page 1.
      EXPECT_FLOAT_EQ(f.m_fParamDefault[4 * page + 1], c.stored) << c.name << " " << c.typed << " page " << page;
    }
  }
}

TEST_F(ParamsTest, RestoreDefaultsFillsEveryPageAndStaysOpen)
{
  formula_lib_test::LibFolder folder;
  CFormularLib& lib = folder.Load();
  CFormularContent stored = Formula(L"MYIND", 6);
  stored.m_strContent = L"close;";
  ASSERT_TRUE(lib.AddUserFormular(L"自编", &stored));
  CFormularContent chart = stored;
  // 50 differs from the library's 5 to 10, so a restored value cannot be mistaken for an untouched
  // one.
  for (int i = 0; i < 6; ++i) chart.m_fParamDefault[i] = 50;
  CIndexParamsDialog& d = Open(chart, &lib);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CIndexParamsDialog::IDC_RESTORE, BN_CLICKED), 0);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(Item(d.ValueId(0)), L"5");
  EXPECT_FLOAT_EQ(chart.m_fParamDefault[0], 50.0f);  // nothing stored yet
  d.SelectPage(1);
  // This page was not showing when the defaults were restored, yet it must have them.
  EXPECT_EQ(Item(d.ValueId(1)), L"10");
  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(chart.m_fParamDefault[i], (float)(i + 5)) << i;

  // Without a library definition: the values the dialog opened with.
  CFormularContent other = Formula(L"NOTINLIB", 2);
  // 42 instead of the helper's 5 proves that the value comes from the opened formula.
  other.m_fParamDefault[0] = 42;
  CIndexParamsDialog& d2 = Open(other, &lib);
  Set(d2.ValueId(0), L"9");
  d2.SendMessage(WM_COMMAND, MAKEWPARAM(CIndexParamsDialog::IDC_RESTORE, BN_CLICKED), 0);
  EXPECT_EQ(Item(d2.ValueId(0)), L"42");
}

}  // namespace
