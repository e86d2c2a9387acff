// The one-shot exports of a chart's bars and a report grid's visible rows: the save dialog and the message
// boxes are answered by hooks, and every workbook is read back by the tests' own reader.
#include "ioview/excel/ExcelExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <clocale>

#include "chart/NodeData.h"
#include "chart/NodeSequence.h"
#include "controls/FaceInterface.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/grid/GridCellSys.h"
#include "controls/grid/GridCtrl.h"
#include "ioview/IoViewShare.h"
#include "ioview/MerchNodeUserData.h"
#include "model/GmtTime.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"
#include "tests/excel/XlsxTestReader.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

std::string ExportU8(const CString& s) { return platform::WideToUtf8(s.GetString()); }
CString ExportW(const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); }

// Answers the save dialog with a path (or Cancel) and records the boxes shown.
struct CExportHooks
{
  std::optional<std::filesystem::path> answer;  // nullopt: Cancel
  std::function<void()> whileOpen;              // runs inside the dialog (a user moving around)
  int dialogs = 0;
  platform::FileDialogRequest request;
  std::vector<platform::MessageBoxRequest> boxes;

  CExportHooks()
  {
    platform::SetFileDialogHook([this](const platform::FileDialogRequest& r, std::vector<CString>& paths) -> INT_PTR {
      dialogs++;
      request = r;
      if (whileOpen) whileOpen();
      if (!answer) return IDCANCEL;
      paths.push_back(ExportW(*answer));
      return IDOK;
    });
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      return IDOK;
    });
  }
  ~CExportHooks()
  {
    platform::SetFileDialogHook({});
    platform::SetMessageBoxHook({});
  }
};

struct CChartExportFixture
{
  CMerch merch{nullptr};
  T_MerchNodeUserData data;
  CNodeSequence nodes;

  CChartExportFixture()
  {
    merch.m_StrCode = L"600000";
    merch.m_StrName = L"浦发银行";
    merch.m_iSaveDec = 2;
    data.m_pMerchNode = &merch;
    data.m_eTimeIntervalFull = 1;
    nodes.SetUserData(&data);
  }
  void AddBar(int64_t id, float open, float close, float high, float low, float volume, float amount)
  {
    CNodeData node;
    node.m_iID = id;
    node.m_fOpen = open;
    node.m_fClose = close;
    node.m_fHigh = high;
    node.m_fLow = low;
    node.m_fVolume = volume;
    node.m_fAmount = amount;
    nodes.Add(node);
  }
};

const int64_t kExportBarTime = 1797523200;  // 2026-12-18 00:00 UTC

}  // namespace

TEST(ExcelExport, ChartKindsWriteTheirTables)
{
  struct Case { int kind; int interval; bool kline; const char* c1; };
  const Case cases[] = {
      {0, 0, false, ""}, {2, 0, false, ""}, {3, 0, false, ""},
      {1, 1, true, "K线日线"}, {4, 1, true, "K线日线"}, {1, 7, true, "K线0分钟"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.interval);
    CTempFolder folder("excel_export");
    CExportHooks hooks;
    hooks.answer = folder / "chart.xlsx";
    CChartExportFixture f;
    f.data.m_eTimeIntervalFull = c.interval;
    f.merch.m_iSaveDec = 3;
    f.AddBar(kExportBarTime, 10.0f, 10.5f, 10.8f, 9.9f, 1200.0f, 0.0f);         // rise
    f.AddBar(kExportBarTime + 86400, 10.5f, 10.0f, 10.6f, 9.8f, 800.0f, 5e6f);  // fall
    f.AddBar(kExportBarTime + 172800, 10.0f, 10.0f, 10.1f, 9.9f, 0.0f, 0.0f);   // unchanged
    ExportChartDataToExcel(&f.data, &f.nodes, c.kind);

    ASSERT_EQ(hooks.dialogs, 1);
    EXPECT_TRUE(hooks.request.flags & OFN_OVERWRITEPROMPT);
    EXPECT_FALSE(hooks.request.open);
    EXPECT_EQ(hooks.request.defExt, CString(L"xlsx"));
    EXPECT_EQ(hooks.request.filter, CString(L"Excel 工作簿(*.xlsx)|*.xlsx||"));
    EXPECT_EQ(hooks.request.fileName.Left(12), CString(L"浦发银行(600000)"));
    EXPECT_EQ(hooks.request.fileName.Right(5), CString(L".xlsx"));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, CString(L"导出EXCEL成功."));

    CXlsxTestReader book;
    ASSERT_TRUE(book.Load((folder / "chart.xlsx").string())) << book.Error();
    auto text = [&](const char* ref) {
      const CXlsxTestReader::T_ReadCell* cell = book.Cell(0, ref);
      return cell ? cell->m_text : std::string("<none>");
    };
    auto fill = [&](const char* ref) {
      const CXlsxTestReader::T_ReadCell* cell = book.Cell(0, ref);
      return cell ? cell->m_fillRgb : std::string();
    };
    EXPECT_EQ(text("A1"), "代码600000");
    EXPECT_EQ(text("B1"), "浦发银行");
    EXPECT_NEAR(book.ColumnWidth(0, 1), 20.5, 0.5);  // the file holds the width with its padding
    const std::string time0 = ExportU8(Time2AxisString(CGmtTime(kExportBarTime), c.interval, true, true));
    EXPECT_EQ(text("A3"), time0);
    if (!c.kline) {
      EXPECT_EQ(text("C1"), "<none>");
      EXPECT_EQ(text("A2") + text("B2") + text("C2"), "时间价格成交量");
      // Every figure with the merchandise's price decimals, volumes too; zero as "-".
      EXPECT_EQ(text("B3"), "10.500");
      EXPECT_EQ(text("C3"), "1200.000");
      EXPECT_EQ(text("C5"), "-");
      EXPECT_EQ(text("D3"), "<none>");
      EXPECT_EQ(fill("B3"), "");
      continue;
    }
    EXPECT_EQ(text("C1"), c.c1);
    EXPECT_EQ(text("A2") + text("B2") + text("C2") + text("D2") + text("E2") + text("F2") + text("G2"),
              "时间开盘价最高价最低价收盘价成交量成交额");
    EXPECT_EQ(text("B3") + "|" + text("C3") + "|" + text("D3") + "|" + text("E3"), "10.000|10.800|9.900|10.500");
    EXPECT_EQ(text("F3"), "1200.000");
    EXPECT_EQ(text("G3"), "-");
    EXPECT_EQ(text("G4"), "5000000.000");
    // A bar that closed above its open fills B to H with 65280 (green), one below with 255 (red), an unchanged
    // bar nothing.
    for (const char* ref : {"B3", "E3", "H3"}) EXPECT_EQ(fill(ref), "00FF00") << ref;
    for (const char* ref : {"B4", "H4"}) EXPECT_EQ(fill(ref), "FF0000") << ref;
    EXPECT_EQ(fill("A3"), "");
    EXPECT_EQ(fill("B5"), "");
  }
}

TEST(ExcelExport, ChartEdgeCases)
{
  // No merchandise: no dialog, no box.
  {
    CExportHooks hooks;
    CChartExportFixture f;
    f.data.m_pMerchNode = nullptr;
    ExportChartDataToExcel(&f.data, &f.nodes, 1);
    ExportChartDataToExcel(nullptr, &f.nodes, 1);
    EXPECT_EQ(hooks.dialogs, 0);
    EXPECT_TRUE(hooks.boxes.empty());
  }
  // A kind the export does not know: the failure box, no dialog, no file.
  {
    CTempFolder folder("excel_export");
    CExportHooks hooks;
    hooks.answer = folder / "x.xlsx";
    CChartExportFixture f;
    ExportChartDataToExcel(&f.data, &f.nodes, 7);
    EXPECT_EQ(hooks.dialogs, 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, CString(L"非常抱歉！由于未知的原因导致excel导出数据失败"));
    EXPECT_TRUE(hooks.boxes[0].type & MB_ICONERROR);
    EXPECT_FALSE(std::filesystem::exists(folder / "x.xlsx"));
  }
  // No bars: rows 1 and 2 and the width of column A.
  {
    CTempFolder folder("excel_export");
    CExportHooks hooks;
    hooks.answer = folder / "empty.xlsx";
    CChartExportFixture f;
    ExportChartDataToExcel(&f.data, &f.nodes, 0);
    CXlsxTestReader book;
    ASSERT_TRUE(book.Load((folder / "empty.xlsx").string())) << book.Error();
    EXPECT_EQ(book.Cells(0)->size(), 5u);
    EXPECT_NEAR(book.ColumnWidth(0, 1), 20.5, 0.5);  // the file holds the width with its padding
  }
  // Cancel after moving to another folder: no file, no box, the current directory as it was.
  {
    TempWorkDir work;
    CTempFolder elsewhere("excel_export");
    const std::filesystem::path before = std::filesystem::current_path();
    CExportHooks hooks;
    hooks.whileOpen = [&] { std::filesystem::current_path(elsewhere.Path()); };
    CChartExportFixture f;
    ExportChartDataToExcel(&f.data, &f.nodes, 1);
    EXPECT_EQ(hooks.dialogs, 1);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
  }
  // Chinese names in a process whose locale converts no wide text (as the program may run).
  {
    CTempFolder folder("excel_export");
    const std::string saved = setlocale(LC_ALL, nullptr);
    setlocale(LC_ALL, "C");
    CExportHooks hooks;
    hooks.answer = folder / "浦发导出.xlsx";
    CChartExportFixture f;
    ExportChartDataToExcel(&f.data, &f.nodes, 1);
    setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, CString(L"导出EXCEL成功."));
    EXPECT_TRUE(std::filesystem::exists(folder / "浦发导出.xlsx"));
  }
  // A server name with path characters never leads the proposed name out of the folder.
  {
    CExportHooks hooks;
    CChartExportFixture f;
    f.merch.m_StrName = L"../A/B";
    ExportChartDataToExcel(&f.data, &f.nodes, 1);
    EXPECT_EQ(hooks.request.fileName.Find(L'/'), -1);
    EXPECT_EQ(hooks.request.fileName.Find(L".."), -1);
  }
  // A save that fails shows the reason in the failure box and no success; an existing file is replaced only
  // after the dialog asked (the flag), and a failed save leaves it as it was.
  {
    CTempFolder folder("excel_export");
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    CExportHooks hooks;
    hooks.answer = folder / "blocker" / "chart.xlsx";
    CChartExportFixture f;
    ExportChartDataToExcel(&f.data, &f.nodes, 1);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_TRUE(hooks.boxes[0].type & MB_ICONERROR);
    EXPECT_FALSE(hooks.boxes[0].text.IsEmpty());
    EXPECT_NE(hooks.boxes[0].text, CString(L"导出EXCEL成功."));
  }
  {
    CTempFolder folder("excel_export");
    std::ofstream(folder / "old.xlsx") << "old";
    CExportHooks hooks;
    hooks.answer = folder / "old.xlsx";
    CChartExportFixture f;
    ExportChartDataToExcel(&f.data, &f.nodes, 2);
    EXPECT_TRUE(hooks.request.flags & OFN_OVERWRITEPROMPT);
    CXlsxTestReader book;
    ASSERT_TRUE(book.Load((folder / "old.xlsx").string())) << book.Error();
    EXPECT_EQ(book.Cell(0, "A1")->m_text, "代码600000");
  }
}

namespace {

// The grid's owner offers a face whose text colour tells face-coloured cells apart.
class CExportGridOwner : public CWnd, public IControlFace
{
public:
  ~CExportGridOwner() override
  {
    if (m_hWnd) DestroyWindow();
  }
  COLORREF GetFaceColor(int) const override { return RGB(0x12, 0x34, 0x56); }
  LOGFONT GetFaceFont(int) const override { return GetMessageLogFont(); }
};

struct CExportGuiFirst
{
  CExportGuiFirst() { EnsureGuiApplication(); }
};

struct CGridExportFixture
{
  CExportGuiFirst gui;
  CExportGridOwner owner;
  CGridCtrl grid;

  // A grid 200 pixels high with rows 20 high: the header and ten rows are on the screen.
  void Make(int rows, int cols)
  {
    owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 260), nullptr, 0);
    grid.Create(CRect(0, 0, 700, 200), &owner, 100, WS_CHILD | WS_VISIBLE);
    grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(1);
    for (int r = 0; r < rows; ++r) grid.SetRowHeight(r, 20);
    for (int c = 0; c < cols; ++c) {
      grid.SetItemTextFmt(0, c, L"H%d", c);
      for (int r = 1; r < rows; ++r) {
        grid.SetItemTextFmt(r, c, L"r%dc%d", r, c);
        grid.SetItemFgColour(r, c, RGB(0, 0, 200));
      }
    }
    guitest::Drain();
  }
};

}  // namespace

TEST(ExcelExport, GridVisibleRowsWithColours)
{
  TempWorkDir work;
  CGridExportFixture f;
  f.Make(30, 60);
  f.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellSymbol));
  f.grid.SetCellType(1, 2, RUNTIME_CLASS(CGridCellSymbol));
  f.grid.SetCellType(1, 3, RUNTIME_CLASS(CGridCellSymbol));
  struct Symbol { int col; const wchar_t* text; const char* expected; const char* rgb; };
  const Symbol symbols[] = {
      {1, L"-1.25", "1.25", "007F00"}, {2, L"+1.25", "1.25", "FF0000"}, {3, L"1.25", "1.25", "0000C8"}};
  for (const Symbol& s : symbols) {
    f.grid.SetItemText(1, s.col, s.text);
    f.grid.SetItemFgColour(1, s.col, RGB(0, 0, 200));
  }
  f.grid.SetItemFgColour(2, 4, 0xFF000000);  // drawn in the face colour

  CTempFolder folder("excel_export");
  CExportHooks hooks;
  hooks.answer = folder / "grid.xlsx";
  ExportGridToExcel(&f.grid, L"自选/股");
  ASSERT_EQ(hooks.dialogs, 1);
  EXPECT_TRUE(hooks.request.flags & OFN_OVERWRITEPROMPT);
  EXPECT_EQ(hooks.request.fileName.Left(4), CString(L"自选_股"));
  // The user's Excel folder is made and offered first.
  EXPECT_TRUE(std::filesystem::is_directory(work.Path() / "private"));
  EXPECT_NE(hooks.request.initialDir.Find(L"excel"), -1);
  EXPECT_TRUE(std::filesystem::path(ExportU8(hooks.request.initialDir)).is_absolute());
  ASSERT_EQ(hooks.boxes.size(), 1u);
  EXPECT_EQ(hooks.boxes[0].text, CString(L"导出EXCEL成功."));

  CXlsxTestReader book;
  ASSERT_TRUE(book.Load((folder / "grid.xlsx").string())) << book.Error();
  auto cell = [&](const char* ref) { return book.Cell(0, ref); };
  ASSERT_TRUE(cell("A1"));
  EXPECT_EQ(cell("A1")->m_text, "自选/股");
  EXPECT_EQ(cell("A2")->m_text, "H0");
  EXPECT_EQ(cell("AZ2")->m_text, "H51");
  EXPECT_EQ(cell("BA2"), nullptr);  // 60 columns cut to 52
  EXPECT_EQ(cell("A3")->m_text, "r1c0");
  EXPECT_EQ(cell("A3")->m_fontRgb, "0000C8");
  for (const Symbol& s : symbols) {
    const std::string ref = std::string(1, (char)('A' + s.col)) + "3";
    ASSERT_TRUE(cell(ref.c_str())) << ref;
    EXPECT_EQ(cell(ref.c_str())->m_text, s.expected) << ref;
    EXPECT_EQ(cell(ref.c_str())->m_fontRgb, s.rgb) << ref;
  }
  EXPECT_EQ(cell("E4")->m_fontRgb, "123456");  // the face colour, never the marker
  // (200 - 20) / 20 + 1 = 10 rows: grid rows 1 to 10 in Excel rows 3 to 12.
  ASSERT_TRUE(cell("A12"));
  EXPECT_EQ(cell("A12")->m_text, "r10c0");
  EXPECT_EQ(cell("A13"), nullptr);
}

TEST(ExcelExport, GridWithOnlyItsHeaderAndCancel)
{
  TempWorkDir work;
  CGridExportFixture f;
  f.Make(1, 3);
  CTempFolder folder("excel_export");
  {
    CExportHooks hooks;
    hooks.answer = folder / "head.xlsx";
    ExportGridToExcel(&f.grid, L"沪深A股");
    CXlsxTestReader book;
    ASSERT_TRUE(book.Load((folder / "head.xlsx").string())) << book.Error();
    EXPECT_EQ(book.Cells(0)->size(), 4u);  // A1 and the three header texts
    EXPECT_EQ(book.Cell(0, "C2")->m_text, "H2");
  }
  {
    const std::filesystem::path before = std::filesystem::current_path();
    CExportHooks hooks;
    hooks.whileOpen = [&] { std::filesystem::current_path(folder.Path()); };
    ExportGridToExcel(&f.grid, L"沪深A股");
    EXPECT_EQ(hooks.dialogs, 1);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(std::filesystem::current_path(), before);
  }
}

const auto* const g_excelGuiEnvironment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);
