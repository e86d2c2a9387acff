// The grid's printing (a header with caption and title, fixed rows and columns repeated on every page, a
// footer with the page number and time) and its delimited text files.
#include <algorithm>
#include <ctime>
#include <cwchar>
#include <string>

#include "controls/grid/GridCtrl.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/MulDiv.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Pen.h"
#include "platform/gui/PrintDialog.h"

#ifndef OUT_CHARACTER_PRECIS
// Prints the grid page by page and converts it to and from delimited UTF-8 text. Print drives a
// job: OnBeginPrinting measures the paper and counts pages, OnPrint runs once per page, and
// OnEndPrinting releases the shared font. The sizes left in the m_nPrint and m_size fields by the
// first step are what the page step reads, so the order matters. OnPrint places each part by
// moving the window origin, so the helpers can draw from near zero. Save and Load mirror each
// other through EncodeField and DecodeRecords.
#define OUT_CHARACTER_PRECIS 2
#endif
#ifndef CLIP_CHARACTER_PRECIS
#define CLIP_CHARACTER_PRECIS 1
#endif
#ifndef FW_NORMAL
#define FW_NORMAL 400
#endif

namespace {

const UINT kAppTitleId = 0xE000;  // the application title string
const UINT kPrintDialogFlags = 0x14000C;

// The caption of the nearest window from pWnd up with a caption.
CString NearestCaption(const CWnd* pWnd)
{
  // The search starts at pWnd itself and climbs; a chain with no caption at all ends in an empty
  // string, which callers test for.
  for (const CWnd* wnd = pWnd; wnd; wnd = wnd->GetParent()) {
    CString caption;
    wnd->GetWindowText(caption);
    if (!caption.IsEmpty()) return caption;
  }
  return CString();
}

// The message of a failed open, with its cause, as the program's file errors read.
CString FileErrorMessage(const CFileException& error, LPCTSTR fileName)
{
  CString text;
  switch (error.m_cause) {
    case CFileException::fileNotFound: text.Format(L"%s was not found.", fileName); break;
    case CFileException::badPath: text.Format(L"%s contains an invalid path.", fileName); break;
    case CFileException::accessDenied: text.Format(L"Access to %s was denied.", fileName); break;
    case CFileException::diskFull: text.Format(L"There is not enough space on the disk for %s.", fileName); break;
    default: text.Format(L"An unexpected error occurred while accessing %s.", fileName); break;
  }
  return text;
}

// A line break counts as well as the separator, because an unquoted one would end the record when
// the file is read back. With ',' as separator, a,b needs marks and a;b does not.
bool NeedsQuotes(const CString& field, wchar_t separator)
{
  for (int i = 0; i < field.GetLength(); ++i) {
    const wchar_t c = field[i];
    if (c == separator || c == L'"' || c == L'\n' || c == L'\r') return true;
  }
  return false;
}

// One field as written: plain as it stands, else in quotation marks with each mark doubled.
std::wstring EncodeField(const CString& field, wchar_t separator)
{
  if (!NeedsQuotes(field, separator)) return std::wstring(field.GetString());
  std::wstring out = L"\"";
  for (int i = 0; i < field.GetLength(); ++i) {
    // The extra mark goes in before the field's own one, so a"b is written as "a""b" and
    // DecodeRecords can tell it from the closing mark.
    if (field[i] == L'"') out += L'"';
    out += field[i];
  }
  out += L'"';
  return out;
}

// The records of a text file: lines end at "\n" (a "\r" before it is dropped); fields end at the
// separator; a field in quotation marks may hold separators, doubled marks and line breaks. (Plain fields cut
// at every separator, and lines read in pieces of 1,024 characters, would bring back a text holding the
// separator, or a long line, corrupted.)
std::vector<std::vector<CString>> DecodeRecords(const std::wstring& text, wchar_t separator)
{
  // With ',' as separator, the text a,"b,c" followed by a line break gives one record of two
  // fields, a and b,c. Empty text gives no records, while a blank line gives a record with one
  // empty field.
  std::vector<std::vector<CString>> records;
  std::vector<CString> record;
  std::wstring field;
  size_t i = 0;
  const size_t n = text.size();
  bool lineOpen = false;
  while (i < n) {
    lineOpen = true;
    // A mark opens a quoted part only at the start of a field; later in a plain field, as in a"b,
    // it is an ordinary character.
    if (text[i] == L'"' && field.empty()) {
      ++i;
      while (i < n) {
        if (text[i] == L'"') {
          if (i + 1 < n && text[i + 1] == L'"') {
            field += L'"';
            i += 2;
            continue;
          }
          // The closing mark is skipped without ending the field. The outer loop goes on to the
          // separator or line break, and characters found before that are added to the same field.
          ++i;
          break;
        }
        field += text[i++];
      }
      continue;
    }
    const wchar_t c = text[i++];
    if (c == separator) {
      record.emplace_back(field);
      field.clear();
    } else if (c == L'\n') {
      if (!field.empty() && field.back() == L'\r') field.pop_back();
      record.emplace_back(field);
      field.clear();
      records.push_back(std::move(record));
      // A moved-from vector is valid but its content is unspecified, so it is cleared before it
      // collects the next line.
      record.clear();
      // Marks that nothing is pending, so a text ending in a line break does not gain an extra
      // empty record.
      lineOpen = false;
    } else {
      field += c;
    }
  }
  // A last line without a line break still counts as a record, and so does one that ends right
  // after a separator: its last field is then empty.
  if (lineOpen) {
    if (!field.empty() && field.back() == L'\r') field.pop_back();
    record.emplace_back(field);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

// ---- printing ----

void CGridCtrl::SetPrintMargins(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin,
                                int nTopMargin, int nBottomMargin, int nGap)
{
  // A negative argument keeps the present value, so a caller can change one setting alone; zero is
  // accepted. The side margins count in character widths, the header, footer and gap in character
  // heights, as OnBeginPrinting multiplies them.
  if (nHeaderHeight >= 0) m_nHeaderHeight = nHeaderHeight;
  if (nFooterHeight >= 0) m_nFooterHeight = nFooterHeight;
  if (nLeftMargin >= 0) m_nLeftMargin = nLeftMargin;
  if (nRightMargin >= 0) m_nRightMargin = nRightMargin;
  if (nTopMargin >= 0) m_nTopMargin = nTopMargin;
  if (nBottomMargin >= 0) m_nBottomMargin = nBottomMargin;
  if (nGap >= 0) m_nGap = nGap;
}

void CGridCtrl::GetPrintMargins(int* nHeaderHeight, int* nFooterHeight, int* nLeftMargin, int* nRightMargin,
                                int* nTopMargin, int* nBottomMargin, int* nGap) const
{
  // Each pointer may be null when the caller does not want that value.
  if (nHeaderHeight) *nHeaderHeight = m_nHeaderHeight;
  if (nFooterHeight) *nFooterHeight = m_nFooterHeight;
  if (nLeftMargin) *nLeftMargin = m_nLeftMargin;
  if (nRightMargin) *nRightMargin = m_nRightMargin;
  if (nTopMargin) *nTopMargin = m_nTopMargin;
  if (nBottomMargin) *nBottomMargin = m_nBottomMargin;
  if (nGap) *nGap = m_nGap;
}

// A copy of the layout as it stands: the sizes and page counts come from the last OnBeginPrinting,
// the first row and column from the last page OnPrint drew.
CGridCtrl::T_PrintLayout CGridCtrl::GetPrintLayout() const
{
  T_PrintLayout layout;
  layout.sizePrintChar = m_sizePrintChar;
  layout.sizeLogicalPage = m_sizeLogicalPage;
  layout.sizePaper = m_sizePaper;
  layout.nPageHeight = m_nPrintPageHeight;
  layout.nPageWidth = m_nPrintPageWidth;
  layout.nFirstColumn = m_nPrintFirstColumn;
  layout.nFirstRow = m_nPrintFirstRow;
  layout.nPageCount = m_nPrintPageCount;
  layout.nColumnPages = m_nPrintColumnPages;
  return layout;
}

void CGridCtrl::Print(CPrintDialog* pPrntDialog)
{
  // Holds the dialog made here until the method returns, since pPrntDialog then points into it. A
  // dialog passed in by the caller is not shown again; only its printer DC is taken.
  std::unique_ptr<CPrintDialog> own;
  if (!pPrntDialog) {
    own = std::make_unique<CPrintDialog>(FALSE, kPrintDialogFlags, this);
    if (own->DoModal() != IDOK) return;
    pPrntDialog = own.get();
  }
  CDC* dc = CDC::FromHandle(pPrntDialog->GetPrinterDC());
  if (!dc) return;

  // The job is named after the application title, or after the nearest window caption when that
  // string is empty.
  CString docName = LoadFormatString(kAppTitleId);
  if (docName.IsEmpty()) docName = NearestCaption(this);
  if (dc->StartDoc(docName) <= 0) return;

  CPrintInfo info;
  info.m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
  // Must come before the loop, because it sets the last page number the loop runs to.
  OnBeginPrinting(dc, &info);
  bool ok = true;
  for (UINT page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
    dc->StartPage();
    info.m_nCurPage = page;
    OnPrint(dc, &info);
    // A failed page stops the job, which is then aborted instead of ended.
    if (dc->EndPage() <= 0) {
      ok = false;
      break;
    }
  }
  // Runs after a failed page too, so the font is released either way.
  OnEndPrinting(dc, &info);
  if (ok)
    dc->EndDoc();
  else
    dc->AbortDoc();
}

void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
  if (!pDC || !pInfo) return;
  // The window's DC is needed for its pixels per inch, against which the printer's are compared.
  CClientDC screen(this);
  if (!screen.GetSafeHdc()) return;
  const int printerX = pDC->GetDeviceCaps(LOGPIXELSX), printerY = pDC->GetDeviceCaps(LOGPIXELSY);
  const int screenX = screen.GetDeviceCaps(LOGPIXELSX), screenY = screen.GetDeviceCaps(LOGPIXELSY);

  // Drops a font left from an earlier job, since the object has to be empty before CreateFont
  // attaches a new one.
  m_Font.DeleteObject();
  // A negative height asks for the character height without internal leading. It is in logical
  // units, so the size on paper follows from the mapping OnPrint sets.
  m_Font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  CFont* oldFont = pDC->SelectObject(&m_Font);
  m_sizePrintChar = pDC->GetTextExtent(CString(L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ"));
  // From here cx is the unit of the side margins and cy the unit of the header, footer and gap
  // heights.
  m_sizePrintChar.cx /= 52;
  const int margins = (m_nLeftMargin + m_nRightMargin) * m_sizePrintChar.cx;
  m_sizePaper = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));

  // With the option set, the page keeps a fixed scale and wide grids run over several pages
  // across. A printer at 600 dots per inch with 4800 dots across and a screen at 96 gives 96 *
  // 4800 / 600 = 768, then * 3 / 4 = 576 logical units. The tests for zero avoid a division by
  // zero.
  if (m_nPrintOption) {
    m_sizeLogicalPage.cx = printerX ? screenX * m_sizePaper.cx / printerX * 3 / 4 : m_sizePaper.cx;
    m_sizeLogicalPage.cy = printerY ? screenY * m_sizePaper.cy / printerY * 3 / 4 : m_sizePaper.cy;
  } else {
    // Without the option, the logical page is made as wide as the whole grid plus margins, so the
    // columns are scaled to one page. The height keeps the paper's proportions: 1000 units wide on
    // paper of 4800 by 6000 gives 1250.
    m_sizeLogicalPage.cx = GetVirtualWidth() + margins;
    m_sizeLogicalPage.cy = m_sizePaper.cx ? MulDiv(m_sizeLogicalPage.cx, m_sizePaper.cy, m_sizePaper.cx) : 0;
  }
  // The height left for unfixed rows. The gap counts twice, below the header and above the footer:
  // a page of 800 with 20 of fixed rows, header 2, footer 2, gap 1 and characters 10 high leaves
  // 800 - 20 - 60 = 720.
  m_nPrintPageHeight = m_sizeLogicalPage.cy - GetFixedRowHeight() -
                       (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_sizePrintChar.cy;

  int rowPages = 1, sum = 0;
  for (int row = m_nFixedRowCount; row < m_nRowCount; ++row) {
    sum += RowHeight(row);
    // A row that does not fit opens the next page and its height starts the new sum. Five rows of
    // 40 on a page of 100 give pages of two, two and one. OnPrint finds its first row by the same
    // test, so the two must change together.
    if (sum > m_nPrintPageHeight) {
      ++rowPages;
      sum = RowHeight(row);
    }
  }
  // The width left for unfixed columns, as the fixed ones are repeated on every page.
  m_nPrintPageWidth = m_sizeLogicalPage.cx - GetFixedColumnWidth() - margins;
  m_nPrintColumnPages = 1;
  if (m_nPrintOption) {
    sum = 0;
    for (int col = m_nFixedColCount; col < m_nColCount; ++col) {
      sum += ColWidth(col);
      if (sum > m_nPrintPageWidth) {
        ++m_nPrintColumnPages;
        sum = ColWidth(col);
      }
    }
  }
  // Each band of rows is printed once for every band of columns, so 3 by 2 makes 6 pages. Both
  // factors start at 1, so a grid without rows still has a page.
  m_nPrintPageCount = rowPages * m_nPrintColumnPages;
  pInfo->SetMaxPage((UINT)m_nPrintPageCount);
  pInfo->m_nCurPage = 1;
  // Only the selection is undone; m_Font itself lives on for OnPrint and the header and footer,
  // until OnEndPrinting.
  pDC->SelectObject(oldFont);
}

// Prints one cell with its top left corner at that of rect, taking care of merged ranges.
void CGridCtrl::PrintCellAt(CDC* pDC, int nRow, int nCol, const CRect& rect)
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return;
  if (cell->IsMergeOrigin()) {
    CRect merged;
    if (!GetMergedCellRect(cell->GetMergeRange(), &merged)) return;
    // The merged rectangle keeps its size and is shifted to the paper position. A range at left
    // 200, top 100 printed at left 50, top 0 moves by -150 and -100.
    merged.OffsetRect(rect.left - merged.left, rect.top - merged.top);
    cell->PrintCell(pDC, nRow, nCol, merged);
    return;
  }
  // The merge origin prints the whole area, so a covered cell must stay silent or it would paint
  // over it.
  if (cell->IsMergeCovered()) return;
  cell->PrintCell(pDC, nRow, nCol, rect);
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
  if (!pDC || !pInfo) return;
  CFont* oldFont = pDC->SelectObject(&m_Font);
  // The mode has to be set first, because the window and viewport extents are ignored in the fixed
  // mapping modes. The extents then stretch one logical page over the whole paper.
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(m_sizeLogicalPage);
  pDC->SetViewportExt(m_sizePaper);
  const int indent = m_nLeftMargin * m_sizePrintChar.cx;
  // A negative origin puts logical x = 0 one left margin in from the paper's edge.
  pDC->SetWindowOrg(-indent, 0);

  pInfo->m_rectDraw.SetRect(0, 0, m_sizeLogicalPage.cx - (m_nLeftMargin + m_nRightMargin) * m_sizePrintChar.cx,
                            m_nHeaderHeight * m_sizePrintChar.cy);
  PrintHeader(pDC, pInfo);
  // Moves y = 0 to the top of the unfixed rows. With header 2, gap 1, characters 10 high and 20 of
  // fixed rows, the origin becomes -50, so drawing at 0 lands 50 units down the page.
  pDC->OffsetWindowOrg(0, -(m_nHeaderHeight + m_nGap) * m_sizePrintChar.cy - GetFixedRowHeight());

  // Pages run across first, then down.
  const int columnPages = std::max(1, m_nPrintColumnPages);
  const int page = (int)pInfo->m_nCurPage;
  // With two pages across, page 3 gives row band (3 - 1) / 2 + 1 = 2 and column band (3 - 1) % 2 +
  // 1 = 1. The minimum of 1 for columnPages keeps both divisions valid.
  const int rowPage = (page - 1) / columnPages + 1;
  const int columnPage = (page - 1) % columnPages + 1;
  m_nPrintFirstRow = m_nFixedRowCount;
  int sum = 0;
  // Steps over the rows of the earlier bands. With rows of 40 and a page of 100, the third row
  // brings the sum to 120, so the second band starts there.
  for (int p = 1; p < rowPage && m_nPrintFirstRow < m_nRowCount;) {
    sum += RowHeight(m_nPrintFirstRow);
    if (sum > m_nPrintPageHeight) {
      ++p;
      sum = 0;
      continue;  // this row starts the next page
    }
    ++m_nPrintFirstRow;
  }
  m_nPrintFirstColumn = m_nFixedColCount;
  for (int p = 1; p < columnPage && m_nPrintFirstColumn < m_nColCount; ++p) {
    sum = 0;
    while (m_nPrintFirstColumn < m_nColCount) {
      sum += ColWidth(m_nPrintFirstColumn);
      // The column that does not fit is not stepped over, so it becomes the first one of the next
      // band.
      if (sum > m_nPrintPageWidth) break;
      ++m_nPrintFirstColumn;
    }
  }

  PrintFixedColumns(pDC, pInfo);

  // Moves y = 0 up again to the top of the fixed rows.
  pDC->OffsetWindowOrg(0, GetFixedRowHeight());
  const int keepWidth = m_nPrintPageWidth, keepFirst = m_nPrintFirstColumn;
  // PrintRowCells checks against m_nPrintPageWidth, and the fixed rows also span the fixed
  // columns, so the limit is widened for this one call.
  m_nPrintPageWidth += GetFixedColumnWidth();
  // On the first band the fixed and unfixed columns form one unbroken run from column 0; on later
  // bands PrintFixedRows prints the fixed columns first and then jumps to the band's first column.
  if (columnPage == 1) m_nPrintFirstColumn = 0;
  PrintFixedRows(pDC, pInfo);
  // Both fields must be put back before the body is drawn, or it would start at column 0 and run
  // too wide.
  m_nPrintPageWidth = keepWidth;
  m_nPrintFirstColumn = keepFirst;
  // Moves the origin to the corner where the fixed rows and fixed columns meet, so the body starts
  // at 0, 0.
  pDC->OffsetWindowOrg(-GetFixedColumnWidth(), -GetFixedRowHeight());

  CRect rect;
  // Rectangles here are inclusive, so the -1 makes the first row start at 0; a row of height 20
  // then covers 0 to 19 and the next starts at 20.
  rect.bottom = -1;
  int row = m_nPrintFirstRow;
  for (; row < m_nRowCount; ++row) {
    if (RowHeight(row) <= 0) continue;
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + RowHeight(row) - 1;
    if (rect.bottom > m_nPrintPageHeight) break;
    rect.right = -1;
    for (int col = m_nPrintFirstColumn; col < m_nColCount; ++col) {
      if (ColWidth(col) <= 0) continue;
      rect.left = rect.right + 1;
      rect.right = rect.left + ColWidth(col) - 1;
      if (rect.right > m_nPrintPageWidth) break;
      PrintCellAt(pDC, row, col, rect);
    }
  }
  // The rest of the page below the last printed row is white.
  CRect below(-GetFixedColumnWidth(), rect.bottom + 1, m_sizeLogicalPage.cx, m_nPrintPageHeight + 1);
  // If the loop stopped at a row that did not fit, rect.bottom is already beyond the page height,
  // the rectangle is empty and nothing is filled.
  if (below.bottom > below.top) pDC->FillSolidRect(&below, RGB(255, 255, 255));

  pInfo->m_rectDraw.bottom = m_nFooterHeight * m_sizePrintChar.cy;
  pInfo->m_rectDraw.top = 0;
  // Puts y = 0 at the top of the footer, measured from the page's lower end: a page of 800 with a
  // footer of 2 lines of 10 gives an origin of -780, so the footer starts at 780.
  pDC->SetWindowOrg(-indent, m_nFooterHeight * m_sizePrintChar.cy - m_sizeLogicalPage.cy);
  PrintFooter(pDC, pInfo);
  pDC->SetWindowOrg(0, 0);
  pDC->SelectObject(oldFont);
}

// Expects OnPrint to have put y = 0 at the top of the fixed rows and to have widened
// m_nPrintPageWidth.
void CGridCtrl::PrintFixedRows(CDC* pDC, CPrintInfo*)
{
  CRect rect;
  rect.bottom = -1;
  BOOL first = TRUE;
  for (int row = 0; row < m_nFixedRowCount; ++row) {
    if (RowHeight(row) <= 0) continue;
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + RowHeight(row) - 1;
    rect.right = -1;
    // Skipped when the first column lies inside the fixed ones, since the second call then covers
    // them and they would print twice.
    if (m_nPrintFirstColumn >= m_nFixedColCount) PrintRowCells(0, m_nFixedColCount, row, rect, pDC, first);
    PrintRowCells(m_nPrintFirstColumn, m_nColCount, row, rect, pDC, first);
  }
}

// The rectangle carries the position between calls: each cell starts after rect.right, so a second
// call goes on where the first one ended. The caller sets right to -1 to begin a row.
void CGridCtrl::PrintRowCells(int nFirstCol, int nLastCol, int& nRow, CRect& rect, CDC* pDC, BOOL& bFirst)
{
  for (int col = nFirstCol; col < nLastCol; ++col) {
    if (ColWidth(col) <= 0) continue;
    rect.left = rect.right + 1;
    rect.right = rect.left + ColWidth(col) - 1;
    if (rect.right > m_nPrintPageWidth) break;
    PrintCellAt(pDC, nRow, col, rect);
  }
  bFirst = FALSE;
}

void CGridCtrl::PrintFixedColumns(CDC* pDC, CPrintInfo*)
{
  // A pen of width 0 draws one device pixel wide whatever the mapping, so the lines stay thin on a
  // scaled page.
  CPen pen(PS_SOLID, 0, m_crGridLineColour);
  CPen* oldPen = pDC->SelectObject(&pen);
  CRect rect;
  rect.right = -1;
  for (int col = 0; col < m_nFixedColCount; ++col) {
    if (ColWidth(col) <= 0) continue;
    rect.left = rect.right + 1;
    rect.right = rect.left + ColWidth(col) - 1;
    // Each column starts again at the band's first row. The height test is the one OnPrint uses
    // for the body, which keeps the fixed cells level with their rows.
    rect.bottom = -1;
    bool firstCell = true;
    for (int row = m_nPrintFirstRow; row < m_nRowCount; ++row) {
      if (RowHeight(row) <= 0) continue;
      rect.top = rect.bottom + 1;
      rect.bottom = rect.top + RowHeight(row) - 1;
      if (rect.bottom > m_nPrintPageHeight) break;
      PrintCellAt(pDC, row, col, rect);
      if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
        // Beyond the first column the line starts one unit further left, to meet the line of the
        // column before it.
        pDC->MoveTo(rect.left - (col == 0 ? 0 : 1), rect.bottom);
        pDC->LineTo(rect.right, rect.bottom);
        // The first printed row also gets a line along its upper edge, as no row above it in this
        // loop has drawn one.
        if (firstCell) {
          pDC->MoveTo(rect.left - (col == 0 ? 0 : 1), rect.top - 1);
          pDC->LineTo(rect.right, rect.top - 1);
        }
      }
      if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
        pDC->MoveTo(rect.right, rect.top - (row == 0 ? 0 : 1));
        pDC->LineTo(rect.right, rect.bottom);
        // Each cell draws its right edge; only the first column needs a left edge too.
        if (col == 0) {
          pDC->MoveTo(rect.left, rect.top - (row == 0 ? 0 : 1));
          pDC->LineTo(rect.left, rect.bottom);
        }
      }
      firstCell = false;
    }
  }
  pDC->SelectObject(oldPen);
}

void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo)
{
  const CString title = LoadFormatString(kAppTitleId);
  const CString caption = NearestCaption(this);
  LOGFONT lf;
  m_Font.GetLogFont(&lf);
  // Bold is made from a copy of the shared font's description, so m_Font stays as it is for the
  // cells.
  lf.lfWeight = FW_BOLD;
  CFont bold;
  bold.CreateFontIndirect(&lf);
  CFont* oldFont = pDC->SelectObject(&bold);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rect = pInfo->m_rectDraw;
  // Caption and title share one line and one rectangle, centred and right aligned; an empty one is
  // left out.
  if (!caption.IsEmpty())
    pDC->DrawText(caption, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (!title.IsEmpty()) pDC->DrawText(title, -1, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->MoveTo(rect.left, rect.bottom);
  pDC->LineTo(rect.right, rect.bottom);
  pDC->SelectObject(oldPen);
  pDC->SetBkMode(oldMode);
  // The old font goes back before bold is destroyed at the end of the method, as a selected font
  // must not be deleted.
  pDC->SelectObject(oldFont);
}

void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo)
{
  CString left;
  left.Format(L"Page %d of %d", (int)pInfo->m_nCurPage, (int)pInfo->GetMaxPage());
  // The print time: the machine's local date and time in the locale's form.
  wchar_t when[128] = {};
  // The clock is read for each page, so the pages of a long job may show different times.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::wcsftime(when, 128, L"%c", &local);
  const CString right = when;

  LOGFONT lf;
  m_Font.GetLogFont(&lf);
  lf.lfWeight = FW_BOLD;
  CFont bold;
  bold.CreateFontIndirect(&lf);
  CFont* oldFont = pDC->SelectObject(&bold);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  // The text is black whatever colour the cells left in the DC; the earlier colour is put back
  // below.
  const COLORREF oldColour = pDC->SetTextColor(RGB(0, 0, 0));
  CRect rect = pInfo->m_rectDraw;
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->MoveTo(rect.left, rect.top);
  pDC->LineTo(rect.right, rect.top);
  pDC->SelectObject(oldPen);
  if (!left.IsEmpty()) pDC->DrawText(left, -1, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (!right.IsEmpty()) pDC->DrawText(right, -1, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  pDC->SetTextColor(oldColour);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}

// Must come after the last page, since OnPrint, PrintHeader and PrintFooter all use this font. The
// next OnBeginPrinting makes a new one.
void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) { m_Font.DeleteObject(); }

// ---- text files ----

BOOL CGridCtrl::Save(LPCTSTR filename, TCHAR chSeparator)
{
  CFile file;
  CFileException error;
  // A null name is refused before Open is tried, and the message is then built with an empty name.
  // modeCreate empties an existing file as soon as it is opened.
  if (!filename || !file.Open(filename, CFile::modeCreate | CFile::modeWrite, &error)) {
    AfxMessageBox(FileErrorMessage(error, filename ? filename : L""), MB_OK | MB_ICONERROR);
    return FALSE;
  }
  std::wstring text;
  for (int row = 0; row < m_nRowCount; ++row) {
    for (int col = 0; col < m_nColCount; ++col) {
      text += EncodeField(GetItemText(row, col), chSeparator);
      // The separator stands only between fields and the last column is followed by a line break.
      // With ';' a row holding a and b;c becomes a;"b;c". Fixed rows and columns are written like
      // the others.
      text += col + 1 < m_nColCount ? std::wstring(1, chSeparator) : std::wstring(L"\n");
    }
  }
  const std::string bytes = platform::WideToUtf8(text);
  if (!file.Write(bytes.data(), (UINT)bytes.size())) {
    file.Close();
    AfxMessageBox(L"Unable to save grid list", MB_OK | MB_ICONERROR);
    return FALSE;
  }
  file.Close();
  return TRUE;
}

BOOL CGridCtrl::Load(LPCTSTR filename, TCHAR chSeparator)
{
  // The rows read below need stored cells, which virtual mode does not have.
  if (m_bVirtualMode) return FALSE;
  CFile file;
  CFileException error;
  if (!filename || !file.Open(filename, CFile::modeRead, &error)) {
    AfxMessageBox(FileErrorMessage(error, filename ? filename : L""), MB_OK | MB_ICONERROR);
    return FALSE;
  }
  const ULONGLONG length = file.GetLength();
  std::string bytes;
  bytes.resize((size_t)length);
  // An empty file skips the read and is not an error: it yields no records, so the grid ends up
  // empty and the result is TRUE.
  if (length && file.Read(bytes.data(), (UINT)length) != length) {
    file.Close();
    AfxMessageBox(L"Unable to load grid data", MB_OK | MB_ICONERROR);
    return FALSE;
  }
  file.Close();

  // The grid is emptied only once the whole file is in memory, so a failed open or read leaves its
  // content alone. The fixed counts fall to zero as well and are not set again here, so the
  // headings land in an unfixed row.
  DeleteAllItems();
  const auto records = DecodeRecords(platform::Utf8ToWide(bytes), chSeparator);
  if (!records.empty()) {
    // The first line: one column per heading.
    const auto& headings = records.front();
    // The row comes first, so that SetColumnCount finds it and makes its cells.
    SetRowCount(1);
    SetColumnCount((int)headings.size());
    for (int col = 0; col < (int)headings.size(); ++col) {
      SetItemText(0, col, headings[(size_t)col]);
      SetItemFormat(0, col, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  for (size_t n = 1; n < records.size(); ++n) {
    const auto& fields = records[n];
    // The first field travels as the row's heading, which InsertRowFast puts in column 0; the loop
    // below therefore starts at 1.
    const int row = InsertRow(fields.empty() ? L"" : fields.front().GetString());
    if (row < 0) continue;
    // The headings fix the number of columns: extra fields on a longer line are dropped, and a
    // shorter line leaves its last cells without text.
    for (int col = 1; col < (int)fields.size() && col < m_nColCount; ++col) SetItemText(row, col, fields[(size_t)col]);
  }
  AutoSizeColumns(m_nAutoSizeStyle);
  return TRUE;
}
