// The quote report's list editing against the user-block store in a folder of the run: a scripted keyboard
// wizard answers 0x500 with a chosen record, and every edit of the shown group must be in "user_blocks.xml"
// and survive the store's next change notice. Also the block chooser behind 32911 and message 1339.

#include <gtest/gtest.h>

#include "platform/gui/CommonDialogs.h"

#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ReportUserBlocks.h"
#include "common/HotKey.h"
#include "controls/grid/GridCellBase.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/report/IoViewReport.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/EmptyUserBlocks.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TimeZoneScope.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"
#include "ui/BlockSelect.h"

namespace {

constexpr int kBlockStocks = 210;
const wchar_t kGroup[] = L"默认组合";

// The wizard as its owners see it; Answer posts its choice as the wizard does (a heap record the receiver
// deletes, the mode in lParam).
class CScriptedWizard : public IKeyboardWizard
{
public:
  CWnd* GetWizardWnd() override { return nullptr; }
  void SetInputText(const CString& StrText) override { inputs.push_back(StrText); }
  void MoveSelection(BOOL bUp) override { moves.push_back(bUp ? -1 : 1); }
  void SetClosing(BOOL bClosing) override { closing = bClosing; }
  void SetEditBound(BOOL bBound) override { editBound = bBound; }
  void Answer(CWnd& owner, CMerch* merch, int mode, const wchar_t* code = nullptr)
  {
    auto* key = new CHotKey;
    key->m_eHotKeyType = CHotKey::EHKTMerch;
    key->m_StrParam1 = code ? CString(code) : merch->m_StrCode;
    key->m_iParam1 = merch ? merch->m_iMarketId : 1;
    owner.PostMessage(UM_KEYBOARD_WIZARD_CHOICE, (WPARAM)key, (LPARAM)mode);
    iotest::DrainPosted();
  }
  BOOL closing = FALSE;
  BOOL editBound = TRUE;
  std::vector<int> moves;  // -1 up, 1 down
  std::vector<CString> inputs;
};

class CWizardFrame : public iotest::CFakeFrame
{
public:
  IKeyboardWizard* GetKeyboardWizard() override { return wizardOpen ? &wizard : nullptr; }
  void ShowCommandNotAvailable(UINT nID) override { unavailable.push_back(nID); }
  // Opens the scripted wizard as the frame opens its own: the owner and mode set, the old wizard gone.
  void ShowKeyboardWizard(const RECT& rcPlacement, const CHotKey*, CWnd* pOwner, int iMode) override
  {
    shown.push_back({CRect(rcPlacement), pOwner, iMode});
    SetKeyboardWizardOwner(pOwner, iMode);
    wizard.closing = FALSE;
    wizard.editBound = TRUE;
    wizard.inputs.clear();
    wizardOpen = true;
  }
  struct Shown
  {
    CRect placement;
    CWnd* owner;
    int mode;
  };
  CScriptedWizard wizard;
  std::vector<Shown> shown;
  bool wizardOpen = true;
  std::vector<UINT> unavailable;
};

struct CBlocksFixture
{
  // The store's group holds the stocks of these indexes.
  // fixedColumns: the scheme's fixed columns (the Code column, the first, can take the focus only when none are).
  explicit CBlocksFixture(const std::vector<int>& members = {0, 1, 2, 3, 4}, int fixedColumns = 2)
      : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_HeadInfoGroup columns = reporttest::MakeScheme(4, L"默认栏目", {1, 2, 6, 14}, 70);
    columns.m_iFixCol = fixedColumns;
    scheme.AddScheme(L"默认栏目", columns);
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> codes;
    for (int i = 0; i < kBlockStocks; ++i) codes.push_back(CString::Formatted(L"%06d", 600000 + i));
    hubtest::BuildModel(hub.m_MerchManager, {{1, codes}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets) market->m_StrName = L"上证A股";
    for (int i = 0; i < kBlockStocks; ++i) {
      CMerch* merch = nullptr;
      hub.m_MerchManager.FindMerch(codes[i], 1, merch);
      merch->m_StrName = CString::Formatted(L"股票%03d", i);
      stocks.push_back(merch);
    }
    std::string xml = "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
                      "<block name='默认组合' server='1'>\n";
    for (int i : members) xml += "<merch code='" + std::to_string(600000 + i) + "' market='1'/>\n";
    xml += "</block>\n<block name='自选二'/>\n</XMLDATA>\n";
    std::ofstream(file, std::ios::binary) << xml;
    store = CUserBlockManager::Instance();
    store->SetMerchModel(&hub.m_MerchManager);
    store->SetFile(Path());
    EXPECT_EQ(store->Load(), 1);
    reportblocks::Install(true);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDOK;
    });
    view = std::make_unique<CIoViewReport>();
    view->SetViewData(&hub);
    EXPECT_TRUE(iotest::CreateIn(host, *view, CRect(0, 0, 520, 300)));
    iotest::DrainPosted();
  }
  ~CBlocksFixture()
  {
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    reportblocks::Install(false);
    EmptyProcessUserBlocks(file);
    platform::SetMessageBoxHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
  }
  CString Path() const { return CString(platform::Utf8ToWide(file.string()).c_str()); }
  // The indexes of a list of merchandise.
  std::vector<int> Indexes(const CArray<CMerch*>& merchs) const
  {
    std::vector<int> out;
    for (int i = 0; i < merchs.GetSize(); ++i)
      for (int k = 0; k < kBlockStocks; ++k)
        if (stocks[k] == merchs[i]) out.push_back(k);
    return out;
  }
  std::vector<int> Rows() const
  {
    CArray<CMerch*> rows;
    for (int i = 0; i < view->GetRowMerchs().GetSize(); ++i) rows.Add(view->GetRowMerchs()[i]);
    return Indexes(rows);
  }
  // The group as a second store reads it from the file.
  std::vector<int> Saved(const wchar_t* group = kGroup) const
  {
    CUserBlockManager reader;
    reader.SetMerchModel(&hub.m_MerchManager);
    reader.SetFile(Path());
    reader.Load();
    CArray<CMerch*> merchs;
    reader.GetBlockMerchs(group, merchs);
    return Indexes(merchs);
  }
  void Focus(int row)
  {
    if (row < 0)
      view->GetGrid().SetFocusCell(-1, -1);
    else
      view->GetGrid().SetFocusCell(row, 1);
  }
  void SelectRow(int row)
  {
    Focus(row);
    view->GetGrid().SetSelectedRange(row, 0, row, view->GetGrid().GetColumnCount() - 1);
  }

  CWizardFrame frame;
  CFaceScheme face;
  CReportScheme scheme;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CTempFolder folder{"qlnx_reportblocks"};
  std::filesystem::path file = folder / "user_blocks.xml";
  CUserBlockManager* store = nullptr;
  CWnd host;
  std::unique_ptr<CIoViewReport> view;
  std::vector<CMerch*> stocks;
  std::vector<CString> boxes;
};

TEST(ReportBlocks, KeyboardResultsInsertReplaceAndSelect)
{
  struct Case
  {
    const char* what;
    int focusRow;  // -1: no focus cell; rows 1-5 are stocks 0-4, row 6 the input row
    int mode;
    int stock;     // -1: a code the model does not hold
    std::vector<int> list;
    int selected;  // the focus row afterwards
  };
  const std::vector<int> unchanged = {0, 1, 2, 3, 4};
  const Case cases[] = {
      {"replace on the input row appends", 6, 0, 20, {0, 1, 2, 3, 4, 20}, 6},
      {"replace on a row", 2, 0, 20, {0, 20, 2, 3, 4}, 2},
      {"insert before a row selects the row above", 3, KReportInsertMode, 20, {0, 1, 20, 2, 3, 4}, 2},
      {"insert without a focus cell appends", -1, KReportInsertMode, 20, {0, 1, 2, 3, 4, 20}, 6},
      {"a shown merchandise is only selected", 1, 0, 3, unchanged, 4},
      {"replace without a focus cell is ignored", -1, 0, 20, unchanged, -1},
      {"an unknown code is ignored", 2, 0, -1, unchanged, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBlocksFixture f;
    ASSERT_EQ(f.view->GetBlockType(), EBTUserBlock);
    ASSERT_EQ(f.Rows(), unchanged);
    f.Focus(c.focusRow);
    f.frame.wizard.closing = FALSE;
    if (c.stock < 0)
      f.frame.wizard.Answer(*f.view, f.stocks[0], c.mode, L"999999");
    else
      f.frame.wizard.Answer(*f.view, f.stocks[c.stock], c.mode);
    EXPECT_TRUE(f.frame.wizard.closing);
    EXPECT_EQ(f.Rows(), c.list);
    EXPECT_EQ(f.Saved(), c.list);
    EXPECT_EQ(f.view->GetGrid().GetFocusCell().row, c.selected);
    EXPECT_TRUE(f.boxes.empty());
  }
}

TEST(ReportBlocks, NullKeyboardResultOnlyClosesTheWizard)
{
  CBlocksFixture f;
  f.view->PostMessage(UM_KEYBOARD_WIZARD_CHOICE, 0, KReportInsertMode);
  iotest::DrainPosted();
  EXPECT_TRUE(f.frame.wizard.closing);
  EXPECT_EQ(f.Rows(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ReportBlocks, TwoHundredInstrumentsAreTheLimit)
{
  std::vector<int> members;
  for (int i = 0; i < 199; ++i) members.push_back(i);
  CBlocksFixture f(members);
  ASSERT_EQ(f.Rows().size(), 199u);

  // The 200th goes in; the list is full, typed codes stop, and the user is told once.
  f.view->InsertMerch(f.stocks[199]);
  EXPECT_EQ(f.Rows().size(), 200u);
  EXPECT_EQ(f.Saved().size(), 200u);
  EXPECT_FALSE(f.view->GetGrid().IsEditable());
  ASSERT_EQ(f.boxes.size(), 1u);
  EXPECT_EQ(f.boxes[0], CString(L"提示: 已达到最大商品数, 不可再添加."));

  // A 201st is refused, from the frame and from the wizard, with the same message.
  f.view->InsertMerch(f.stocks[205]);
  f.Focus(201);
  f.frame.wizard.Answer(*f.view, f.stocks[206], 0);
  EXPECT_EQ(f.Rows().size(), 200u);
  EXPECT_EQ(f.Saved().size(), 200u);
  EXPECT_EQ(f.boxes.size(), 3u);

  // Replacing a row adds nothing and is still allowed.
  f.Focus(1);
  f.frame.wizard.Answer(*f.view, f.stocks[207], 0);
  ASSERT_EQ(f.Rows().size(), 200u);
  EXPECT_EQ(f.Rows()[0], 207);
  EXPECT_EQ(f.Saved()[0], 207);
}

TEST(ReportBlocks, DeleteAndMoveAreKeptAcrossTheNextChangeNotice)
{
  CBlocksFixture f;
  f.view->DeleteRow(2);
  EXPECT_EQ(f.Rows(), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(f.view->GetGrid().GetFocusCell().row, 2);

  struct Case
  {
    const char* what;
    int row;
    bool up;
    std::vector<int> list;
  };
  const Case cases[] = {
      {"the first one up: nothing", 1, true, {0, 2, 3, 4}},
      {"the last one down: nothing", 4, false, {0, 2, 3, 4}},
      {"the input row: nothing", 5, true, {0, 2, 3, 4}},
      {"down", 1, false, {2, 0, 3, 4}},
      {"up", 4, true, {2, 0, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.SelectRow(c.row);
    f.view->MoveSelectedRow(c.up);
    EXPECT_EQ(f.Rows(), c.list);
    EXPECT_EQ(f.Saved(), c.list);
  }
  // Deleting the input row or a row outside the grid does nothing.
  f.view->DeleteRow(5);
  f.view->DeleteRow(40);
  EXPECT_EQ(f.Rows(), (std::vector<int>{2, 0, 4, 3}));

  // Another change of the store tells every report; the edits stay.
  ASSERT_EQ(f.store->AddMerchToBlock(f.stocks[10], L"自选二", 1), 1);
  EXPECT_EQ(f.Rows(), (std::vector<int>{2, 0, 4, 3}));
  // And a change of the shown group comes in.
  ASSERT_EQ(f.store->AddMerchToBlock(f.stocks[11], kGroup, 1), 1);
  EXPECT_EQ(f.Rows(), (std::vector<int>{2, 0, 4, 3, 11}));

  // Sorted by a column, rows do not move.
  f.view->GetGrid().SetSortColumn(2);
  f.SelectRow(1);
  f.view->MoveSelectedRow(false);
  EXPECT_EQ(f.Saved(), (std::vector<int>{2, 0, 4, 3, 11}));
}

TEST(ReportBlocks, MarketReportKeepsItsRowsOnGroupNotices)
{
  CBlocksFixture f;
  T_BlockDesc market;
  market.m_eType = EBTMarket;
  market.m_iId = 1;
  ASSERT_TRUE(f.view->SetBlock(market));
  ASSERT_EQ(f.Rows().size(), (size_t)kBlockStocks);
  ASSERT_EQ(f.store->AddMerchToBlock(f.stocks[10], kGroup, 1), 1);
  EXPECT_EQ(f.Rows().size(), (size_t)kBlockStocks);
  EXPECT_EQ(f.view->GetBlockType(), EBTMarket);
}

// What the screening dialogs do at the end of a run: the store's group gets the hits, then a report that showed
// another block is asked to show the group by its name alone. It shows the hits at once.
TEST(ReportBlocks, AGroupShownByItsNameAloneShowsTheStoresMembers)
{
  CBlocksFixture f;
  T_BlockDesc market;
  market.m_eType = EBTMarket;
  market.m_iId = 1;
  ASSERT_TRUE(f.view->SetBlock(market));
  CArray<CMerch*> hits;
  for (int i : {7, 9, 11}) hits.Add(f.stocks[i]);
  ASSERT_EQ(f.store->ReplaceBlockMerchs(hits, L"自选二", 0), 1);
  T_BlockDesc named;
  named.m_eType = EBTUserBlock;
  named.m_StrBlockName = L"自选二";
  ASSERT_TRUE(f.view->SetBlock(named));
  EXPECT_EQ(f.Rows(), (std::vector<int>{7, 9, 11}));
  EXPECT_EQ(f.view->GetGrid().GetRowCount(), 5);  // the header, three stocks and the input row
}

// The name of a group's member takes the group's colour (the default 16776960, cyan) in a market report; a
// group colour of 0xFF000000 gives the face's colour back, refilled on the store's notice.
TEST(ReportBlocks, GroupMembersAreNamedInTheGroupsColour)
{
  CBlocksFixture f({1});
  T_BlockDesc market;
  market.m_eType = EBTMarket;
  market.m_iId = 1;
  ASSERT_TRUE(f.view->SetBlock(market));
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  int nameCol = -1;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if (f.view->GetHeadInfo().m_aHeadInfos[c].m_eReportHeader == CReportScheme::ERHName) nameCol = c;
  ASSERT_GE(nameCol, 0);
  auto rowOf = [&](CMerch* merch) {
    for (int row = 1; row < grid.GetRowCount(); ++row)
      if (f.view->GetRowMerch(row) == merch) return row;
    return -1;
  };
  const int memberRow = rowOf(f.stocks[1]);
  const int otherRow = rowOf(f.stocks[0]);
  ASSERT_GT(memberRow, 0);
  ASSERT_GT(otherRow, 0);
  const COLORREF cyan = 16776960;
  EXPECT_EQ(grid.GetItemFgColour(memberRow, nameCol), cyan);
  const COLORREF face = grid.GetItemFgColour(otherRow, nameCol);
  EXPECT_NE(face, cyan);

  // Pixels: the member's name cell holds the group's colour, the other name cell none of it.
  auto inkOf = [&](int row, COLORREF colour) {
    const QImage image = f.view->GetWidget()->grab().toImage();
    CRect cell;
    grid.GetCellRect(row, nameCol, &cell);
    CRect gridRect;
    grid.GetWindowRect(&gridRect);
    f.view->ScreenToClient(&gridRect);
    int ink = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x) {
        const QColor c = image.pixelColor(gridRect.left + x, gridRect.top + y);
        if (std::abs(c.red() - GetRValue(colour)) < 40 && std::abs(c.green() - GetGValue(colour)) < 40 &&
            std::abs(c.blue() - GetBValue(colour)) < 40)
          ++ink;
      }
    return ink;
  };
  f.view->GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("report_group_colour.png")));
  EXPECT_GT(inkOf(memberRow, cyan), 3);
  EXPECT_EQ(inkOf(otherRow, cyan), 0);

  // No colour for the group: the member's name is drawn in the face's colour again.
  T_Block values = *f.store->FindBlockByName(kGroup);
  values.m_iColor = (int)0xFF000000u;
  ASSERT_EQ(f.store->RenameBlock(kGroup, values), 1);
  iotest::DrainPosted();
  EXPECT_EQ(grid.GetItemFgColour(memberRow, nameCol), face);
  EXPECT_EQ(inkOf(memberRow, cyan), 0);
  EXPECT_GT(inkOf(memberRow, face), 3);
}

TEST(ReportBlocks, ChooserPicksTheMarketByCommandAndByTabRequest)
{
  struct Case
  {
    const char* what;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {
      {"command 32911", WM_COMMAND, 32911},
      {"tab window request 0", UM_Report_TabWndRequest, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBlocksFixture f;
    int opened = 0;
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      ++opened;
      auto& chooser = dynamic_cast<CBlockSelect&>(dialog);
      // It opens on the page of the shown group, nothing chosen.
      EXPECT_EQ(chooser.GetActivePage(), chooser.GetKindPage(EBTUserBlock));
      EXPECT_EQ(chooser.GetTree().GetSelectedItem(), nullptr);
      // Finding the market turns the sheet to the markets' page.
      HTREEITEM market = chooser.FindMarketItem(1);
      chooser.GetTree().SelectItem(market);
      chooser.OnOK();
      return IDOK;
    });
    f.view->SendMessage(c.message, c.wParam, 0);
    iotest::DrainPosted();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.view->GetBlockType(), EBTMarket);
    EXPECT_EQ(f.view->GetBlockDesc().m_StrBlockName, CString(L"上证A股"));
    EXPECT_EQ(f.Rows().size(), (size_t)kBlockStocks);
    // Cancel leaves the market.
    CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
      dialog.EndDialog(IDCANCEL);
      return IDCANCEL;
    });
    f.view->SendMessage(c.message, c.wParam, 0);
    EXPECT_EQ(f.view->GetBlockType(), EBTMarket);
  }
}

TEST(ReportBlocks, GroupCommandsShowAndSaveGroups)
{
  CBlocksFixture f;
  // 35169: the second group, empty so far.
  f.view->SendMessage(WM_COMMAND, 35169, 0);
  EXPECT_EQ(f.view->GetBlockDesc().m_StrBlockName, CString(L"自选二"));
  EXPECT_TRUE(f.Rows().empty());
  // 35370: the shown list saved into the first group, which is then shown.
  f.view->SendMessage(WM_COMMAND, 35168, 0);
  f.view->DeleteRow(1);
  f.view->SendMessage(WM_COMMAND, 35371, 0);
  EXPECT_EQ(f.Saved(L"自选二"), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(f.view->GetBlockDesc().m_StrBlockName, CString(L"自选二"));
  // An index past the groups does nothing.
  f.view->SendMessage(WM_COMMAND, 35175, 0);
  EXPECT_EQ(f.view->GetBlockDesc().m_StrBlockName, CString(L"自选二"));
  // The groups' upload and download go to the user-data centre (without a hub nothing is sent); features
  // not in the program say so.
  f.view->SendMessage(WM_COMMAND, 33541, 0);
  // The export of the visible rows asks for the workbook's name, the block's name first, then the market's
  // date and time: on a machine kept in UTC, half past midnight of the market's new day is that day's, not
  // the machine's evening before.
  CString exportName;
  platform::SetFileDialogHook([&](const platform::FileDialogRequest& r, std::vector<CString>&) -> INT_PTR {
    exportName = r.fileName;
    return IDCANCEL;
  });
  {
    CTimeZoneScope utc("UTC");
    f.hub.SetServerTimeForTest(CGmtTime(2026, 12, 31, 0, 30, 0));
    CIoViewBase::SetDocumentViewData(&f.hub);
    f.view->SendMessage(WM_COMMAND, 33491, 0);
    CIoViewBase::SetDocumentViewData(nullptr);
  }
  platform::SetFileDialogHook({});
  EXPECT_EQ(exportName.Left(3), CString(L"自选二"));
  EXPECT_NE(exportName.Find(L"2026年12月31日0时30分"), -1) << platform::WideToUtf8(exportName.GetString());
  EXPECT_TRUE(f.frame.unavailable.empty());
}

// The column that can be edited: the Code column of the group.
int CodeColumn(CIoViewReport& view)
{
  CArray<long, long> columns;
  view.GetEditableColumns(columns);
  return columns.GetSize() == 1 ? (int)columns[0] : -1;
}

// The in-place edit of a cell, null when none is open.
CWnd* EditOf(CIoViewReport& view, int row, int col)
{
  CGridCellBase* cell = view.GetGrid().GetCell(row, col);
  CWnd* edit = cell && cell->IsEditing() ? cell->GetEditWnd() : nullptr;
  return edit && edit->GetSafeHwnd() ? edit : nullptr;
}

// A click on the focus cell starts its in-place edit (typed keys go to the frame's wizard while routing is on).
void ClickCell(CIoViewReport& view, int row, int col)
{
  CGridCtrl& grid = view.GetGrid();
  grid.SetFocus();
  grid.SetFocusCell(row, col);
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(row, col, &cell));
  QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
  iotest::DrainPosted();
}

TEST(ReportBlocks, TypingACodeOpensTheWizardUnderTheCell)
{
  // Rows 1-5 hold stocks 0-4, row 6 is the input row; a click on the focus cell starts its in-place edit.
  struct Case
  {
    const char* what;
    int row;
    bool codeColumn;  // else the column after it
    bool opens;
  };
  const Case cases[] = {
      {"the input row's code", 6, true, true},
      {"a row's code", 2, true, true},
      {"another column only closes a wizard", 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBlocksFixture f({0, 1, 2, 3, 4}, 0);
    CGridCtrl& grid = f.view->GetGrid();
    const int code = CodeColumn(*f.view);
    ASSERT_GE(code, 0);
    ASSERT_LT(code + 1, grid.GetColumnCount());
    const int col = c.codeColumn ? code : code + 1;
    f.frame.wizardOpen = true;  // a wizard someone opened earlier
    f.frame.wizard.closing = FALSE;
    const CString before = grid.GetItemText(c.row, col);
    ClickCell(*f.view, c.row, col);
    // Any begin-edit closes the wizard that was open.
    EXPECT_TRUE(f.frame.wizard.closing == !c.opens);
    if (!c.opens) {
      EXPECT_TRUE(f.frame.shown.empty());
      EXPECT_EQ(f.frame.wizardOwner, nullptr);
      continue;
    }
    ASSERT_EQ(f.frame.shown.size(), 1u);
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(c.row, col, &cell));
    grid.ClientToScreen(&cell);
    EXPECT_EQ(f.frame.shown[0].placement, CRect(cell.left, cell.bottom, cell.left + 152, cell.bottom + 200));
    EXPECT_EQ(f.frame.shown[0].owner, f.view.get());
    EXPECT_EQ(f.frame.shown[0].mode, 0);
    EXPECT_EQ(f.frame.wizardOwner, f.view.get());
    EXPECT_FALSE(f.frame.wizard.editBound);
    EXPECT_FALSE(grid.GetEndEditOnKillFocus());

    // Each change of the text reaches the wizard.
    CWnd* edit = EditOf(*f.view, c.row, col);
    ASSERT_NE(edit, nullptr);
    std::vector<CString> texts;
    for (Qt::Key key : {Qt::Key_6, Qt::Key_0}) {
      QTest::keyClick(edit->GetWidget(), key);
      iotest::DrainPosted();
      CString text;
      edit->GetWindowText(text);
      texts.push_back(text);
    }
    EXPECT_EQ(f.frame.wizard.inputs, texts);
    EXPECT_EQ(texts.back().Right(2), CString(L"60"));

    // Escape ends the edit and closes the wizard; the cell keeps its text.
    QTest::keyClick(edit->GetWidget(), Qt::Key_Escape);
    iotest::DrainPosted();
    EXPECT_EQ(EditOf(*f.view, c.row, col), nullptr);
    EXPECT_TRUE(f.frame.wizard.closing);
    EXPECT_EQ(f.frame.wizardOwner, nullptr);
    EXPECT_TRUE(grid.GetEndEditOnKillFocus());
    EXPECT_EQ(grid.GetItemText(c.row, col), before);
    EXPECT_EQ(f.Rows(), (std::vector<int>{0, 1, 2, 3, 4}));
  }
}

TEST(ReportBlocks, TheWizardsChoiceForATypedCodeEndsTheEdit)
{
  CBlocksFixture f({0, 1, 2, 3, 4}, 0);
  f.frame.wizardOpen = false;
  const int code = CodeColumn(*f.view);
  ClickCell(*f.view, 6, code);
  ASSERT_NE(EditOf(*f.view, 6, code), nullptr);
  // The wizard answers in the mode it was opened with: the input row takes the merchandise.
  f.frame.wizard.Answer(*f.view, f.stocks[20], f.frame.shown.at(0).mode);
  EXPECT_EQ(EditOf(*f.view, 6, code), nullptr);
  EXPECT_EQ(f.Rows(), (std::vector<int>{0, 1, 2, 3, 4, 20}));
  EXPECT_EQ(f.Saved(), (std::vector<int>{0, 1, 2, 3, 4, 20}));
  EXPECT_TRUE(f.frame.wizard.closing);
  EXPECT_EQ(f.frame.wizardOwner, nullptr);
}

TEST(ReportBlocks, DeactivationClosesOnlyTheWizardTheReportOwns)
{
  struct Case
  {
    const char* what;
    bool reportOwns;
  };
  const Case cases[] = {{"the report's wizard closes", true}, {"another owner's wizard stays", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBlocksFixture f({0, 1, 2, 3, 4}, 0);
    f.frame.wizardOpen = false;
    const int code = CodeColumn(*f.view);
    ClickCell(*f.view, 6, code);
    ASSERT_NE(EditOf(*f.view, 6, code), nullptr);
    CWnd other;
    if (!c.reportOwns) f.frame.SetKeyboardWizardOwner(&other, 0);
    f.view->OnIoViewDeactive();
    iotest::DrainPosted();
    // The in-place edit ends either way.
    EXPECT_EQ(EditOf(*f.view, 6, code), nullptr);
    EXPECT_EQ(f.frame.wizard.closing, c.reportOwns ? TRUE : FALSE);
    EXPECT_EQ(f.frame.wizardOwner, c.reportOwns ? nullptr : &other);
  }
}

TEST(ReportBlocks, KeysOfTheReportReachTheListEditingAndTheWizard)
{
  // Keys typed in the grid, through the whole key path; rows 1-5 hold stocks 0-4.
  struct Case
  {
    const char* what;
    bool wizardOpen;
    int row;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> list;
    std::vector<int> wizardMoves;
    int focusRow;  // afterwards
  };
  const std::vector<int> unchanged = {0, 1, 2, 3, 4};
  const Case cases[] = {
      {"Delete removes the selected row", false, 2, Qt::Key_Delete, Qt::NoModifier, {0, 2, 3, 4}, {}, 2},
      {"Ctrl+Delete (删除商品) removes the selected row", false, 2, Qt::Key_Delete, Qt::ControlModifier, {0, 2, 3, 4}, {}, 2},
      // The last stock gone, the stock above it is selected, not the empty input row under it.
      {"Delete of the last stock", false, 5, Qt::Key_Delete, Qt::NoModifier, {0, 1, 2, 3}, {}, 4},
      {"Ctrl+Delete of the last stock", false, 5, Qt::Key_Delete, Qt::ControlModifier, {0, 1, 2, 3}, {}, 4},
      {"Shift+Down moves the row down", false, 1, Qt::Key_Down, Qt::ShiftModifier, {1, 0, 2, 3, 4}, {}, 2},
      {"Shift+Up moves the row up", false, 3, Qt::Key_Up, Qt::ShiftModifier, {0, 2, 1, 3, 4}, {}, 2},
      {"Down alone moves the selection", false, 3, Qt::Key_Down, Qt::NoModifier, unchanged, {}, 4},
      {"Up with the wizard open moves its line", true, 3, Qt::Key_Up, Qt::ShiftModifier, unchanged, {-1}, 3},
      {"Down with the wizard open moves its line", true, 3, Qt::Key_Down, Qt::NoModifier, unchanged, {1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBlocksFixture f;
    f.frame.wizardOpen = c.wizardOpen;
    f.SelectRow(c.row);
    f.view->GetGrid().SetFocus();
    QTest::keyClick(f.view->GetGrid().GetWidget(), c.key, c.modifiers);
    iotest::DrainPosted();
    EXPECT_EQ(f.Rows(), c.list);
    EXPECT_EQ(f.Saved(), c.list);
    EXPECT_EQ(f.frame.wizard.moves, c.wizardMoves);
    EXPECT_EQ(f.view->GetGrid().GetFocusCell().row, c.focusRow);
    EXPECT_EQ(f.view->GetGrid().GetSelectedCellRange().GetMinRow(), c.focusRow);
    EXPECT_NE(f.view->GetSelectedMerch(), nullptr);
  }

  // Escape closes the wizard and leaves it without an owner.
  {
    CBlocksFixture f;
    f.frame.wizardOwner = f.view.get();
    f.frame.wizard.closing = FALSE;
    f.SelectRow(2);
    QTest::keyClick(f.view->GetGrid().GetWidget(), Qt::Key_Escape);
    EXPECT_TRUE(f.frame.wizard.closing);
    EXPECT_EQ(f.frame.wizardOwner, nullptr);
  }

  // Delete in a market removes nothing and still goes no further.
  {
    CBlocksFixture f;
    f.frame.wizardOpen = false;
    T_BlockDesc market;
    market.m_eType = EBTMarket;
    market.m_iId = 1;
    ASSERT_TRUE(f.view->SetBlock(market));
    f.SelectRow(2);
    MSG key{};
    key.hwnd = f.view->GetGrid().GetSafeHwnd();
    key.message = WM_KEYDOWN;
    key.wParam = VK_DELETE;
    EXPECT_TRUE(f.view->PreTranslateMessage(&key));
    EXPECT_EQ(f.Rows().size(), (size_t)kBlockStocks);
  }
}

}  // namespace
