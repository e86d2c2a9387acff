/*
 * Builds a one-sheet workbook from a chart's bars or from a grid's visible rows and saves it where
 * the user chooses. Both exports follow the same path: propose a cleaned file name, ask for the
 * place, fill the cells, then save and report the result. The path is asked for before any cell is
 * filled, so cancelling ends the export with no workbook and no message. Sheet rows and columns
 * count from 1, with row 1 for the title, row 2 for the headings and data from row 3.
 */
#include "ioview/excel/ExcelExport.h"

#include <algorithm>
#include <filesystem>

#include "chart/NodeData.h"
#include "chart/NodeSequence.h"
#include "common/CommonUtil.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/PathTable.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/grid/GridCellSys.h"
#include "controls/grid/GridCtrl.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewShare.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/excel/ExcelFileNames.h"
#include "ioview/excel/XlsxWorkbook.h"
#include "model/GmtTime.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Time.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MessageBox.h"

namespace {

constexpr int kExportMaxGridColumns = 52;
constexpr int kExportMaxErrorChars = 1024;
constexpr COLORREF kExportRiseColour = 255;        // red: a "+" symbol cell
constexpr COLORREF kExportFallBarFill = 255;       // red: a K-line bar that closed below its open
constexpr COLORREF kExportRiseBarFill = 0x00FF00;  // green: one that closed above it
constexpr COLORREF kExportSymbolFallColour = 0x7F00;
// A COLORREF keeps blue, green and red in its low three bytes, so a set high byte cannot be a
// plain colour and serves as the mark for none.
constexpr COLORREF kExportNoColour = 0xFF000000;

// The language text is used as the format, so each translation must take five integers in the
// order year, month, day, hour, minute. With the fallback, 9:07 on 5 March 2024 gives
// 2024年3月5日9时7分.
CString ExportDateText(const wchar_t* key)
{
  // The market's clock (the server time; the machine's read on the market's scale while there is none), as
  // every date the program shows, whatever the machine's zone.
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  const CGmtTime now = MarketTimeOr(hub ? hub->GetServerTime() : CGmtTime());
  CString text;
  text.Format(GetLanguageText(key, L"%02d年%d月%d日%d时%d分"), now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
              now.GetMinute());
  return text;
}

// The process's current directory, put back when the save dialog has closed whatever the user did there.
class CExportCurrentDirectoryKeeper
{
public:
  CExportCurrentDirectoryKeeper()
  {
    wchar_t buffer[4096] = {};
    const DWORD n = GetCurrentDirectory(4096, buffer);
    // A result of 4096 or more means the path did not fit; the member then stays empty and the
    // destructor changes nothing.
    if (n > 0 && n < 4096) m_StrPath = buffer;
  }
  ~CExportCurrentDirectoryKeeper()
  {
    if (!m_StrPath.IsEmpty()) SetCurrentDirectory(m_StrPath);
  }

private:
  CString m_StrPath;
};

// A path made absolute from the current directory. Paths go through UTF-8 explicitly: the process's locale
// may not convert wide texts (a Chinese name would throw).
CString ExportAbsolutePath(const CString& StrPath)
{
  // With the error code given, a failed lookup is reported instead of thrown, and the path comes
  // back as it was. Normalising works on the text alone: a/../b becomes b.
  std::error_code ec;
  const std::filesystem::path p =
      std::filesystem::absolute(std::filesystem::path(platform::WideToUtf8(StrPath.GetString())), ec);
  return ec ? StrPath : CString(platform::Utf8ToWide(p.lexically_normal().string()));
}

// The save dialog: true with the chosen absolute path.
bool ChooseExportPath(const CString& StrDefaultName, const wchar_t* filterKey, const CString& StrInitialDir,
                      CString& StrPath)
{
  const CString filter = GetLanguageText(filterKey, L"Excel 工作簿(*.xlsx)|*.xlsx||");
  CExportCurrentDirectoryKeeper keeper;
  CFileDialog dialog(FALSE, L"xlsx", StrDefaultName, OFN_OVERWRITEPROMPT, filter, nullptr);
  // The dialog receives a pointer into the caller's string, which therefore has to stay alive and
  // unchanged until DoModal returns.
  if (!StrInitialDir.IsEmpty()) dialog.m_ofn.lpstrInitialDir = StrInitialDir.GetString();
  if (dialog.DoModal() != IDOK) return false;
  StrPath = dialog.GetPathName();
  if (StrPath.IsEmpty()) return false;
  // Resolved while the keeper is still in scope, so a relative path is read from the directory the
  // dialog left, before the old one is put back.
  StrPath = ExportAbsolutePath(StrPath);
  return true;
}

// A long reason is cut to the limit, and an empty one is replaced by the general failure text,
// which callers use when they have no reason to give.
void ShowExportFailure(const CString& StrReason)
{
  CString text = StrReason.Left(kExportMaxErrorChars);
  if (text.IsEmpty())
    text = GetLanguageText(L"IoViewShare_1874_0", L"非常抱歉！由于未知的原因导致excel导出数据失败");
  AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

void SaveExportWorkbook(const CXlsxWorkbook& book, const CString& StrPath, const wchar_t* successKey)
{
  CString error;
  if (!book.Save(StrPath, error)) {
    ShowExportFailure(error);
    return;
  }
  AfxMessageBox(GetLanguageText(successKey, L"导出EXCEL成功."), MB_OK);
}

CString ExportValueText(float value, int decimals) { return FloatToString(value, decimals, FALSE, TRUE, FALSE); }

// The colour a grid cell's text is drawn with: its own, else the face colour of its view, else the grid's
// default cell's; black when none of them has one.
COLORREF ExportCellColour(CGridCtrl* pGrid, CGridCellBase* pCell)
{
  COLORREF clr = pCell->GetTextClr();
  if (clr != kExportNoColour) return clr;
  if (auto* sys = dynamic_cast<CGridCellSys*>(pCell)) clr = CGridCellSys::FaceColor(pGrid, sys->GetTextClrIndex());
  else if (CGridCellBase* def = pGrid->GetDefaultCell(FALSE, FALSE)) clr = def->GetTextClr();
  // If the last source also returned a value with its high byte set, there is still no real
  // colour, and black is used.
  return (clr & 0xFF000000) ? RGB(0, 0, 0) : clr;
}

}  // namespace

void ExportChartDataToExcel(T_MerchNodeUserData* pData, CNodeSequence* pNodes, int iChartKind)
{
  if (!pData || !pData->m_pMerchNode) return;
  const bool bPriceTable = iChartKind == 0 || iChartKind == 2 || iChartKind == 3;
  const bool bKLineTable = iChartKind == 1 || iChartKind == 4;
  if (!bPriceTable && !bKLineTable) {
    // Turned away before the save dialog opens, so the user is not asked for a name that would
    // never be used.
    ShowExportFailure(CString());
    return;
  }
  const CMerch* merch = pData->m_pMerchNode;
  const CString name = CUtilTool::GetMerchName(merch, 0);
  // The extension is added after the cleaning, which trims trailing dots and would otherwise work
  // on the whole name.
  const CString defaultName =
      MakeSafeExportFileName(name + L"(" + merch->m_StrCode + L")" + ExportDateText(L"IoViewShare_1504_0")) + L".xlsx";
  CString path;
  if (!ChooseExportPath(defaultName, L"IoViewShare_1512_0", CString(), path)) return;

  CXlsxWorkbook book;
  const int sheet = book.AddSheet(L"Sheet1");
  const int decimals = merch->m_iSaveDec;
  const int kind = pData->m_eTimeIntervalFull;
  book.SetCellText(sheet, 1, 1, GetLanguageText(L"IoViewShare_1546_0", L"代码") + merch->m_StrCode);
  book.SetCellText(sheet, 1, 2, name);
  // Without a node sequence the count is 0, and the workbook still gets its title and headings.
  const int count = pNodes ? pNodes->GetSize() : 0;
  if (bPriceTable) {
    book.SetCellText(sheet, 2, 1, GetLanguageText(L"IoViewShare_1554_0", L"时间"));
    book.SetCellText(sheet, 2, 2, GetLanguageText(L"IoViewShare_1560_0", L"价格"));
    book.SetCellText(sheet, 2, 3, GetLanguageText(L"IoViewShare_1562_0", L"成交量"));
    for (int i = 0; i < count; i++) {
      CNodeData node;
      if (!pNodes->GetAt(i, node)) continue;
      // The row follows the node's index, not the number of rows written: node 0 goes to row 3 and
      // node 4 to row 7, and a node that cannot be read leaves its row blank.
      const int row = 3 + i;
      book.SetCellText(sheet, row, 1, Time2AxisString(CGmtTime((time_t)node.m_iID), kind, true, true));
      book.SetCellText(sheet, row, 2, ExportValueText(node.m_fClose, decimals));
      book.SetCellText(sheet, row, 3, ExportValueText(node.m_fVolume, decimals));
    }
  } else {
    book.SetCellText(sheet, 1, 3, GetLanguageText(L"IoViewShare_1587_0", L"K线") + TimeInterval2String(kind, 0, 0));
    // The order of the headings must match the column numbers used in the loop below.
    const wchar_t* heads[7][2] = {{L"IoViewShare_1590_0", L"时间"},   {L"IoViewShare_1591_0", L"开盘价"},
                                  {L"IoViewShare_1592_0", L"最高价"}, {L"IoViewShare_1593_0", L"最低价"},
                                  {L"IoViewShare_1594_0", L"收盘价"}, {L"IoViewShare_1595_0", L"成交量"},
                                  {L"IoViewShare_1596_0", L"成交额"}};
    for (int c = 0; c < 7; c++) book.SetCellText(sheet, 2, c + 1, GetLanguageText(heads[c][0], heads[c][1]));
    for (int i = 0; i < count; i++) {
      CNodeData node;
      if (!pNodes->GetAt(i, node)) continue;
      const int row = 3 + i;
      book.SetCellText(sheet, row, 1, Time2AxisString(CGmtTime((time_t)node.m_iID), kind, true, true));
      book.SetCellText(sheet, row, 2, ExportValueText(node.m_fOpen, decimals));
      book.SetCellText(sheet, row, 3, ExportValueText(node.m_fHigh, decimals));
      book.SetCellText(sheet, row, 4, ExportValueText(node.m_fLow, decimals));
      book.SetCellText(sheet, row, 5, ExportValueText(node.m_fClose, decimals));
      book.SetCellText(sheet, row, 6, ExportValueText(node.m_fVolume, decimals));
      book.SetCellText(sheet, row, 7, ExportValueText(node.m_fAmount, decimals));
      // Every figure of the sheet takes the price decimals. A bar that fell fills its row red and one that rose
      // green; an unchanged bar stays unfilled.
      if (node.m_fOpen != node.m_fClose) {
        const COLORREF fill = node.m_fOpen > node.m_fClose ? kExportFallBarFill : kExportRiseBarFill;
        for (int c = 2; c <= 8; c++) book.SetCellFillColor(sheet, row, c, fill);
      }
    }
  }
  book.SetColumnWidth(sheet, 1, 20);
  SaveExportWorkbook(book, path, L"IoViewShare_1653_0");
}

void ExportGridToExcel(CGridCtrl* pGrid, const CString& StrBlockName)
{
  if (!pGrid) return;
  const CString defaultName = MakeSafeExportFileName(StrBlockName + ExportDateText(L"IoViewShare_1675_0")) + L".xlsx";
  // The folder is created first so that the dialog can open in it, and it is made absolute so that
  // it does not depend on the current directory.
  CString folder = GetUserExcelPath();
  CreateDirectoryPath(folder);
  folder = ExportAbsolutePath(folder);
  CString path;
  if (!ChooseExportPath(defaultName, L"IoViewShare_1680_1", folder, path)) return;

  CXlsxWorkbook book;
  const int sheet = book.AddSheet(L"Sheet1");
  book.SetCellText(sheet, 1, 1, StrBlockName);
  const int columns = std::min(pGrid->GetColumnCount(), kExportMaxGridColumns);
  for (int c = 0; c < columns; c++)
    if (CGridCellBase* cell = pGrid->GetCell(0, c)) book.SetCellText(sheet, 2, c + 1, cell->GetText());

  // The rows on the screen: from the top-left non-fixed row, as many as the client area holds.
  int first = 0, last = 0;
  // Counts rows by the height of row 1, taken as the height of all data rows, and adds one for a
  // row shown in part. A client height of 320 with rows of 20 gives (320 - 20) / 20 + 1 = 16; from
  // top row 5 that exports rows 5 to 20, or fewer if the grid ends earlier. With no data row,
  // first and last stay 0 and the loop does not run.
  const CCellID topLeft = pGrid->GetTopleftNonFixedCell(FALSE);
  if (pGrid->GetRowCount() > 1 && topLeft.row > 0) {
    CRect client;
    pGrid->GetClientRect(&client);
    const int rowHeight = pGrid->GetRowHeight(1);
    const int n = rowHeight > 0 ? (client.Height() - pGrid->GetRowHeight(0)) / rowHeight + 1 : 0;
    first = topLeft.row;
    last = std::min(first + std::max(n, 0), pGrid->GetRowCount());
  }
  // r is the grid row and k the position on the screen, so the first visible row lands in sheet
  // row 3 however far the grid is scrolled.
  for (int r = first, k = 0; r < last; r++, k++) {
    for (int c = 0; c < columns; c++) {
      CGridCellBase* cell = pGrid->GetCell(r, c);
      if (!cell) continue;
      CString text = cell->GetText();
      COLORREF clr = ExportCellColour(pGrid, cell);
      // In a symbol cell the leading sign picks the colour and is then removed: "+1.25" becomes a
      // red 1.25 and "-0.5" a green 0.5. All leading signs go, so "--" ends up empty. A text
      // without a sign keeps the colour found above.
      if (dynamic_cast<CGridCellSymbol*>(cell)) {
        if (!text.IsEmpty() && text[0] == L'-') clr = kExportSymbolFallColour;
        else if (!text.IsEmpty() && text[0] == L'+') clr = kExportRiseColour;
        int strip = 0;
        while (strip < text.GetLength() && (text[strip] == L'-' || text[strip] == L'+')) strip++;
        text = text.Mid(strip);
      }
      CXlsxWorkbook::T_Cell out;
      out.m_StrText = text;
      out.m_bHasFontColor = true;
      out.m_clrFont = clr;
      book.SetCell(sheet, k + 3, c + 1, out);
    }
  }
  SaveExportWorkbook(book, path, L"IoViewShare_1894_0");
}
