// The five list pages of the query window: their page, column and account-summary tables, the fills
// from the container's stored rows, and the status, currency and time texts.

#include "trade/DlgTradeQuery.h"

#include <cstring>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "controls/DlgStatic.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlNormal.h"
#include "trade/TradeStructHelper.h"

namespace {

// One column as the source tables state it. The id ties three places together: this table, the
// switch of the page's cell function, and the colour checks in FillQueryGrid. Those checks compare
// ids without knowing the page, so an id must not be reused on another page.
struct T_QueryColumnDef
{
  int id;
  const wchar_t* key;
  const wchar_t* title;
  int width;
};

// One page as the source tables state it. LoadColumnTexts turns it into a T_QueryTab with texts in
// the current language.
struct T_QueryTabDef
{
  const wchar_t* key;
  const wchar_t* name;
  std::vector<T_QueryColumnDef> columns;
  // Handed on as T_QueryTab::m_iFixedColumns; the fills below don't read it.
  int fixedColumns;
  // Besides its use as header colour, FillQueryGrid paints the cells of column 101 with it.
  COLORREF header;
};

// The order of the entries is the page number: KPagePositions (0) to KPageFundInfo (3) index the
// table made from this one, so moving an entry would pair a page's rows with another page's
// columns. The table is built on the first call and stays valid until the program ends.
const std::vector<T_QueryTabDef>& QueryTabDefs()
{
  static const std::vector<T_QueryTabDef> kTabs = {
      {L"DlgTradeQuery_223_0",
       L"持仓",
       {{101, L"DlgTradeQuery_130_0", L"代号", 80},
        {119, L"DlgTradeQuery_147_0", L"当前价", 80},
        {117, L"DlgTradeQuery_148_0", L"成本价", 80},
        {109, L"DlgTradeQuery_139_0", L"盈亏", 120},
        {112, L"DlgTradeQuery_143_0", L"证券市值", 120},
        {116, L"DlgTradeQuery_149_0", L"当前数量", 80},
        {118, L"DlgTradeQuery_150_0", L"可卖数量", 80}},
       1,
       0x008000},
      {L"DlgTradeQuery_224_0",
       L"买卖",
       {{202, L"DlgTradeQuery_152_0", L"代号", 80},
        {201, L"DlgTradeQuery_153_0", L"委托号", 80},
        {203, L"DlgTradeQuery_154_0", L"买卖方向", 80},
        {205, L"DlgTradeQuery_156_0", L"委托时间", 100},
        {206, L"DlgTradeQuery_158_0", L"买入数量", 80},
        {207, L"DlgTradeQuery_159_0", L"沽出数量", 80},
        {208, L"DlgTradeQuery_160_0", L"成交数量", 80},
        {209, L"DlgTradeQuery_161_0", L"委托价格", 80},
        {215, L"DlgTradeQuery_168_0", L"状态", 80}},
       2,
       0x800000},
      {L"DlgTradeQuery_225_0",
       L"成交",
       {{5, L"DlgTradeQuery_175_0", L"代号", 80},
        {1, L"DlgTradeQuery_176_0", L"成交编号", 80},
        {2, L"DlgTradeQuery_177_0", L"委托合同号", 90},
        {3, L"DlgTradeQuery_178_0", L"成交时间", 150},
        {4, L"DlgTradeQuery_179_0", L"标记", 80},
        {6, L"DlgTradeQuery_181_0", L"成交价", 80},
        {7, L"DlgTradeQuery_182_0", L"成交数量", 80}},
       2,
       0x000080},
      {L"DlgTradeQuery_226_0",
       L"资金",
       {{301, L"DlgTradeQuery_199_0", L"货币", 40},
        {310, L"DlgTradeQuery_209_0", L"购买力", 100},
        {311, L"DlgTradeQuery_210_0", L"冻结资金", 100},
        {312, L"DlgTradeQuery_211_0", L"解冻资金", 100},
        {313, L"DlgTradeQuery_212_0", L"可转账金额", 100},
        {314, L"DlgTradeQuery_213_0", L"资产", 100},
        {315, L"DlgTradeQuery_214_0", L"可取金额", 100},
        {316, L"DlgTradeQuery_215_0", L"账面结余", 100}},
       1,
       0x800080},
  };
  return kTabs;
}

// A label and the id by which AccountValue finds the value shown beside it.
struct T_AccountItemDef
{
  int id;
  const wchar_t* key;
  const wchar_t* label;
};

// Five rows of a left and a right entry.
const T_AccountItemDef kAccountItems[5][2] = {
    {{401, L"DlgTradeQuery_100_0", L"资金帐号"}, {402, L"DlgTradeQuery_100_1", L"信用额度"}},
    {{403, L"DlgTradeQuery_101_0", L"购买力"}, {411, L"DlgTradeQuery_101_1", L"账面结余"}},
    {{419, L"DlgTradeQuery_102_0", L"可取金额"}, {420, L"DlgTradeQuery_102_1", L"可转账金额"}},
    {{415, L"DlgTradeQuery_103_0", L"交易冻结金额"}, {413, L"DlgTradeQuery_103_1", L"交易额度"}},
    {{408, L"DlgTradeQuery_104_0", L"证券市值"}, {405, L"DlgTradeQuery_104_1", L"资产总额"}},
};

// Formats of the account summary's columns (34: single line, right aligned).
const UINT kAccountFormats[4] = {32, 34, 32, 34};

// A code of the replies and the text shown for it. CodeText compares the whole string, so case
// matters.
struct T_CodeText
{
  const wchar_t* code;
  const wchar_t* key;  // null: the same text in every language
  const wchar_t* text;
};

// Codes without a key show their English text in whatever language is set. A and E share one text,
// so the list can't tell those two states apart.
const T_CodeText kEntrustStatusTexts[] = {
    {L"0", L"DlgTradeQuery_1700_0", L"未报"},
    {L"1", L"DlgTradeQuery_1701_0", L"待报"},
    {L"2", L"DlgTradeQuery_1702_0", L"已报"},
    {L"3", L"DlgTradeQuery_1703_0", L"已报待撤"},
    {L"4", L"DlgTradeQuery_1704_0", L"部成待撤"},
    {L"5", L"DlgTradeQuery_1705_0", L"部撤"},
    {L"6", L"DlgTradeQuery_1706_0", L"已撤"},
    {L"7", L"DlgTradeQuery_1707_0", L"部成"},
    {L"8", L"DlgTradeQuery_1708_0", L"已成"},
    {L"9", L"DlgTradeQuery_1709_0", L"废单"},
    {L"A", nullptr, L"Wait for Modify"},
    {L"B", nullptr, L"Unregistered"},
    {L"C", nullptr, L"Registering"},
    {L"D", nullptr, L"Revoke Cancel"},
    {L"W", nullptr, L"Wait for Confirming"},
    {L"X", nullptr, L"Pre Filled"},
    {L"E", nullptr, L"Wait for Modify"},
    {L"F", nullptr, L"Reject"},
    {L"G", nullptr, L"Cancelled[Pre-Order]"},
    {L"H", nullptr, L"Wait for Review"},
    {L"J", nullptr, L"Review Fail"},
};

const T_CodeText kMoneyTypeTexts[] = {
    {L"0", L"DlgTradeQuery_1710_0", L"人民币"},
    {L"1", L"DlgTradeQuery_1711_0", L"美元"},
    {L"2", L"DlgTradeQuery_1712_0", L"港币"},
    {L"3", L"DlgTradeQuery_1713_0", L"澳元"},
    {L"4", L"DlgTradeQuery_1714_0", L"加元"},
    {L"5", L"DlgTradeQuery_1715_0", L"瑞郎"},
    {L"6", L"DlgTradeQuery_1716_0", L"欧元"},
    {L"7", L"DlgTradeQuery_1717_0", L"英镑"},
    {L"8", L"DlgTradeQuery_1718_0", L"印尼卢比"},
    {L"9", L"DlgTradeQuery_1719_0", L"日元"},
    {L"A", L"DlgTradeQuery_1720_0", L"南朝鲜元"},
    {L"B", L"DlgTradeQuery_1721_0", L"马来西亚林吉特"},
    {L"C", L"DlgTradeQuery_1722_0", L"新西兰"},
    {L"D", L"DlgTradeQuery_1723_0", L"菲律宾比索"},
    {L"E", L"DlgTradeQuery_1724_0", L"新加坡元"},
    {L"F", L"DlgTradeQuery_1725_0", L"泰国铢"},
    {L"G", L"DlgTradeQuery_1726_0", L"新台币"},
};

// Linear search for the first exact match; N is deduced from the table, so entries can be added
// without touching a count. With the status table, L"8" gives the language text for 已成 and L"F"
// gives "Reject" without a language lookup.
template <size_t N>
CString CodeText(const T_CodeText (&table)[N], const CString& code)
{
  for (const T_CodeText& entry : table)
    if (code == entry.code)
      return entry.key ? GetLanguageText(entry.key, entry.text) : CString(entry.text);
  // An unknown code is shown as it came, so a new status such as L"Z" appears as "Z" instead of an
  // empty cell.
  return code;
}

// A language text cut to the tables' 29 characters.
CString TitleText(const wchar_t* key, const wchar_t* text)
{
  // The cut comes after the language lookup because a translation may be longer than the built-in
  // text.
  CString title = GetLanguageText(key, text);
  if (title.GetLength() > CDlgTradeQuery::KTitleChars)
    title = title.Left(CDlgTradeQuery::KTitleChars);
  return title;
}

// Zero is shown as "0.000", unlike the order and deal cells that blank it; 12.3456 becomes
// "12.346".
CString Fixed3(double value) { return CString::Formatted(L"%0.3f", value); }
// Rounds to a whole number without a decimal point: 1200.0 becomes "1200".
CString Whole(double value) { return CString::Formatted(L"%0.f", value); }
// Exactly "B" is a buy; any other value, an empty one included, reads as 沽出. EntrustCell and
// FillQueryGrid make the same test, so text, quantity column and colour of a row agree.
CString SideText(const char* bs)
{
  return std::strcmp(bs, "B") == 0 ? GetLanguageText(L"DlgTradeQuery_681_0", L"买入")
                                   : GetLanguageText(L"DlgTradeQuery_685_0", L"沽出");
}
// A price of the reply as the lists show it: single precision, three decimals, "-" for 0.
CString ListPrice(double value) { return FloatToString((float)value, 3, FALSE, TRUE, FALSE); }

// Text of one position cell, chosen by column id and not by column index, so columns can be
// reordered in the table alone. An id without a case gives an empty cell.
CString PositionCell(int id, const T_OrdrixPositionRow& row)
{
  switch (id)
  {
  case 101: return FieldToText(row.stock_code);
  case 119: return Fixed3(row.last_price);
  case 117: return Fixed3(row.cost_price);
  case 109: return Fixed3(row.income_balance);
  case 112: return Fixed3(row.market_value);
  case 116: return Whole(row.current_amount);
  case 118: return Whole(row.enable_amount);
  default: return CString();
  }
}

// Text of one order cell. The one order quantity is spread over two columns by side: a buy of 500
// shows "500" under 买入数量 and leaves 沽出数量 blank, a sell does the reverse. Zero quantities are left
// blank.
CString EntrustCell(int id, const T_OrdrixEntrustRow& row)
{
  const bool buy = std::strcmp(row.entrust_bs, "B") == 0;
  switch (id)
  {
  case 202: return FieldToText(row.stock_code);
  case 201: return FieldToText(row.entrust_no);
  case 203: return SideText(row.entrust_bs);
  case 205: return CDlgTradeQuery::FormatTimeHHMMSS(row.entrust_time);
  case 206: return row.entrust_amount != 0 && buy ? Whole(row.entrust_amount) : CString();
  case 207: return row.entrust_amount != 0 && !buy ? Whole(row.entrust_amount) : CString();
  case 208: return row.business_amount != 0 ? Whole(row.business_amount) : CString();
  case 209: return ListPrice(row.entrust_price);
  case 215: return CDlgTradeQuery::GetEntrustStatusText(FieldToText(row.entrust_status));
  default: return CString();
  }
}

// Text of one deal cell; a price or quantity of zero is left blank.
CString DealCell(int id, const T_OrdrixDealRow& row)
{
  switch (id)
  {
  case 5: return FieldToText(row.stock_code);
  case 1: return FieldToText(row.business_no);
  case 2: return FieldToText(row.entrust_no);
  case 3: return CDlgTradeQuery::FormatTimeHHMMSS(row.business_time);
  case 4: return SideText(row.entrust_bs);
  case 6: return row.business_price != 0 ? ListPrice(row.business_price) : CString();
  case 7:
  {
    // The cast drops the fraction before the test for zero, so 0.7 gives a blank cell and 100.9
    // gives "100", where Whole would round.
    const int amount = (int)row.business_amount;
    return amount != 0 ? CString::Formatted(L"%d", amount) : CString();
  }
  default: return CString();
  }
}

// Text of one cell of the per-currency funds list. Zero amounts stay visible as "0.000".
CString FundInfoCell(int id, const T_OrdrixFundInfoRow& row)
{
  switch (id)
  {
  case 301: return CDlgTradeQuery::GetMoneyTypeText(FieldToText(row.money_type));
  case 310: return Fixed3(row.enable_balance);
  case 311: return Fixed3(row.frozen_balance);
  case 312: return Fixed3(row.unfrozen_balance);
  case 313: return Fixed3(row.transfer_balance);
  case 314: return Fixed3(row.asset);
  case 315: return Fixed3(row.fetch_balance);
  case 316: return Fixed3(row.tradeday_balance);
  default: return CString();
  }
}

// Value of one entry of the account summary. The account number comes from the login reply, the
// amounts from the fund row, which is why both are passed in.
CString AccountValue(int id, const T_OrdrixFundRow& row, const T_OrdrixLoginInfo& login)
{
  switch (id)
  {
  case 401: return FieldToText(login.fund_account);
  case 402: return Fixed3(row.max_exposure);
  case 403: return Fixed3(row.enable_balance);
  case 411: return Fixed3(row.tradeday_balance);
  case 419: return Fixed3(row.fetch_balance);
  case 420: return Fixed3(row.transfer_balance);
  case 415: return Fixed3(row.cash_on_hold);
  case 413: return Fixed3(row.credit_line);
  case 408: return Fixed3(row.market_value);
  case 405: return Fixed3(row.total_asset);
  default: return CString();
  }
}

// COLORREF holds its bytes as 0x00BBGGRR, so this is pure blue and the sell colour below is pure
// red.
const COLORREF kBuyRowColour = 0xFF0000;
const COLORREF kSellRowColour = 0x0000FF;
// The 状态 column keeps the cell's own colour.
const int kStatusColumnId = 215;
// The code column of the positions page. The other pages use different ids for theirs (202 and 5),
// so on orders and deals the code keeps the colour of the side.
const int kCodeColumnId = 101;

// One list page refilled from the stored rows, a grid row per stored row in order. Orders and deals
// are coloured by side; every row hands its position_str to the page's paging setter (null: none), so
// the paging text becomes the last row's.
template <class Row, class CellText>
void FillQueryGrid(CGridCtrlNormal* grid, const T_QueryTab& tab, const std::vector<Row>& rows, CellText cellText,
                   iTradeBid* trade, void (iTradeBid::*setPaging)(const char*))
{
  // The grid must already have rows.size() + 1 rows, which the callers arrange through
  // ResetGridRows. With no stored rows the loop is skipped, the paging setter isn't called and the
  // container's paging text stays as it was.
  for (size_t i = 0; i < rows.size(); ++i)
  {
    const Row& row = rows[i];
    // Decided at compile time for each row type, so a type without position_str still compiles and
    // simply skips the paging step.
    if constexpr (requires { row.position_str; })
    {
      // At most 31 bytes of the field, which need not end in a NUL.
      char text[32];
      // The limit of 31 leaves room for the terminator written below: a field of 40 characters is
      // cut to 31, a shorter one is copied up to its NUL.
      const size_t n = strnlen(row.position_str, sizeof(text) - 1);
      std::memcpy(text, row.position_str, n);
      text[n] = 0;
      if (setPaging)
        (trade->*setPaging)(text);
    }
    bool bySide = false;
    COLORREF colour = 0;
    // Row types without a side skip this block, and their cells keep the grid's text colour apart
    // from column 101.
    if constexpr (requires { row.entrust_bs; })
    {
      bySide = true;
      colour = std::strcmp(row.entrust_bs, "B") == 0 ? kBuyRowColour : kSellRowColour;
    }
    for (int j = 0; j < (int)tab.m_aColumns.size(); ++j)
    {
      // Grid row 0 is the header, so stored row i belongs in grid row i + 1: three stored rows
      // fill grid rows 1 to 3.
      CGridCellBase* cell = grid->GetCell(1 + (int)i, j);
      if (!cell)
        continue;
      const int id = tab.m_aColumns[j].m_iId;
      if (bySide && id != kStatusColumnId)
        cell->SetTextClr(colour);
      cell->SetText(cellText(id, row));
      if (id == kCodeColumnId)
        cell->SetTextClr(tab.m_clrHeader);
    }
  }
  // One refresh after the last cell rather than one per cell.
  grid->Refresh();
}

}  // namespace

// Builds the page, column and account tables in the current language. It changes only these
// members, not the grids or tabs already on screen. The fills index m_aTabs by page number, so it
// has to run before them.
void CDlgTradeQuery::LoadColumnTexts()
{
  const std::vector<T_QueryTabDef>& defs = QueryTabDefs();
  // Existing entries are overwritten in place, so the function can be called again for another
  // language.
  m_aTabs.resize(defs.size());
  for (size_t p = 0; p < defs.size(); ++p)
  {
    T_QueryTab& tab = m_aTabs[p];
    tab.m_strName = TitleText(defs[p].key, defs[p].name);
    tab.m_iFixedColumns = defs[p].fixedColumns;
    tab.m_clrHeader = defs[p].header;
    tab.m_aColumns.resize(defs[p].columns.size());
    for (size_t j = 0; j < defs[p].columns.size(); ++j)
    {
      const T_QueryColumnDef& def = defs[p].columns[j];
      tab.m_aColumns[j].m_iId = def.id;
      tab.m_aColumns[j].m_strTitle = TitleText(def.key, def.title);
      tab.m_aColumns[j].m_iWidth = def.width;
      // 32 is DT_SINGLELINE with no alignment flag, so titles are drawn at the left.
      tab.m_aColumns[j].m_uFormat = 32;
    }
  }
  // Kept apart because m_aTabs covers just the four pages with a column table; the account page
  // has labels instead of columns.
  m_strAccountPageName = TitleText(L"DlgTradeQuery_227_0", L"账户信息");
  // The pairs are appended below, so without this a second call would leave ten rows instead of
  // five.
  m_aAccountItems.clear();
  for (const auto& pair : kAccountItems)
    m_aAccountItems.emplace_back(T_AccountInfoItem{pair[0].id, TitleText(pair[0].key, pair[0].label)},
                                 T_AccountInfoItem{pair[1].id, TitleText(pair[1].key, pair[1].label)});
}

CString CDlgTradeQuery::GetEntrustStatusText(const CString& code) { return CodeText(kEntrustStatusTexts, code); }

CString CDlgTradeQuery::GetMoneyTypeText(const CString& code) { return CodeText(kMoneyTypeTexts, code); }

// Splits a time packed as a decimal HHMMSS number: 93005 gives 93005 / 10000 = 9, 3005 / 100 = 30
// and 93005 % 100 = 5, shown as "09:30:05".
CString CDlgTradeQuery::FormatTimeHHMMSS(int value)
{
  return CString::Formatted(L"%02d:%02d:%02d", value / 10000, (value % 10000) / 100, value % 100);
}

// Shows the account number of the login reply. Without a container the text stays empty, so
// unbinding clears the old number; without a label window nothing happens.
void CDlgTradeQuery::UpdateAccountLabel()
{
  if (!m_pAccountLabel || !m_pAccountLabel->GetSafeHwnd())
    return;
  CString text;
  if (m_pTradeBid)
  {
    T_OrdrixLoginInfo login;
    m_pTradeBid->GetLoginInfo(&login);
    text = FieldToText(login.fund_account);
  }
  m_pAccountLabel->SetWindowText(text);
  m_pAccountLabel->Invalidate();
}

// Deleting the old rows first keeps texts and colours of the previous reply out of the new list.
// The page's grid must exist, since it's used without a check; the fills test GridsReady before
// calling.
void CDlgTradeQuery::ResetGridRows(int page, int rowCount)
{
  CGridCtrlNormal* grid = GetGrid(page);
  grid->DeleteNonFixedRows();
  // The grid's own position and the separate scroll bars are both set to 0; resetting one alone
  // would leave the bar showing a place the grid isn't at.
  grid->SetScrollPos32(SB_HORZ, 0, FALSE);
  grid->SetScrollPos32(SB_VERT, 0, FALSE);
  for (bool vertical : {false, true})
    if (CXScrollBar* bar = GetBar(page, vertical))
      bar->SetScrollPos(0);
  // The count includes the header row, hence the + 1 in the callers.
  grid->SetRowCount(rowCount);
}

// Reads the container's stored rows, not the reply that triggered it, so it can be called at any
// time to redraw the page. It does nothing until the grids exist and a container is bound. An
// empty reply leaves just the header row.
void CDlgTradeQuery::FillPositions()
{
  if (!GridsReady() || !m_pTradeBid)
    return;
  const std::vector<T_OrdrixPositionRow>& rows = *m_pTradeBid->GetPositionRows();
  ResetGridRows(KPagePositions, (int)rows.size() + 1);
  // The cell function and the paging setter are the parts that differ between pages; passing them
  // in lets one template serve four row types.
  FillQueryGrid(GetGrid(KPagePositions), m_aTabs[KPagePositions], rows, PositionCell, m_pTradeBid,
                &iTradeBid::SetPositionsPositionStr);
}

void CDlgTradeQuery::FillEntrusts()
{
  if (!GridsReady() || !m_pTradeBid)
    return;
  const std::vector<T_OrdrixEntrustRow>& rows = *m_pTradeBid->GetEntrustRows();
  ResetGridRows(KPageEntrusts, (int)rows.size() + 1);
  FillQueryGrid(GetGrid(KPageEntrusts), m_aTabs[KPageEntrusts], rows, EntrustCell, m_pTradeBid,
                &iTradeBid::SetEntrustsPositionStr);
}

void CDlgTradeQuery::FillDeals()
{
  if (!GridsReady() || !m_pTradeBid)
    return;
  const std::vector<T_OrdrixDealRow>& rows = *m_pTradeBid->GetDealRows();
  ResetGridRows(KPageDeals, (int)rows.size() + 1);
  FillQueryGrid(GetGrid(KPageDeals), m_aTabs[KPageDeals], rows, DealCell, m_pTradeBid, &iTradeBid::SetDealsPositionStr);
}

void CDlgTradeQuery::FillFundInfo()
{
  if (!GridsReady() || !m_pTradeBid)
    return;
  const std::vector<T_OrdrixFundInfoRow>& rows = *m_pTradeBid->GetFundInfoRows();
  ResetGridRows(KPageFundInfo, (int)rows.size() + 1);
  // This list has no paging setter, so null is passed and no paging text is stored.
  FillQueryGrid(GetGrid(KPageFundInfo), m_aTabs[KPageFundInfo], rows, FundInfoCell, m_pTradeBid, nullptr);
}

// Unlike the other lists this grid has no header row: its four columns are label, value, label,
// value over five rows. The rows are made once and later calls overwrite their cells, so the
// scroll position survives a refresh.
void CDlgTradeQuery::FillAccountInfo()
{
  if (!GridsReady() || !m_pTradeBid)
    return;
  CGridCtrlNormal* grid = GetGrid(KPageAccount);
  const bool made = grid->GetRowCount() == 0;
  if (made)
    ResetGridRows(KPageAccount, 5);
  // Without a fund row the function stops here and cells filled earlier keep their values.
  const std::vector<T_OrdrixFundRow>& rows = *m_pTradeBid->GetFundRows();
  if (rows.empty())
    return;
  T_OrdrixLoginInfo login;
  m_pTradeBid->GetLoginInfo(&login);
  for (int c = 0; c < 4; ++c)
  {
    for (int r = 0; r < 5 && r < (int)m_aAccountItems.size(); ++r)
    {
      CGridCellBase* cell = grid->GetCell(r, c);
      if (!cell)
        continue;
      // Columns 0 and 1 take the left entry of the pair, 2 and 3 the right one. Row 0, column 3 is
      // item 402, so a max_exposure of 5000 is shown right-aligned as "5000.000" plus the two
      // blanks.
      const T_AccountInfoItem& item = c < 2 ? m_aAccountItems[r].first : m_aAccountItems[r].second;
      cell->SetFormat(kAccountFormats[c]);
      if (c == 0 || c == 2)
      {
        cell->SetText(item.m_strLabel);
        continue;
      }
      // The summary has room for one fund row, so the first is used and further ones are ignored.
      CString value = AccountValue(item.m_iId, rows.front(), login);
      // Right-aligned values keep two blanks from the grid line.
      if (!value.IsEmpty())
        value += L"  ";
      cell->SetText(value);
    }
  }
  if (made)
    grid->AutoSizeRows();
  grid->Refresh();
}
