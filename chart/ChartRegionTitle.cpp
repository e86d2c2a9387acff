// CChartRegion: the title line of a region (merchandise line, caption, limit prices, curve titles with their
// values, the K-line notice, the volume label, the sub-chart buttons) and the latest-price marker of Y-axis
// regions.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "common/NumberFormat.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/Wnd.h"

namespace {

constexpr UINT kTitleText = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;

// The buttons of a sub-chart title, from the right edge leftwards.
constexpr int kTitleButtons[5] = {ECTB_DelSubChart, ECTB_AddSubChart, ECTB_NextIndex, ECTB_PrevIndex,
                                  ECTB_ChooseIndex};

// How far a glyph may reach beyond its text's extent (a pixel or two; twice that to be sure).
constexpr int kGlyphReach = 6;

// Whether a drawing within rect (grown by reach on every side) can show through the DC's drawing limit, if any.
bool MayShow(CDC* pDC, const CRect& rect, int reach)
{
  // A DC of another kind has no drawing limit to ask, so the answer is yes and the caller draws.
  const CMemDCEx* mem = dynamic_cast<CMemDCEx*>(pDC);
  return !mem || mem->MayTouch(CRect(rect.left - reach, rect.top - reach, rect.right + reach, rect.bottom + reach));
}

// The two patterns are the largest finite float and the smallest positive normal one. Comparing
// bits matches exactly these two; a NaN or the negative counterpart passes as a value.
bool IsNoValue(float value)
{
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == 0x7F7FFFFFu || bits == 0x00800000u;
}

// The view's face colour (ChartViewColor, with the view's host looked up once).
COLORREF HostColour(IChartViewHost* host, int key) { return host ? host->GetIoViewColor(key) : DefaultChartColor(key); }

COLORREF CurveColour(const CChartCurve* curve, IChartViewHost* host)
{
  // The "no colour" value must be tested before the mask, which keeps the 24 colour bits and drops
  // whatever stands above them.
  return curve->m_clrCurve == CNodeData::KNoColor ? HostColour(host, ECC_Text) : (curve->m_clrCurve & 0xFFFFFFu);
}

// The previous close, or the previous settlement price in markets that refer to it.
float ReferencePrice(const CMerch* merch)
{
  // The realtime price is dereferenced without a test, so the caller has to make sure that it
  // exists, as DrawTitle does.
  const CRealtimePrice& price = *merch->m_pRealtimePrice;
  // Market kind 0 refers to the settlement price. A merchandise without a market falls back to the
  // previous close.
  const bool prevClose = !merch->m_pMarket || merch->m_pMarket->m_iMarketKind != 0;
  return prevClose ? price.m_fPricePrevClose : price.m_fPricePrevBalance;
}

}  // namespace

// Piece texts ----------------------------------------------------------------------------------------------------

CString CChartRegion::TitlePriceText(float fLatest, float fReference, int nDecimals, int& nColourKey)
{
  // The colour key goes back to the caller, which must set the text colour before it draws the
  // text.
  nColourKey = fLatest > fReference ? ECC_Rise : fLatest < fReference ? ECC_Fall : ECC_Keep;
  CString text = FloatToString(fLatest, nDecimals, FALSE, TRUE, FALSE) + L" ";
  const float change = fLatest - fReference;
  CString part;
  // Without a usable reference the percentage is left out, as it would divide by zero or by nearly
  // nothing. For 10.50 against 10.00 the change is 0.50, which gives "5.00% " here and "▲0.50 "
  // below with two decimals.
  if (std::fabs(fReference) > 1e-6f) {
    part.Format(L"%0.2f%% ", (double)(change / fReference * 100.0f));
    text += part;
  }
  part.Format(change > 0 ? L"▲%0.*f " : change < 0 ? L"▼%0.*f " : L" %0.*f ", nDecimals, (double)change);
  return text + part;
}

// Keeps the decimals of index values between 2 and 5: a merchandise with 0 decimals gives 2, one
// with 3 stays at 3, one with 8 gives 5.
int CChartRegion::IndexValueDecimals(int nMerchDecimals) { return std::clamp(nMerchDecimals, 2, 5); }

CString CChartRegion::IndexValueText(const CString& strLineName, float fValue, bool bNoValue, int nDecimals)
{
  // A missing value is formatted as 0, so that the huge or tiny placeholder does not reach the
  // text.
  if (bNoValue || IsNoValue(fValue)) return FloatToString(0.0f, nDecimals, TRUE, TRUE, FALSE);
  // From a thousand up the finer steps of a price are lost in the figure anyway (the plain form turns to units
  // there); an average of volumes keeps two decimals, not the price's three.
  if (std::fabs(fValue) >= 1000.0f) nDecimals = 2;
  // The search looks anywhere in the name, so "MA5", "EMA" and "MACD" all take the short form. It
  // uses the decimals already lowered to 2 for values from a thousand up.
  if (strLineName.Find(L"MA") >= 0) return FloatToShortString(fValue, nDecimals, TRUE, TRUE);
  return FloatToString(fValue, nDecimals, TRUE, TRUE, FALSE);
}

CString CChartRegion::IndexValueText(const CString& strLineName, const CNodeData& node, int nDecimals)
{
  // The close stands for the node's value; either of the two flags makes it count as missing,
  // whatever number the node holds.
  return IndexValueText(strLineName, node.m_fClose, (node.m_iFlag & (CNodeData::KEmpty | CNodeData::KNoRange)) != 0,
                        nDecimals);
}

// The argument is already in percent, not a fraction. -0.004 becomes "0.00%", while -0.01 itself
// lies outside the open range and stays "-0.01%".
CString CChartRegion::AxisPercentText(float fPercent)
{
  // Below a hundredth of a percent either way the axis shows a plain zero, never "-0.00%".
  if (fPercent > -0.01f && fPercent < 0.01f) fPercent = 0.0f;
  CString text;
  text.Format(L"%0.2f%%", (double)fPercent);
  return text;
}

// One piece ----------------------------------------------------------------------------------------------------

BOOL CChartRegion::DrawTitleText(CDC* pDC, CDC* pPickDC, CChartCurve* pCurve, const CString& text, CRect& rcRunning,
                                 BOOL bAddSpace)
{
  // Places one text at rcRunning.left, shortens it to the room left and moves rcRunning past it,
  // so successive calls build the line from left to right. FALSE means that the text was cut,
  // which callers take as the end of the line.
  CChartCurve* main = GetMainCurve();
  if (!main || !pDC) return FALSE;
  // The main region's own title stays on the screen buffer while values are rewritten: only its room is kept.
  const bool keepRoomOnly = m_pViewParam && pDC == m_pViewParam->GetScreenBufferDC() && pCurve == main && [&] {
    IChartViewHost* host = ChartViewHostOf(GetView());
    return host && host->GetMainRegion() == this;
  }();
  CString piece = text;
  if (bAddSpace) piece += L" ";
  // With buttons in the title the line ends two pixels before the leftmost one, otherwise at the
  // region's edge.
  const int right = m_bTitleButtons ? TitleButtonAt(-1, -1) : m_rect.right;
  BOOL fits = TRUE;
  CSize size = TitleTextExtent(pDC, piece);
  // One character is dropped per pass until the text fits. With 40 pixels left and characters 8
  // wide, a text of 7 characters is cut to 5. The shortened texts are measured directly, so they
  // do not push whole texts out of the store in TitleTextExtent.
  while (!piece.IsEmpty() && rcRunning.left + size.cx > right) {
    piece = piece.Left(piece.GetLength() - 1);
    size = pDC->GetTextExtent(piece);
    fits = FALSE;
  }
  // Recording also happens while the line is merely measured, and it takes the text as cut, so a
  // change of the available room shows up as a changed piece.
  if (!keepRoomOnly && !piece.IsEmpty())
    NoteTitlePiece(pDC, CRect(rcRunning.left, rcRunning.top, rcRunning.left + size.cx, rcRunning.top + size.cy), piece);
  // A repaint of parts of the picture draws a text only where a glyph of it may show through them.
  const CRect box(rcRunning.left, rcRunning.top, rcRunning.left + size.cx, rcRunning.top + size.cy);
  if (!keepRoomOnly && !piece.IsEmpty() && !m_pTitleMeasure) {
    if (MayShow(pDC, box, kGlyphReach)) pDC->TextOut(rcRunning.left, rcRunning.top, piece);
    auto* pick = dynamic_cast<CMemDCEx*>(pPickDC);
    // The whole box is filled in the pick buffer under the curve, so a hit between the strokes of
    // the letters counts too. Texts passed without a curve leave no pick area.
    if (pCurve && pick && pick->IsPickMode() && pick->MayTouch(box)) {
      pick->BeginPickDraw(pCurve, 1);
      pick->FillSolidPicked(box, 0);
      pick->EndPickDraw();
    }
  }
  // The position advances even when nothing was drawn, which keeps a measurement and a partial
  // repaint in step with a full drawing.
  rcRunning.left += size.cx;
  return fits;
}

CSize CChartRegion::TitleTextExtent(CDC* pDC, const CString& text)
{
  // Only while DrawTitle has just selected the title font, whose description the DC then holds.
  if (!m_bTitleFontSelected || !m_pTitleFont || pDC->GetCurrentFont() != m_pTitleFont) return pDC->GetTextExtent(text);
  // The stored sizes hold for one font description and one font generation; when either differs,
  // all of them are dropped before the search.
  const LOGFONT& font = m_pTitleFont->Data();
  const unsigned generation = platform::FontGeneration();
  if (generation != m_nTitleExtentGeneration || !SameLogFont(font, m_TitleExtentFont)) {
    m_aTitleExtents.clear();
    m_nTitleExtentNext = 0;
    m_TitleExtentFont = font;
    m_nTitleExtentGeneration = generation;
  }
  for (const CTitleExtent& known : m_aTitleExtents)
    if (known.text == text) return known.size;
  const CSize size = pDC->GetTextExtent(text);
  // A line's texts twice over (as drawn, and with the values that replace them), beyond that the oldest goes.
  constexpr size_t kKept = 32;
  if (m_aTitleExtents.size() < kKept) {
    m_aTitleExtents.push_back(CTitleExtent{text, size});
  } else {
    // Once 32 texts are stored, the index walks round the array: the 33rd text replaces entry 0,
    // the 34th entry 1, and after entry 31 it starts again at 0.
    m_aTitleExtents[m_nTitleExtentNext] = CTitleExtent{text, size};
    m_nTitleExtentNext = (m_nTitleExtentNext + 1) % kKept;
  }
  return size;
}

// The title line -------------------------------------------------------------------------------------------------

bool CChartRegion::IsCurveOnTitleLine(const CChartCurve* curve) const
{
  // Both DrawTitle and GetTitleLineExtent ask this test and the two below, so the measured width
  // and the drawn line cover the same curves.
  return !(curve->m_iFlag & CChartCurve::KHidden) && !curve->IsExcludeFromAxis();
}

// A label needs both flags and a text that is not empty; it is drawn before the curve's own title.
bool CChartRegion::HasTitleLabel(const CChartCurve* curve) const
{
  return (curve->m_iFlag & CChartCurve::KDroppable) && (curve->m_iFlag & CChartCurve::KShowLabel) &&
         !curve->m_StrLabel.IsEmpty();
}

// The region's flag overrides the curves: with it set no curve title is shown, whatever the curve
// itself says.
bool CChartRegion::ShowsCurveTitle(const CChartCurve* curve) const
{
  return !(m_dwFlags & KNoCurveTitles) && curve->IsShowTitle() && !curve->m_StrTitle.IsEmpty();
}

// Joins the leading title, the region's title and the curves' labels and titles in the order
// DrawTitle uses, and measures them as one string. Limit prices, the K-line notice and the volume
// label are not part of this width. A null DC gives 0.
int CChartRegion::GetTitleLineExtent(CDC* pDC) const
{
  if (!pDC) return 0;
  // Without a title font the text is measured in whatever font the DC holds, and nothing has to be
  // put back at the end.
  CFont* oldFont = m_pTitleFont ? pDC->SelectObject(m_pTitleFont) : nullptr;
  CString line;
  CString leading;
  IChartViewHost* host = ChartViewHostOf(GetView());
  if (host && host->GetRegionLeadingTitle(this, leading) && !leading.IsEmpty()) line += leading + L" ";
  if (!m_StrTitle.IsEmpty()) line += m_StrTitle + L" ";
  for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++) {
    const CChartCurve* curve = m_aCurves[i];
    if (!IsCurveOnTitleLine(curve)) continue;
    if (HasTitleLabel(curve)) line += curve->m_StrLabel + L" ";
    if (ShowsCurveTitle(curve)) line += curve->m_StrTitle + L" ";
  }
  // DrawTitle starts the line two pixels in.
  const int width = 2 + pDC->GetTextExtent(line).cx;
  if (oldFont) pDC->SelectObject(oldFont);
  return width;
}

void CChartRegion::CTitleLine::Add(const CRect& rect, const CString& text, COLORREF clrText, COLORREF clrBk,
                                   int iBkMode)
{
  // nCount is the number of pieces in use. Elements beyond it from an earlier, longer line are
  // overwritten before the list grows, so every field has to be assigned below.
  if (nCount == aPieces.size()) aPieces.emplace_back();
  CTitlePiece& piece = aPieces[nCount++];
  piece.rect = rect;
  piece.text = text;
  piece.clrText = clrText;
  piece.clrBk = clrBk;
  piece.iBkMode = iBkMode;
}

void CChartRegion::NoteTitlePiece(CDC* pDC, const CRect& rect, const CString& text)
{
  // The colours and the background mode are read from the DC at this moment, so callers set them
  // before they place the text. With no record chosen the call does nothing.
  if (m_pTitleRecord) m_pTitleRecord->Add(rect, text, pDC->GetTextColor(), pDC->GetBkColor(), pDC->GetBkMode());
}

// Runs DrawTitle as a rehearsal that records the pieces without drawing them. GetLiveDirtyRects
// compares the result with the pieces last drawn; false means that the line cannot be compared
// piece by piece, and the whole strip is redrawn.
bool CChartRegion::MeasureTitleLine(CTitleLine& pieces)
{
  CMemDCEx* chart = m_pViewParam ? m_pViewParam->GetChartBufferDC() : nullptr;
  // Without a title font of its own the line takes the font the DC was left with, which a measurement cannot know.
  if (!chart || !m_pTitleFont) return false;
  pieces.Clear();
  // Starts as false, so the answer is true just when DrawTitle itself has declared the line
  // ordinary.
  m_bTitleLineOrdinary = false;
  // While this pointer is set, the drawing steps of the title are skipped, so it has to be cleared
  // right after the call or later titles would stay blank.
  m_pTitleMeasure = &pieces;
  // With an active cross this call still brings the curve titles up to date through
  // UpdateCrossTitles, so the measured texts carry the current values.
  DrawTitle(chart, nullptr, 0);
  m_pTitleMeasure = nullptr;
  return m_bTitleLineOrdinary;
}

// Draws one of three lines: the merchandise line of an embedded view, the trend title, or the
// ordinary line. An nRefresh of 0 is a full drawing; otherwise only values are rewritten, as when
// UpdateCrossTitles calls back.
void CChartRegion::DrawTitle(CDC* pDC, CDC* pPickDC, int nRefresh)
{
  if (!pDC) return;
  CWnd* view = GetView();
  IChartViewHost* host = ChartViewHostOf(view);
  // The test of nRefresh ends the recursion: UpdateCrossTitles calls DrawTitle with 1, which does
  // not enter this block again.
  if (m_bActiveCross && !nRefresh) {
    CPoint at = m_ptCross;
    // A negative x means that the cross has no position of its own, so the mouse position is used,
    // converted to the view's coordinates.
    if (at.x < 0) {
      ::GetCursorPos(&at);
      if (view) view->ScreenToClient(&at);
    }
    // The buttons the refreshes below would draw into the chart buffer are filled and drawn anew, whole, at the
    // end of this line when it is drawn there too.
    m_bDrawingTitleLine = m_pViewParam && pDC == m_pViewParam->GetChartBufferDC();
    UpdateCrossTitles(at.x, at.y, FALSE);
    m_bDrawingTitleLine = false;
  }
  CMemDCEx* chartBuffer = m_pViewParam ? m_pViewParam->GetChartBufferDC() : nullptr;
  // The texts this call puts on the chart buffer are recorded (after the cross titles above, which draw a line of
  // their own); a measurement records them without drawing.
  const bool measuring = m_pTitleMeasure != nullptr;
  // The record is chosen after the nested calls above because each of them sets m_pTitleRecord to
  // null when it ends. Drawing on any DC other than the chart buffer leaves the stored pieces
  // alone.
  m_pTitleRecord = measuring ? m_pTitleMeasure : pDC == chartBuffer ? &m_aTitlePieces : nullptr;
  if (m_pTitleRecord) m_pTitleRecord->Clear();
  const bool recording = !measuring && m_pTitleRecord;
  // A measurement reports the kind of line to MeasureTitleLine, a recorded drawing to
  // m_bTitlePiecesKnown, which GetLiveDirtyRects reads later; any other drawing changes neither.
  const auto lineKind = [&](bool ordinary) {
    if (measuring) m_bTitleLineOrdinary = ordinary;
    if (recording) m_bTitlePiecesKnown = ordinary;
  };
  lineKind(true);
  CFont* oldFont = m_pTitleFont ? pDC->SelectObject(m_pTitleFont) : nullptr;
  const bool wasSelected = m_bTitleFontSelected;
  // Tells TitleTextExtent that the title font is in the DC, so stored sizes may be used.
  m_bTitleFontSelected = oldFont != nullptr;
  const COLORREF oldText = pDC->GetTextColor();
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldBk = pDC->GetBkColor();
  // Every return from here on has to run this first, or the DC keeps the title's font and colours
  // and the record pointer stays set.
  auto restore = [&] {
    m_bTitleFontSelected = wasSelected;
    m_pTitleRecord = nullptr;
    pDC->SetBkColor(oldBk);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
    if (oldFont) pDC->SelectObject(oldFont);
  };
  CChartCurve* main = GetMainCurve();
  // No title is drawn when a line of text is higher than the top margin. The line still counts as
  // ordinary, with no pieces recorded.
  if (pDC->GetTextExtent(L"高度").cy > m_iTopMargin || !view || !main) {
    restore();
    return;
  }
  const int kind = host ? host->GetChartKind() : IChartViewHost::KChartTrend;
  const bool isViewMain = host && host->GetMainRegion() == this;
  const bool klineMain = kind == IChartViewHost::KChartKLine && isViewMain;
  const bool trendMain = kind == IChartViewHost::KChartTrend && isViewMain;
  const bool arbitrageMain = kind == IChartViewHost::KChartKLineArbitrage && isViewMain;
  const COLORREF background = HostColour(host, ECC_Background);
  CMerch* merch = host ? host->GetCurrentMerch() : nullptr;

  // The merchandise line of a chart inside another view.
  if (host && host->IsEmbeddedView() && (klineMain || trendMain) && merch) {
    // This line is not compared piece by piece: a later repaint of a change takes the whole title
    // strip.
    lineKind(false);
    if (measuring) {
      restore();
      return;
    }
    CRect running(m_rect.left + 2, m_rect.top + 2, m_rect.right, m_rect.bottom);
    // The row is filled first because the chart buffer may still hold the previous, possibly
    // longer, text.
    if (pDC == chartBuffer) {
      const int h = pDC->GetTextExtent(L"高度测试").cy;
      pDC->FillSolidRect(CRect(running.left, running.top, m_rect.right, running.top + h), background);
    }
    CString name = host->GetMerchDisplayName(merch);
    CString interval;
    if (klineMain && host->GetDataSetIntervalText(0, interval)) name += L" (" + interval + L") ";
    pDC->SetTextColor(m_clrTitle);
    pDC->SetBkColor(background);
    // For the active view the opaque mode paints the title background behind the name; the mode
    // goes back to transparent before the price is drawn.
    if (host->GetActiveFlag()) {
      pDC->SetBkMode(OPAQUE);
      pDC->SetBkColor(HostColour(host, ECC_TitleBackground));
    }
    BOOL fits = DrawTitleText(pDC, pPickDC, nullptr, name, running, TRUE);
    pDC->SetBkMode(TRANSPARENT);
    const CRealtimePrice* price = merch->m_pRealtimePrice.get();
    // A latest price of 0 counts as no price yet. The test of the pointer is also what
    // ReferencePrice relies on.
    if (fits && price && price->m_fPriceNew != 0.0f) {
      int colourKey = ECC_Keep;
      CString text = TitlePriceText(price->m_fPriceNew, ReferencePrice(merch), merch->m_iSaveDec, colourKey);
      pDC->SetTextColor(HostColour(host, colourKey));
      fits = DrawTitleText(pDC, pPickDC, nullptr, text, running, FALSE);
      // Each further part is tried only when the one before it fitted whole, so nothing follows a
      // cut text.
      if (fits) {
        pDC->SetTextColor(HostColour(host, ECC_Text));
        text.Format(L"现量 %0.0f 换手率 %0.2f%%", (double)price->m_fVolumeCur, (double)price->m_fChangeRate);
        DrawTitleText(pDC, pPickDC, nullptr, text, running, FALSE);
      }
    }
    DrawTitleButtons(pDC);
    restore();
    return;
  }

  // The trend title of a K-line main region in trend-index mode.
  if (klineMain && host && host->IsTrendIndexMode()) {
    lineKind(false);
    if (measuring) {
      restore();
      return;
    }
    int index = m_iTipIndex;
    // A full drawing without a cross shows the last visible node: end is one past it, so a shown
    // range of 100 to 180 gives 179. Otherwise the node chosen by UpdateCrossTitles is used.
    if (!nRefresh && !m_bActiveCross) {
      int first = 0, end = 0;
      host->GetShowRange(first, end);
      index = end - 1;
    }
    DrawTrendTitle(pDC, index, nRefresh);
    restore();
    return;
  }

  // The ordinary line.
  CRect running(m_rect.left + 2, m_rect.top + (kind == IChartViewHost::KChartTick ? 4 : 2), m_rect.right,
                m_rect.bottom);
  // Wipes the rest of the row before values are rewritten, as a shorter text would leave the tail
  // of the old one. It acts only on a refresh of the chart buffer.
  auto clearRest = [&] {
    if (pDC != chartBuffer || !nRefresh || measuring) return;
    int from = running.left;
    // In the view's main region the main curve's title is not redrawn on a refresh, so its width
    // is left out of the wiped part.
    if (isViewMain) from += pDC->GetTextExtent(main->m_StrTitle).cx;
    const int h = pDC->GetTextExtent(main->m_StrTitle.IsEmpty() ? CString(L"高度") : main->m_StrTitle).cy;
    if (from < m_rect.right) pDC->FillSolidRect(CRect(from, running.top, m_rect.right, running.top + h), background);
  };
  clearRest();
  CString leading;
  if (host && host->GetRegionLeadingTitle(this, leading) && !leading.IsEmpty()) {
    pDC->SetTextColor(HostColour(host, ECC_GuideLine1));
    DrawTitleText(pDC, pPickDC, nullptr, leading, running, TRUE);
  }
  if (!m_StrTitle.IsEmpty()) {
    pDC->SetTextColor(m_clrTitle);
    DrawTitleText(pDC, pPickDC, nullptr, m_StrTitle, running, TRUE);
    clearRest();
  }
  bool open = true;
  float upper = 0.0f, lower = 0.0f;
  // The host needs no test here, since trendMain can be true only when there is one.
  if (trendMain && host->GetTitleLimitPrices(upper, lower)) {
    CString format;
    // Builds the format for the merchandise's decimals: 2 gives "%0.2f", and 2 is also used when
    // there is no merchandise.
    format.Format(L"%%0.%df", merch ? merch->m_iSaveDec : 2);
    CString up, down;
    up.Format(format, (double)upper);
    down.Format(format, (double)lower);
    const struct
    {
      const wchar_t* text;
      int colour;
    } pieces[4] = {{L"涨停:", ECC_Text}, {up, ECC_Rise}, {L"跌停:", ECC_Text}, {down, ECC_Fall}};
    for (const auto& piece : pieces) {
      pDC->SetTextColor(HostColour(host, piece.colour));
      if (!DrawTitleText(pDC, pPickDC, main, piece.text, running, TRUE)) {
        // A cut limit price closes the line: neither the curve titles nor the volume label are
        // tried after it.
        open = false;
        break;
      }
    }
  }
  for (INT_PTR i = 0; open && i < m_aCurves.GetSize(); i++) {
    CChartCurve* curve = m_aCurves[i];
    if (!IsCurveOnTitleLine(curve)) continue;
    if (HasTitleLabel(curve)) {
      pDC->SetTextColor(m_clrTitle);
      if (!DrawTitleText(pDC, pPickDC, curve, curve->m_StrLabel, running, TRUE)) break;
    }
    if (!ShowsCurveTitle(curve)) continue;
    pDC->SetTextColor(CurveColour(curve, host));
    // An arbitrage chart is excepted, so there the main title is written again with the values.
    if (nRefresh && curve == main && isViewMain && !arbitrageMain) {
      // The main curve's own title stays as drawn; only its room is passed over.
      running.left += pDC->GetTextExtent(curve->m_StrTitle + L" ").cx;
      if (running.left > m_rect.right) {
        open = false;
        break;
      }
      continue;
    }
    const BOOL fits = DrawTitleText(pDC, pPickDC, curve, curve->m_StrTitle, running, TRUE);
    pDC->SetTextColor(HostColour(host, ECC_Text));
    if (!fits) {
      open = false;
      break;
    }
  }
  BOOL magenta = FALSE;
  CString notice;
  if (klineMain && host->GetKLineNotice(magenta, notice)) {
    // A small candle: its body from (1, 4) to (7, 10) with wicks up to 2 and down to 12.
    static const POINT kGlyph[12] = {{1, 4}, {3, 4}, {3, 2}, {5, 2}, {5, 4}, {7, 4},
                                     {7, 10}, {5, 10}, {5, 12}, {3, 12}, {3, 10}, {1, 10}};
    const COLORREF glyph = magenta ? 0xFF00FF : 0xFFFF00;
    if (!measuring) {
      POINT points[12];
      for (int k = 0; k < 12; k++) points[k] = {running.left + kGlyph[k].x, running.top + kGlyph[k].y};
      // The null pen leaves out the outline, so the shape is made by the brush alone.
      CPen pen(PS_NULL, 0, glyph);
      CBrush brush(glyph);
      CPen* oldPen = pDC->SelectObject(&pen);
      CBrush* oldBrush = pDC->SelectObject(&brush);
      pDC->Polygon(points, 12);
      pDC->SelectObject(oldBrush);
      pDC->SelectObject(oldPen);
    }
    // The notice has a font of its own, which is why it is measured directly and the former font
    // is selected again at the end of this block.
    CFont* font = ChartViewFont(view, 1);
    CFont* before = font ? pDC->SelectObject(font) : nullptr;
    pDC->SetTextColor(HostColour(host, ECC_Text));
    // The noted box is 12 pixels of glyph room plus the text, and at least 13 rows high, as the
    // glyph reaches down to row 12. A notice of 60 by 15 gives a box of 72 by 15.
    const CSize size = pDC->GetTextExtent(notice);
    // The glyph's colour goes with the text into the record.
    NoteTitlePiece(pDC, CRect(running.left, running.top, running.left + 12 + size.cx, running.top + std::max(13, (int)size.cy)),
                   notice + (magenta ? L"\x1" : L"\x2"));
    if (!measuring) {
      pDC->TextOut(running.left + 12, running.top, notice);
      if (auto* pick = dynamic_cast<CMemDCEx*>(pPickDC); pick && pick->IsPickMode()) {
        pick->BeginPickDraw(main, 1);
        pick->FillSolidPicked(CRect(running.left, running.top, running.left + 12 + size.cx, running.top + size.cy), 0);
        pick->EndPickDraw();
      }
    }
    // The running position is not moved past the notice. The volume label that follows belongs to
    // trend charts, so the two do not meet on one line.
    if (before) pDC->SelectObject(before);
  }
  if (open && trendMain && host->GetSubChartCount() > 0) {
    // The label names the volume curve of the first sub-chart and is tied to it in the pick
    // buffer, although it stands in the main region's title.
    CChartRegion* first = host->GetSubChartRegion(0);
    CChartCurve* volume = first ? first->GetCurve(0) : nullptr;
    if (volume) {
      BOOL fits = TRUE;
      if (host->IsShowVolBuySellColor()) {
        const struct
        {
          const wchar_t* text;
          int colour;
        } pieces[3] = {{L" 成", ECC_Rise}, {L"交", ECC_Fall}, {L"量 ", ECC_Keep}};
        for (const auto& piece : pieces) {
          pDC->SetTextColor(HostColour(host, piece.colour));
          // The assignment is intended: fits keeps the result of the last piece, and the
          // sub-chart's text below is drawn only when all of them fitted.
          if (!(fits = DrawTitleText(pDC, pPickDC, volume, piece.text, running, FALSE))) break;
        }
      } else {
        pDC->SetTextColor(HostColour(host, ECC_Volume));
        fits = DrawTitleText(pDC, pPickDC, volume, L" 成交量 ", running, FALSE);
      }
      if (fits) {
        const CString text = host->GetSubChartText();
        // The text after the label is tied to the first curve of the second sub-chart, if there is
        // one.
        CChartRegion* second = host->GetSubChartCount() >= 2 ? host->GetSubChartRegion(1) : nullptr;
        CChartCurve* owner = second ? second->GetCurve(0) : nullptr;
        pDC->SetTextColor(HostColour(host, ECC_SubChartText));
        if (owner || !text.IsEmpty()) DrawTitleText(pDC, pPickDC, owner, text, running, TRUE);
      }
    }
  }
  // A refresh called from within a drawing of this same line skips the buttons, since the outer
  // call draws them at its end.
  if (!measuring && !(nRefresh && m_bDrawingTitleLine)) DrawTitleButtons(pDC);
  restore();
}

// Sets the values in the curve titles to the node under x, or to the last node with bAtLast, and
// redraws the title after each change. Here x and y are client coordinates. Curves without an
// index are handled first, then each index once with all its curves.
void CChartRegion::UpdateCrossTitles(int x, int y, BOOL bAtLast)
{
  CWnd* view = GetView();
  IChartViewHost* host = ChartViewHostOf(view);
  CMemDCEx* chart = m_pViewParam ? m_pViewParam->GetChartBufferDC() : nullptr;
  CMemDCEx* pick = m_pViewParam ? m_pViewParam->GetPickBufferDC() : nullptr;
  CChartCurve* main = GetMainCurve();
  // While the title line is measured only the values are set: its measurement draws nothing and records only the
  // line drawn after them.
  const auto redraw = [&] {
    if (!m_pTitleMeasure) DrawTitle(chart, pick, 1);
  };
  if (host && host->GetChartKind() == IChartViewHost::KChartKLine && host->GetMainRegion() == this &&
      host->IsTrendIndexMode()) {
    int index = -1;
    int first = 0, end = 0;
    host->GetShowRange(first, end);
    if (main && main->XToNodeIndex(x - m_rect.left, index)) {
      // XToNodeIndex counts from the first shown node, the tip index from the start of the data.
      // With a shown range of 100 to 180, node 25 under the cross gives 125, and anything past the
      // end is held at 179.
      m_iTipIndex = bAtLast ? end - 1 : index + first;
      if (m_iTipIndex >= end) m_iTipIndex = end - 1;
      redraw();
    }
    // In this mode the title comes from the trend signal, so the curve titles are left as they
    // are.
    return;
  }
  CArray<void*, void*> indexes;
  for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++) {
    CChartCurve* curve = m_aCurves[i];
    if (void* index = host ? host->GetCurveIndex(curve) : nullptr) {
      bool known = false;
      // An index may own several curves; its pointer is kept once, so that three lines of one
      // index lead to one update and one redraw.
      for (INT_PTR k = 0; k < indexes.GetSize(); k++) known = known || indexes[k] == index;
      if (!known) indexes.Add(index);
      continue;
    }
    CNodeSequence* nodes = curve->GetNodes();
    CString text;
    // When no text can be made for the point, the curve keeps the title it had.
    if (nodes && m_pChartViewParam && m_pChartViewParam->GetCurveValueText(curve, x, y, bAtLast, text)) {
      nodes->m_StrSuffix = text;
      curve->SetTitle(nodes->GetPrefix() + nodes->GetName() + nodes->GetSuffix());
      redraw();
    }
  }
  const CMerch* merch = host ? host->GetCurrentMerch() : nullptr;
  // Without a current merchandise the values are shown with 2 decimals.
  const int decimals = IndexValueDecimals(merch ? merch->m_iSaveDec : 2);
  for (INT_PTR k = 0; k < indexes.GetSize(); k++) {
    CArray<CChartCurve*, CChartCurve*> curves;
    host->GetIndexCurves(indexes[k], curves);
    for (INT_PTR i = 0; i < curves.GetSize(); i++) {
      CChartCurve* curve = curves[i];
      CNodeSequence* nodes = curve ? curve->GetNodes() : nullptr;
      if (!nodes || nodes->GetSize() == 0) continue;
      // The last node is the fallback: it is used with bAtLast and also when x lies over no node
      // of this curve. The empty sequence was skipped above, so the index is not negative.
      int n = nodes->GetSize() - 1;
      int at = -1;
      if (!bAtLast && curve->XToNodeIndex(x - m_rect.left, at) && at >= 0 && at < nodes->GetSize()) n = at;
      const CNodeData& node = nodes->m_aNodes[n];
      nodes->m_StrSuffix = L":" + IndexValueText(nodes->GetName(), node, decimals);
      curve->SetTitle(nodes->GetPrefix() + nodes->GetName() + nodes->GetSuffix());
    }
    // One redraw follows after all curves of the index have their new titles.
    redraw();
  }
}

// Draws the main title, the icon of the trend signal and the signal's text. DrawTitle has already
// selected the font and restores the DC afterwards, so the colours set here are left in place.
void CChartRegion::DrawTrendTitle(CDC* pDC, int nIndex, int nRefresh)
{
  CChartCurve* main = GetMainCurve();
  CWnd* view = GetView();
  IChartViewHost* host = ChartViewHostOf(view);
  if (!main || !pDC || !host) return;
  const CSize size = pDC->GetTextExtent(main->m_StrTitle);
  CRect running(m_rect.left + 2, m_rect.top + 2, m_rect.right, m_rect.top + 2 + size.cy);
  if (nRefresh && m_pViewParam && pDC == m_pViewParam->GetChartBufferDC())
    pDC->FillSolidRect(CRect(running.left, running.top, m_rect.right, running.bottom),
                       ChartViewColor(view, ECC_Background));
  pDC->SetTextColor(ChartViewColor(view, host->IsPriceRising() ? ECC_Rise : ECC_Fall));
  DrawTitleText(pDC, nullptr, main, main->m_StrTitle, running, TRUE);
  T_ChartTrendSignal signal;
  // Without a signal for this node the line ends after the main title.
  if (!host->GetTrendSignal(nIndex, signal)) return;
  const bool strong = std::fabs(signal.m_fStrength) >= 30.0f;
  int icon = 12;
  if (signal.m_iDirection == 0 || signal.m_iDirection == 2) {
    // The icon is a sum: 0 or 6 for the direction, 3 more when not stable, 1 more when the
    // strength is below 30 either way. Direction 2, not stable, with strength 12 gives 6 + 3 + 1 =
    // 10. Any other direction keeps icon 12.
    icon = (signal.m_iDirection == 0 ? 0 : 6) + (signal.m_bStable ? 0 : 3) + (strong ? 0 : 1);
    pDC->SetTextColor(ChartViewColor(view, signal.m_iDirection == 0 ? ECC_Rise : ECC_Fall));
  } else {
    pDC->SetTextColor(m_clrTitle);
  }
  // A missing icon is passed over; the text still keeps its place.
  if (Gdiplus::Image* image = host->GetTrendIcon(icon)) {
    Gdiplus::Graphics graphics(pDC);
    const CRect at(running.left, running.top, running.left + (int)image->GetWidth(),
                   running.top + (int)image->GetHeight());
    DrawImageFrame(&graphics, image, at, 1, 0, TRUE);
  }
  // The room is taken from icon 12, whichever icon was drawn, so the text does not shift when the
  // signal changes. An icon 16 pixels wide gives 19 with the gap; without one it is 13 + 3.
  Gdiplus::Image* sideways = host->GetTrendIcon(12);
  running.left += (sideways ? (int)sideways->GetWidth() : 13) + 3;
  DrawTitleText(pDC, nullptr, nullptr, host->GetTrendSignalText(signal) + L" ", running, FALSE);
}

// Buttons of sub-chart titles -------------------------------------------------------------------------------------

int CChartRegion::TitleButtonAt(int x, int y)
{
  // (-1, -1) asks for the left edge of the buttons.
  const int side = std::max(10, std::min(14, m_iTopMargin - 2));
  // Walks from right to left. With the region's right edge at 500 and a side of 14, the buttons
  // end at 498, 482, 466, 450 and 434, and the walk finishes at 418, two pixels left of the last
  // button.
  int right = m_rect.right - 2;
  for (int id : kTitleButtons) {
    const CRect button(right - side, m_rect.top + 1, right, m_rect.top + 1 + side);
    if (x >= 0 && button.PtInRect(CPoint(x, y))) return id;
    right -= side + 2;
  }
  // For a real point that hits no button the answer is 0.
  return x < 0 ? right : 0;
}

// The positions are worked out here exactly as in TitleButtonAt; a change of size or gap must be
// made in both, or clicks will miss the drawn buttons.
void CChartRegion::DrawTitleButtons(CDC* pDC)
{
  if (!m_bTitleButtons || m_iTopMargin < 10) return;
  CWnd* view = GetView();
  const COLORREF ink = ChartViewColor(view, ECC_Text);
  // The side follows the top margin between 10 and 14: a margin of 13 gives 11, one of 20 gives
  // 14.
  const int side = std::max(10, std::min(14, m_iTopMargin - 2));
  int right = m_rect.right - 2;
  CPen pen(PS_SOLID, 1, ink);
  CBrush brush(ink);
  CPen* oldPen = pDC->SelectObject(&pen);
  for (int id : kTitleButtons) {
    const CRect button(right - side, m_rect.top + 1, right, m_rect.top + 1 + side);
    // Its frame, marks and letter lie within the button; the letter's glyph may reach a little beyond.
    if (!MayShow(pDC, button, kGlyphReach)) {
      // A button that is not drawn still takes its place, or the following ones would move to the
      // right.
      right -= side + 2;
      continue;
    }
    pDC->FillSolidRect(&button, ChartViewColor(view, ECC_Background));
    pDC->MoveTo(button.left, button.top);
    pDC->LineTo(button.right - 1, button.top);
    pDC->LineTo(button.right - 1, button.bottom - 1);
    pDC->LineTo(button.left, button.bottom - 1);
    pDC->LineTo(button.left, button.top);
    const CPoint c = button.CenterPoint();
    // Half the length of a mark: a side of 14 gives 4. LineTo leaves out its end point, hence the
    // + 1 below, which makes the plus sign 9 pixels wide and centred.
    const int r = side / 2 - 3;
    switch (id) {
      case ECTB_AddSubChart:
        pDC->MoveTo(c.x - r, c.y);
        pDC->LineTo(c.x + r + 1, c.y);
        pDC->MoveTo(c.x, c.y - r);
        pDC->LineTo(c.x, c.y + r + 1);
        break;
      case ECTB_DelSubChart:
        pDC->MoveTo(c.x - r, c.y - r);
        pDC->LineTo(c.x + r + 1, c.y + r + 1);
        pDC->MoveTo(c.x + r, c.y - r);
        pDC->LineTo(c.x - r - 1, c.y + r + 1);
        break;
      case ECTB_PrevIndex:
      case ECTB_NextIndex: {
        const int dir = id == ECTB_PrevIndex ? -1 : 1;
        // The tip lies on the side of dir, so the triangle points left for the previous index and
        // right for the next.
        const POINT tri[3] = {{c.x + dir * r, c.y}, {c.x - dir * r, c.y - r}, {c.x - dir * r, c.y + r}};
        CBrush* oldBrush = pDC->SelectObject(&brush);
        pDC->Polygon(tri, 3);
        pDC->SelectObject(oldBrush);
        break;
      }
      default: {
        const COLORREF oldText = pDC->SetTextColor(ink);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        CRect text = button;
        pDC->DrawText(CString(L"指"), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldText);
        break;
      }
    }
    right -= side + 2;
  }
  pDC->SelectObject(oldPen);
}

// Latest-price marker --------------------------------------------------------------------------------------------

void CChartRegion::DrawPriceMarker(CDC* pDC)
{
  IChartViewHost* host = ChartViewHostOf(GetView());
  CChartRegion* data = m_pDataRegion;
  CChartCurve* curve = GetMainCurve();
  // An axis region without curves of its own uses the scale of the region whose data it labels.
  if (!curve && data) curve = data->GetMainCurve();
  CMerch* merch = host ? host->GetCurrentMerch() : nullptr;
  if (!pDC || !curve || !merch || !merch->m_pRealtimePrice || !data || !data->GetMainCurve()) return;
  if (m_rect.Width() < 1) return;
  int y = 0;
  // The marker is left out when the latest price cannot be placed on the scale.
  if (!curve->ValueToY(merch->m_pRealtimePrice->m_fPriceNew, y, TRUE)) return;
  // The conversion goes through the region that owns the curve, as its y is relative to that
  // region and not to the axis.
  curve->GetParentRegion()->RegionToClientY(y);
  // Near the top of the view there is no room for a box above the price's row, so none is drawn.
  if (y - m_iMarkerHeight < 0) return;
  // The box stands on the price's row: with y at 200 and a marker height of 14 it reaches from 185
  // to 200.
  const CRect box(m_rect.left, y - m_iMarkerHeight - 1, m_rect.right, y);
  DrawMarkerBox(pDC, box.left, box.top, box.right, box.bottom);
  CRect inner = box;
  // One pixel less on each side keeps the text off the frame.
  inner.DeflateRect(1, 1);
  DrawMarkerText(pDC, inner, CPoint(m_rect.left, y));
}

void CChartRegion::DrawMarkerBox(CDC* pDC, int left, int top, int right, int bottom)
{
  const CRect box(left, top, right, bottom);
  // A memory DC takes the fill through its own method, any other DC through the plain one.
  if (auto* mem = dynamic_cast<CMemDCEx*>(pDC))
    mem->FillSolidPicked(box, m_clrMarkerFill);
  else
    pDC->FillSolidRect(&box, m_clrMarkerFill);
  CPen pen(PS_SOLID, 1, m_clrMarkerFrame);
  CPen* oldPen = pDC->SelectObject(&pen);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->MoveTo(left, top);
  // Right and bottom lie just outside the box, so the frame runs one pixel further in.
  pDC->LineTo(right - 1, top);
  pDC->LineTo(right - 1, bottom - 1);
  pDC->LineTo(left, bottom - 1);
  pDC->LineTo(left, top);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldPen);
}

void CChartRegion::DrawMarkerText(CDC* pDC, CRect rect, CPoint point)
{
  CChartRegion* data = m_pDataRegion;
  CChartCurve* curve = data ? data->GetMainCurve() : nullptr;
  // Works for a region that is a vertical axis and not a horizontal one as well, and that has a
  // data region with a main curve.
  if (!pDC || !curve || !(m_dwFlags & KVertAxisRegion) || (m_dwFlags & KHorzAxisRegion)) return;
  CWnd* view = GetView();
  IChartViewHost* host = ChartViewHostOf(view);
  CString text;
  CFont* font = nullptr;
  const int kind = host ? host->GetChartKind() : IChartViewHost::KChartTrend;
  if (kind == IChartViewHost::KChartTrend && m_StrName == L"右y轴") {
    // The percentage is read back from the marker's row and not from the price, so y is first
    // turned into the data region's coordinates.
    int y = point.y;
    data->ClientToRegionY(y);
    float axis = 0.0f;
    float base = 0.0f;
    if (!curve->YToAxisValue(y, axis) || !curve->GetBaseAxisValue(base)) return;
    // Axis values are fractions here: 0.035 against a base of 0.01 gives 2.5 and the text "2.50%".
    text = AxisPercentText((axis - base) * 100.0f);
    font = m_pLabelFont.get();
  } else {
    CMerch* merch = host ? host->GetCurrentMerch() : nullptr;
    if (!merch || !merch->m_pRealtimePrice || !m_pChartViewParam) return;
    text = m_pChartViewParam->FormatValue(merch->m_pRealtimePrice->m_fPriceNew, 0, TRUE);
    font = ChartViewFont(view, 1);
  }
  // The font may be null; the text then takes the DC's current one and nothing is put back at the
  // end.
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  const COLORREF oldText = pDC->SetTextColor(m_clrLabelText);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldText);
  if (oldFont) pDC->SelectObject(oldFont);
}
