/*
 * Fills a six-column grid with one merchandise's financial figures: three tables side by side,
 * each a label column followed by a value column. Static row tables say what every row shows and
 * how it is written, and the merchandise's finance kind picks the company or the bank version.
 * OnVDataMerchChanged sets the merchandise, requests its price and finance file and clears the
 * values; OnVDataPublicFileUpdate then fills them in. Labels and values are written separately, by
 * FillLabels and FillValues, and a language or colour change runs both again because the cells
 * keep their own text and colour.
 */
#include "ioview/info/IoViewFinanceData.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellSys.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/boards/PageMenu565.h"
#include "ioview/info/InfoGrid.h"
#include "ioview/info/InfoElementXml.h"
#include "ioview/quote/QuotePageShared.h"
#include "model/FinanceData.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/RealtimePrice.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoViewFinanceData, CIoViewBase)

namespace {

constexpr UINT kFinRight = 0x826;      // right, vertically centred, single line, no prefix
constexpr UINT kFinHeader = 0x25;      // centred, vertically centred, single line
constexpr UINT kFinLabel = 0x24;       // left, vertically centred, single line
constexpr UINT kFinValue = 0x26;       // right, vertically centred, single line
constexpr UINT kFinBottomLine = 0x80;  // the header cells' solid bottom line
constexpr int kFinBarHeight = 18;
constexpr int kFinWidthFactors[KFinanceDataColumns] = {140, 120, 150, 100, 140, 100};

// How a row's value is written.
enum EFinFormat
{
  EFinN,        // the figure with the price decimals, 0 as "-"
  EFinNU,       // the same with B/M/K units
  EFinI,        // the figure as an integer, 0 as "-"
  EFinIU,       // the figure divided by the record's unit, as an integer
  EFinPair2,    // "%.2f/%.2f" of two figures
  EFinPair0,    // "%.f / %.f" of two figures
  EFinText,     // a text of the record (figure = text number)
  EFinNA,       // "NA"
  EFinPrice,    // the live price cell
  EFinTime,     // the time of the fill
  EFinCaption,  // the unit caption
};

// What figure means depends on format: an index into the record's figures for the numeric formats,
// a text number for EFinText, and 0 where neither applies. FigureText reads m_afFigures at both
// indexes before it looks at the format, so both must be valid indexes in every row.
struct T_FinRow
{
  const wchar_t* key;  // after "IoViewFinanceData_"
  const wchar_t* label;
  EFinFormat format;
  int figure;
  int figure2;
};

// The array order is the order on screen. The price row has to stay first, because FillValues
// writes the price to the first data row by position. An array with fewer entries than
// KFinanceDataRows would be filled up with null keys and labels, which LabelOf would then use.
const T_FinRow kFinTableA[KFinanceDataRows] = {
    {L"367_0", L"最新股价", EFinPrice, 0, 0},
    {L"367_1", L"最新公布业绩", EFinText, 2, 0},
    {L"367_2", L"每股盈利增长", EFinN, EFFEpsGrowth, 0},
    {L"367_3", L"52周高/低", EFinPair2, EFFHigh52Week, EFFLow52Week},
    {L"367_4", L"52周变动(%)", EFinN, EFFChange52WeekPct, 0},
    {L"367_5", L"今年高/低", EFinPair2, EFFYearHigh, EFFYearLow},
    {L"367_6", L"发行股本(股)", EFinNU, EFFIssuedShares, 0},
    {L"368_0", L"市价总值", EFinNU, EFFMarketValue, 0},
    {L"368_1", L"澜川分类比重(%)", EFinNA, 0, 0},
    {L"368_2", L"指数成份股", EFinText, 4, 0},
    {L"368_3", L"指数比重(%)", EFinN, EFFIndexWeightPct, 0},
    {L"368_4", L"每价位指数变动", EFinN, EFFIndexPointsPerTick, 0},
    {L"368_5", L"市盈率(倍)", EFinN, EFFPeRatio, 0},
    {L"368_6", L"周息(厘)", EFinN, EFFYieldPct, 0},
    {L"369_0", L"股价/每股资产", EFinN, EFFPriceToNav, 0},
    {L"369_1", L"股价/每股现金", EFinN, EFFPriceToCash, 0},
    {L"369_2", L"股价/每股负债", EFinN, EFFPriceToDebt, 0},
    {L"369_3", L"52周股价表现(%)", EFinN, EFFChange52WeekPct, 0},
    {L"369_4", L"相对恒生指数(%)", EFinN, EFFRelativeToHsiPct, 0},
    {L"369_5", L"相对澜川分类(%)", EFinNA, 0, 0},
    {L"370_0", L"今年平均成交(元)", EFinNU, EFFAvgTurnoverThisYear, 0},
    {L"370_1", L"今年平均成交(股)", EFinNU, EFFAvgVolumeThisYear, 0},
};

// The middle table for finance kind 1. The space in front of each label is part of the default
// text and sets it off from the value column on its left.
const T_FinRow kFinTableBCompany[KFinanceDataRows] = {
    {L"375_0", L" 澜川分类指数", EFinNA, 0, 0},
    {L"375_1", L" 财政年度", EFinText, 3, 0},
    {L"375_2", L" 每股盈利(元)", EFinN, EFFEarningsPerShare, 0},
    {L"375_3", L" 每股派息(元)", EFinN, EFFDividendPerShare, 0},
    {L"375_4", L" 每股资产净值(元)", EFinN, EFFNavPerShare, 0},
    {L"375_5", L" 每股现金流动(元)", EFinN, EFFCashFlowPerShare, 0},
    {L"375_6", L" 每股负债(元)", EFinN, EFFDebtPerShare, 0},
    {L"375_7", L" 每股现金(元)", EFinN, EFFCashPerShare, 0},
    {L"376_0", L" 流动比率(X)", EFinN, EFFCurrentRatio, 0},
    {L"376_1", L" 流速比率(X)", EFinN, EFFQuickRatio, 0},
    {L"376_2", L" 长期债/股东权益(%)", EFinN, EFFLongDebtToEquityPct, 0},
    {L"376_3", L" 总债项/股东权益(%)", EFinN, EFFTotalDebtToEquityPct, 0},
    {L"376_4", L" 总债项/资本运用(%)", EFinN, EFFTotalDebtToCapitalPct, 0},
    {L"376_5", L" 净债项/股东权益(%)", EFinN, EFFNetDebtToEquityPct, 0},
    {L"376_6", L" 股东权益回报率(%)", EFinN, EFFReturnOnEquityPct, 0},
    {L"377_0", L" 总资产回报率(%)", EFinN, EFFReturnOnAssetsPct, 0},
    {L"377_1", L" 营业利润率(%)", EFinN, EFFOperatingMarginPct, 0},
    {L"377_2", L" 边际利润率(%)", EFinN, EFFProfitMarginPct, 0},
    {L"377_3", L" 存货营业比率(X)", EFinN, EFFInventoryTurnover, 0},
    {L"377_4", L" 派息比率(%)", EFinN, EFFPayoutRatioPct, 0},
    {L"377_5", L" 高/低市盈率", EFinPair0, EFFPeHigh, EFFPeLow},
    {L"377_6", L" 高/低周息(厘)", EFinPair0, EFFYieldHigh, EFFYieldLow},
};

// The middle table for a bank. Rows that mean the same as in the company table reuse its key, as
// 375_0 to 375_4 and 377_4 to 377_6 do, so one translation serves both; changing such a key's text
// changes both layouts.
const T_FinRow kFinTableBBank[KFinanceDataRows] = {
    {L"375_0", L" 澜川分类指数", EFinNA, 0, 0},
    {L"375_1", L" 财政年度", EFinText, 3, 0},
    {L"375_2", L" 每股盈利(元)", EFinN, EFFEarningsPerShare, 0},
    {L"375_3", L" 每股派息(元)", EFinN, EFFDividendPerShare, 0},
    {L"375_4", L" 每股资产净值(元)", EFinN, EFFNavPerShare, 0},
    {L"377_8", L" 资本充足比率(%)", EFinN, EFFCapitalAdequacyPct, 0},
    {L"377_9", L" 成本/收入(%)", EFinN, EFFCostToIncomePct, 0},
    {L"377_10", L" 贷款增长(%)", EFinN, EFFLoanGrowthPct, 0},
    {L"377_11", L" 存款增长(%)", EFinN, EFFDepositGrowthPct, 0},
    {L"377_12", L" 流动资产/存款(%)", EFinN, EFFLiquidAssetsToDepositsPct, 0},
    {L"377_13", L" 贷款/存款(%)", EFinN, EFFLoansToDepositsPct, 0},
    {L"377_14", L" 贷款/股东权益(X)", EFinN, EFFLoansToEquity, 0},
    {L"377_15", L" 贷款/总资产(%)", EFinN, EFFLoansToAssetsPct, 0},
    {L"377_16", L" 存款/股东权益(X)", EFinN, EFFDepositsToEquity, 0},
    {L"377_17", L" 存款/总资产(%)", EFinN, EFFDepositsToAssetsPct, 0},
    {L"377_18", L" 贷款回报率(%)", EFinN, EFFReturnOnLoansPct, 0},
    {L"377_19", L" 存款回报率(%)", EFinN, EFFReturnOnDepositsPct, 0},
    {L"377_20", L" 股东权益回报", EFinN, EFFReturnOnEquityPct, 0},
    {L"377_21", L" 总资产回报率(%)", EFinN, EFFReturnOnAssetsPct, 0},
    {L"377_4", L" 派息比率(%)", EFinN, EFFPayoutRatioPct, 0},
    {L"377_5", L" 高/低市盈率", EFinPair0, EFFPeHigh, EFFPeLow},
    {L"377_6", L" 高/低周息(厘)", EFinPair0, EFFYieldHigh, EFFYieldLow},
};

// The statement amounts here are divided by the record's unit, and the two caption rows name that
// unit, so the figures below a caption read in thousands or millions of the currency.
const T_FinRow kFinTableCCompany[KFinanceDataRows] = {
    {L"382_0", L" 时间", EFinTime, 0, 0},
    {L"382_1", L" 综合损益结算表", EFinCaption, 0, 0},
    {L"382_2", L" 营业额", EFinIU, EFFTurnover, 0},
    {L"382_3", L" 营业溢利", EFinIU, EFFOperatingProfit, 0},
    {L"382_4", L" 特殊项目", EFinIU, EFFExceptionalItems, 0},
    {L"382_5", L" 除税前溢利", EFinIU, EFFProfitBeforeTax, 0},
    {L"382_6", L" 税项", EFinIU, EFFTax, 0},
    {L"382_7", L" 股东应占溢利", EFinIU, EFFProfitAttributable, 0},
    {L"383_0", L" 折旧", EFinIU, EFFDepreciation, 0},
    {L"383_1", L" 贷款利息", EFinIU, EFFLoanInterest, 0},
    {L"383_2", L" 利息拨做发展资本", EFinIU, EFFInterestCapitalised, 0},
    {L"383_3", L" 综合资产负债表", EFinCaption, 0, 0},
    {L"383_4", L" 固定资产", EFinIU, EFFFixedAssets, 0},
    {L"383_5", L" 投资", EFinIU, EFFInvestments, 0},
    {L"383_6", L" 流动资产", EFinIU, EFFCurrentAssets, 0},
    {L"384_0", L" 现金及银行结存", EFinIU, EFFCashAndBank, 0},
    {L"384_1", L" 存货", EFinIU, EFFInventory, 0},
    {L"384_2", L" 总资产", EFinIU, EFFTotalAssets, 0},
    {L"384_3", L" 流动负债", EFinIU, EFFCurrentLiabilities, 0},
    {L"384_4", L" 短期债项", EFinIU, EFFShortTermDebt, 0},
    {L"384_5", L" 长期债项", EFinIU, EFFLongTermDebt, 0},
    {L"384_6", L" 股东权益", EFinIU, EFFShareholdersEquity, 0},
};

// The bank's statement rows of its own are stored in the record's unit already and printed as they come.
const T_FinRow kFinTableCBank[KFinanceDataRows] = {
    {L"382_0", L" 时间", EFinTime, 0, 0},
    {L"382_1", L" 综合损益结算表", EFinCaption, 0, 0},
    {L"385_1", L" 净利息收入", EFinI, EFFNetInterestIncome, 0},
    {L"385_2", L" 其他营业收入", EFinI, EFFOtherOperatingIncome, 0},
    {L"385_3", L" 营业支出", EFinI, EFFOperatingExpenses, 0},
    {L"385_4", L" 呆坏账准备", EFinI, EFFBadDebtProvision, 0},
    {L"385_5", L" 出售资产", EFinI, EFFAssetDisposals, 0},
    {L"385_6", L" 营业溢利", EFinI, EFFOperatingProfit, 0},
    {L"385_7", L" 特殊项目", EFinIU, EFFExceptionalItems, 0},
    {L"385_8", L" 除税前溢利", EFinIU, EFFProfitBeforeTax, 0},
    {L"385_9", L" 股东应占溢利", EFinIU, EFFProfitAttributable, 0},
    {L"383_3", L" 综合资产负债表", EFinCaption, 0, 0},
    {L"383_4", L" 固定资产", EFinIU, EFFFixedAssets, 0},
    {L"383_5", L" 投资", EFinIU, EFFInvestments, 0},
    {L"386_1", L" 贷款", EFinI, EFFLoans, 0},
    {L"386_2", L" 现金及短期资金", EFinI, EFFCashAndShortTermFunds, 0},
    {L"386_3", L" 其他流动资产", EFinI, EFFOtherCurrentAssets, 0},
    {L"384_2", L" 总资产", EFinIU, EFFTotalAssets, 0},
    {L"386_4", L" 存款", EFinI, EFFDeposits, 0},
    {L"386_5", L" 其他流动负债", EFinI, EFFOtherCurrentLiabilities, 0},
    {L"386_6", L" 长期负债", EFinIU, EFFLongTermDebt, 0},
    {L"384_6", L" 股东权益", EFinIU, EFFShareholdersEquity, 0},
};

// Any kind other than 1 gets the bank tables and any table number above 1 the third table, so
// callers check the kind with IsFinanceLayout first. iRow is not checked and must be below
// KFinanceDataRows.
const T_FinRow& FinRow(int iTable, int iRow, int iFinanceKind)
{
  const bool company = iFinanceKind == 1;
  switch (iTable) {
    case 0: return kFinTableA[iRow];
    case 1: return (company ? kFinTableBCompany : kFinTableBBank)[iRow];
    default: return (company ? kFinTableCCompany : kFinTableCBank)[iRow];
  }
}

// The kinds that have row tables: 1 for a company, 2 for a bank. A merchandise of another kind is
// not taken over by the panel.
bool IsFinanceLayout(int iKind) { return iKind == 1 || iKind == 2; }

// The third argument switches the B/M/K units, which are off here; the EFinNU case in FigureText
// makes the same call with them on.
CString FinN(float v, int d) { return FloatToString(v, d, FALSE, TRUE, FALSE); }

}  // namespace

// ---- construction ----

// The panel shows one merchandise: a panel made on a command takes its container's, as the quote panels do.
CIoViewFinanceData::CIoViewFinanceData() : m_GridCtrl(0, 0, 0, 0) {}

CIoViewFinanceData::~CIoViewFinanceData() = default;

int CIoViewFinanceData::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  (void)lpCreateStruct;
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  // The face comes before the grid, which is created from this view's fonts and colours, and the
  // grid before the header, which BuildHeaderRow skips while there is no grid window.
  InitialIoViewFace(this);
  CreateGrid();
  m_GridCtrl.SetOptionG(1);
  BuildHeaderRow();
  return 0;
}

void CIoViewFinanceData::CreateGrid()
{
  if (m_GridCtrl.GetSafeHwnd()) return;
  CreateInfoGrid(m_GridCtrl, *this, 123, kFinRight, FALSE);
  CreateInfoGridBars(m_GridCtrl, *this, m_XSBVert, m_XSBHorz);
  // Only the horizontal bar is ever placed, by RecalcLayout; the vertical one is created with it
  // but stays hidden.
  m_XSBVert.ShowWindow(SW_HIDE);
}

void CIoViewFinanceData::SetBarColours()
{
  SetInfoGridColours(m_GridCtrl, *this, m_XSBVert, m_XSBHorz);
}

// ---- grid skeleton ----

void CIoViewFinanceData::BuildHeaderRow()
{
  // Sets the whole skeleton again on every call, so it can run after a change of merchandise,
  // language, font or colour without any clean-up first.
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetFixedRowCount(m_iFixedRows);
  m_GridCtrl.SetRowCount(m_iFixedRows + KFinanceDataRows);
  m_GridCtrl.SetColumnCount(KFinanceDataColumns);
  SetColumnWidths();
  CLanguage* lang = CLanguage::Instance();
  CString name = lang->GetText(L"IoViewFinanceData_256_0", L"名称: ");
  CString code = lang->GetText(L"IoViewFinanceData_273_0", L"联会编号: ");
  if (m_pMerchXml) {
    // The translated text is used as a format string, so every translation of this key must hold
    // exactly one %s.
    name = CString::Formatted(lang->GetText(L"IoViewFinanceData_259_0", L"名称: %s").GetString(),
                              CUtilTool::GetMerchName(m_pMerchXml, 0).GetString());
    CString digits = m_pMerchXml->m_StrCode;
    // Leading zeros are dropped for display only: "00700" is shown as "700". The stored code keeps
    // them, as requests and the saved element need it whole.
    digits.TrimLeft(L'0');
    code += digits;
  }
  const CString texts[3] = {name, lang->GetText(L"IoViewFinanceData_270_0", L"基本数据"), code};
  for (int i = 0; i < 3; ++i) {
    // Each header text spans a label column and its value column: i = 1 merges columns 2 and 3,
    // and the text goes into column 2, the first cell of the merged pair.
    m_GridCtrl.MergeCells(0, 2 * i, 0, 2 * i + 1);
    CGridCellBase* cell = m_GridCtrl.GetCell(0, 2 * i);
    if (!cell) continue;
    cell->SetText(texts[i]);
    cell->SetFormat(kFinHeader);
    cell->SetTextClr(GetIoViewColor(ESCText));
    if (auto* sys = dynamic_cast<CGridCellSys*>(cell)) sys->SetBorderFlags(kFinBottomLine, FALSE);
  }
}

void CIoViewFinanceData::SetColumnWidths()
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetColumnCount() <= 0) return;
  const int w = std::abs((int)m_GridCtrl.GetFontSampleExtent(GetIoViewFont(0), TRUE).cx);
  const int n = std::min(m_GridCtrl.GetColumnCount(), KFinanceDataColumns);
  // The factors are sixteenths of the font sample's width, so the columns grow with the font: a
  // sample 8 pixels wide gives the first column 8 x 140 / 16 = 70 pixels. Multiplying before
  // dividing keeps the integer division from losing the fraction early.
  for (int c = 0; c < n; ++c) m_GridCtrl.SetColumnWidth(c, w * kFinWidthFactors[c] / 16);
}

void CIoViewFinanceData::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  // An empty client area keeps the last layout instead of squeezing the grid to nothing.
  if (c.IsRectEmpty()) return;
  m_rcClient = c;
  // Room for the bar is set aside first: in a client area 400 high the grid gets 382 and the bar
  // the last 18.
  m_rcGrid = CRect(c.left, c.top, c.right, c.bottom - kFinBarHeight);
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.MoveWindow(&m_rcGrid, TRUE);
    // Asked only after the move, because the answer depends on the grid's new width. If the last
    // column can be seen, no sideways scrolling is needed.
    if (m_GridCtrl.IsCellVisible(0, KFinanceDataColumns - 1)) {
      // The whole table fits across: no bar, the grid takes the full height.
      m_rcGrid.bottom = c.bottom;
      m_GridCtrl.MoveWindow(&m_rcGrid, TRUE);
      m_XSBHorz.MoveBar(CRect(0, 0, 0, 0), FALSE);
      m_XSBHorz.ShowWindow(SW_HIDE);
    } else {
      m_XSBHorz.MoveBar(CRect(c.left, c.bottom - kFinBarHeight, c.right, c.bottom), TRUE);
      m_XSBHorz.ShowWindow(SW_SHOW);
    }
  }
  // Writing the labels again also sets the column widths and row heights, through BuildHeaderRow
  // and AutoSizeRows.
  if (m_pMerchXml) FillLabels(m_pMerchXml->GetFinanceKind());
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

void CIoViewFinanceData::OnSize(UINT nType, int cx, int cy)
{
  (void)nType;
  (void)cx;
  (void)cy;
  RecalcLayout();
}

void CIoViewFinanceData::OnPaint(CDC* pDC)
{
  (void)pDC;
  if (!IsWindowVisible()) return;
  // While the pane is collapsed or a splitter is being dragged, redrawing is locked and the paint
  // is dropped; the first paint after that unlocks it and draws the whole grid.
  if (IsHideInCollapsedPane() || IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- labels and values ----

void CIoViewFinanceData::LabelOf(int iTable, int iRow, int iFinanceKind, CString& StrKey, CString& StrDefault)
{
  // The key is the fixed prefix plus the row's own part, as in "IoViewFinanceData_367_0"; the
  // row's label is the default text handed to GetText with it.
  const T_FinRow& row = FinRow(iTable, iRow, iFinanceKind);
  StrKey = CString(L"IoViewFinanceData_") + row.key;
  StrDefault = row.label;
}

void CIoViewFinanceData::SetCell(int iRow, int iColumn, const CString& StrText, UINT uFormat)
{
  CGridCellBase* cell = m_GridCtrl.GetCell(iRow, iColumn);
  if (!cell) return;
  // Format and colour are set with every text, so writing a cell again is enough to bring it to
  // the current colours.
  cell->SetFormat(uFormat);
  cell->SetTextClr(GetIoViewColor(ESCText));
  cell->SetText(StrText);
}

void CIoViewFinanceData::FillLabels(int iFinanceKind)
{
  // The rows and columns must exist before labels are written, since SetCell silently skips a
  // missing cell.
  BuildHeaderRow();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  ++m_iLabelFills;
  CLanguage* lang = CLanguage::Instance();
  for (int r = 0; m_iFixedRows + r < m_GridCtrl.GetRowCount() && r < KFinanceDataRows; ++r)
    for (int table = 0; table < 3; ++table) {
      CString key, text;
      LabelOf(table, r, iFinanceKind, key, text);
      // Tables 0, 1 and 2 have their labels in columns 0, 2 and 4; the values go one column to the
      // right.
      SetCell(m_iFixedRows + r, 2 * table, lang->GetText(key, text), kFinLabel);
    }
  // The row heights depend on the texts, so they are measured after all labels are in.
  m_GridCtrl.AutoSizeRows();
}

void CIoViewFinanceData::ClearValues()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // Only the value columns are emptied. The labels stay, because they depend on the finance kind
  // and not on the merchandise.
  for (int r = 0; m_iFixedRows + r < m_GridCtrl.GetRowCount(); ++r)
    for (int c : {1, 3, 5})
      if (CGridCellBase* cell = m_GridCtrl.GetCell(m_iFixedRows + r, c)) cell->SetText(L"");
}

CString CIoViewFinanceData::PriceCellText(const CRealtimePrice& price, int iDecimals)
{
  const float last = price.m_fPriceNew;
  // Without a last price the change is a plain "-"; subtracting would show the whole previous
  // close as a fall. With a last price of 10.5 and a close of 10.2 the brackets hold the
  // difference, 0.3.
  const CString change = last == 0 ? CString(L"-") : FinN(last - price.m_fPricePrevClose, iDecimals);
  return FinN(last, iDecimals) + L"[" + change + L"]";
}

CString CIoViewFinanceData::FigureText(const CFinanceData& finance, int iTable, int iRow, int iFinanceKind,
                                       int iDecimals)
{
  const T_FinRow& row = FinRow(iTable, iRow, iFinanceKind);
  const float a = finance.m_afFigures[row.figure];
  const float b = finance.m_afFigures[row.figure2];
  switch (row.format) {
    case EFinN: return FinN(a, iDecimals);
    case EFinNU: return FloatToString(a, iDecimals, TRUE, TRUE, FALSE);
    case EFinI: return FloatToString(a, 0, FALSE, TRUE, FALSE);
    case EFinIU: {
      const float unit = finance.GetUnit();
      // A turnover of 5,000,000 with a unit of 1,000 is written as 5,000. A unit of 0 or less
      // leaves the figure undivided, which also avoids a division by zero.
      return FloatToString(unit > 0 ? a / unit : a, 0, FALSE, TRUE, FALSE);
    }
    // The pair formats ignore iDecimals and write a zero as a number, so two zeros give
    // "0.00/0.00" and not "-".
    case EFinPair2: return CString::Formatted(L"%.2f/%.2f", (double)a, (double)b);
    case EFinPair0: return CString::Formatted(L"%.f / %.f", (double)a, (double)b);
    case EFinText:
      // Text numbers 2 and 3 are picked by name, and any other number gives the index membership,
      // which the tables ask for with 4.
      switch (row.figure) {
        case 2: return finance.GetLatestResults();
        case 3: return finance.GetFiscalYear();
        default: return finance.GetIndexMembership();
      }
    case EFinNA: return L"NA";
    case EFinCaption:
      return GetUnitText(finance.GetCurrencyCode(), finance.GetUnit(), CLanguage::Instance()->GetLanguageId());
    // These two do not come from the finance record, so FillValues writes them itself and an empty
    // text is returned here.
    case EFinPrice:
    case EFinTime: break;
  }
  return CString();
}

void CIoViewFinanceData::FillValues(int bPriceOnly)
{
  CMerch* merch = m_pMerchXml;
  if (!merch || !m_GridCtrl.GetSafeHwnd()) return;
  const int kind = merch->GetFinanceKind();
  // FinRow would hand out bank rows for any other kind, so nothing is written for a merchandise
  // without a layout.
  if (!IsFinanceLayout(kind)) return;
  const int d = merch->m_iSaveDec;
  // A record without a usable unit (none has come yet, or the server's carries none) changes nothing, the
  // price cell included: the panel shows one record's figures and its price together.
  const CFinanceData* finance = merch->m_pFinanceData.get();
  if (!finance || finance->GetUnit() <= 0) return;
  // The price goes to the first data row of the first table. Without a price object the cell keeps
  // what it had.
  if (const CRealtimePrice* price = merch->m_pRealtimePrice.get())
    SetCell(m_iFixedRows, 1, PriceCellText(*price, d), kFinValue);
  if (bPriceOnly) {
    m_GridCtrl.Refresh();
    return;
  }
  // The first table starts at row 1, because its row 0 is the price cell written above and
  // FigureText would blank it with an empty text.
  for (int table = 0; table < 3; ++table)
    for (int r = table == 0 ? 1 : 0; r < KFinanceDataRows && m_iFixedRows + r < m_GridCtrl.GetRowCount(); ++r) {
      CString text;
      if (FinRow(table, r, kind).format == EFinTime) {
        if (m_pViewData) {
          // The time shown is the exchange time at the moment of filling, taken from the server's
          // clock and not from the finance record, so each full fill moves it on.
          const CGmtTime exchange = MarketTimeOr(m_pViewData->GetServerTime());
          text = CString::Formatted(L"%02d:%02d", exchange.GetHour(), exchange.GetMinute());
        }
      } else {
        text = FigureText(*finance, table, r, kind, table == 2 ? 0 : d);
      }
      SetCell(m_iFixedRows + r, 2 * table + 1, text, kFinValue);
    }
  m_GridCtrl.Refresh();
}

CString CIoViewFinanceData::GetUnitText(const CString& StrCurrency, float fUnit) const
{
  return GetUnitText(StrCurrency, fUnit, CLanguage::Instance()->GetLanguageId());
}

CString CIoViewFinanceData::GetUnitText(const CString& StrCurrency, float fUnit, int iLanguageId)
{
  // Columns: traditional Chinese, English, simplified Chinese.
  const int lang = iLanguageId == CLanguage::LANGUAGE_TRADITIONAL_CHINESE ? 0 : iLanguageId == CLanguage::LANGUAGE_ENGLISH ? 1 : 2;
  static const wchar_t* const kCurrency[3][3] = {
      {L"港幣", L"HKD", L"港币"}, {L"美元", L"USD", L"美元"}, {L"人民幣", L"CNY", L"人民币"}};
  static const wchar_t* const kUnits[2][3] = {{L"百萬", L"Million", L"百万"}, {L"千", L"Thousand", L"千"}};
  // The comparison ignores case. Any currency other than HKD and USD, an empty one included, is
  // written as the Chinese one.
  const int currency = StrCurrency.CompareNoCase(L"HKD") == 0 ? 0 : StrCurrency.CompareNoCase(L"USD") == 0 ? 1 : 2;
  CString unit;
  // The larger unit is tested first, since a million also passes the test for a thousand. In
  // simplified Chinese with HKD, 1000000 gives "(百万港币)", 1000 gives "(千港币)", and anything below
  // 1000 names the currency alone.
  if (fUnit >= 1000000)
    unit = kUnits[0][lang];
  else if (fUnit >= 1000)
    unit = kUnits[1][lang];
  return L"(" + unit + kCurrency[currency][lang] + L")";
}

// ---- merchandise, requests and notices ----

void CIoViewFinanceData::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  (void)iMarketId;
  (void)StrMerchCode;
  // A null merchandise, the one already shown, or one without a finance layout changes nothing, so
  // the panel keeps its last company when the user moves on to, say, an index.
  if (!pMerch || pMerch == m_pMerchXml || !IsFinanceLayout(pMerch->GetFinanceKind())) return;
  // Read before SetMerchXml replaces the merchandise, or the comparison below would see the new
  // kind on both sides.
  const int oldKind = m_pMerchXml ? m_pMerchXml->GetFinanceKind() : -1;
  SetMerchXml(pMerch->m_iMarketId, pMerch->m_StrCode, pMerch);
  CSmartAttendMerchArray attends;
  attends.Add(CSmartAttendMerch(pMerch, 9));
  SetAttendMerchs(attends);
  // The labels differ only between kinds, so moving from one company to another keeps them;
  // BuildHeaderRow below then brings the name and code up to date.
  if (pMerch->GetFinanceKind() != oldKind) FillLabels(pMerch->GetFinanceKind());
  RequestFinanceData(0);
  BuildHeaderRow();
  // FillValues writes nothing until a usable record is there, so without this the previous
  // merchandise's figures would stand under the new name.
  ClearValues();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewFinanceData::RequestFinanceData(int iForce)
{
  (void)iForce;
  // Two requests are made: the price for the first cell, and the finance file for all the other
  // figures.
  if (!m_pViewData || !m_pMerchXml) return;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m_pMerchXml->m_iMarketId;
  price.m_StrCode = m_pMerchXml->m_StrCode;
  DoRequestViewData(price);
  CMmiReqPublicFile file;
  file.m_iMarketId = m_pMerchXml->m_iMarketId;
  file.m_StrCode = m_pMerchXml->m_StrCode;
  file.m_eFileType = EPFTFinance;
  file.m_uiCrc32 = 0;
  DoRequestViewData(file);
}

void CIoViewFinanceData::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  (void)pMerch;
  (void)iFileKind;
  // The arguments are not looked at: FillValues reads the records of the panel's own merchandise,
  // so a notice about another one only writes the same figures again. The layout follows, as it
  // also refreshes labels and row heights.
  FillValues(0);
  RecalcLayout();
}

// ---- face, language and input ----

void CIoViewFinanceData::OnIoViewActive()
{
  SetActiveFlag(IsActiveIoView());
  UpdateFrameColor(TRUE);
  SetBarColours();
}

void CIoViewFinanceData::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // The cells keep a copy of the font: the column widths follow the new one, so figures drawn in the old, larger
  // one would be cut.
  SetInfoGridFont(m_GridCtrl, *this);
  // Works out the column widths from the new font; the row heights then follow it too.
  BuildHeaderRow();
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
}

void CIoViewFinanceData::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // The colour is stored in each cell, so labels and values are written again to take the new one.
  if (m_pMerchXml) FillLabels(m_pMerchXml->GetFinanceKind());
  FillValues(0);
  SetBarColours();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

bool CIoViewFinanceData::OnLanguageChanged()
{
  if (m_pMerchXml) FillLabels(m_pMerchXml->GetFinanceKind());
  // The values are language-dependent as well, because the unit captions among them are
  // translated.
  FillValues(0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  return true;
}

void CIoViewFinanceData::PrepareMenu(CMenu& popup)
{
  popup.RemoveMenu(KQuoteCmdShowBrokerNames, MF_BYCOMMAND);
  // The position counts the items left after the removal above, so the two lines must keep their
  // order.
  popup.RemoveMenu(7, MF_BYPOSITION);  // the separator between the zoom and find items
}

BOOL CIoViewFinanceData::PreTranslateMessage(MSG* pMsg)
{
  // The base's keys (merchandise stepping, font zoom) do not apply to the panel.
  if (pMsg->message != WM_RBUTTONDOWN) return FALSE;
  // PrepareMenu is handed over to trim the shared page menu for this panel. Returning TRUE keeps
  // the click from going on to the grid.
  TrackPageMenu565(&CIoViewFinanceData::PrepareMenu);
  return TRUE;
}

// ---- element ----

BOOL CIoViewFinanceData::FromXml(TiXmlElement* pElement)
{
  // An element that is not this view's is refused before anything is changed.
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  const char* market = pElement->Attribute(GetXmlAttrMarketId());
  const int iMarketId = market ? std::atoi(market) : -1;
  const char* code = pElement->Attribute(GetXmlAttrMerchCode());
  const CString StrCode = code ? CString(code) : CString();
  CMerch* merch = nullptr;
  // The lookup needs view data and a code; otherwise merch stays null and OnVDataMerchChanged
  // leaves the panel as it is, with only the fonts and colours restored.
  if (m_pViewData && !StrCode.IsEmpty()) m_pViewData->m_MerchManager.FindMerch(StrCode, iMarketId, merch);
  OnVDataMerchChanged(iMarketId, StrCode, merch);
  SetBarColours();
  return TRUE;
}

CString CIoViewFinanceData::ToXml()
{
  CMerch* merch = m_pMerchXml;
  // Without a merchandise the code and market id are written empty, and FromXml takes an empty
  // code as nothing to look up.
  const T_InfoXmlAttrs attrs = {
      {GetXmlAttrIoViewType(), CIoViewManager::GetIoViewString(this)},
      {GetXmlAttrMerchCode(), merch ? merch->m_StrCode : CString()},
      {GetXmlAttrMarketId(), merch ? CString::Formatted(L"%d", merch->m_iMarketId) : CString()},
  };
  return WriteInfoViewElement(attrs, SaveColorsToXml() + SaveFontsToXml());
}

// The default is the element of the panel as it stands, its current merchandise, colours and fonts
// included.
CString CIoViewFinanceData::GetDefaultXML() { return ToXml(); }
