/*
 * Shows one option class as a T-board, calls left of the strike and puts right, under a code box
 * and a small spot and futures grid. A typed code goes from ConfirmInput, which completes it and
 * writes it back to the box, to BuildOptionChain, which reads the box, fills m_Chain and requests
 * prices. The board grid pulls its texts through OnGetDisplayInfo and GetBoardCell, which format a
 * cell on first need and keep it in m_CellCache. Price pushes reformat the cells on screen and
 * queue a redraw for those that differ. The cache is keyed by line index and column id, so it has
 * to be emptied whenever the chain's lines change. Creation has two stages: OnCreate makes the
 * windows, and the posted message behind OnDeferredInit loads the saved code.
 */
#include "ioview/report/IoViewOptionsReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "common/HotKey.h"
#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "common/XmlEnvelope.h"
#include "controls/ColorGradient.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/core/Time.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"

IMPLEMENT_DYNCREATE(CIoViewOptionsReport, CIoViewBoardFrame)

namespace {

// Row 0 carries the call and put captions and row 1 the column titles, so data starts at row 2 and
// a line index is the grid row minus 2. No column is fixed because the strike stands in the middle
// of the board, not at its left edge.
T_BoardOptions OptionsBoardOptions()
{
  T_BoardOptions options;
  options.iFixedRows = 2;
  options.iFixedCols = 0;
  options.bGridLines = TRUE;
  options.uMenuId = KOptionsMenuId;
  options.bMenuOnMessage = FALSE;
  options.bRefreshOnTimer = TRUE;
  return options;
}

// Word-break formats of the header cells: left and centred.
constexpr UINT kFormatLeftWrap = 2068;
constexpr UINT kFormatCenterWrap = 2069;

// One entry of the column tables: the language key, the text used with it, and the width in pixels
// at font scale 1. A null key marks a column without a title, for which ReloadColumnTitles makes
// no language lookup.
struct T_ColumnText
{
  const wchar_t* key;
  const wchar_t* text;
  int width;
};

// Ids 0..7 the call, 8 the strike, 9..16 the put, mirrored around the strike.
const T_ColumnText kBoardColumns[KOptionsBoardColumns] = {
    {L"IoViewOptionsReport_65_0", L"未平仓", 75},     {L"IoViewOptionsReport_66_0", L"昨收/开市", 101},
    {L"IoViewOptionsReport_67_0", L"总量", 50},       {L"IoViewOptionsReport_68_0", L"涨跌", 50},
    {L"IoViewOptionsReport_69_0", L"成交(量)", 100},  {L"IoViewOptionsReport_70_0", L"(量)买入", 100},
    {L"IoViewOptionsReport_71_0", L"卖出(量)", 100},  {L"IoViewOptionsReport_72_0", L"最高/最低", 100},
    {L"IoViewOptionsReport_74_0", L"行使价", 70},     {L"IoViewOptionsReport_76_0", L"最高/最低", 100},
    {L"IoViewOptionsReport_77_0", L"(量)买入", 100},  {L"IoViewOptionsReport_78_0", L"卖出(量)", 100},
    {L"IoViewOptionsReport_79_0", L"成交(量)", 100},  {L"IoViewOptionsReport_80_0", L"涨跌", 50},
    {L"IoViewOptionsReport_81_0", L"总量", 50},       {L"IoViewOptionsReport_82_0", L"昨收/开市", 101},
    {L"IoViewOptionsReport_83_0", L"未平仓", 76},
};

// Column 0 is the row label and has no title; column 7 changes with SetVolumeColumnTitle.
const T_ColumnText kSpotColumns[KOptionsSpotColumns] = {
    {nullptr, L"", 60},
    {L"IoViewOptionsReport_110_0", L"开市价", 104},  {L"IoViewOptionsReport_111_0", L"最高", 104},
    {L"IoViewOptionsReport_112_0", L"最低", 104},    {L"IoViewOptionsReport_113_0", L"买入", 104},
    {L"IoViewOptionsReport_114_0", L"卖出", 104},    {L"IoViewOptionsReport_115_0", L"成交价", 104},
    {L"IoViewOptionsReport_116_0", L"总成交量", 104}, {L"IoViewOptionsReport_117_0", L"昨收价", 107},
    {L"IoViewOptionsReport_118_0", L"升跌", 106},    {L"IoViewOptionsReport_119_0", L"溢价/折价", 107},
};

// An index into kSpotColumns and m_aSpotColumns, and also the id that FillSpotFuturesRow switches
// on; the three agree because ids are assigned in table order.
constexpr int kVolumeColumn = 7;
// Passed to GetLanguageText as both key and text, unlike the numbered keys of the tables.
constexpr const wchar_t* kVolumeWithAmount = L"总成交量/额";
// Five characters long, which is why GetFontScale divides the measured width by 5.
constexpr const wchar_t* kRowHeightSample = L"行高度测试";

// Column ids of each side of a line: the call's include the strike.
bool IsCallSideColumn(int id) { return id >= 0 && id <= KOptionsStrikeColumn; }

CString FormatSpotValue(float value, int decimals) { return FloatToString(value, decimals, FALSE, TRUE, FALSE); }

// Replaces the first two "%s" of a translated pattern (never used as a printf format: it comes from a file).
CString FillTwoPlaceholders(CString pattern, const CString& a, const CString& b)
{
  // Each pass searches from the start, so the first value takes the first mark and the second
  // value the one left: "A %s, B %s" with 1.25 and 0.80 becomes "A 1.25, B 0.80". A pattern with
  // fewer marks ends the loop early and the surplus value is dropped.
  for (const CString* value : {&a, &b}) {
    const int at = pattern.Find(L"%s");
    if (at < 0) break;
    pattern = pattern.Left(at) + *value + pattern.Mid(at + 2);
  }
  return pattern;
}

constexpr UINT kShowEverySign = GCS_SHOW_PLUS | GCS_SHOW_SPACE | GCS_SHOW_MINUS;

// The spot grid's cells draw their text as it stands ("-" for a missing price) in the colour they are given.
void KeepOwnTextColour(CGridCtrlNormalSys& grid, int row, int col)
{
  // A null cell or one of another class makes the cast yield null, and the cell is then left as it
  // is.
  if (auto* cell = dynamic_cast<CGridCellSymbol*>(grid.GetCell(row, col))) {
    cell->SetFixedTextClr(TRUE);
    cell->SetSignFlags(kShowEverySign);
  }
}

void RegisterOptionsMenu()
{
  // The registration key is the decimal text of KOptionsMenuId, the id ShowBoardMenu hands to
  // TrackBoardMenu. That method tracks the first pop-up, so the commands sit in a pop-up below the
  // top menu instead of directly in it.
  RegisterMenuResource(CString::Formatted(L"%u", KOptionsMenuId), [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    CIoViewBase::AppendPageEditItems(popup);
    popup.AppendMenu(MF_STRING, 34015, L"寻找   CTRL+F");
    popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, 34006, L"字体放大");
    popup.AppendMenu(MF_STRING, 34007, L"字体缩小");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"期权");
  });
}

}  // namespace

// Both wizard message pairs, the keyboard wizard's own and this board's, end in the same two
// handlers. The column tables are filled here, before a window exists, because
// SetVolumeColumnTitle and SetupGridColumns index them without a size check.
CIoViewOptionsReport::CIoViewOptionsReport() : CIoViewBoardFrame(OptionsBoardOptions())
{
  AddMessageHandler(UM_Board_Created, &CIoViewOptionsReport::OnDeferredInit);
  AddMessageHandler(UM_KEYBOARD_WIZARD_CHOICE, &CIoViewOptionsReport::OnWizardChoice);
  AddMessageHandler(UM_Options_WizardChoice, &CIoViewOptionsReport::OnWizardChoice);
  AddMessageHandler(UM_KEYBOARD_WIZARD_CLOSED, &CIoViewOptionsReport::OnWizardClosed);
  AddMessageHandler(UM_Options_WizardClosed, &CIoViewOptionsReport::OnWizardClosed);
  ReloadColumnTitles();
}

CIoViewOptionsReport::~CIoViewOptionsReport()
{
  // The spot grid was given a pointer to m_XSBSpot at creation. Detaching it first means the order
  // in which the two members are destroyed no longer matters.
  m_GridSpot.SetScrollBars(nullptr, nullptr);
}

// ---------------------------------------------------------------- creation

int CIoViewOptionsReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBoardFrame::OnCreate(lpCreateStruct) == -1) return -1;
  // OnPaint fills the whole client area from a memory DC; clipping the children keeps that copy
  // from painting over the grids and controls.
  ModifyStyle(0, WS_CLIPCHILDREN);
  // The font has to exist before the edit and the combo receive it below. Neither window exists
  // yet, so the SetFont calls inside UpdateOwnFont are skipped this time.
  UpdateOwnFont();

  // The controls start with empty rectangles; RecalcLayout gives them their places once a size is
  // known.
  m_EditCode.Create(WS_CHILD | WS_VISIBLE | ES_UPPERCASE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, KOptionsCodeEditId);
  m_EditCode.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  m_EditCode.SetFont(&m_FontOwn);
  m_Spin.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, KOptionsSpinId);
  m_ComboMode.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, KOptionsModeComboId);
  m_ComboMode.SetFont(&m_FontOwn);
  const struct
  {
    const wchar_t* key;
    const wchar_t* text;
  } modes[] = {{L"IoViewOptionsReport_498_0", L"标准"}, {L"IoViewOptionsReport_500_0", L"分析"}};
  // The item data holds the mode's index, so the mode can be told without comparing translated
  // texts.
  for (int i = 0; i < 2; ++i) m_ComboMode.SetItemData(m_ComboMode.AddString(GetLanguageText(modes[i].key, modes[i].text)), i);
  m_ComboMode.SetCurSel(0);
  // The combo is disabled with its first entry selected, so the user cannot change the mode here.
  m_ComboMode.EnableWindow(FALSE);

  // The spot grid comes before SetupBoardGrid because that one sets the font of both grids, and
  // SetupGridColumns returns without doing anything unless both have windows.
  CreateSpotGrid();
  SetupBoardGrid();
  SetBarColours();
  ReloadColumnTitles();
  SetupGridColumns(true);
  return 0;
}

void CIoViewOptionsReport::CreateSpotGrid()
{
  CreateSpotGridOf(m_GridSpot, m_XSBSpot, KOptionsSpotGridId, KOptionsSpotBarId);
  m_GridSpot.SetTextColor(GetIoViewColor(ESCText));
  m_GridSpot.SetGridBkColor(GetIoViewColor(ESCBackground));
  m_GridSpot.SetColumnCount(KOptionsSpotColumns);
  // Row 0 is the title row, row 1 the spot and row 2 the futures. FillSpotFuturesRow's callers and
  // the price update address the rows by these numbers.
  m_GridSpot.SetRowCount(3);
  m_GridSpot.SetFixedColumnCount(1);
  m_GridSpot.SetFixedRowCount(1);
}

void CIoViewOptionsReport::SetupBoardGrid()
{
  // The frame made the board as its report grid; the T-board differs in colours, formats and the font.
  m_GridCtrl.SetTextColor(GetIoViewColor(ESCText));
  m_GridCtrl.SetGridBkColor(GetIoViewColor(ESCBackground));
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetFormat(EOBFormatLeft);
  m_GridCtrl.GetDefaultCell(TRUE, FALSE)->SetFormat(kFormatLeftWrap);
  m_GridCtrl.GetDefaultCell(FALSE, TRUE)->SetFormat(EOBFormatLeft);
  m_GridCtrl.GetDefaultCell(TRUE, TRUE)->SetFormat(kFormatLeftWrap);
  ApplyFontToGrids();
}

void CIoViewOptionsReport::ApplyFontToGrids()
{
  for (CGridCtrlNormalSys* grid : {&m_GridCtrl, &m_GridSpot}) SetDefaultCellsFont(*grid, GetIoViewFont(ESFNormal));
}

void CIoViewOptionsReport::UpdateOwnFont()
{
  // The old font is deleted while the controls may still refer to it, so they must be handed the
  // new one before they paint again. The window tests allow the call from OnCreate, before the
  // controls are made.
  m_FontOwn.DeleteObject();
  m_FontOwn.CreateFontIndirect(GetIoViewFont(ESFNormal));
  if (m_EditCode.GetSafeHwnd()) m_EditCode.SetFont(&m_FontOwn);
  if (m_ComboMode.GetSafeHwnd()) m_ComboMode.SetFont(&m_FontOwn);
}

LRESULT CIoViewOptionsReport::OnDeferredInit(WPARAM wParam, LPARAM lParam)
{
  OnBoardCreated(wParam, lParam);
  // The saved code is taken as it stands: it was completed when it was typed.
  if (m_Chain.m_StrInput.IsEmpty()) {
    // With no saved code the board still gets its blank rows: the chain has no lines, so
    // ResetBoardRows falls back to KOptionsMinDataRows.
    ResetBoardRows();
    return 0;
  }
  // The box is filled first because BuildOptionChain takes its code from there and not from
  // m_Chain.
  SetInputText(m_Chain.m_StrInput);
  if (m_Chain.m_StrInput.CompareNoCase(L"HSI") == 0) SetVolumeColumnTitle(true);
  BuildOptionChain();
  return 0;
}

// ---------------------------------------------------------------- column tables and grids

void CIoViewOptionsReport::ReloadColumnTitles()
{
  m_aBoardColumns.RemoveAll();
  for (int id = 0; id < KOptionsBoardColumns; ++id) {
    T_OptionReportHeader h;
    h.m_StrText = GetLanguageText(kBoardColumns[id].key, kBoardColumns[id].text);
    h.m_iId = id;
    h.m_iWidth = kBoardColumns[id].width;
    m_aBoardColumns.Add(h);
  }
  // On the first call, from the constructor, the spot table is still empty; the size test is
  // evaluated first and keeps element 7 from being read then.
  const bool withAmount = m_aSpotColumns.GetSize() == KOptionsSpotColumns &&
                          m_aSpotColumns[kVolumeColumn].m_StrText == GetLanguageText(kVolumeWithAmount, kVolumeWithAmount);
  m_aSpotColumns.RemoveAll();
  for (int id = 0; id < KOptionsSpotColumns; ++id) {
    T_OptionReportHeader h;
    h.m_StrText = kSpotColumns[id].key ? GetLanguageText(kSpotColumns[id].key, kSpotColumns[id].text) : CString();
    h.m_iId = id;
    h.m_iWidth = kSpotColumns[id].width;
    m_aSpotColumns.Add(h);
  }
  if (withAmount) m_aSpotColumns[kVolumeColumn].m_StrText = GetLanguageText(kVolumeWithAmount, kVolumeWithAmount);
}

// With bReset the grids get their shape anew: counts, spans, the board's column widths, and both
// scroll bars at 0. Without it the spot grid's titles, labels, colours and widths are written
// again, while the board keeps its widths, rows and scroll position and is merely refreshed.
void CIoViewOptionsReport::SetupGridColumns(bool bReset)
{
  if (!m_GridSpot.GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd()) return;
  const COLORREF bk = GetIoViewColor(ESCBackground), text = GetIoViewColor(ESCText);
  if (bReset) {
    m_GridSpot.SetColumnCount(KOptionsSpotColumns);
    m_GridSpot.SetRowCount(3);
  }
  for (int i = 0; i < KOptionsSpotColumns; ++i) {
    const T_OptionReportHeader& h = m_aSpotColumns[i];
    m_GridSpot.SetColumnWidth(i, h.m_iWidth);
    m_GridSpot.SetItemBkColour(0, i, bk);
    m_GridSpot.SetItemFgColour(0, i, text);
    KeepOwnTextColour(m_GridSpot, 0, i);
    m_GridSpot.SetItemText(0, i, h.m_StrText);
    // The title cell's item data is the column id. FillSpotFuturesRow reads it back to decide
    // which price belongs in the column, so a column without it would be taken for the label
    // column, id 0.
    m_GridSpot.SetItemData(0, i, h.m_iId);
    m_GridSpot.SetItemFormat(0, i, h.m_iFormat);
  }
  const struct
  {
    int row;
    const wchar_t* key;
    const wchar_t* label;
  } labels[] = {{1, L"IoViewOptionsReport_1016_0", L"现货"}, {2, L"IoViewOptionsReport_1017_0", L"期货"}};
  for (const auto& l : labels) {
    KeepOwnTextColour(m_GridSpot, l.row, 0);
    m_GridSpot.SetItemText(l.row, 0, GetLanguageText(l.key, l.label));
    m_GridSpot.SetItemBkColour(l.row, 0, bk);
    m_GridSpot.SetItemFgColour(l.row, 0, text);
  }
  if (bReset) {
    m_GridCtrl.SetFixedColumnCount(0);
    m_GridCtrl.SetFixedRowCount(2);
    m_GridCtrl.ClearNonFixedRows();
    // The data rows have just been cleared, so an old scroll position would point at rows that are
    // gone.
    m_XSBVert.SetScrollPos(0, TRUE);
    m_XSBHorz.SetScrollPos(0, TRUE);
    m_GridCtrl.SetColumnCount(KOptionsBoardColumns);
    // Row 0 joins columns 0 to 7 under the call caption and 9 to 16 under the put caption, leaving
    // strike column 8 alone. OnGetDisplayInfo supplies the captions at columns 0 and 9, the first
    // cell of each span, so spans and captions must change together.
    m_GridCtrl.SetCellSpan(0, 0, 8);
    m_GridCtrl.SetCellSpan(0, 9, 8);
    ScaleBoardColumns(1.0f);
    // Runs after the widths are set, since the height of a wrapped title depends on how wide its
    // column is.
    m_GridCtrl.AutoSizeRows();
  }
  m_GridSpot.Refresh();
  m_GridCtrl.Refresh();
}

void CIoViewOptionsReport::ScaleBoardColumns(float f)
{
  if (m_GridCtrl.GetColumnCount() != m_aBoardColumns.GetSize()) return;
  // Scales from the table's base widths and not from the grid's present ones, so repeated font
  // changes do not add up. The result is truncated: a base of 75 at 1.25 gives 93.
  for (int i = 0; i < m_aBoardColumns.GetSize(); ++i) m_GridCtrl.SetColumnWidth(i, (int)(m_aBoardColumns[i].m_iWidth * f));
}

void CIoViewOptionsReport::ScaleSpotColumns(float f)
{
  if (m_GridSpot.GetColumnCount() != KOptionsSpotColumns) return;
  for (int i = 0; i < KOptionsSpotColumns; ++i) m_GridSpot.SetColumnWidth(i, (int)(m_aSpotColumns[i].m_iWidth * f));
}

void CIoViewOptionsReport::SetVolumeColumnTitle(bool bWithAmount)
{
  T_OptionReportHeader& h = m_aSpotColumns[kVolumeColumn];
  h.m_StrText = bWithAmount ? GetLanguageText(kVolumeWithAmount, kVolumeWithAmount)
                            : GetLanguageText(kSpotColumns[kVolumeColumn].key, kSpotColumns[kVolumeColumn].text);
  // The table above is changed even while the grid is not ready; SetupGridColumns takes the title
  // from it later.
  if (!m_GridSpot.GetSafeHwnd() || m_GridSpot.GetColumnCount() != KOptionsSpotColumns) return;
  m_GridSpot.SetColumnWidth(kVolumeColumn, h.m_iWidth);
  m_GridSpot.SetItemBkColour(0, kVolumeColumn, GetIoViewColor(ESCBackground));
  m_GridSpot.SetItemFgColour(0, kVolumeColumn, GetIoViewColor(ESCText));
  m_GridSpot.SetItemText(0, kVolumeColumn, h.m_StrText);
  m_GridSpot.SetItemData(0, kVolumeColumn, h.m_iId);
  m_GridSpot.SetItemFormat(0, kVolumeColumn, h.m_iFormat);
  m_GridSpot.RedrawCell(0, kVolumeColumn);
}

void CIoViewOptionsReport::ResetBoardRows()
{
  // Cached cells are found by line index, so they would describe the wrong options once the chain
  // has other lines. Clearing comes before the window test so that it happens without a grid too.
  m_CellCache.clear();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // A short or empty chain is padded with blank rows up to KOptionsMinDataRows; GetBoardCell
  // answers a single blank for them.
  m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() +
                         std::max((int)m_Chain.m_aLines.GetSize(), KOptionsMinDataRows));
  m_GridCtrl.Refresh();
  // A null futures or spot pointer is fine here: it empties the values of that row and keeps the
  // label.
  FillSpotFuturesRow(m_Chain.m_pFutures, 2);
  m_GridSpot.RedrawRow(2);
  FillSpotFuturesRow(m_Chain.m_pSpot, 1);
  m_GridSpot.RedrawRow(1);
  // Remembers the size that goes with the present font; OnIoViewFontChanged compares the new
  // font's sample with it.
  m_SizeFontSample = MeasureBoardFontSample();
}

void CIoViewOptionsReport::FillSpotFuturesRow(CMerch* pMerch, int iRow)
{
  // Accepts rows 1 and 2 of the three-row grid; the title row and anything past the end are
  // refused.
  if (!m_GridSpot.GetSafeHwnd() || iRow < m_GridSpot.GetFixedRowCount() || iRow >= m_GridSpot.GetRowCount()) return;
  const int columns = m_GridSpot.GetColumnCount();
  if (!pMerch) {
    // Columns with id 0 are skipped so that the row label survives the clearing.
    for (int j = 0; j < columns; ++j)
      if (m_GridSpot.GetItemData(0, j) != 0) m_GridSpot.SetItemText(iRow, j, L"");
    return;
  }
  const int decimals = pMerch->m_iSaveDec;
  const CRealtimePrice none;
  // A merchandise without a price reads from a default-constructed one, so the cases below need no
  // null test. p is a reference to one of the two objects, so none has to live as long as the
  // loop.
  const CRealtimePrice& p = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : none;
  for (int j = 0; j < columns; ++j) {
    const int id = (int)m_GridSpot.GetItemData(0, j);
    CString text;
    switch (id) {
      case 0: continue;  // the row label
      case 1: text = FormatSpotValue(p.m_fPriceOpen, decimals); break;
      case 2: text = FormatSpotValue(p.m_fPriceHigh, decimals); break;
      case 3: text = FormatSpotValue(p.m_fPriceLow, decimals); break;
      // A buy price of 0 stands for no quote and leaves the cell empty instead of showing a zero;
      // the sell price below is treated alike.
      case 4:
        if (p.GetBuyPrice1() != 0) text = FormatSpotValue(p.GetBuyPrice1(), decimals);
        break;
      case 5:
        if (p.GetSellPrice1() != 0) text = FormatSpotValue(p.GetSellPrice1(), decimals);
        break;
      case 6: text = FormatSpotValue(p.m_fPriceNew, decimals); break;
      case 7: text = FloatToShortString(p.m_fVolumeTotal, 0, TRUE, FALSE); break;
      case 8: text = FormatSpotValue(p.m_fPricePrevClose, decimals); break;
      // The change needs both prices, otherwise the cell stays empty. A last price of 20150 after
      // a previous close of 20000 gives a difference of 150.
      case 9:
        if (p.m_fPriceNew != 0 && p.m_fPricePrevClose != 0)
          text = L" " + FloatToSignedString(p.m_fPriceNew - p.m_fPricePrevClose, 0, decimals, FALSE, FALSE, FALSE, FALSE);
        break;
      // The premium or discount is the futures' last price minus the spot's, shown in the futures
      // row alone: 20120 against 20000 gives 120, 19950 gives -50. If either price is 0 or the
      // spot is unknown, the cell is empty, because the difference would mean nothing.
      case 10: {
        const CMerch* spot = m_Chain.m_pSpot;
        if (pMerch == m_Chain.m_pFutures && spot && spot->m_pRealtimePrice && p.m_fPriceNew != 0 &&
            spot->m_pRealtimePrice->m_fPriceNew != 0)
          text = L" " + FloatToSignedString(p.m_fPriceNew - spot->m_pRealtimePrice->m_fPriceNew, 0, decimals, FALSE,
                                            FALSE, FALSE, FALSE);
        break;
      }
      default: break;
    }
    m_GridSpot.SetItemText(iRow, j, text);
    m_GridSpot.SetItemFgColour(iRow, j, GetIoViewColor(ESCText));
    KeepOwnTextColour(m_GridSpot, iRow, j);
    if (id == 9 || id == 10) m_GridSpot.RedrawCell(iRow, j);
  }
  m_GridSpot.SetGridBkColor(GetIoViewColor(ESCBackground));
}

// ---------------------------------------------------------------- the board's cells

COLORREF CIoViewOptionsReport::TintBackground(int r, int g, int b) const
{
  CColorGradient gradient;
  // The three arguments are increments added to the background colour, not a colour of their own,
  // so the tint follows the user's colour scheme. The result is taken one step away from the
  // background.
  gradient.SetIncrements(GetIoViewColor(ESCBackground), (float)r, (float)g, (float)b, TRUE);
  return gradient.GetColor(1);
}

const T_OptionCell* CIoViewOptionsReport::FindCachedCell(int iLine, int iColumnId) const
{
  // Looks up with find and not with the index operator, which would insert an empty cell that
  // later passes for a formatted one. The returned pointer is good only while the entry stays in
  // the cache, so callers copy or compare it at once.
  auto line = m_CellCache.find(iLine);
  if (line == m_CellCache.end()) return nullptr;
  auto cell = line->second.find(iColumnId);
  return cell == line->second.end() ? nullptr : &cell->second;
}

T_OptionCell CIoViewOptionsReport::GetBoardCell(int iRow, int iCol)
{
  T_OptionCell cell;
  cell.m_iFormat = EOBFormatLeft;
  if (iCol < 0 || iCol >= m_aBoardColumns.GetSize()) return cell;
  const int id = m_aBoardColumns[iCol].m_iId;
  const int line = iRow - m_GridCtrl.GetFixedRowCount();
  if (line < 0 || line >= m_Chain.m_aLines.GetSize()) {
    cell.m_StrText = L" ";
  } else if (const T_OptionCell* cached = FindCachedCell(line, id)) {
    cell = *cached;
  } else {
    // The first request for a cell formats and stores it; later paints take the stored copy until
    // the cache is cleared or a price push replaces the entry.
    cell = FormatLineCell(m_Chain.m_aLines[line], id);
    m_CellCache[line][id] = cell;
  }
  return cell;
}

void CIoViewOptionsReport::OnGetDisplayInfo(T_GridItem& item)
{
  if (m_aBoardColumns.GetSize() == 0 || item.col < 0 || item.col >= m_aBoardColumns.GetSize()) return;
  // In virtual mode one cell object serves for many grid cells, so its flags are set on each
  // request and not once per cell.
  auto* shared = dynamic_cast<CGridCellNormalSys*>(m_GridCtrl.GetSharedCell());
  if (!shared) return;
  item.lParam = 0;
  // The board's texts show as formatted ("+20" keeps its sign) in the colours chosen here.
  shared->SetSignFlags(kShowEverySign);
  shared->SetFixedTextClr(TRUE);
  const T_OptionReportHeader& column = m_aBoardColumns[item.col];
  const COLORREF fixedBk = GetIoViewColor(ESCGridFixedBk);
  // The captions go into the first cell of each span. Other columns of this row get colours and
  // item data but no text from here.
  if (item.row == 0) {
    item.crFgClr = GetIoViewColor(ESCText);
    if (item.col == 0 || item.col == 9) {
      item.strText = item.col == 0 ? GetLanguageText(L"IoViewOptionsReport_1271_0", L"认购期权")
                                   : GetLanguageText(L"IoViewOptionsReport_1275_0", L"认估期权");
      item.nFormat = EOBFormatCenter;
    }
    item.crBkClr = fixedBk;
    item.lParam = column.m_iId;
    return;
  }
  if (item.row == 1) {
    item.strText = column.m_StrText;
    item.nFormat = column.m_iFormat;
    item.crFgClr = GetIoViewColor(ESCText);
    item.crBkClr = fixedBk;
    item.lParam = column.m_iId;
    return;
  }
  const int line = item.row - m_GridCtrl.GetFixedRowCount();
  if (line >= 0 && line < m_Chain.m_aLines.GetSize()) item.lParam = line;
  const T_OptionCell cell = GetBoardCell(item.row, item.col);
  item.strText = cell.m_StrText;
  item.nFormat = cell.m_iFormat;
  item.crFgClr = GetIoViewColor(cell.m_eTextColor);
  item.crBkClr = GetIoViewColor(cell.m_eBackColor);
  // Striping goes by the row's place in the grid's row order, so the stripes keep alternating when
  // that order differs from the row numbers. The row number itself is the starting value.
  int position = item.row;
  m_GridCtrl.FindRowInOrder(item.row, &position);
  if (position % 2 == 0) item.crBkClr = TintBackground(2, 12, 22);
  // Comes last on purpose: the strike column's colours replace both the cell's own and the stripe,
  // so the column reads as one band.
  if (column.m_iId == KOptionsStrikeColumn) {
    item.crFgClr = GetIoViewColor(ESCRise);
    item.crBkClr = TintBackground(32, 32, 32);
  }
}

// ---------------------------------------------------------------- chain

CString CIoViewOptionsReport::GetInputText() const { return GetEditText(m_EditCode); }

void CIoViewOptionsReport::SetInputText(const CString& StrText) { SetEditTextSelected(m_EditCode, StrText); }

void CIoViewOptionsReport::ClearOptionChain()
{
  // Chain and cache go together, since the cache's line numbers mean nothing without the lines.
  // Shrinking the grid next leaves just blank rows to paint.
  m_Chain.Clear();
  m_CellCache.clear();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() + KOptionsMinDataRows);
  FillSpotFuturesRow(nullptr, 1);
  FillSpotFuturesRow(nullptr, 2);
  RedrawAll();
}

void CIoViewOptionsReport::BuildOptionChain()
{
  // Clearing happens before the checks, so an empty code box results in an empty board and not in
  // the previous class.
  ClearOptionChain();
  const CString input = GetInputText();
  if (input.IsEmpty() || !m_pViewData) return;
  // The first day of this month on the local clock.
  const CGmtTime now = MachineMarketTime();
  // Year, month and a fixed day 1 packed into one number: March 2024 gives 20240301.
  const int thisMonthKey = now.GetYear() * 10000 + now.GetMonth() * 100 + 1;
  ::BuildOptionChain(input, m_pViewData->m_MerchManager, thisMonthKey, m_Chain);
  if (m_Chain.m_StrLastValidInput.IsEmpty()) {
    // A code that does not parse keeps what it was typed as, for the name strip.
    RedrawAll();
    return;
  }
  // The rows must be set before prices are requested, because GetVisibleLines is bounded by the
  // grid's row count. The first request then covers merchandise of the whole chain that has no
  // price yet; the second asks for the lines on screen and attends them for pushes.
  ResetBoardRows();
  RequestMissingPrices(false);
  RequestVisiblePrices();
  RedrawAll();
}

int CIoViewOptionsReport::GetCompletionMonth(const CString& StrCode) const
{
  // The market's month: the server's clock, the machine's read on the market's clock until the hub has heard
  // the server's.
  const CGmtTime now = MarketTimeOr(m_pViewData ? m_pViewData->GetServerTime() : CGmtTime());
  // Without view data there is no merchandise table to search, so the plain calendar month is the
  // answer.
  if (!m_pViewData) return now.GetMonth();
  // After the last trading day of the month's options the code completes to the next month that trades:
  // completing to the server's month alone then shows an empty board for a class that trades (a plainly wrong
  // result).
  const int today = now.GetYear() * 10000 + now.GetMonth() * 100 + now.GetDay();
  return FrontOptionMonth(m_pViewData->m_MerchManager, ParseInputCode(StrCode).m_StrClassCode, today, now.GetMonth());
}

void CIoViewOptionsReport::StepInputMonth(bool bUp)
{
  const CString text = GetInputText();
  if (text.IsEmpty()) return;
  // The leading :: selects the free function; the bare name would find this member, whose
  // parameters do not fit. Only the box changes here, and OnNotify rebuilds the chain afterwards.
  SetInputText(::StepInputMonth(text, bUp, GetCompletionMonth(text)));
}

void CIoViewOptionsReport::ConfirmInput()
{
  CString text = GetInputText();
  if (text.IsEmpty()) return;
  CompleteInputCode(text, GetCompletionMonth(text));
  // The completed code goes back into the box before BuildOptionChain runs, because that method
  // reads the box.
  SetInputText(text);
  SetVolumeColumnTitle(text.CompareNoCase(L"HSIV") == 0);
  BuildOptionChain();
}

// ---------------------------------------------------------------- requests

void CIoViewOptionsReport::GetVisibleLines(CArray<int, int>& aLines)
{
  aLines.RemoveAll();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange range = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  if (!range.IsValid()) return;
  const int last = std::min(range.GetMaxRow() + 5, m_GridCtrl.GetRowCount() - 1);
  for (int row = std::max(range.GetMinRow(), m_GridCtrl.GetFixedRowCount()); row <= last; ++row) {
    const int line = row - m_GridCtrl.GetFixedRowCount();
    // Filler rows lie past the last line and are left out; the indexes returned are therefore
    // valid for m_aLines.
    if (line < m_Chain.m_aLines.GetSize()) aLines.Add(line);
  }
}

void CIoViewOptionsReport::CollectLineMerchs(const CArray<int, int>& aLines, bool bWithoutPriceOnly,
                                             CArray<CMerch*, CMerch*>& aMerchs)
{
  aMerchs.RemoveAll();
  auto add = [&](CMerch* merch) {
    // A strike may have a call without a put or the reverse, so null sides are skipped. With
    // bWithoutPriceOnly, merchandise that already has a price is skipped too.
    if (merch && !(bWithoutPriceOnly && merch->m_pRealtimePrice)) aMerchs.Add(merch);
  };
  for (int i = 0; i < aLines.GetSize(); ++i) {
    add(m_Chain.m_aLines[aLines[i]].m_pCall);
    add(m_Chain.m_aLines[aLines[i]].m_pPut);
  }
  // Futures and spot are added whichever lines were asked for, so the upper grid gets its prices
  // even when no option line is on screen.
  add(m_Chain.m_pFutures);
  add(m_Chain.m_pSpot);
}


void CIoViewOptionsReport::RequestVisiblePrices()
{
  CArray<int, int> lines;
  GetVisibleLines(lines);
  CArray<CMerch*, CMerch*> merchs;
  CollectLineMerchs(lines, false, merchs);
  // Merchandise that already has a price stays in the list, because this call also attends it for
  // further pushes.
  RequestAndAttendPrices(merchs);
}

void CIoViewOptionsReport::RequestMissingPrices(bool bAll)
{
  CArray<int, int> lines;
  for (int i = 0; i < m_Chain.m_aLines.GetSize(); ++i) lines.Add(i);
  CArray<CMerch*, CMerch*> merchs;
  CollectLineMerchs(lines, !bAll, merchs);
  CMmiReqRealtimePrice req;
  // Requests the prices once without attending the merchandise, so a long chain does not subscribe
  // to pushes for lines nobody sees. An empty list sends nothing.
  if (MakePriceRequest(merchs, req)) DoRequestViewData(req);
}

void CIoViewOptionsReport::GetRefreshMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
  // Gathers the same list as RequestVisiblePrices, so the timer's trading-time check looks at the
  // merchandise that would be requested.
  CArray<int, int> lines;
  GetVisibleLines(lines);
  CollectLineMerchs(lines, false, aMerchs);
}

bool CIoViewOptionsReport::IsAttendData(CMerch* pMerch, int iKinds)
{
  if (iKinds == 8 && pMerch) {
    if (pMerch == m_Chain.m_pSpot || pMerch == m_Chain.m_pFutures) return true;
    // Lines off the screen count as well, because the totals strip is computed from the whole
    // chain. What is not found here is left to the frame to decide.
    for (int i = 0; i < m_Chain.m_aLines.GetSize(); ++i)
      if (m_Chain.m_aLines[i].m_pCall == pMerch || m_Chain.m_aLines[i].m_pPut == pMerch) return true;
  }
  return CIoViewBoardFrame::IsAttendData(pMerch, iKinds);
}

// ---------------------------------------------------------------- updates

void CIoViewOptionsReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  if (pMerch == m_Chain.m_pFutures || pMerch == m_Chain.m_pSpot) {
    const int row = pMerch == m_Chain.m_pFutures ? 2 : 1;
    FillSpotFuturesRow(pMerch, row);
    m_GridSpot.RedrawRow(row);
    // The futures row's premium reads the spot's price (else it keeps the spot's old price until the futures
    // move: a wrong figure).
    if (row == 1 && m_Chain.m_pFutures) {
      FillSpotFuturesRow(m_Chain.m_pFutures, 2);
      m_GridSpot.RedrawRow(2);
    }
    return;
  }
  bool found = false;
  const CCellRange visible = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE) : CCellRange();
  // Only rows on screen are searched and the loop ends with the first line that holds the
  // merchandise. An invalid range, as when the grid has no window, skips it altogether.
  for (int row = visible.GetMinRow(); visible.IsValid() && row <= visible.GetMaxRow() && !found; ++row) {
    const int line = row - m_GridCtrl.GetFixedRowCount();
    if (line < 0 || line >= m_Chain.m_aLines.GetSize()) continue;
    const T_OptionLine& l = m_Chain.m_aLines[line];
    if (l.m_pCall != pMerch && l.m_pPut != pMerch) continue;
    found = true;
    const bool call = l.m_pCall == pMerch;
    for (int j = 0; j < m_aBoardColumns.GetSize(); ++j) {
      const int id = m_aBoardColumns[j].m_iId;
      // A call's push touches ids 0 to 8, the strike included, and a put's push ids 9 to 16; the
      // other half of the line cannot have changed.
      if (IsCallSideColumn(id) != call) continue;
      if (j >= m_GridCtrl.GetFixedColumnCount() && (j < visible.GetMinCol() || j > visible.GetMaxCol())) continue;
      const T_OptionCell cell = FormatLineCell(l, id);
      const T_OptionCell* old = FindCachedCell(line, id);
      // Formats first and compares afterwards, so a push that alters one figure redraws one cell
      // and not the whole line.
      if (!old || *old != cell) {
        m_CellCache[line][id] = cell;
        m_GridCtrl.QueueRedrawCell(row, j);
      }
    }
  }
  // An option that is scrolled out of sight still counts in the totals, so the rest of the chain
  // is searched when the visible rows gave no match. A hit repaints just the totals strip.
  for (int i = 0; !found && i < m_Chain.m_aLines.GetSize(); ++i)
    found = m_Chain.m_aLines[i].m_pCall == pMerch || m_Chain.m_aLines[i].m_pPut == pMerch;
  if (found && !m_RectTotals.IsRectEmpty()) InvalidateRect(&m_RectTotals, FALSE);
}

// ---------------------------------------------------------------- window

void CIoViewOptionsReport::OnSize(UINT nType, int cx, int cy)
{
  // Calls the view base and not the board frame, because RecalcLayout places the grid and its bars
  // itself, below the controls of this board.
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

CSize CIoViewOptionsReport::MeasureViewFont(const CString& StrText)
{
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  const CSize size = dc.GetTextExtent(StrText);
  // The font is selected back out before the DC is released, since GDI does not allow a font to be
  // deleted while a DC holds it.
  dc.SelectObject(old);
  return size;
}

CSize CIoViewOptionsReport::MeasureBoardFontSample()
{
  if (!GetSafeHwnd()) return CSize(0, 0);
  return MeasureViewFont(GetLanguageText(L"IoViewTimeSaleStatistic_979_0", kRowHeightSample));
}

void CIoViewOptionsReport::GetFontScale(float& x, float& y)
{
  x = y = 1.0f;
  if (!GetSafeHwnd()) return;
  const CSize size = MeasureViewFont(GetLanguageText(L"IoViewTimeSaleStatistic_979_0", kRowHeightSample));
  // Average character width of the sample relative to 16 pixels, and below it the text height
  // relative to 18. A sample of 100 by 27 pixels gives 100 / 5 = 20, so x is 1.25 and y is 1.5.
  // The first division is an integer one; a failed measurement leaves 1.0.
  if (size.cx > 0) x = (float)(size.cx / 5) / 16.0f;
  if (size.cy > 0) y = (float)size.cy / 18.0f;
}

void CIoViewOptionsReport::RecalcLayout()
{
  // A size message can arrive while OnCreate is still at work, before the grids have windows.
  if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd() || !m_GridSpot.GetSafeHwnd()) return;
  float x = 1, y = 1;
  GetFontScale(x, y);
  auto X = [x](int a) { return (int)((float)a * x); };
  auto Y = [y](int a) { return (int)((float)a * y); };
  // An empty rectangle tells OnPaint and the price update that the part is not shown. The totals
  // strip in particular stays empty when there is no room for it.
  m_RectTitle.SetRectEmpty();
  m_RectName.SetRectEmpty();
  m_RectTotals.SetRectEmpty();
  CRect c;
  GetClientRect(&c);

  const int top = 15, bottom = 15 + Y(22);
  m_RectTitle = CRect(c.left, top, X(48), bottom);
  const CRect edit(m_RectTitle.right + 5, top, m_RectTitle.right + 5 + X(86), bottom);
  m_EditCode.MoveWindow(edit, TRUE);
  m_RectName = CRect(edit.left, edit.top, edit.right + X(21), edit.bottom);
  m_RectName.OffsetRect(0, Y(22) + 4);
  const CRect spin(edit.right + 3, top, edit.right + 3 + 14, bottom);
  m_Spin.MoveWindow(spin, TRUE);
  const CRect combo(spin.right + 15, top, spin.right + 15 + X(76), bottom);
  m_ComboMode.MoveWindow(combo, TRUE);

  CRect spot(combo.right + 5, c.top, c.right, Y(70) - 5);
  // The first move gives the grid its width with a provisional height; the rows are then sized and
  // the grid is moved again to fit them.
  m_GridSpot.MoveWindow(spot, TRUE);
  m_GridSpot.AutoSizeRows();
  // Starts with 10 pixels of space, 5 of which remain between the spot grid and the board. Three
  // rows of 20 pixels give h = 70: the spot grid ends at 65 and the board begins at 70.
  int h = 10;
  for (int row = 0; row < m_GridSpot.GetRowCount(); ++row) h += m_GridSpot.GetRowHeight(row);
  spot.bottom = h - 5;
  m_GridSpot.MoveWindow(spot, TRUE);

  CRect m = c;
  m.top = c.top + h;
  // The totals strip is given up when the board would keep 50 pixels or less above it. At scale 1
  // that means more than 78 pixels must be free.
  if (c.bottom - m.top > Y(28) + 50) {
    m_RectTotals = c;
    m_RectTotals.top = c.bottom - Y(28);
    m.bottom -= Y(28);
  }
  const int old = m_iVisibleRowCount;
  const CSize sample = MeasureViewFont(GetLanguageText(L"IoViewTimeSaleStatistic_979_0", kRowHeightSample));
  // The added 1 stands for a row cut off at the bottom: 400 pixels with an 18-pixel text give 22 +
  // 1 = 23 rows.
  m_iVisibleRowCount = std::max(0, sample.cy > 0 ? (int)(m.Height() / sample.cy) + 1 : 1);

  const int t = Y(KBoardBarThickness);
  m_GridCtrl.MoveWindow(CRect(m.left, m.top, m.right - t, m.bottom - t), TRUE);
  // The horizontal bar takes the full width, the corner included, and the vertical bar ends above
  // it.
  m_XSBHorz.MoveBar(CRect(m.left, m.bottom - t, m.right, m.bottom), TRUE);
  m_XSBVert.MoveBar(CRect(m.right - t, m.top, m.right, m.bottom - t), TRUE);
  // A grown window uncovers lines whose prices may not have been requested; a smaller one needs
  // nothing new.
  if (m_iVisibleRowCount > old) RequestVisiblePrices();
}

void CIoViewOptionsReport::RedrawAll()
{
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  if (m_GridSpot.GetSafeHwnd()) m_GridSpot.Refresh();
  // The view clips its children, so invalidating the view alone would not repaint them.
  for (CWnd* w : {(CWnd*)&m_XSBVert, (CWnd*)&m_XSBHorz, (CWnd*)&m_EditCode, (CWnd*)&m_ComboMode, (CWnd*)&m_Spin})
    if (w->GetSafeHwnd()) w->Invalidate();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewOptionsReport::OnPaint(CDC* pDC)
{
  PaintThroughMemoryDC(pDC, &m_FontOwn, [&](CDC& memory) {
    if (!m_RectTitle.IsRectEmpty()) {
      CRect r = m_RectTitle;
      memory.DrawText(GetLanguageText(L"IoViewOptionsReport_338_0", L"期权"), -1, &r, EOBFormatRight);
    }
    if (!m_RectName.IsRectEmpty()) {
      CString name = m_Chain.m_StrUnderlyingName;
      // The futures' name stands in while the chain has no name for the underlying.
      if (name.IsEmpty() && m_Chain.m_pFutures) name = m_Chain.m_pFutures->m_StrName;
      CRect r = m_RectName;
      memory.DrawText(name, -1, &r, EOBFormatLeft);
    }
    if (!m_RectTotals.IsRectEmpty()) PaintTotals(memory);
  });
}

void CIoViewOptionsReport::PaintTotals(CDC& dc)
{
  const T_OptionTotals totals = ComputeOptionTotals(m_Chain);
  const CString ratio =
      FillTwoPlaceholders(GetLanguageText(L"IoViewOptionsReport_379_0", L"认购/认沽比率 %s, 认沽/认购比率 %s"),
                          totals.m_StrCallPutRatio, totals.m_StrPutCallRatio);
  const CRect& t = m_RectTotals;
  const int w = dc.GetTextExtent(ratio).cx;
  // The ratio in the middle has priority: if it does not fit, the strip stays blank, and the two
  // totals share what it leaves free.
  if (t.Width() < w) return;
  CRect r = t;
  dc.DrawText(ratio, -1, &r, EOBFormatCenter);
  // In a strip 1000 pixels wide with a ratio text of 400, the call total gets 20 to 300 and the
  // put total 700 to 980. Each is drawn only if its space is wider than its bare caption.
  CRect left(t.left + 20, t.top, (t.right - w) / 2, t.bottom);
  if (left.Width() > dc.GetTextExtent(GetLanguageText(L"IoViewOptionsReport_358_0", L"认购总数")).cx)
    dc.DrawText(totals.m_StrCall, -1, &left, EOBFormatLeft);
  CRect right((t.right - w) / 2 + w, t.top, t.right - 20, t.bottom);
  if (right.Width() > dc.GetTextExtent(GetLanguageText(L"IoViewOptionsReport_359_0", L"认沽总数")).cx)
    dc.DrawText(totals.m_StrPut, -1, &right, EOBFormatRight);
}

void CIoViewOptionsReport::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdOptionsConfirm) {
    // Windows timers repeat, so this one is stopped first; the code is then confirmed once per
    // Enter.
    KillTimer(KTimerIdOptionsConfirm);
    ConfirmInput();
    return;
  }
  CIoViewBoardFrame::OnTimer(nIDEvent);
}

BOOL CIoViewOptionsReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The notification code is a negative number kept in an unsigned field, so both sides are
  // compared as int.
  if (header && m_Spin.GetSafeHwnd() && header->hwndFrom == m_Spin.GetSafeHwnd() && (int)header->code == (int)UDN_DELTAPOS) {
    StepInputMonth(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta > 0);
    BuildOptionChain();
    // A zero result lets the spin control carry out its own position change.
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CIoViewBoardFrame::OnNotify(wParam, lParam, pResult);
}

BOOL CIoViewOptionsReport::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN && m_EditCode.GetSafeHwnd() && pMsg->hwnd == m_EditCode.GetSafeHwnd()) {
    if (pMsg->wParam == VK_RETURN) {
      // Confirming waits for the timer, and the key message goes on to the frame meanwhile.
      // ConfirmInput reads the box at the tick, so a text the wizard puts there in between is the
      // one confirmed. Another Enter restarts the same timer and does not add a second.
      SetTimer(KTimerIdOptionsConfirm, KTimerPeriodOptionsConfirm);
    } else if (pMsg->wParam == VK_F7) {
      if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ToggleMaximizeView(frame->GetActiveIoView());
      return TRUE;
    }
  }
  return CIoViewBoardFrame::PreTranslateMessage(pMsg);
}

BOOL CIoViewOptionsReport::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // Enter on a selected line is the board's: it opens nothing.
  const UINT scan = (nFlags & 0x1FF);
  // The low nine bits are the scan code plus the extended-key bit: 28 is the main Enter key and
  // 284, which is 256 + 28, the one on the numeric pad. A repeat count other than 1 is not taken.
  if (nChar != VK_RETURN || nRepCnt != 1 || (scan != 28 && scan != 284) || !IsWindowVisible()) return FALSE;
  const CCellRange range = m_GridCtrl.GetSelectedCellRange();
  const int first = range.GetMinRow();
  return range.IsValid() && first >= m_GridCtrl.GetFixedRowCount() && first < m_GridCtrl.GetRowCount();
}

void CIoViewOptionsReport::ShowBoardMenu(CPoint ptScreen)
{
  // The menu must be registered under its id before TrackBoardMenu looks it up.
  RegisterOptionsMenu();
  TrackBoardMenu(KOptionsMenuId, ptScreen);
}

LRESULT CIoViewOptionsReport::OnWizardChoice(WPARAM wParam, LPARAM)
{
  // The final receiver of the wizard's record: it goes when this handler returns, whatever the path.
  std::unique_ptr<CHotKey> key(reinterpret_cast<CHotKey*>(wParam));
  // The wizard is told to close before the record is examined, so it closes even when the choice
  // leads nowhere.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) wizard->SetClosing(TRUE);
  if (!key || !m_pViewData) return 0;
  CMerch* merch = nullptr;
  if (!m_pViewData->m_MerchManager.FindMerch(key->m_StrParam1, key->m_iParam1, merch) || !merch) return 0;
  CString text = merch->m_StrText8;
  if (text.IsEmpty()) return 0;
  // The field is read as year, month and day digits: 20240328 yields month 3 and year digit 4, so
  // the text gets the letter of month 3 followed by 4. A month without a letter leaves the text as
  // it is.
  if (merch->m_iInt5 > 0) {
    const wchar_t letter = MonthToLetter(merch->m_iInt5 / 100 % 100);
    if (letter) text += CString::Formatted(L"%c%d", letter, merch->m_iInt5 / 10000 % 10);
  }
  SetInputText(text);
  return 1;
}

// ---------------------------------------------------------------- view contract

void CIoViewOptionsReport::OnIoViewActive()
{
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  SetBarColours();
  // The code box takes the focus on activation, so typing a code works at once.
  if (m_bActive && m_EditCode.GetSafeHwnd()) m_EditCode.SetFocus();
  Invalidate();
}

void CIoViewOptionsReport::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // The spot grid's cells are given actual colours and must be written again: titles and labels
  // here, values in ResetBoardRows. The board's cells keep colour ids, which OnGetDisplayInfo
  // turns into colours at paint time.
  SetupGridColumns(false);
  ResetBoardRows();
  SetBarColours();
  m_GridCtrl.SetTextColor(GetIoViewColor(ESCText));
  m_GridCtrl.SetGridBkColor(GetIoViewColor(ESCBackground));
  m_GridSpot.SetTextColor(GetIoViewColor(ESCText));
  RedrawAll();
}

void CIoViewOptionsReport::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // The new font has to be in place before RecalcLayout, which derives positions from texts
  // measured in it.
  UpdateOwnFont();
  ApplyFontToGrids();
  RecalcLayout();
  float x = 1, y = 1;
  GetFontScale(x, y);
  ScaleSpotColumns(x);
  ScaleBoardColumns(x);
  const CSize sample = MeasureBoardFontSample();
  if (sample.cx != m_SizeFontSample.cx && sample.cx > 0) {
    // The new sample width against the remembered one: 80 to 100 pixels gives 1.25. With nothing
    // remembered the ratio is 1. Storing the new sample below keeps a second notice for the same
    // font from scaling again.
    const float ratio = m_SizeFontSample.cx > 0 ? (float)sample.cx / (float)m_SizeFontSample.cx : 1.0f;
    m_GridCtrl.AutoSizeColumnsScaled(ratio);
    m_SizeFontSample = sample;
  }
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
  m_GridSpot.Refresh();
  Invalidate();
}

void CIoViewOptionsReport::LockRedraw()
{
  // Read before the frame's call, which changes the flag. A lock inside a lock then sends the
  // children no second message.
  const BOOL wasLocked = m_bLockRedraw;
  CIoViewBoardFrame::LockRedraw();
  if (!wasLocked) SetChildrenRedraw({&m_GridSpot, &m_EditCode, &m_Spin, &m_ComboMode}, FALSE);
}

void CIoViewOptionsReport::UnLockRedraw()
{
  const BOOL wasLocked = m_bLockRedraw;
  CIoViewBoardFrame::UnLockRedraw();
  // Drawing is switched on again just when a lock was really in force, the counterpart of
  // LockRedraw.
  if (wasLocked) SetChildrenRedraw({&m_GridSpot, &m_EditCode, &m_Spin, &m_ComboMode}, TRUE);
}

bool CIoViewOptionsReport::OnLanguageChanged()
{
  // The title table comes first because SetupGridColumns copies its texts; ResetBoardRows then
  // drops the cached cells so they are formatted again.
  ReloadColumnTitles();
  SetupGridColumns(false);
  ResetBoardRows();
  RedrawAll();
  return true;
}

void CIoViewOptionsReport::ForceRequestViewData()
{
  SetupGridColumns(false);
  ResetBoardRows();
  if (m_pMerchXml) RequestVisiblePrices();
  RedrawAll();
}

void CIoViewOptionsReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // The merchandise serves the page XML only; the chain follows the code box.
  if (pMerch && pMerch != m_pMerchXml) SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

CString CIoViewOptionsReport::ToXml()
{
  CString text;
  // The last code that parsed is saved, not what stands in the box, so a half-typed code does not
  // reach the page. The blank after the attribute is required by BoardToXml.
  if (!m_Chain.m_StrLastValidInput.IsEmpty())
    text = CString::Formatted(L"%s=\"%s\" ", L"lastInput", EscapeXmlText(m_Chain.m_StrLastValidInput).GetString());
  return BoardToXml(text);
}

BOOL CIoViewOptionsReport::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  // An element of another view type is refused before the chain is touched.
  if (!ReadBoardXml(pElement, marketId, code, merch)) return FALSE;
  // The code is only stored here, converted from TinyXML's UTF-8. OnDeferredInit later puts it
  // into the box and builds the chain, when the windows exist.
  if (const char* last = pElement->Attribute("lastInput")) m_Chain.m_StrInput = CString(platform::Utf8ToWide(last).c_str());
  SetBarColours();
  return TRUE;
}
