#include "platform/gui/ClientDC.h"

#include "platform/gui/WndHost.h"

CClientDC::CClientDC(CWnd* pWnd)
{
  if (!pWnd || !pWnd->m_hWnd || !pWnd->GetWidget()) return;
  m_surface = platform::WndAccess::SharedSurface(pWnd);
  if (!m_surface) return;
  m_hWnd = pWnd->m_hWnd;
  m_surface->Fit(pWnd->GetWidget()->size(), pWnd->GetBackgroundColor());
  AttachImage(&m_surface->image);
}

CClientDC::~CClientDC()
{
  DeleteDC();
  if (CWnd* wnd = m_hWnd ? CWnd::FromHandle(m_hWnd) : nullptr) platform::WndAccess::FlushSurface(wnd);
}

void CClientDC::ShowDrawn(LPCRECT lpRect)
{
  if (CWnd* wnd = m_hWnd ? CWnd::FromHandle(m_hWnd) : nullptr) platform::WndAccess::FlushSurface(wnd, lpRect);
}
