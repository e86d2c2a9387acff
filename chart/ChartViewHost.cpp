#include "chart/ChartViewHost.h"

#include <algorithm>

#include "model/Merch.h"
#include "platform/gui/Wnd.h"

T_ChartAxisPiece& CChartAxisPieces::Next(int iKind, const CRect& rect, COLORREF clr, UINT nFormat)
{
  if (m_nCount == m_aPieces.size()) m_aPieces.emplace_back();
  T_ChartAxisPiece& piece = m_aPieces[m_nCount++];
  piece.iKind = iKind;
  piece.rect = CRect(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                     std::max(rect.top, rect.bottom));
  piece.clr = clr;
  piece.nFormat = nFormat;
  if (!piece.text.IsEmpty()) piece.text.Empty();
  return piece;
}

namespace {

// The view last found to be a host, and its host: a paint asks for the same view's host many times over. The host
// forgets itself when it goes, so the address of a view gone never answers for what is built there after it.
// UI thread only.
CWnd* s_pLastHostView = nullptr;
IChartViewHost* s_pLastHost = nullptr;

}  // namespace

IChartViewHost::~IChartViewHost()
{
  if (s_pLastHost == this) {
    s_pLastHostView = nullptr;
    s_pLastHost = nullptr;
  }
}

IChartViewHost* ChartViewHostOf(CWnd* pView)
{
  if (pView && pView == s_pLastHostView) return s_pLastHost;
  IChartViewHost* host = dynamic_cast<IChartViewHost*>(pView);
  if (host) {
    s_pLastHostView = pView;
    s_pLastHost = host;
  }
  return host;
}

COLORREF ChartViewColor(CWnd* pView, int nKey)
{
  if (IChartViewHost* host = ChartViewHostOf(pView)) return host->GetIoViewColor(nKey);
  return DefaultChartColor(nKey);
}

CFont* ChartViewFont(CWnd* pView, int nIndex)
{
  IChartViewHost* host = ChartViewHostOf(pView);
  return host ? host->GetIoViewFontObject(nIndex) : nullptr;
}

COLORREF DefaultChartColor(int nKey)
{
  // The sixteen guide-line colours of the default face, GuideLine1 first.
  static const COLORREF kGuideLines[16] = {0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xFFFF00, 0x0080FF,
                                           0x8080FF, 0xFF8080, 0x80FF80, 0x808080, 0x0000FF, 0xFF0000,
                                           0x008080, 0x800080, 0x808000, 0xC0C0C0};
  if (nKey >= ECC_GuideLine1 && nKey < ECC_GuideLine1 + 16) return kGuideLines[nKey - ECC_GuideLine1];
  switch (nKey) {
    case ECC_Background: return 0x000000;
    case ECC_Text: return 0xC0C0C0;
    case ECC_ChartAxisLine: return 0x0000A0;
    case 3:
    case 4: return 0xC0C0C0;  // axis texts
    case ECC_KLineRise: return 0x3C3CFF;
    case ECC_KLineKeep: return 0xFFFFFF;
    case ECC_KLineFall: return 0xFFFF54;
    case ECC_Rise: return 0x3C3CFF;
    case ECC_Keep: return 0xFFFFFF;
    case ECC_Fall: return 0x00E600;
    case ECC_Volume: return 0x00FFFF;
    case ECC_Amount: return 0x00FFFF;
    case ECC_Volume2: return 0xFF8000;
    case ECC_MouseCursor: return 0xFFFFFF;
    default: return 0xC0C0C0;
  }
}

CString IChartViewHost::GetMerchDisplayName(CMerch* pMerch) const { return pMerch ? pMerch->m_StrName : CString(); }
