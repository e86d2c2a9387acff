// The function catalogue, the function picker and the cycles dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "platform/core/FileSystem.h"
#include "tests/common/TempWorkDir.h"
#include "controls/FormulaHelpTable.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "ui/formula/DialogEDITZBGSHS.h"
#include "ui/formula/DlgSelectZQ.h"
#include "ui/formula/FuncCatalog.h"

namespace {

// Pins the built-in rows as data, then drives the tree picker over them and the cycles dialog with
// window messages sent straight to dialogs made by Create. Message boxes go to a global hook that
// records the text and answers OK at once, so no test waits for a user. The language and the
// module directory are global too, so the retexting test ends by bringing the default texts back.
// The first test runs in a child process, because another test here could already have opened a
// picker.
TEST(FuncCatalogDeathTest, TheEditTipsKnowTheCatalogueFromTheStart)
{
  // In a process of its own, where no picker has been opened: the tips already read the catalogue's rows.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the test program afresh for this statement instead of only
  // forking, so singletons filled by other tests are not inherited. The result has to travel as
  // the exit code, 0 or 1, since an EXPECT failing in the child would not be counted in the
  // parent.
  EXPECT_EXIT(
      {
        const CFormulaHelpTable& tips = CFormulaHelpTable::Instance();
        const CFormulaHelpTable::Entry* ma = tips.Find(L"MA");
        const CFormulaHelpTable::Entry* text = tips.Find(L"DRAWTEXT");
        const bool ok = tips.Entries().size() == 124 && ma && (*ma)[0] == L"MA(X,N)---计算X的N天移动平均值" && text &&
                        (*text)[0].Find(L"DRAWTEXT(CON,PRICE,TEXT)---") == 0 && !tips.Find(L"DYNAINFO");
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(FuncCatalog, RowsKeysAndDefaults)
{
  const T_FuncCatalogItem* rows = GetFuncCatalog();
  // Row indexes of the category headings. These 11 and the 124 functions counted below make 135
  // rows, so inserting a row shifts the later headings here and the quoted row numbers further
  // down.
  const std::set<int> categories = {0, 10, 22, 46, 59, 74, 79, 89, 104, 122, 131};
  int functions = 0;
  for (int i = 0; i < g_nFuncCatalogSize; ++i) {
    EXPECT_EQ(rows[i].kind, categories.count(i) ? -1 : 0) << i;
    // A heading has neither usage nor separator, so it leaves the loop before the checks on the
    // "---".
    if (rows[i].kind == -1) {
      EXPECT_TRUE(rows[i].usage.IsEmpty()) << i;
      continue;
    }
    ++functions;
    const int sep = rows[i].text.Find(L"---");
    // 0 would mean an empty head and -1 no separator at all; both fail.
    ASSERT_GT(sep, 0) << i;
    EXPECT_EQ(rows[i].text.Find(L'-'), sep) << "a head holds no '-': " << i;
    // Row 86 is the one function without a usage text. Comparing for equality also fails when that
    // row gets one.
    EXPECT_EQ(rows[i].usage.IsEmpty(), i == 86) << i;
  }
  EXPECT_EQ(functions, 124);
  const struct
  {
    int row;
    const wchar_t* text;
    const wchar_t* usage;
  } quoted[] = {
      {2, L"CLOSE---收盘价", L"取得该周期收盘价.\r\n用法:\r\nCLOSE\r\n"},
      {20, L"PERIOD---取得周期类型", L"取得周期类型.\r\n结果从0到11,依次分别是1/5/15/30/60分钟,日/周/月,多分钟,多日,季,年."},
      {36, L"MA(X,N)---计算X的N天移动平均值",
       L"求简单移动平均.\r\n用法:\r\nMA(X,N),求X的N日移动平均值.算法：(X1+X2+X3+...+Xn)/N\r\n例如：MA(CLOSE,10)表示求10日均价"},
      {86, L"VALUEAVERAGE( PRICE,VOL,PERCENT)---根据VOL、PERCENT计算PRICE的均价", L""},
      {105, L"BUYCASE---买入条件", L"买入条件"},
      {123, L"COLORRED---红色", L"如 vol,colorred 表示用红色画成交量"},
  };
  for (const auto& q : quoted) {
    EXPECT_EQ(rows[q.row].text, q.text) << q.row;
    EXPECT_EQ(rows[q.row].usage, q.usage) << q.row;
  }
  EXPECT_EQ(rows[0].text, L"行情函数");
  EXPECT_EQ(rows[131].text, L"分布展开函数");
  // The hover hint reads the same rows: "MA" finds MA(X,N), never MAX(X,N).
  const CFormulaHelpTable::Entry* hint = CFormulaHelpTable::Instance().Find(L"MA");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ((*hint)[0], L"MA(X,N)---计算X的N天移动平均值");
  // One tip for each function row; the headings give none.
  EXPECT_EQ(CFormulaHelpTable::Instance().Entries().size(), 124u);
}

// Gives each test a new picker that is created and shown without a modal loop. Because it is
// shown, a test can tell that the dialog was confirmed by IsWindowVisible turning false.
class PickerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return IDOK;
    });
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a dialog without
    // windows.
    ASSERT_TRUE(m_dialog.Create(CDialogEDITZBGSHS::IDD, nullptr));
    m_dialog.ShowWindow(SW_SHOW);
  }
  // The hook holds this fixture's address and outlives it unless removed; a later box would then
  // be pushed into a destroyed vector.
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  // Collects one level of the tree in display order, so an index into the result is the item's
  // position. A null parent stands for the top level.
  std::vector<HTREEITEM> Children(HTREEITEM parent)
  {
    std::vector<HTREEITEM> out;
    CTreeCtrl& tree = m_dialog.GetTree();
    for (HTREEITEM h = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h)) out.push_back(h);
    return out;
  }
  // Looks at direct children only and returns the first whose text starts with the prefix, or
  // null. Passing "MA(" with the bracket keeps MAX(X,N) from matching.
  HTREEITEM FindChild(HTREEITEM parent, const CString& prefix)
  {
    for (HTREEITEM h : Children(parent))
      if (m_dialog.GetTree().GetItemText(h).Find(prefix) == 0) return h;
    return nullptr;
  }

  CDialogEDITZBGSHS m_dialog;
  std::vector<CString> m_boxes;
};

TEST_F(PickerTest, TreeSortedAllThenCategories)
{
  CTreeCtrl& tree = m_dialog.GetTree();
  const std::vector<HTREEITEM> top = Children(nullptr);
  // The list of all functions plus the 11 categories.
  ASSERT_EQ(top.size(), 12u);
  EXPECT_EQ(tree.GetItemText(top[0]), L"所有函数");
  const std::vector<HTREEITEM> all = Children(top[0]);
  ASSERT_EQ(all.size(), 124u);
  // Each neighbouring pair in order means the whole list is in order. Case is ignored and equal
  // texts may stand side by side.
  for (size_t i = 1; i < all.size(); ++i)
    EXPECT_LE(tree.GetItemText(all[i - 1]).CompareNoCase(tree.GetItemText(all[i])), 0) << i;
  EXPECT_EQ(tree.GetItemText(top[1]), L"行情函数");
  EXPECT_EQ(tree.GetItemText(top[11]), L"分布展开函数");
  // Categories keep the catalogue's order: HHV before HHAV.
  const std::vector<HTREEITEM> refs = Children(top[3]);
  // top[3] is the third category because top[0] is the full list. Its heading is row 22, so child
  // 7 is row 30 and child 8 is row 31.
  EXPECT_EQ(tree.GetItemText(refs[7]).Left(8), L"HHV(X,N)");
  EXPECT_EQ(tree.GetItemText(refs[8]).Left(7), L"HHAV(X)");
  // Nothing has been chosen yet, so OK must start disabled.
  EXPECT_FALSE(m_dialog.GetOKButton().IsWindowEnabled());

  QImage image = m_dialog.GetWidget()->grab().toImage();
  image.save(TestImagePath("picker.png"));
}

TEST_F(PickerTest, OkOnlyOnFunctionItemsAndTheChosenHead)
{
  CTreeCtrl& tree = m_dialog.GetTree();
  const HTREEITEM all = Children(nullptr)[0];
  const HTREEITEM refs = Children(nullptr)[3];
  const HTREEITEM maUnderAll = FindChild(all, L"MA(");
  const HTREEITEM maUnderRefs = FindChild(refs, L"MA(");
  // The same function hangs in the tree twice, under the full list and under its category. Both
  // items must exist before they are selected.
  ASSERT_TRUE(maUnderAll && maUnderRefs);

  tree.SelectItem(maUnderAll);
  EXPECT_TRUE(m_dialog.GetOKButton().IsWindowEnabled());
  // Kept to compare with the usage shown for the other item of the same function.
  const CString usage = m_dialog.GetUsage();
  EXPECT_FALSE(usage.IsEmpty());
  // Moving from a function to a category must take back both effects of the earlier choice, the
  // enabled OK and the usage text.
  tree.SelectItem(refs);
  EXPECT_FALSE(m_dialog.GetOKButton().IsWindowEnabled());
  EXPECT_TRUE(m_dialog.GetUsage().IsEmpty());
  // Return on a category does not close the dialog.
  MSG key{tree.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  // True means the dialog consumed the key, not that it closed; the visibility check tells the two
  // apart.
  EXPECT_TRUE(m_dialog.PreTranslateMessage(&key));
  EXPECT_TRUE(m_dialog.IsWindowVisible());

  tree.SelectItem(maUnderRefs);
  EXPECT_EQ(m_dialog.GetUsage(), usage);
  EXPECT_TRUE(m_dialog.PreTranslateMessage(&key));
  EXPECT_FALSE(m_dialog.IsWindowVisible());
  // The choice is read after the dialog has closed. It is the whole row text, and cutting it at
  // the first "--" leaves the head, here MA(X,N).
  const CString chosen = m_dialog.GetChosenText();
  EXPECT_EQ(chosen.Left(chosen.Find(L"--")), L"MA(X,N)");
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PickerTest, DoubleClickConfirmsAFunctionOnly)
{
  CTreeCtrl& tree = m_dialog.GetTree();
  // The notification header names no item, so each step selects its item before sending the double
  // click.
  NMHDR dbl{tree.m_hWnd, CDialogEDITZBGSHS::IDC_TREE, NM_DBLCLK};
  tree.SelectItem(Children(nullptr)[1]);
  m_dialog.SendMessage(WM_NOTIFY, CDialogEDITZBGSHS::IDC_TREE, (LPARAM)&dbl);
  EXPECT_TRUE(m_dialog.IsWindowVisible());
  tree.SelectItem(FindChild(Children(nullptr)[1], L"CLOSE"));
  m_dialog.SendMessage(WM_NOTIFY, CDialogEDITZBGSHS::IDC_TREE, (LPARAM)&dbl);
  EXPECT_FALSE(m_dialog.IsWindowVisible());
  EXPECT_EQ(m_dialog.GetChosenText(), L"CLOSE---收盘价");
}

// A language file with two catalogue texts, and one without any, selected in turn.
void SelectLanguage(const char* file)
{
  TempWorkDir::WriteFile("config/LanguageSetup.xml",
                         std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><Language Default=\"2052\">"
                                     "<LanguageItem Name=\"") + file + "\" DescriptionCH=\"x\" DescriptionZH=\"x\" Selected=\"TRUE\" Id=\"1033\"/>"
                                     "</Language></XMLDATA>\n");
  CLanguage::Instance()->Load(nullptr);
}

// The key's suffix picks the column: DIAEDITZBGSHS_109_0 replaces the text of row 36, and
// DIAEDITZBGSHS_304_1 the usage of row 105.
TEST(FuncCatalog, RetextedFromALoadedLanguageKindsUnchanged)
{
  EnsureGuiApplication();
  TempWorkDir dir;
  TempWorkDir::WriteFile("app/language/en.xml",
                         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><Language LanguageID=\"1033\"><Resource>"
                         "<StringGroup><String ResID=\"DIAEDITZBGSHS_109_0\" Content=\"MA(X,N)---moving average\"/>"
                         "<String ResID=\"DIAEDITZBGSHS_304_1\" Content=\"buy condition\"/></StringGroup>"
                         "</Resource></Language></XMLDATA>");
  TempWorkDir::WriteFile("app/language/none.xml",
                         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><Language LanguageID=\"2052\"><Resource>"
                         "</Resource></Language></XMLDATA>");
  // Must come before the load, as the language files were written to the language folder below
  // this directory.
  CUtilTool::Instance()->SetModuleDirectory(platform::WindowsPath((dir.Path() / "app").string()));
  SelectLanguage("en.xml");
  RefreshFuncCatalog();
  // The same pointer is read again after the second refresh, so refreshing has to rewrite the rows
  // in place.
  const T_FuncCatalogItem* rows = GetFuncCatalog();
  EXPECT_EQ(rows[36].text, L"MA(X,N)---moving average");
  EXPECT_EQ(rows[105].usage, L"buy condition");
  EXPECT_EQ(rows[2].text, L"CLOSE---收盘价");  // a key the language lacks keeps its default
  EXPECT_EQ((*CFormulaHelpTable::Instance().Find(L"MA"))[0], L"MA(X,N)---moving average");
  // A translation has to keep the "---" of a function row, otherwise text and kind would disagree.
  for (int i = 0; i < g_nFuncCatalogSize; ++i) EXPECT_EQ(rows[i].kind, rows[i].text.Find(L"---") < 0 ? -1 : 0) << i;

  // A language without any text must bring the defaults back, not leave the English texts of the
  // previous one.
  SelectLanguage("none.xml");
  RefreshFuncCatalog();
  EXPECT_EQ(rows[36].text, L"MA(X,N)---计算X的N天移动平均值");
  EXPECT_EQ(rows[105].usage, L"买入条件");
  CUtilTool::Instance()->SetModuleDirectory(CString());
}

// ---- the cycles dialog ----

TEST(DlgSelectZQ, CyclesAsATable)
{
  EnsureGuiApplication();
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  // The bits 0x10000 and 0x20000 have no part in selecting all or none and come back as given,
  // while 0x200000 is dropped. Selecting all turns 0x2 into 0x17FF. Selecting none leaves 0, which
  // is refused, but 0x20000 alone is enough to close.
  const struct
  {
    uint32_t given;
    UINT command;  // 0 none, else 全选中 or 全取消
    bool closes;
    uint32_t returned;
    // An empty list means the boxes are not looked at in this case.
    std::vector<UINT> checked;
  } cases[] = {
      {0x2 | 0x200000, 0, true, 0x2, {1012}},
      {0x2, CDlgSelectZQ::IDC_SELECT_ALL, true, 0x17FF, {}},
      {0x2 | 0x10000, CDlgSelectZQ::IDC_SELECT_ALL, true, 0x17FF | 0x10000, {}},
      {0x2, CDlgSelectZQ::IDC_SELECT_NONE, false, 0, {}},
      {0x2 | 0x20000, CDlgSelectZQ::IDC_SELECT_NONE, true, 0x20000, {}},
  };
  for (const auto& c : cases) {
    boxes.clear();
    CDlgSelectZQ dialog;
    // Set before Create, so that the boxes show these flags when they are first looked at.
    dialog.m_dwFlags = c.given;
    ASSERT_TRUE(dialog.Create(CDlgSelectZQ::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    for (UINT id : c.checked) EXPECT_EQ(((CButton*)dialog.GetDlgItem(id))->GetCheck(), 1) << c.given;
    if (!c.checked.empty()) {
      int count = 0;
      // Counting over all boxes shows that none besides the listed ones is checked.
      for (const auto& box : CDlgSelectZQ::kBoxes) count += ((CButton*)dialog.GetDlgItem(box.id))->GetCheck();
      EXPECT_EQ(count, (int)c.checked.size());
    }
    if (c.command) dialog.SendMessage(WM_COMMAND, MAKEWPARAM(c.command, BN_CLICKED), 0);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(!dialog.IsWindowVisible(), c.closes) << c.given;
    if (c.closes) {
      EXPECT_EQ(dialog.m_dwFlags, c.returned) << std::hex << c.given;
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], L"您必须至少选择一个周期.");
    }
  }
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace
