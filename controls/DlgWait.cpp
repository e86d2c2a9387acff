/*
 * Shows a small frameless notice, drawn entirely while its background is erased. Escape and Enter
 * post WM_CLOSE; OnClose clears the owner's pointer and destroys the window, after which the
 * object deletes itself.
 */
#include "controls/DlgWait.h"

#include <QWidget>

#include <cwchar>

#include "common/Language.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"

namespace {

// Dialog units of the notice (214 x 116) at the dialog font's base units (6 x 13 pixels per 4 x 8).
const int kWaitWidth = 214 * 6 / 4;
// The fraction is dropped: 321 x 188 pixels (1508 / 8 = 188.5).
const int kWaitHeight = 116 * 13 / 8;

}  // namespace

CDlgWait::CDlgWait(CWnd* pParent, CDlgWait** ppSlot) : CDialog(IDD_DLG_WAIT, pParent), m_ppSlot(ppSlot)
{
  SetInitialSize(kWaitWidth, kWaitHeight);
}

CDlgWait::~CDlgWait()
{
  // Cleared only while it still points here, so a newer notice stored in the slot is kept.
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgWait::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
  if (!CDialog::Create(nIDTemplate, pParentWnd)) return FALSE;
  // A popup without a caption.
  ModifyStyle(WS_CAPTION | WS_SYSMENU, WS_POPUP);
  // Qt hides a widget when its window flags change, so the notice has to be shown after Create.
  if (QWidget* widget = GetWidget()) widget->setWindowFlag(Qt::FramelessWindowHint, true);
  return TRUE;
}

BOOL CDlgWait::OnEraseBkgnd(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, RGB(0, 0, 0));
  LOGFONT lf;
  lf.lfHeight = -12;
  lf.lfWeight = 580;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = 3;  // stroke precision
  const CString face = CLanguage::Instance()->GetText(L"dlgwait_99_0", L"宋体");
  std::wcsncpy(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = pDC->SelectObject(&font);
  pDC->SetTextColor(RGB(255, 0, 0));
  pDC->SetBkMode(TRANSPARENT);
  pDC->TextOut(rc.Width() / 2, rc.Height() / 2, CLanguage::Instance()->GetText(L"dlgwait_111_0", L"页面载入中..."));
  pDC->SelectObject(old);
  return TRUE;
}

void CDlgWait::OnPaint(CDC*)
{
  // Everything is drawn with the background.
}

BOOL CDlgWait::PreTranslateMessage(MSG* pMsg)
{
  // Posted, not sent: closing deletes this object, which must not happen while this method still
  // uses it.
  if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
    PostMessage(WM_CLOSE);
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgWait::OnClose()
{
  // The slot goes first, because DestroyWindow leads to the deletion of this object and no member
  // may be used after it.
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  DestroyWindow();
}

void CDlgWait::PostNcDestroy() { delete this; }
