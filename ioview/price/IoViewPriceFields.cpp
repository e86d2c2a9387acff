// The price panel's field table: rows and labels per report type, the three tests the layouts depend on
// and the panel's preferred size.

#include <cstdlib>
#include <string>

#include "common/EtcConfig.h"
#include "common/Language.h"
#include "controls/grid/GridCellSys.h"
#include "ioview/IoViewManager.h"
#include "ioview/price/IoViewPrice.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"

namespace {

// Lays out the quote grid and, for the two breadth indexes, the one-row breadth grid below its own
// labels, from static tables chosen by the report kind. BuildFieldTable creates the child windows
// on first use, clears both grids, sets the counts and writes the labels through SetLabel. The
// three tests IsBreadthIndex, IsFiveLevelFutures and IsShowFutureCnTick decide between variants of
// a layout. Code that fills in values addresses cells by fixed row and column, so a change to a
// table has to be matched there. GetPreferredSize measures the finished grids and therefore has to
// follow a build.
constexpr UINT kPriceLabelFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kPriceValueFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr COLORREF kPriceLabelColour = RGB(160, 160, 160);

// One label cell. The row is relative to the offset passed to writeLabels, key is looked up in the
// language table and text is the default handed along with it.
struct T_PriceLabel
{
  int row;
  int col;
  const wchar_t* key;
  const wchar_t* text;
};

// Rows 1-10 of the stock and warrant layouts (rows 0-9 of the five-level futures layout, one row up).
const T_PriceLabel kPriceBookLabels[] = {
    {1, 0, L"IoViewPrice_3199_0", L"卖⑤"},  {2, 0, L"IoViewPrice_3203_0", L"卖④"},
    {3, 0, L"IoViewPrice_3207_0", L"卖③"},  {4, 0, L"IoViewPrice_3211_0", L"卖②"},
    {5, 0, L"IoViewPrice_3215_0", L"卖①"},  {6, 0, L"IoViewPrice_3220_0", L"买①"},
    {7, 0, L"IoViewPrice_3224_0", L"买②"},  {8, 0, L"IoViewPrice_3228_0", L"买③"},
    {9, 0, L"IoViewPrice_3232_0", L"买④"},  {10, 0, L"IoViewPrice_3236_0", L"买⑤"},
};

// Rows 1 to 10 are left out here because kPriceBookLabels fills them; together the two tables
// cover the 19 rows. Labels stand in columns 0 and 2, which leaves 1 and 3 for the values.
const T_PriceLabel kPriceStockLabels[] = {
    {0, 0, L"IoViewPrice_3194_0", L"委比"},   {0, 2, L"IoViewPrice_3278_0", L"委差"},
    {11, 0, L"IoViewPrice_3241_0", L"现价"},  {11, 2, L"IoViewPrice_3283_0", L"今开"},
    {12, 0, L"IoViewPrice_3245_0", L"涨跌"},  {12, 2, L"IoViewPrice_3287_0", L"最高"},
    {13, 0, L"IoViewPrice_3249_0", L"涨幅"},  {13, 2, L"IoViewPrice_3292_0", L"最低"},
    {14, 0, L"IoViewPrice_3253_0", L"总量"},  {14, 2, L"IoViewPrice_3297_0", L"量比"},
    {15, 0, L"IoViewPrice_3258_0", L"外盘"},  {15, 2, L"IoViewPrice_3302_0", L"内盘"},
    {16, 0, L"IoViewPrice_3264_0", L"换手"},  {16, 2, L"IoViewPrice_3307_0", L"股本"},
    {17, 0, L"IoViewPrice_3269_0", L"净资"},  {17, 2, L"IoViewPrice_3311_0", L"流通"},
    {18, 0, L"IoViewPrice_3274_0", L"收益"},  {18, 2, L"IoViewPrice_3316_0", L"PE(动)"},
};

// Row numbers start at 0 and are shifted down by the number of breadth lists, whose rows come
// first.
const T_PriceLabel kPriceIndexLabels[] = {
    {0, 0, L"IoViewPrice_3353_0", L"最新指数"}, {1, 0, L"IoViewPrice_3357_0", L"今日开盘"},
    {2, 0, L"IoViewPrice_3361_0", L"昨日收盘"}, {3, 0, L"IoViewPrice_3365_0", L"指数涨跌"},
    {4, 0, L"IoViewPrice_3369_0", L"指数涨幅"}, {5, 0, L"IoViewPrice_3373_0", L"总成交量"},
    {6, 0, L"IoViewPrice_3377_0", L"总成交额"}, {7, 0, L"IoViewPrice_3381_0", L"最高指数"},
    {8, 0, L"IoViewPrice_3385_0", L"最低指数"},
};

const T_PriceLabel kPriceWarrantLabels[] = {
    {0, 0, L"IoViewPrice_3518_0", L"委比"},    {0, 2, L"IoViewPrice_3604_0", L"委差"},
    {11, 0, L"IoViewPrice_3563_0", L"现价"},   {11, 2, L"IoViewPrice_3608_0", L"今开"},
    {12, 0, L"IoViewPrice_3567_0", L"涨跌"},   {12, 2, L"IoViewPrice_3612_0", L"最高"},
    {13, 0, L"IoViewPrice_3571_0", L"涨幅"},   {13, 2, L"IoViewPrice_3616_0", L"最低"},
    {14, 0, L"IoViewPrice_3575_0", L"总量"},   {14, 2, L"IoViewPrice_3620_0", L"量比"},
    {15, 0, L"IoViewPrice_3580_0", L"外盘"},   {15, 2, L"IoViewPrice_3624_0", L"内盘"},
    {16, 0, L"IoViewPrice_3584_0", L"涨停"},   {16, 2, L"IoViewPrice_3628_0", L"跌停"},
    {17, 0, L"IoViewPrice_3588_0", L"换手"},   {17, 2, L"IoViewPrice_3632_0", L"杠杆"},
    {18, 2, L"IoViewPrice_3636_0", L"溢价"},   {19, 0, L"IoViewPrice_3596_0", L"到期日"},
    {20, 0, L"IoViewPrice_3600_0", L"行权比"}, {20, 2, L"IoViewPrice_3640_0", L"行权价"},
};

// Starts at row 10, directly below the ten book rows, which this layout moves up to rows 0 to 9.
const T_PriceLabel kPriceFiveLevelLabels[] = {
    {10, 0, L"IoViewPrice_3700_0", L"最新"}, {10, 2, L"IoViewPrice_3728_0", L"均价"},
    {11, 0, L"IoViewPrice_3704_0", L"涨跌"}, {11, 2, L"IoViewPrice_3732_0", L"昨结"},
    {12, 0, L"IoViewPrice_3708_0", L"幅度"}, {12, 2, L"IoViewPrice_3736_0", L"开盘"},
    {13, 0, L"IoViewPrice_3712_0", L"总手"}, {13, 2, L"IoViewPrice_3740_0", L"最高"},
    {14, 0, L"IoViewPrice_3716_0", L"现手"}, {14, 2, L"IoViewPrice_3744_0", L"最低"},
    {15, 0, L"IoViewPrice_3720_0", L"持仓"}, {15, 2, L"IoViewPrice_3748_0", L"仓差"},
    {16, 0, L"IoViewPrice_3724_0", L"外盘"}, {16, 2, L"IoViewPrice_3752_0", L"内盘"},
};

// Rows numbered from r (0, or 1 for mainland futures).
const T_PriceLabel kPriceFuturesLabels[] = {
    {0, 0, L"IoViewPrice_3790_0", L"卖出"}, {1, 0, L"IoViewPrice_3796_0", L"买入"},
    {2, 0, L"IoViewPrice_3802_0", L"最新"}, {2, 2, L"IoViewPrice_3805_0", L"均价"},
    {3, 0, L"IoViewPrice_3811_0", L"涨跌"}, {3, 2, L"IoViewPrice_3814_0", L"昨结"},
    {4, 0, L"IoViewPrice_3820_0", L"幅度"}, {4, 2, L"IoViewPrice_3823_0", L"开盘"},
    {5, 0, L"IoViewPrice_3829_0", L"总手"}, {5, 2, L"IoViewPrice_3832_0", L"最高"},
    {6, 0, L"IoViewPrice_3838_0", L"现手"}, {6, 2, L"IoViewPrice_3841_0", L"最低"},
    {7, 0, L"IoViewPrice_3847_0", L"持仓"}, {7, 2, L"IoViewPrice_3850_0", L"仓差"},
    {8, 0, L"IoViewPrice_3860_0", L"外盘"}, {8, 2, L"IoViewPrice_3863_0", L"内盘"},
};

// Absolute rows, written with offset 0 below the mainland futures table that ends at row 9.
// ShowTickStats fills cells in rows 10, 12 and 13 by number, so these rows cannot move on their
// own.
const T_PriceLabel kPriceTickLabels[] = {
    {10, 0, L"IoViewPrice_3887_0", L"增仓"}, {10, 2, L"IoViewPrice_3891_0", L"性质"},
    {11, 0, L"IoViewPrice_3897_0", L"开仓"}, {11, 2, L"IoViewPrice_3901_0", L"平仓"},
    {12, 0, L"IoViewPrice_3907_0", L"多开"}, {12, 2, L"IoViewPrice_3911_0", L"多平"},
    {13, 0, L"IoViewPrice_3917_0", L"空开"}, {13, 2, L"IoViewPrice_3921_0", L"空平"},
};

const T_PriceLabel kPriceForexLabels[] = {
    {0, 0, L"IoViewPrice_3949_0", L"卖出"}, {1, 0, L"IoViewPrice_3953_0", L"买入"},
    {2, 0, L"IoViewPrice_3957_0", L"最新"}, {2, 2, L"IoViewPrice_3990_0", L"均价"},
    {3, 0, L"IoViewPrice_3961_0", L"涨跌"}, {3, 2, L"IoViewPrice_3994_0", L"昨收"},
    {4, 0, L"IoViewPrice_3965_0", L"幅度"}, {4, 2, L"IoViewPrice_3998_0", L"开盘"},
    {5, 0, L"IoViewPrice_3969_0", L"总手"}, {5, 2, L"IoViewPrice_4002_0", L"最高"},
    {6, 0, L"IoViewPrice_3973_0", L"现手"}, {6, 2, L"IoViewPrice_4006_0", L"最低"},
    {7, 0, L"IoViewPrice_3977_0", L"金额"}, {7, 2, L"IoViewPrice_4010_0", L"量比"},
    {8, 0, L"IoViewPrice_3981_0", L"委比"}, {9, 0, L"IoViewPrice_3985_0", L"外盘"},
    {9, 2, L"IoViewPrice_4014_0", L"内盘"},
};

// Gives cells right alignment and the label colour by default, so value cells need no setup of
// their own when a layout is built. SetLabelText overrides the alignment for labels.
void ApplyPriceDefaultCell(CGridCtrl& grid)
{
  if (CGridCellBase* cell = grid.GetDefaultCell(FALSE, FALSE))
  {
    cell->SetTextClr(kPriceLabelColour);
    cell->SetFormat(kPriceValueFormat);
  }
}

}  // namespace

// Returns null for a position outside the grid as well as for a cell of another class. Callers
// rely on this to skip cells that the current layout does not have.
CGridCellSys* CIoViewPrice::SysCell(CGridCtrl& grid, int iRow, int iCol)
{
  if (iRow < 0 || iCol < 0 || iRow >= grid.GetRowCount() || iCol >= grid.GetColumnCount()) return nullptr;
  return dynamic_cast<CGridCellSys*>(grid.GetCell(iRow, iCol));
}

void CIoViewPrice::SetLabelText(CGridCtrl& grid, int iRow, int iCol, const CString& StrText)
{
  CGridCellSys* cell = SysCell(grid, iRow, iCol);
  if (!cell) return;
  cell->SetFormat(kPriceLabelFormat);
  cell->SetTextClr(kPriceLabelColour);
  cell->SetText(StrText);
}

void CIoViewPrice::SetLabel(CGridCtrl& grid, int iRow, int iCol, const wchar_t* pszKey, const wchar_t* pszDefault)
{
  SetLabelText(grid, iRow, iCol, CLanguage::Instance()->GetText(pszKey, pszDefault));
}

// The out value is 1 for code 000001 in market 0 and 0 in each other case, including failure. Test
// the return value first: 0 means market 1000 only when the result is TRUE.
BOOL CIoViewPrice::IsBreadthIndex(int& iIsShanghai) const
{
  iIsShanghai = 0;
  if (!m_pMerchXml) return FALSE;
  if (m_pMerchXml->m_iMarketId == 0 && m_pMerchXml->m_StrCode == L"000001")
  {
    iIsShanghai = 1;
    return TRUE;
  }
  return m_pMerchXml->m_iMarketId == 1000 && m_pMerchXml->m_StrCode == L"399001";
}

// Compares the whole code, so BRC matches but a longer code beginning with BRC does not.
BOOL CIoViewPrice::IsFiveLevelFutures() const
{
  if (!m_pMerchXml) return FALSE;
  for (const wchar_t* code : {L"BCK", L"BCO", L"BSC", L"BRBW", L"BRC"})
    if (m_pMerchXml->m_StrCode == code) return TRUE;
  return FALSE;
}

// Statistics are shown unless a setting turns them off: a missing configuration or a key found in
// neither section gives TRUE. The text goes through atoi, so "1" gives TRUE, while "0" and text
// without a leading number, such as "yes", give FALSE.
BOOL CIoViewPrice::IsShowFutureCnTick() const
{
  CEtcConfig* config = CEtcConfig::Instance();
  if (!config) return TRUE;
  std::string value;
  const std::string section = platform::WideToUtf8(CIoViewManager::GetIoViewString(this).GetString());
  // The key was kept in the default section while the panel had no type name: read it there second.
  if (!(!section.empty() && config->GetValue(section.c_str(), "ShowFutureCnTick", nullptr, value)) &&
      !config->GetValue(CEtcConfig::GetDefaultSection(), "ShowFutureCnTick", nullptr, value))
    return TRUE;
  return std::atoi(value.c_str()) != 0;
}

// Returns TRUE once the whole layout stands. Both grids are emptied before iKind is checked, so an
// unknown kind or a failed count leaves no rows of the previous security behind in a finished
// state, and the breadth grid stays hidden.
BOOL CIoViewPrice::BuildFieldTable(int iKind)
{
  if (!m_GridQuote.GetSafeHwnd())
  {
    if (!GetSafeHwnd()) return FALSE;
    if (!m_TitleStatic.GetSafeHwnd())
    {
      if (!m_TitleStatic.Create(L"60000", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0xFFFF)) return FALSE;
      m_TitleStatic.SetText(CString());
    }
    if (!m_GridQuote.Create(CRect(0, 0, 0, 0), this, KPriceQuoteGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
      return FALSE;
    if (!m_GridBreadth.GetSafeHwnd() && !m_GridBreadth.Create(CRect(0, 0, 0, 0), this, (UINT)-1, WS_CHILD | WS_TABSTOP))
      return FALSE;
    ApplyPriceDefaultCell(m_GridQuote);
    ApplyPriceDefaultCell(m_GridBreadth);
  }

  m_GridQuote.DeleteAllItems();
  m_GridBreadth.DeleteAllItems();
  m_GridQuote.EnableSelection(FALSE);
  m_GridBreadth.EnableSelection(FALSE);
  m_GridBreadth.ShowWindow(SW_HIDE);
  int shanghai = 0;
  const BOOL breadth = IsBreadthIndex(shanghai);

  if (iKind < 0 || iKind > 11) return FALSE;

  auto setCounts = [this](int rows, int cols) {
    return m_GridQuote.SetColumnCount(cols) && m_GridQuote.SetRowCount(rows);
  };
  // Adds the offset to each row of the table: with -1 the book label of row 1 lands in row 0. The
  // counts must be set first, because SetLabel silently drops a label outside the grid.
  auto writeLabels = [this](const T_PriceLabel* labels, size_t count, int rowOffset) {
    for (size_t i = 0; i < count; ++i)
      SetLabel(m_GridQuote, labels[i].row + rowOffset, labels[i].col, labels[i].key, labels[i].text);
  };
// The count comes from sizeof, so the argument has to be the array itself and not a pointer to it.
#define QLNX_PRICE_LABELS(table, offset) writeLabels(table, sizeof(table) / sizeof(table[0]), offset)

  switch (iKind)
  {
    case 1:
    case 4:
      if (!setCounts(19, 4)) return FALSE;
      // A height that has not been set yet would collapse the rows, so 25 stands in for values
      // below 1 and is kept in the member.
      if (m_iRowHeight < 1) m_iRowHeight = 25;
      for (int row = 0; row < 19; ++row) m_GridQuote.SetRowHeight(row, m_iRowHeight);
      QLNX_PRICE_LABELS(kPriceStockLabels, 0);
      QLNX_PRICE_LABELS(kPriceBookLabels, 0);
      break;
    case 3:
    case 10:
    {
      // The lists have to be built before this point, since n places everything below them. With 7
      // lists the index labels take rows 7 to 15, giving 16 rows for a breadth index and 18 for
      // another, whose two counts need rows of their own.
      const int n = (int)m_aBreadthLists.size();
      if (!setCounts(breadth ? n + 9 : n + 11, 2)) return FALSE;
      for (int i = 0; i < n; ++i) SetLabelText(m_GridQuote, i, 0, m_aBreadthLists[(size_t)i].m_StrName);
      QLNX_PRICE_LABELS(kPriceIndexLabels, n);
      if (breadth)
      {
        // Labels go to columns 0 and 2; ShowRiseFallCount writes the counts to columns 1 and 3 of
        // the same row.
        if (!m_GridBreadth.SetColumnCount(4) || !m_GridBreadth.SetRowCount(1)) return FALSE;
        SetLabel(m_GridBreadth, 0, 0, L"IoViewPrice_3402_0", L"上涨家数");
        SetLabel(m_GridBreadth, 0, 2, L"IoViewPrice_3406_0", L"下跌家数");
      }
      else
      {
        SetLabel(m_GridQuote, n + 9, 0, L"IoViewPrice_3392_0", L"上涨家数");
        SetLabel(m_GridQuote, n + 10, 0, L"IoViewPrice_3396_0", L"下跌家数");
      }
      break;
    }
    case 6:
    case 7:
      if (!setCounts(21, 4)) return FALSE;
      QLNX_PRICE_LABELS(kPriceWarrantLabels, 0);
      QLNX_PRICE_LABELS(kPriceBookLabels, 0);
      break;
    case 2:
      if (!setCounts(10, 4)) return FALSE;
      QLNX_PRICE_LABELS(kPriceForexLabels, 0);
      break;
    default:  // 0, 5, 8, 9, 11: futures
      // Tested before the kind, so one of the listed codes gets the five-level layout even under
      // kind 0. Its 17 rows are ten for the book and seven for the figures.
      if (IsFiveLevelFutures())
      {
        if (!setCounts(17, 4)) return FALSE;
        QLNX_PRICE_LABELS(kPriceBookLabels, -1);
        QLNX_PRICE_LABELS(kPriceFiveLevelLabels, 0);
      }
      else if (iKind == 0)
      {
        // Row 0 takes two extra labels, which is why the futures table is shifted by 1 to rows 1
        // to 9. The tick rows 10 to 13 bring the count from 10 to 14.
        const BOOL ticks = IsShowFutureCnTick();
        if (!setCounts(ticks ? 14 : 10, 4)) return FALSE;
        SetLabel(m_GridQuote, 0, 0, L"IoViewPrice_3777_0", L"委比");
        SetLabel(m_GridQuote, 0, 2, L"IoViewPrice_3781_0", L"委差");
        QLNX_PRICE_LABELS(kPriceFuturesLabels, 1);
        if (ticks) QLNX_PRICE_LABELS(kPriceTickLabels, 0);
      }
      else
      {
        if (!setCounts(9, 4)) return FALSE;
        QLNX_PRICE_LABELS(kPriceFuturesLabels, 0);
      }
      break;
  }
#undef QLNX_PRICE_LABELS

  // Runs after the counts are final, so that the heights are worked out for the rows that really
  // exist. The breadth grid is shown last, once its label cells are in place.
  RecalcRowHeight();
  m_GridBreadth.ShowWindow(breadth ? SW_SHOW : SW_HIDE);
  return TRUE;
}

// Both outputs are zeroed first, so a panel without a built table reports size 0 and character
// width 0. pCharWidth may be null.
void CIoViewPrice::GetPreferredSize(CSize& size, float* pCharWidth)
{
  size = CSize(0, 0);
  if (pCharWidth) *pCharWidth = 0;
  if (m_GridQuote.GetRowCount() <= 0 || m_GridQuote.GetColumnCount() <= 0) return;
  const CSize sample = MeasureText(ESFNormal, CString(L"一二三"));
  if (pCharWidth) *pCharWidth = (float)sample.cx / 3.0f;
  // Four times the three-character sample, or twelve characters, plus 15 percent. A sample 36
  // pixels wide gives a character width of 12 and a panel width of 165.
  size.cx = (int)((float)sample.cx * 4 * 1.15f);
  int height = std::max(0, m_iTitleHeight);
  if (IsBreadthIndex())
  {
    // A breadth index needs room for the battle band and the breadth grid in addition to the title
    // and the quote rows.
    height += KPriceBattleBandHeight;
    for (int row = 0; row < m_GridBreadth.GetRowCount(); ++row) height += m_GridBreadth.GetRowHeight(row);
  }
  for (int row = 0; row < m_GridQuote.GetRowCount(); ++row) height += m_GridQuote.GetRowHeight(row);
  size.cy = height;
}
