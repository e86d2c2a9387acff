#include "controls/DialogEx.h"

#include "platform/gui/DC.h"

CDialogEx::CDialogEx() = default;
CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}
CDialogEx::~CDialogEx() = default;
void CDialogEx::SetTitle(CString strTitle) { SetWindowText(strTitle); }
void CDialogEx::GetWindowRect(LPRECT lpRect) const { CWnd::GetWindowRect(lpRect); }
BOOL CDialogEx::IsIconic() const { return CWnd::IsIconic(); }
BOOL CDialogEx::IsZoomed() const { return CWnd::IsZoomed(); }
void CDialogEx::CenterWindow(CWnd* pAlternateOwner) { CWnd::CenterWindow(pAlternateOwner); }
CPoint CDialogEx::ScreenToWindow(CPoint ptScreen) const { return ptScreen; }
LRESULT CDialogEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return CDialog::WindowProc(message, wParam, lParam); }
LRESULT CDialogEx::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return CDialog::DefWindowProc(message, wParam, lParam); }
HBRUSH CDialogEx::OnCtlColor(CDC*, CWnd*, UINT) { return nullptr; }
void CDialogEx::ApplyControlColors() {}
QWidget* CDialogEx::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) { return CDialog::CreateHostWidget(parent, dwStyle, dwExStyle); }
int CDialogEx::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CDialog::OnCreate(lpCreateStruct); }
void CDialogEx::OnSize(UINT nType, int cx, int cy) { CDialog::OnSize(nType, cx, cy); }
void CDialogEx::OnPaint(CDC*) {}
void CDialogEx::OnTimer(UINT_PTR nIDEvent) { if (nIDEvent == DIALOGEX_RESERVED_TIMER) KillTimer(nIDEvent); }
void CDialogEx::OnNcPaint() {}
BOOL CDialogEx::OnNcActivate(BOOL bActive) { m_bActive = bActive; return TRUE; }
LRESULT CDialogEx::OnNcHitTest(CPoint) { return HTCLIENT; }
void CDialogEx::OnNcMouseMove(UINT, CPoint) {}
void CDialogEx::OnNcMouseLeave() {}
void CDialogEx::OnNcLButtonDown(UINT, CPoint) {}
void CDialogEx::OnNcLButtonUp(UINT, CPoint) {}
void CDialogEx::LayoutFrame() {}
void CDialogEx::RedrawFrame(const CRect*) {}
void CDialogEx::PaintFrame(CDC*, bool) {}
void CDialogEx::PaintButtons(CDC*) {}
void CDialogEx::PaintCaptionText(CDC*) {}
