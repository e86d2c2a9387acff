// The announcement strip of the status bar: the organisation's advertisements from the authentication
// service, scrolled one pixel per tick from right to left; a click opens one.
#include <tinyxml.h>

#include <cstring>
#include <vector>

#include "common/Base64.h"
#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "controls/statusbar/StatusBarEx.h"
#include "hub/ViewData.h"
#include "libs/passgate/ServiceDispose.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"

namespace {

// Pixels between two titles. Measuring, hit rectangles and drawing share it; a different gap in
// one of them would put clicks beside the titles drawn.
constexpr int kTitleGap = 50;

// Frees the new array after copying it. Null gives an empty string, which a missing Content
// attribute relies on.
CString FromUtf8(const char* text)
{
  if (!text) return CString();
  wchar_t* wide = MultiByteToNewWide(text, 65001);
  CString result = wide ? CString(wide) : CString();
  delete[] wide;
  return result;
}

}  // namespace

void CStatusBarEx::OnUserData()
{
  // Called on the authentication client's worker thread as well: only a post.
  if (HWND hwnd = GetSafeHwnd()) ::PostMessage(hwnd, kMsgAdvertData, 0, 0);
}

// Decodes Base64 into XML and collects its advertisements. The list is cleared first, so a FALSE
// return leaves it empty; a well-formed document without an "N" element still gives TRUE with an
// empty list.
BOOL CStatusBarEx::ParseAdvertisements(const char* base64, std::vector<T_OrgAdvertisement>& out)
{
  out.clear();
  if (!base64) return FALSE;
  const int length = (int)strlen(base64);
  std::vector<BYTE> buffer((size_t)length + 4, 0);
  int written = (int)buffer.size();
  if (!Base64DecodeTo(base64, length, buffer.data(), written, 0)) return FALSE;
  // A length equal to the buffer size is refused too, because the XML parser needs a terminating
  // zero after the data.
  if (written < 0 || written >= (int)buffer.size()) return FALSE;
  buffer[(size_t)written] = 0;
  TiXmlDocument doc;
  doc.Parse(reinterpret_cast<const char*>(buffer.data()), nullptr, TIXML_ENCODING_UTF8);
  if (doc.Error()) return FALSE;
  // The advertisements are the document's top-level "N" elements.
  for (const TiXmlElement* e = doc.FirstChildElement("N"); e; e = e->NextSiblingElement("N")) {
    const char* title = e->Attribute("Title");
    const char* url = e->Attribute("Url");
    // Both attributes must be present but may be empty: an advertisement with an empty Url is
    // kept, along with its text.
    if (!title || !url) continue;
    T_OrgAdvertisement ad;
    ad.m_StrTitle = FromUtf8(title);
    ad.m_StrUrl = FromUtf8(url);
    ad.m_StrText = FromUtf8(e->Attribute("Content"));
    const char* index = e->Attribute("AdIndex");
    ad.m_iIndex = index ? (int)strtol(index, nullptr, 10) : 0;
    out.push_back(std::move(ad));
  }
  return TRUE;
}

// Fetches the organisation's text and replaces the advertisements. Text that does not parse yields
// an empty list, which brings up the welcome text; with no text at all the present advertisements
// stay and the strip's width is measured again.
LRESULT CStatusBarEx::OnAdvertData(WPARAM, LPARAM)
{
  CViewData* hub = Hub();
  auth::iServiceDispose* services = hub ? hub->GetServiceDispose() : nullptr;
  if (services) {
    const char* text = services->GetOrgDataText((int)strtol(kAdvertOrgDataId, nullptr, 10));
    if (text) {
      std::vector<T_OrgAdvertisement> ads;
      ParseAdvertisements(text, ads);
      SetAdvertisements(std::move(ads));
      return 0;
    }
  }
  m_rectAdScroll.right = m_rectAdScroll.left + MeasureAdStrip();
  return 0;
}

// The steps depend on each other: the title widths, parallel to m_aAds, give the strip's width,
// and both give the hit rectangles. The strip's left edge is kept, so new titles appear at the
// current scroll position.
void CStatusBarEx::SetAdvertisements(std::vector<T_OrgAdvertisement> ads)
{
  m_aAds = std::move(ads);
  m_aAdRects.clear();
  m_aAdTitleWidths.clear();
  if (GetSafeHwnd()) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_fontPane);
    for (const T_OrgAdvertisement& ad : m_aAds) m_aAdTitleWidths.push_back(dc.GetTextExtent(ad.m_StrTitle).cx);
    dc.SelectObject(old);
  } else {
    for (const T_OrgAdvertisement& ad : m_aAds) m_aAdTitleWidths.push_back(7 * ad.m_StrTitle.GetLength());
  }
  MeasureWelcomeText();
  m_rectAdScroll.right = m_rectAdScroll.left + MeasureAdStrip();
  RebuildAdRects();
}

void CStatusBarEx::MeasureWelcomeText()
{
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_fontPane);
  m_iWelcomeWidth = dc.GetTextExtent(GetWelcomeText()).cx;
  dc.SelectObject(old);
}

// Sums the titles and the gaps between them; starting at minus one gap cancels the gap after the
// last title. Widths 100 and 80 give -50 + 150 + 130 = 230. Without titles the strip is as wide as
// the pane.
int CStatusBarEx::MeasureAdStrip(const std::vector<int>& titleWidths, int paneWidth)
{
  if (titleWidths.empty()) return paneWidth;
  int width = -kTitleGap;
  for (int w : titleWidths) width += w + kTitleGap;
  return width;
}

int CStatusBarEx::MeasureAdStrip() const { return MeasureAdStrip(m_aAdTitleWidths, m_paneAd.m_rect.Width()); }

int CStatusBarEx::HitTestAd(CPoint point) const
{
  for (const T_OrgAdvRect& r : m_aAdRects)
    if (r.m_rect.PtInRect(point)) return r.m_iIndex;
  return -1;
}

CString CStatusBarEx::GetWelcomeText() const
{
  CString text = m_Env.GetWelcomeWord ? m_Env.GetWelcomeWord() : CString();
  if (!text.IsEmpty()) return text;
  const CString name = m_Env.GetAppName ? m_Env.GetAppName() : CString();
  text.Format(GetLanguageText(L"StatusBarEx_2194_0", L"欢迎使用%s."), (LPCTSTR)name);
  return text;
}

void CStatusBarEx::RebuildAdRects()
{
  // Where the titles stand now: from the scroll rectangle's left, 50 pixels apart, clipped to the pane.
  m_aAdRects.clear();
  const CRect& pane = m_paneAd.m_rect;
  const int textLeft = pane.left + 5;
  const int right = pane.right - 5;
  int x = m_rectAdScroll.left;
  for (size_t i = 0; i < m_aAds.size() && i < m_aAdTitleWidths.size(); ++i) {
    const int t = m_aAdTitleWidths[i];
    if (x + t + kTitleGap > pane.left && x < right) {
      T_OrgAdvRect hit;
      hit.m_rect = CRect(std::max(x, textLeft), m_rectAdScroll.top + 1, std::min(x + t, right), m_rectAdScroll.bottom);
      // This is the position in m_aAds, not the advertisement's own m_iIndex; HitTestAd returns
      // it.
      hit.m_iIndex = (int)i;
      // A title whose gap alone is still in the pane ends up with left beyond right: with
      // pane.left 100, x 40 and width 50 the rectangle would run from 105 to 90 and is dropped.
      if (hit.m_rect.left < hit.m_rect.right) m_aAdRects.push_back(hit);
    }
    x += t + kTitleGap;
    if (x >= right) break;
  }
}

void CStatusBarEx::ScrollAdStrip()
{
  const CRect& pane = m_paneAd.m_rect;
  if (pane.IsRectEmpty()) return;
  // Without advertisements the rectangle is as wide as the pane, not the text, so the welcome
  // text's end is judged by m_iWelcomeWidth below.
  const int width = m_rectAdScroll.Width();
  m_rectAdScroll.OffsetRect(-1, 0);
  // The whole strip (or the welcome text) has left the pane: it starts again 10 pixels inside the right edge.
  const bool gone = m_aAds.empty() ? m_rectAdScroll.left + m_iWelcomeWidth < pane.left + 5
                                   : m_rectAdScroll.right <= pane.left;
  if (gone) {
    // The width is carried over so that the strip keeps its length: with a pane from 100 to 400
    // and a width of 230 it restarts at 390 to 620.
    m_rectAdScroll.left = pane.right - 10;
    m_rectAdScroll.right = m_rectAdScroll.left + width;
  }
}

void CStatusBarEx::DrawAdPane(CDC* pDC)
{
  const CRect& pane = m_paneAd.m_rect;
  if (!m_paneAd.m_pOwner || pane.Width() <= 0) return;
  // The frame: a light face with a thin border, the text in its inner part.
  DrawPaneBackground(pDC, CRect(pane.left, pane.top, pane.right + 10, pane.bottom));
  CRect frame(pane.left, pane.top + 2, pane.right, pane.bottom - 1);
  pDC->FillSolidRect(&frame, RGB(255, 255, 250));
  pDC->Draw3dRect(&frame, RGB(190, 190, 200), RGB(190, 190, 200));

  const CRect textRect(pane.left + 5, pane.top, pane.right - 5, pane.bottom);
  // The saved state brings back the clip region and text colour changed below, so that later
  // drawing is not confined to textRect.
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&textRect);
  pDC->SetTextColor(kAdTextColor);
  if (m_rectAdScroll.right > pane.left) {
    CRect r = m_rectAdScroll;
    r.right = pane.right - 5;
    r.top += 1;
    if (m_aAds.empty()) {
      CString text = GetWelcomeText();
      pDC->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER);
    } else {
      int x = r.left;
      for (size_t i = 0; i < m_aAds.size() && i < m_aAdTitleWidths.size(); ++i) {
        const int step = m_aAdTitleWidths[i] + kTitleGap;
        if (x + step > pane.left) {
          CRect t(x, r.top, r.right, r.bottom);
          CString title = m_aAds[i].m_StrTitle;
          pDC->DrawText(title, &t, DT_SINGLELINE | DT_VCENTER);
        }
        x += step;
        if (x >= r.right) break;
      }
    }
  }
  pDC->RestoreDC(saved);
  pDC->SetTextColor(RGB(0, 0, 0));
}
