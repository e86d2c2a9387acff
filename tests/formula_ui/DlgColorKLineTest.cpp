// The colour-K-line choice over a library in a per-run folder: system formulas before the user's, the pictures
// by often-used and owner, item 0 selected, the help text on a click, OK / double click / Cancel, and empty groups.

#include <gtest/gtest.h>

#include <QWidget>
#include <QImage>

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Dialog.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "platform/gui/WindowFrame.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "ui/DlgColorKLine.h"

using namespace formula_lib_test;

namespace {

// The element is put together by plain concatenation without escaping, so name and help must hold
// no quote, ampersand or less-than sign. HelpIndex("KSYS2", 0, "second") gives an index element
// with id KSYS2, often 0 and help "second"; the formula text is the same for every caller.
std::string HelpIndex(const std::string& name, int often, const std::string& help)
{
  return "<index id=\"" + name + "\" content=\"close>open;\" often=\"" + std::to_string(often) + "\" flag=\"2\" help=\"" +
         help + "\" />";
}

class ColorKLineDialogTest : public ::testing::Test
{
protected:
  void SetUp() override { EnsureGuiApplication(); }

  // The files must be on disk before Load is called at the end. With false, the system file holds
  // just the technical MACD, so neither dialog mode has a group to list.
  CFormularLib& Library(bool bWithFormulas)
  {
    if (bWithFormulas) {
      // The number after a group's name decides the mode that lists it: 1 for the colour K-lines,
      // 3 for the trading systems. MACD sits in a technical group and must turn up in neither
      // list.
      WriteFile(m_folder.Path(&T_FormularPaths::m_strSys),
                PlainFile({Technical("系统指标", "趋势", Index("MACD", "close;", 0)),
                           OneLevel("五彩K线", 1, HelpIndex("KSYS1", 1, "first help") + HelpIndex("KSYS2", 0, "second")),
                           OneLevel("交易系统公式", 3, HelpIndex("TSYS", 0, "trade"))}));
      // Both owners get one formula with often 0 and one with often 1 in the colour group, so a
      // picture that followed the file's often value would show up as a difference.
      WriteFile(m_folder.Path(&T_FormularPaths::m_strUser),
                PlainFile({OneLevel("自编五彩K线", 1, HelpIndex("KUSER", 0, "mine") + HelpIndex("KUSER2", 1, "mine too")),
                           OneLevel("自编交易系统公式", 3, HelpIndex("TUSER", 1, "own"))}));
    } else {
      WriteFile(m_folder.Path(&T_FormularPaths::m_strSys),
                PlainFile({Technical("系统指标", "趋势", Index("MACD", "close;", 0))}));
    }
    return m_folder.Load();
  }

  // Reads column 0 from top to bottom, so comparing the result checks order and count together; an
  // empty list gives an empty vector.
  std::vector<std::wstring> Rows(CDlgColorKLine& d)
  {
    std::vector<std::wstring> out;
    for (int i = 0; i < d.m_List.GetItemCount(); ++i) out.push_back(d.m_List.GetItemText(i, 0).Str());
    return out;
  }

  LibFolder m_folder;
};

TEST_F(ColorKLineDialogTest, ListsSystemBeforeUserWithTheirPictures)
{
  CFormularLib& lib = Library(true);
  struct Case
  {
    int mode;
    std::vector<std::wstring> rows;
    std::vector<int> images;
  } cases[] = {
      // The library keeps "often" for indicators only, so these rows show the plain pictures.
      {CDlgColorKLine::KModeColorKLine, {L"KSYS1", L"KSYS2", L"KUSER", L"KUSER2"}, {7, 7, 8, 8}},
      {CDlgColorKLine::KModeTradingSystem, {L"TSYS", L"TUSER"}, {18, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CDlgColorKLine dialog(c.mode, nullptr, &lib);
    ASSERT_TRUE(dialog.Create(CDlgColorKLine::IDD, nullptr));
    EXPECT_EQ(Rows(dialog), c.rows);
    // The picture is checked twice, as the dialog computes it for the row and as the list control
    // really stores it.
    for (size_t i = 0; i < c.images.size(); ++i) {
      EXPECT_EQ(dialog.GetRowImage((int)i), c.images[i]) << i;
      LVITEM item;
      // The mask tells GetItem which fields to fill; here the picture index alone is wanted.
      item.mask = LVIF_IMAGE;
      item.iItem = (int)i;
      ASSERT_TRUE(dialog.m_List.GetItem(&item));
      EXPECT_EQ(item.iImage, c.images[i]) << i;
    }
    // Starting at -1 makes the search include row 0, so the result 0 means that the first row is
    // selected.
    EXPECT_EQ(dialog.m_List.GetNextItem(-1, LVNI_SELECTED), 0);
  }
}

// RowImage is static and needs no window or library, so the often pictures are covered here.
// Colour K-lines count up from 7, plus 1 for the user's and plus 2 for often, so both give 10.
// Trading systems start at 18, but a user's formula stays at 19 whether often or not.
TEST(ColorKLineDialogImages, ByModeOwnerAndOften)
{
  const int m1 = CDlgColorKLine::KModeColorKLine, m3 = CDlgColorKLine::KModeTradingSystem;
  struct Row
  {
    int mode;
    bool user, often;
    int image;
  } rows[] = {{m1, false, false, 7}, {m1, false, true, 9}, {m1, true, false, 8}, {m1, true, true, 10},
              {m3, false, false, 18}, {m3, false, true, 20}, {m3, true, false, 19}, {m3, true, true, 19}};
  for (const Row& r : rows) EXPECT_EQ(CDlgColorKLine::RowImage(r.mode, r.user, r.often), r.image) << r.mode << r.user << r.often;
}

TEST_F(ColorKLineDialogTest, ClickShowsHelpAndOkTakesTheSelectedRow)
{
  CFormularLib& lib = Library(true);
  CDlgColorKLine dialog(CDlgColorKLine::KModeColorKLine, nullptr, &lib);
  ASSERT_TRUE(dialog.Create(CDlgColorKLine::IDD, nullptr));
  dialog.ShowWindow(SW_SHOW);

  // A click on row 2 shows its help text beside the list.
  NMITEMACTIVATE nm;
  // The notification is filled in by hand as the list would send it to its parent: the code names
  // the event and iItem the row.
  nm.hdr.hwndFrom = dialog.m_List.GetSafeHwnd();
  nm.hdr.idFrom = CDlgColorKLine::IDC_LIST;
  nm.hdr.code = NM_CLICK;
  nm.iItem = 2;
  dialog.SendMessage(WM_NOTIFY, CDlgColorKLine::IDC_LIST, (LPARAM)&nm);
  CString help;
  dialog.m_Help.GetWindowText(help);
  EXPECT_EQ(help, CString(L"mine"));

  // OK takes the selected row; a double click is OK.
  dialog.m_List.SetItemState(0, 0, LVIS_SELECTED);
  // Row 0 has been selected since creation and was cleared just before, which leaves row 3 as the
  // single selection when OK reads it.
  dialog.m_List.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  nm.hdr.code = NM_DBLCLK;
  nm.iItem = 3;
  dialog.SendMessage(WM_NOTIFY, CDlgColorKLine::IDC_LIST, (LPARAM)&nm);
  // A fatal check, because the next line dereferences the result.
  ASSERT_NE(dialog.GetChosenFormula(), nullptr);
  EXPECT_EQ(dialog.GetChosenFormula()->m_strName, CString(L"KUSER2"));

  // The picture of the dialog.
  CDlgColorKLine shown(CDlgColorKLine::KModeColorKLine, nullptr, &lib);
  ASSERT_TRUE(shown.Create(CDlgColorKLine::IDD, nullptr));
  shown.ShowWindow(SW_SHOW);
  // Copied from the earlier notification, with code and row replaced, so the picture shows the
  // help text of row 0 too.
  NMITEMACTIVATE first = nm;
  first.hdr.code = NM_CLICK;
  first.iItem = 0;
  shown.SendMessage(WM_NOTIFY, CDlgColorKLine::IDC_LIST, (LPARAM)&first);
  const QImage picture = platform::FrameWidget(&shown)->grab().toImage();
  EXPECT_TRUE(picture.save(TestImagePath("DlgColorKLine.png")));
}

TEST_F(ColorKLineDialogTest, ModalRunsAndEmptyGroups)
{
  CFormularLib& lib = Library(true);
  // The choosing function takes no library argument, so the test library has to be the shared
  // instance while it runs.
  CFormularLib::SetInstance(&lib);
  struct CInstanceReset
  {
    // A destructor does the clean-up, so it also happens when a fatal check leaves the test early.
    // The instance is cleared before the fixture's folder goes.
    ~CInstanceReset()
    {
      CFormularLib::SetInstance(nullptr);
      CDialog::SetModalTestHook(nullptr);
    }
  } reset;

  // Cancel chooses nothing; OK right away takes item 0.
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    // The hook takes the place of the modal loop: it presses the button on the dialog and returns
    // the result code.
    d.OnCancel();
    return IDCANCEL;
  });
  EXPECT_EQ(ChooseFormulaInColorKLineDialog(nullptr, CDlgColorKLine::KModeColorKLine), nullptr);
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    d.OnOK();
    return IDOK;
  });
  auto chosen = ChooseFormulaInColorKLineDialog(nullptr, CDlgColorKLine::KModeTradingSystem);
  ASSERT_NE(chosen, nullptr);
  // Nothing was clicked, so this is the row selected at the start, and the system's TSYS stands
  // before the user's TUSER.
  EXPECT_EQ(chosen->m_strName, CString(L"TSYS"));

  // Empty groups: an empty list, and OK closes with no formula.
  LibFolder empty;
  WriteFile(empty.Path(&T_FormularPaths::m_strSys), PlainFile({Technical("系统指标", "趋势", Index("MACD", "close;", 0))}));
  CFormularLib& bare = empty.Load();
  CDlgColorKLine dialog(CDlgColorKLine::KModeColorKLine, nullptr, &bare);
  ASSERT_TRUE(dialog.Create(CDlgColorKLine::IDD, nullptr));
  EXPECT_EQ(dialog.m_List.GetItemCount(), 0);
  // OK must cope with a list that has no selection and leave the chosen formula null.
  dialog.OnOK();
  EXPECT_EQ(dialog.GetChosenFormula(), nullptr);
}

}  // namespace
