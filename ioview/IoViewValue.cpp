/*
 * Shows the valuation figures of one merchandise in a grid under a hint line, in an index layout
 * (kinds 3 and 10) or a stock layout. A change of merchandise sets up the attended data, builds
 * the layout for its kind, then runs the price and K-line handlers once on the data already held.
 * Later pushes reach the same handlers, which ignore merchandise other than m_pMerchXml, compute
 * through the static Calc functions and write cells with SetValue. m_iLayoutKind decides which
 * cells exist, so BuildGrid has to run before values are written. The two exchange indices are
 * also polled by a timer for general finance records.
 */
#include "ioview/IoViewValue.h"

#include <tinyxml.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellSymbol.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "model/MarketTime.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Messages.h"

IMPLEMENT_DYNCREATE(CIoViewValue, CIoViewBase)

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// a name from being drawn as an underline.
constexpr UINT kValueLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kValueRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kValueBottomLine = 0x80;

CString ValueText(const wchar_t* key, const wchar_t* def) { return CLanguage::Instance()->GetText(key, def); }

// A fixed text and its cell. The tables hold keys, not translated texts, so the language is looked
// up when BuildGrid runs and not during static initialisation.
struct T_ValueLabel
{
  int row, col;
  const wchar_t* key;  // null: the text is set as it stands
  const wchar_t* text;
};

// The values go beside these in column 1, written by OnVDataGeneralFinanceUpdate in the same row
// order; moving a row here means moving it there too.
const T_ValueLabel kIndexLabels[] = {
    {0, 0, L"IoViewValue_216_0", L"总股本"},         {1, 0, L"IoViewValue_221_0", L"总流通盘"},
    {2, 0, L"IoViewValue_226_0", L"ＡＢ股总市值"},   {3, 0, L"IoViewValue_231_0", L"流通市值"},
    {4, 0, L"IoViewValue_236_0", L"Ａ股平均市盈率"}, {5, 0, L"IoViewValue_241_0", L"Ａ股平均市净率"},
    {6, 0, L"IoViewValue_246_0", L"Ａ股平均净益率"},
};

// Labels stand in columns 0 and 2, values in 1 and 3. The texts of rows 6 to 8 are only the
// starting ones: OnVDataMerchKLineUpdate rewrites them for the long or the short side.
const T_ValueLabel kStockLabels[] = {
    {0, 0, L"IoViewValue_257_0", L"涨停价"},   {0, 2, L"IoViewValue_262_0", L"跌停价"},
    {1, 0, L"IoViewValue_267_0", L"所属行业"}, {2, 0, L"IoViewValue_272_0", L"流通市值"},
    {3, 0, nullptr, L"ＣＤＰ"},                {4, 0, nullptr, L"ＡＨ"},
    {4, 2, nullptr, L"ＮＨ"},                  {5, 0, nullptr, L"ＮＬ"},
    {5, 2, nullptr, L"ＡＬ"},                  {6, 0, L"IoViewValue_302_0", L"多空平衡"},
    {7, 0, L"IoViewValue_307_0", L"多头获利"}, {8, 0, L"IoViewValue_312_0", L"多头止损"},
};

// The price cells of the stock layout: they show their value with its sign against the previous close.
const CPoint kStockSymbolCells[] = {{1, 0}, {3, 0}, {3, 3}, {1, 4}, {3, 4}, {1, 5}, {3, 5}, {3, 6}, {3, 7}, {3, 8}};

}  // namespace

CIoViewValue::CIoViewValue() = default;
CIoViewValue::~CIoViewValue() = default;

// ---- the figures -------------------------------------------------------------------------------------------

void CIoViewValue::CalcPriceLimits(const CString& StrName, float fPrevClose, float& fUp, float& fDown)
{
  // Both outputs are cleared first, so the early return below leaves defined zeros for the caller.
  fUp = fDown = 0;
  if (StrName.IsEmpty() || StrName[0] == L'N') return;
  const double share = StrName.Find(L"ST") >= 0 ? 0.05 : 0.10;
  // The offset is rounded, not the limits themselves, so both lie equally far from the close. For
  // 12.34 at 10 %: 123.4 + 0.5 is cut to 123, giving 1.23 and the limits 13.57 and 11.11. With
  // "ST" in the name, 61.7 + 0.5 is cut to 62, giving 12.96 and 11.72.
  const double e = std::trunc((double)fPrevClose * share * 100.0 + 0.5) / 100.0;
  fUp = (float)((double)fPrevClose + e);
  fDown = (float)((double)fPrevClose - e);
}

// The pivot is the plain mean of high, low and close; the outer levels lie a full day's range from
// it, the inner ones mirror the low and the high about it. High 11, low 10, close 10.5 give pivot
// 10.5, AH 11.5, NH 11, NL 10, AL 9.5.
CIoViewValue::T_Cdp CIoViewValue::CalcCdp(float fHigh, float fLow, float fClose)
{
  T_Cdp r;
  r.m_fCdp = (fHigh + fLow + fClose) / 3.0f;
  r.m_fAH = r.m_fCdp + (fHigh - fLow);
  r.m_fNH = 2 * r.m_fCdp - fLow;
  r.m_fNL = 2 * r.m_fCdp - fHigh;
  r.m_fAL = r.m_fCdp - (fHigh - fLow);
  return r;
}

// Compares the average price of the active buys with that of the rest of the turnover, which
// counts as sells. A side is chosen only when average price and amount point the same way; mixed
// cases keep state 0 and zero values.
CIoViewValue::T_Balance CIoViewValue::CalcBalance(float fClose, float fVolume, float fAmount, float fBuyVolume,
                                                  float fBuyAmount, int iVolScale)
{
  T_Balance r;
  const double vb = fBuyVolume, ab = fBuyAmount, vs = (double)fVolume - vb, as = (double)fAmount - ab;
  // Both volumes are divisors below. The negated form also turns away NaN, which a plain "<= 0"
  // test would let through.
  if (!(vs > 0) || !(vb > 0)) return r;
  // Per share: the volumes count the market's volume unit.
  const double scale = iVolScale > 1 ? iVolScale : 1;
  const double pb = ab / (vb * scale), ps = as / (vs * scale);
  // Long side, with scale 100, close 10.00, volume 150, amount 150500, buys 100 for 101000: pb is
  // 10.10, the remaining 50 for 49500 give ps 9.90. Balance is (10.00 + 10.10) / 2 = 10.05, profit
  // 10.10 * 1.015 = 10.2515, stop 9.90 * 0.985 = 9.7515.
  if (ps < pb && as < ab)
  {
    r.m_iState = 1;
    r.m_fBalance = (float)((fClose + pb) / 2);
    r.m_fProfit = (float)(pb * 1.015);
    r.m_fStop = (float)(ps * 0.985);
  }
  else if (ps >= pb && as >= ab)
  {
    // The mirror of the long case: profit lies 1.5 % below the sell average and stop 1.5 % above
    // the buy average.
    r.m_iState = -1;
    r.m_fBalance = (float)((fClose + ps) / 2);
    r.m_fProfit = (float)(ps * 0.985);
    r.m_fStop = (float)(pb * 1.015);
  }
  return r;
}

// ---- creation, layout, painting ----------------------------------------------------------------------------

int CIoViewValue::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  // Without merchandise the stock layout is built, as kind 4 is neither 3 nor 10.
  BuildGrid(m_pMerchXml ? GetMerchKind(m_pMerchXml) : 4);
  m_CtrlTitle.SetText(ValueText(L"IoViewValue_69_0", L"提示:以下数据仅供参考"));
  return 0;
}

// Creates the child windows on first use, then refills the grid for the kind. If a window can't be
// created it returns with m_iLayoutKind unchanged, so a later call with the same kind tries again.
void CIoViewValue::BuildGrid(int iKind)
{
  // The same kind keeps the grid as it stands, old cell texts included; callers must overwrite
  // what no longer applies.
  if (iKind == m_iLayoutKind) return;
  if (!m_GridCtrl.GetSafeHwnd())
  {
    if (!m_CtrlTitle.GetSafeHwnd())
    {
      CRect none(0, 0, 0, 0);
      if (!m_CtrlTitle.Create(ValueText(L"IoViewValue_69_0", L"提示:以下数据仅供参考"), WS_CHILD | WS_VISIBLE, none,
                              this, KHintId))
        return;
      m_CtrlTitle.ShowWindow(SW_SHOW);
    }
    if (!m_GridCtrl.Create(CRect(0, 0, 0, 0), this, KGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return;
    // The area below the rows in the view's background, not the grid's own grey.
    m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
    CGridCellBase* cell = m_GridCtrl.GetDefaultCell(FALSE, FALSE);
    cell->SetBackClr(RGB(0, 0, 0));
    cell->SetTextClr(RGB(160, 160, 160));
    cell->SetFormat(kValueRight);
    m_XSBVert.Create(WS_CHILD | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBVert.SetOwner(&m_GridCtrl);
    m_GridCtrl.SetScrollBarCtrls(nullptr, &m_XSBVert);
  }
  m_GridCtrl.DeleteAllItems();
  m_GridCtrl.EnableSelection(FALSE);
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(ESFBig));
  const bool index = iKind == 3 || iKind == 10;
  m_GridCtrl.SetColumnCount(index ? 2 : 4);
  m_GridCtrl.SetRowCount(index ? 7 : 9);
  for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(r, c)) cell->SetFormat(kValueRight);
  // CPoint holds the column in x and the row in y, hence the swapped arguments. The list has to
  // match the price cells written by the two stock handlers; industry (1,3) and market value (2,3)
  // are not prices and stay ordinary cells.
  if (!index)
    for (const CPoint& at : kStockSymbolCells) m_GridCtrl.SetCellType(at.y, at.x, RUNTIME_CLASS(CGridCellSymbol));
  // The two tables differ in length and so in type; copying either into a vector gives the
  // conditional one common type.
  for (const T_ValueLabel& label : index ? std::vector<T_ValueLabel>(std::begin(kIndexLabels), std::end(kIndexLabels))
                                         : std::vector<T_ValueLabel>(std::begin(kStockLabels), std::end(kStockLabels)))
    SetLabel(label.row, label.col, label.key ? ValueText(label.key, label.text) : CString(label.text));
  m_GridCtrl.AutoSizeRows();
  // Must be set before SetBorders, which picks its rows through IsIndexLayout; otherwise the lines
  // would follow the previous layout.
  m_iLayoutKind = iKind;
  SetBorders();
}

void CIoViewValue::SetLabel(int iRow, int iCol, const CString& StrText)
{
  if (CGridCellBase* cell = m_GridCtrl.GetCell(iRow, iCol)) cell->SetFormat(kValueLeft);
  m_GridCtrl.SetItemText(iRow, iCol, StrText);
}

void CIoViewValue::SetValue(int iRow, int iCol, const CString& StrText)
{
  CGridCellBase* cell = m_GridCtrl.GetCell(iRow, iCol);
  if (!cell) return;
  cell->SetFormat(kValueRight);
  cell->SetTextChanged(StrText, TRUE);
}

// Draws the lines that group the rows: below row 1 in the index layout, below rows 0, 2, 5 and 8
// in the stock layout. The cast yields null for a missing cell or one of another class, and such
// cells are skipped.
void CIoViewValue::SetBorders()
{
  static const int kIndexRows[] = {1};
  static const int kStockRows[] = {0, 2, 5, 8};
  const bool index = IsIndexLayout();
  const int* rows = index ? kIndexRows : kStockRows;
  const int count = index ? 1 : 4;
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(rows[i], c))) cell->SetBorderFlags(kValueBottomLine);
}

void CIoViewValue::RecalcLayout()
{
  // A size message can arrive before BuildGrid has made the grid, and there is nothing to place
  // then.
  if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() == 0 || m_GridCtrl.GetColumnCount() == 0)
    return;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFSmall));
  // The hint line is as high as a sample text in the small font plus 2 pixels; the grid takes the
  // rest of the client area.
  const int h = dc.GetTextExtent(ValueText(L"IoViewValue_131_0", L"一二三")).cy + 2;
  // The old font goes back in before the DC is released, since a font must not stay selected in a
  // DC that is going away.
  dc.SelectObject(old);
  m_CtrlTitle.MoveWindow(CRect(client.left, client.top, client.right, client.top + h));
  m_GridCtrl.MoveWindow(CRect(client.left, client.top + h, client.right, client.bottom));
  m_GridCtrl.ExpandColumnsToFit();
}

void CIoViewValue::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewValue::OnPaint(CDC* pDC)
{
  // Nothing here calls BeginPaint, so the update region is cleared by hand; left invalid, it would
  // make Windows send WM_PAINT again and again. The drawing itself is done by the two child
  // windows.
  ValidateRect(nullptr);
  if (!IsWindowVisible()) return;
  if (IsParentInSplitDrag() || IsHideInCollapsedPane())
  {
    LockRedraw();
    return;
  }
  // Has to come before RedrawNow, as a window with redraw switched off would not show the result.
  UnLockRedraw();
  RedrawNow();
}

// Paints both children before returning, unlike InvalidateFigures, which leaves the work to a
// later WM_PAINT.
void CIoViewValue::RedrawNow()
{
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  if (m_CtrlTitle.GetSafeHwnd()) m_CtrlTitle.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewValue::InvalidateFigures()
{
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Invalidate(FALSE);
  if (m_CtrlTitle.GetSafeHwnd()) m_CtrlTitle.Invalidate(FALSE);
}

void CIoViewValue::LockRedraw()
{
  // The flag makes repeated calls harmless: WM_SETREDRAW is sent only when the state changes.
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewValue::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, TRUE, 0);
}

void CIoViewValue::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdFinance)
  {
    // Looked up at each tick, so the request follows the merchandise held at that moment.
    const int exchange = ExchangeOf(m_pMerchXml);
    if (exchange >= 0)
    {
      CMmiReqGeneralFinance req;
      req.m_iMarketId = exchange;
      DoRequestViewData(req);
    }
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewValue::OnIoViewActive()
{
  if (!m_CtrlTitle.GetSafeHwnd()) return;
  m_CtrlTitle.SetActive(TRUE);
  m_CtrlTitle.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewValue::OnIoViewDeactive()
{
  if (!m_CtrlTitle.GetSafeHwnd()) return;
  m_CtrlTitle.SetActive(FALSE);
  m_CtrlTitle.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewValue::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // Sizes the cells to the new font first; RecalcLayout then measures the hint line anew and
  // stretches the columns to the width.
  m_GridCtrl.AutoSize();
  RecalcLayout();
  RedrawNow();
}

void CIoViewValue::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- merchandise and requests ------------------------------------------------------------------------------

int CIoViewValue::ExchangeOf(const CMerch* pMerch) const
{
  if (!pMerch) return -1;
  if (pMerch->m_iMarketId == 0 && pMerch->m_StrCode == L"000001") return 0;
  if (pMerch->m_iMarketId == 1000 && pMerch->m_StrCode == L"399001") return 1000;
  return -1;
}

void CIoViewValue::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // Handing over the same object again does nothing, so neither the attended data nor the timer is
  // set up a second time.
  if (!pMerch || pMerch == m_pMerchXml) return;
  // Comes first because the handlers called further down drop any merchandise that is not
  // m_pMerchXml.
  SetMerchXml(pMerch->m_iMarketId, pMerch->m_StrCode, pMerch);
  CSmartAttendMerchArray attend;
  attend.Add(CSmartAttendMerch(pMerch, EDSTGeneral | EDSTKLine | EDSTPrice));
  SetAttendMerchs(attend);
  BuildGrid(GetMerchKind(pMerch));
  if (!IsIndexLayout())
  {
    // The industry: the last block holding the merchandise whose collection is the industry collection.
    m_StrIndustry.Empty();
    // The collection is recognised by its name, compared with the text in the current language.
    const CString industries = ValueText(L"IoViewValue_957_0", L"行业板块");
    if (CBlockConfig* config = CBlockConfig::Peek())
    {
      CArray<CBlockLikeMarket*> blocks;
      config->FindBlocksOfMerch(pMerch, blocks);
      for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        if (blocks[i] && blocks[i]->m_pCollection && blocks[i]->m_pCollection->m_StrName == industries)
          m_StrIndustry = blocks[i]->m_blockInfo.m_StrBlockName;
    }
    // Written even when no block was found: between two stocks of one kind the grid isn't rebuilt,
    // and the previous industry would stay in the cell.
    SetValue(1, 3, m_StrIndustry);
  }
  OnVDataRealtimePriceUpdate(pMerch);
  OnVDataMerchKLineUpdate(pMerch);
  RecalcLayout();
  if (GetSafeHwnd())
  {
    // SetTimer with an id already running on this window replaces that timer, so going from one
    // exchange index to the other leaves a single one.
    if (ExchangeOf(pMerch) >= 0)
      SetTimer(KTimerIdFinance, KTimerPeriodFinance, nullptr);
    else
      KillTimer(KTimerIdFinance);
  }
}

void CIoViewValue::RequestViewData()
{
  if (!m_pMerchXml) return;
  const int market = m_pMerchXml->m_iMarketId;
  const CString& code = m_pMerchXml->m_StrCode;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = market;
  price.m_StrCode = code;
  DoRequestViewData(price);
  CMmiReqPublicFile finance;
  finance.m_iMarketId = market;
  finance.m_StrCode = code;
  finance.m_eFileType = EPFTFinance;
  DoRequestViewData(finance);
  CMmiReqMerchKLine bars;
  bars.m_iMarketId = market;
  bars.m_StrCode = code;
  bars.m_eKLineTypeBase = EKTBDay;
  bars.m_eReqType = ERTCountBefore;
  bars.m_TimeStart = MarketTimeOr(m_pViewData ? m_pViewData->GetServerTime() : CGmtTime());
  // Two day bars, because the pivot levels need the bar before the last one.
  bars.m_iCount = 2;
  DoRequestViewData(bars);
  const int exchange = ExchangeOf(m_pMerchXml);
  if (exchange >= 0)
  {
    CMmiReqGeneralFinance general;
    general.m_iMarketId = exchange;
    DoRequestViewData(general);
  }
}

// ---- notices -----------------------------------------------------------------------------------------------

CString CIoViewValue::PriceText(float fValue) const
{
  const CRealtimePrice* price = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice.get() : nullptr;
  const float reference = price ? price->m_fPricePrevClose : 0;
  return FloatToSignedString(fValue, reference, m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2, FALSE, TRUE, FALSE, FALSE);
}

void CIoViewValue::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  // The market value needs both the finance figures and the latest price, so a finance file reruns
  // the price handler; whichever of the two arrives second fills the cells.
  if (pMerch && pMerch == m_pMerchXml && iFileKind == EPFTFinance) OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewValue::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || !pMerch->m_pRealtimePrice || !m_GridCtrl.GetSafeHwnd()) return;
  const CRealtimePrice& price = *pMerch->m_pRealtimePrice;
  float up = 0, down = 0;
  CalcPriceLimits(pMerch->m_StrName, price.m_fPricePrevClose, up, down);
  InvalidateFigures();
  // Until finance data is there no cell is written, the price limits included.
  if (!pMerch->m_pFinanceData) return;
  const float circulating = pMerch->m_pFinanceData->m_afFigures[EFFCircAsset] * price.m_fPriceNew;
  if (!IsIndexLayout())
  {
    SetValue(0, 1, PriceText(up));
    SetValue(0, 3, PriceText(down));
    SetValue(2, 3, FloatToString(circulating, pMerch->m_iSaveDec, TRUE, TRUE, FALSE));
  }
  SetBorders();
  InvalidateFigures();
}

// Fills rows 3 to 8 of the stock layout, which the price handler doesn't touch. The quote must be
// present too, as the balance takes its volumes and amounts from it.
void CIoViewValue::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || !pMerch->m_pRealtimePrice || !m_GridCtrl.GetSafeHwnd()) return;
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_aKLines.IsEmpty()) return;
  if (!IsIndexLayout())
  {
    const INT_PTR n = node->m_aKLines.GetSize();
    // With two or more bars this is the one before the last; with a single bar, previous and last
    // are the same. The emptiness test above keeps n - 1 valid.
    const CKLine& previous = node->m_aKLines[n >= 2 ? n - 2 : n - 1];
    const CKLine& last = node->m_aKLines[n - 1];
    const T_Cdp cdp = CalcCdp(previous.m_fPriceHigh, previous.m_fPriceLow, previous.m_fPriceClose);
    const CRealtimePrice& price = *pMerch->m_pRealtimePrice;
    // The active buys are the quote's outer-side figures (外盘).
    const T_Balance balance =
        CalcBalance(last.m_fPriceClose, price.m_fVolumeTotal, price.m_fAmount, price.m_fSellVolumn, price.m_fSellAmount,
                    pMerch->m_pMarket ? pMerch->m_pMarket->m_iVolScale : 1);
    // State 0 shares the long labels. All three labels are rewritten on each update, since the
    // state can turn from one push to the next.
    if (balance.m_iState >= 0)
    {
      SetLabel(6, 0, ValueText(L"IoViewValue_718_0", L"多空平衡"));
      SetLabel(7, 0, ValueText(L"IoViewValue_719_0", L"多头获利"));
      SetLabel(8, 0, ValueText(L"IoViewValue_720_0", L"多头停损"));
    }
    else
    {
      SetLabel(6, 0, ValueText(L"IoViewValue_736_0", L"多空平衡"));
      SetLabel(7, 0, ValueText(L"IoViewValue_737_0", L"空头回补"));
      SetLabel(8, 0, ValueText(L"IoViewValue_738_0", L"空头停损"));
    }
    const struct
    {
      int row, col;
      float value;
    } cells[] = {{3, 3, cdp.m_fCdp},          {4, 1, cdp.m_fAH},         {4, 3, cdp.m_fNH},
                 {5, 1, cdp.m_fNL},           {5, 3, cdp.m_fAL},         {6, 3, balance.m_fBalance},
                 {7, 3, balance.m_fProfit},   {8, 3, balance.m_fStop}};
    for (const auto& c : cells) SetValue(c.row, c.col, PriceText(c.value));
    m_GridCtrl.Refresh();
  }
  SetBorders();
  InvalidateFigures();
}

// Takes the exchange from the merchandise shown, not from the argument.
void CIoViewValue::OnVDataGeneralFinanceUpdate(CMerch* pMerch)
{
  if (!m_pViewData || !IsIndexLayout() || !m_GridCtrl.GetSafeHwnd()) return;
  const int exchange = ExchangeOf(m_pMerchXml);
  // The layout follows from the kind, the exchange from market and code. An index that is neither
  // of the two exchange indices therefore gets no figures here.
  if (exchange < 0) return;
  const T_GeneralFinance& f = exchange == 0 ? m_pViewData->GetGeneralFinanceSh() : m_pViewData->GetGeneralFinanceSz();
  SetValue(0, 1, FloatToString(f.m_fTotalShare, 0, TRUE, TRUE, FALSE));
  SetValue(1, 1, FloatToString(f.m_fCircShare, 0, TRUE, TRUE, FALSE));
  SetValue(2, 1, FloatToString(f.m_fTotalValue, 0, TRUE, TRUE, FALSE));
  SetValue(3, 1, FloatToString(f.m_fCircValue, 0, TRUE, TRUE, FALSE));
  SetValue(4, 1, FloatToString(f.m_fAvgPE, 2, FALSE, TRUE, FALSE));
  SetValue(5, 1, FloatToString(f.m_fAvgPB, 2, FALSE, TRUE, FALSE));
  SetValue(6, 1, FloatToString(f.m_fAvgROE, 2, FALSE, TRUE, TRUE));
  InvalidateFigures();
}

// ---- XML ---------------------------------------------------------------------------------------------------

BOOL CIoViewValue::FromXml(TiXmlElement* pElement)
{
  int market = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, market, code, merch)) return FALSE;
  // A null merchandise is dropped by this call and the result is still TRUE; only a failed read of
  // the common XML gives FALSE.
  OnVDataMerchChanged(market, code, merch);
  return TRUE;
}

CString CIoViewValue::ToXml() { return ToMerchXml(); }

CString CIoViewValue::GetDefaultXML() { return CString(); }
