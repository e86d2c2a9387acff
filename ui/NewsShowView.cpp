/*
 * Builds a rich-text page run by run and paints it in a scrolling child window. Each of the two
 * Show calls takes the layout rectangle, appends its runs at the current end of m_text, has the
 * label laid out and then sizes the scroll bars from the result; OnDraw places that layout at the
 * scroll position. The window must exist, at its proper size, before a Show call, because the
 * rectangle comes from its client area. PostNcDestroy and the destructor share m_bAutoDelete, so
 * that the object is freed once.
 */
#include "ui/NewsShowView.h"

#include "common/Language.h"
#include "platform/gui/DC.h"

namespace {

CGraphTextFont NewsFont(int height, COLORREF colour, int weight = FW_NORMAL)
{
  CGraphTextFont font;
  // Heights are passed negative: Windows then takes them as character height in pixels, not as the
  // height of the whole cell.
  font.GetLogFont()->lfHeight = height;
  font.GetLogFont()->lfWeight = weight;
  font.SetColor(colour);
  return font;
}

}  // namespace

CNewsShowView::CNewsShowView() = default;

CNewsShowView::~CNewsShowView()
{
  m_bAutoDelete = false;  // being deleted already
  // Destroying the window leads to PostNcDestroy, which would delete the object a second time if
  // the flag were still set.
  if (m_hWnd) DestroyWindow();
}

BOOL CNewsShowView::Create(CWnd* pParent, const RECT& rect, UINT nID)
{
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

void CNewsShowView::PostNcDestroy()
{
  if (m_bAutoDelete) delete this;
}

void CNewsShowView::OnInitialUpdate()
{
  CScrollView::OnInitialUpdate();
  // A provisional size until text is laid out. m_lastTotal stays at 0, 0, so the first
  // UpdateScrollSizes still applies the real one.
  SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void CNewsShowView::StartLayout()
{
  CRect client;
  GetClientRect(&client);
  // A client area 400 pixels wide gives a layout rectangle 380 wide, before the margins.
  client.right -= 20;
  m_text.SetLayoutRect(client, CSize(10, 10), CSize(10, 10));
}

int CNewsShowView::EndIndex() const
{
  const CGraphTextLineList& lines = m_text.GetLines();
  // Read again for each run, since every append moves the end.
  return lines.IsEmpty() ? 0 : lines.GetTail()->GetLastIndex();
}

void CNewsShowView::AppendText(const CString& text, const CGraphTextFont& font, int align)
{
  if (text.IsEmpty()) return;
  // A line break opens a paragraph after the last one (the label starts a paragraph one index after a
  // break given where no paragraph is), with its own alignment; a text goes into the last paragraph,
  // before its end.
  if (text == L"\n")
    m_text.AddText(text, EndIndex() + 1, &font, align);
  else
    m_text.AddText(text, EndIndex(), &font, align);
}

void CNewsShowView::AppendRule(const CGraphTextFont& font, int rulePos)
{
  // A paragraph of its own after the last one, ended by the rule.
  m_text.InsertRule(EndIndex() + 1, &font, rulePos);
}

void CNewsShowView::ShowNewsArticle(const CString& title, const CString& time, const CString& content)
{
  StartLayout();
  const CGraphTextFont body = NewsFont(-14, kTextColour);
  AppendText(title, NewsFont(-16, kTextColour, 600), EGTACenter);
  AppendText(L"\n", CGraphTextFont(), EGTALeft);
  AppendText(time, body, EGTACenter);
  AppendText(L"\n", body, EGTALeft);
  CGraphTextFont rule;
  rule.SetColor(kTextColour);
  AppendRule(rule, ELFPTop);
  AppendText(L"\n", body, EGTALeft);
  AppendText(content, body, EGTALeft);
  // These strings are not the lone "\n" that AppendText looks for, so they are inserted at the end
  // of the last paragraph like ordinary text.
  AppendText(L"\n\n", body, EGTALeft);
  AppendText(L"\r\n", body, EGTALeft);
  AppendRule(NewsFont(-12, kRuleColour), ELFPBottom);
  AppendText(L"\n", body, EGTALeft);
  AppendText(GetLanguageText(L"NewsShowView_96_0", L"【免责声明】"), body, EGTALeft);
  AppendText(L"\n", body, EGTALeft);
  AppendText(GetLanguageText(L"NewsShowView_102_0",
                             L"注：以上相关报道未经核实，无法保证期准确性，岚启科技有限公司对您的交易结果概不负责"),
             body, EGTALeft);
  m_text.Recalc();
  UpdateScrollSizes();
}

void CNewsShowView::ShowAboutText(const CString& title, const CString& content)
{
  StartLayout();
  const CGraphTextFont plain;
  // A COLORREF holds red in its lowest byte, so 0x0000FF is pure red.
  AppendText(title, NewsFont(-16, 0x0000FF, 600), EGTACenter);
  AppendText(L"\n\n", plain, EGTACenter);
  AppendText(L"\r\n", plain, EGTALeft);
  AppendText(content, NewsFont(-14, kTextColour), EGTALeft);
  m_text.Recalc();
  UpdateScrollSizes();
}

void CNewsShowView::UpdateScrollSizes()
{
  const CSize extent = m_text.GetExtent();
  const CSize total(extent.cx + 1, extent.cy + 1);
  // An extent of 380 by 900 gives 381 by 901; a repeated call with the same extent leaves the bars
  // alone.
  if (total == m_lastTotal) return;
  SetScrollSizes(MM_TEXT, total);
  SetScrollRange(SB_HORZ, 0, total.cx, TRUE);
  SetScrollRange(SB_VERT, 0, total.cy, TRUE);
  m_lastTotal = total;
}

void CNewsShowView::OnDraw(CDC* pDC)
{
  const int saved = pDC->SaveDC();
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(255, 255, 255));
  const CPoint scroll = GetScrollPosition();
  T_PlaceTextParam param;
  param.pDC = pDC;
  param.iLeft = client.left;
  param.iTop = client.top;
  param.iRight = client.right;
  param.iBottom = client.bottom;
  param.iScrollX = scroll.x;
  param.iScrollY = scroll.y;
  // -1 for both ends: no selection is drawn.
  param.iSelStart = -1;
  param.iSelEnd = -1;
  param.fScaleX = 1.0f;
  param.fScaleY = 1.0f;
  m_text.PlaceText(param);
  pDC->RestoreDC(saved);
}

int CNewsShowView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
  const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // Windows sends wheel messages to the focus window, so a click here lets the wheel scroll this
  // page.
  SetFocus();
  return result;
}

BOOL CNewsShowView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
  // The scroll view's wheel scrolling, then the standard handling's: an article moves twice the standard amount
  // per notch.
  DoMouseWheel(nFlags, zDelta, pt);
  DoMouseWheel(nFlags, zDelta, pt);
  return TRUE;
}
