#include "platform/gui/Button.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <type_traits>

#include "platform/gui/ControlHost.h"
#include "platform/gui/QtBridge.h"

namespace {

DWORD Type(DWORD style) { return style & BS_TYPEMASK; }
bool IsCheckType(DWORD type) { return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE; }
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// A Qt button whose clicks change the check state only as the button's style says.
template <class Base>
class ButtonHost : public platform::ControlHost<Base>
{
public:
  ButtonHost(CButton* owner, QWidget* parent) : platform::ControlHost<Base>(owner, parent) {}

protected:
  void nextCheckState() override
  {
    auto* button = static_cast<CButton*>(this->m_owner);
    const int next = button ? button->NextCheckOnClick() : -1;
    if (next < 0) return;
    ApplyCheck(next);
  }
  void ApplyCheck(int state)
  {
    if constexpr (std::is_base_of_v<QCheckBox, Base>)
      Base::setCheckState(state == BST_INDETERMINATE ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
    else
      Base::setChecked(state == BST_CHECKED);
  }
};

QAbstractButton* AsButton(QWidget* widget) { return qobject_cast<QAbstractButton*>(widget); }

}  // namespace

CButton::~CButton()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  QWidget* parent = pParentWnd->GetWidget();
  const DWORD type = Type(dwStyle);
  const bool pushLike = (dwStyle & BS_PUSHLIKE) != 0;
  QWidget* widget = nullptr;
  if (type == BS_GROUPBOX) {
    widget = new platform::ControlHost<QGroupBox>(this, parent);
  } else if (IsCheckType(type) && !pushLike) {
    auto* box = new ButtonHost<QCheckBox>(this, parent);
    box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
    widget = box;
  } else if (IsRadioType(type) && !pushLike) {
    auto* radio = new ButtonHost<QRadioButton>(this, parent);
    radio->setAutoExclusive(false);  // groups follow WS_GROUP, see OnClicked
    widget = radio;
  } else {
    auto* push = new ButtonHost<QPushButton>(this, parent);
    push->setCheckable(IsCheckType(type) || IsRadioType(type));
    push->setAutoDefault(false);
    push->setDefault(type == BS_DEFPUSHBUTTON);
    widget = push;
  }
  if (!CreateControl(widget, lpszCaption, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  if (auto* button = AsButton(widget))
    platform::ConnectControl(this, button, &QAbstractButton::clicked, [this](bool) { OnClicked(); });
  return TRUE;
}

bool CButton::IsOwnerDrawn() const { return Type(GetStyle()) == BS_OWNERDRAW; }

UINT CButton::GetCtlColorType() const
{
  const DWORD type = Type(GetStyle());
  return IsCheckType(type) || IsRadioType(type) || type == BS_GROUPBOX ? CTLCOLOR_STATIC : CTLCOLOR_BTN;
}

int CButton::NextCheckOnClick() const
{
  const int now = GetCheck();
  switch (Type(GetStyle())) {
    case BS_AUTOCHECKBOX: return now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    case BS_AUTO3STATE: return now == BST_UNCHECKED ? BST_CHECKED : now == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED;
    case BS_AUTORADIOBUTTON: return BST_CHECKED;
    default: return -1;
  }
}

void CButton::OnClicked()
{
  const HWND self = m_hWnd;
  if (Type(GetStyle()) == BS_AUTORADIOBUTTON && GetCheck() == BST_CHECKED) {
    // The other automatic radio buttons of the group go off.
    for (CWnd* w = GetGroupStart(this); w; w = GetNextSibling(w)) {
      if (w != GetGroupStart(this) && (w->GetStyle() & WS_GROUP)) break;
      auto* other = dynamic_cast<CButton*>(w);
      if (other && other != this && Type(other->GetStyle()) == BS_AUTORADIOBUTTON) other->SetCheck(BST_UNCHECKED);
    }
  }
  if (IsWindow(self)) NotifyCommand(BN_CLICKED);
}

int CButton::GetCheck() const { return (int)const_cast<CButton*>(this)->SendMessage(BM_GETCHECK); }
void CButton::SetCheck(int nCheck) { SendMessage(BM_SETCHECK, (WPARAM)nCheck); }
UINT CButton::GetState() const { return (UINT)const_cast<CButton*>(this)->SendMessage(BM_GETSTATE); }
void CButton::SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, (WPARAM)bHighlight); }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

void CButton::FillDrawItem(DRAWITEMSTRUCT& dis) const
{
  CControlWnd::FillDrawItem(dis);
  dis.CtlType = ODT_BUTTON;
  if (auto* button = AsButton(GetWidget()))
    if (button->isDown()) dis.itemState |= ODS_SELECTED;
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  QAbstractButton* button = AsButton(GetWidget());
  const DWORD type = Type(GetStyle());
  switch (message) {
    case BM_GETCHECK: {
      if (!button || !button->isCheckable() || type == BS_OWNERDRAW) return BST_UNCHECKED;
      if (auto* box = qobject_cast<QCheckBox*>(button))
        return box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
      return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    }
    case BM_SETCHECK: {
      if (!button || !button->isCheckable() || type == BS_OWNERDRAW) return 0;
      const QSignalBlocker quiet(button);
      if (auto* box = qobject_cast<QCheckBox*>(button)) {
        const bool third = wParam == BST_INDETERMINATE && box->isTristate();
        box->setCheckState(third ? Qt::PartiallyChecked : wParam ? Qt::Checked : Qt::Unchecked);
      } else {
        button->setChecked(wParam == BST_CHECKED);
      }
      return 0;
    }
    case BM_GETSTATE: {
      UINT state = (UINT)DefWindowProc(BM_GETCHECK, 0, 0);
      if (button && button->isDown()) state |= BST_PUSHED;
      if (GetWidget() && GetWidget()->hasFocus()) state |= BST_FOCUS;
      return state;
    }
    case BM_SETSTATE:
      if (button) button->setDown(wParam != 0);
      return 0;
    case BM_CLICK:
      if (button && button->isEnabled()) button->click();
      return 0;
    case BM_SETSTYLE: {
      ModifyStyle(0xFFFF, (DWORD)wParam & 0xFFFF);
      if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(Type((DWORD)wParam) == BS_DEFPUSHBUTTON);
      if (lParam) Invalidate();
      return 0;
    }
    case BM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP) return 0;
      const HBITMAP old = m_hBitmap;
      m_hBitmap = reinterpret_cast<HBITMAP>(lParam);
      const CBitmap* bitmap = m_hBitmap ? CBitmap::FromHandle(m_hBitmap) : nullptr;
      if (button) {
        const QImage* image = bitmap ? bitmap->GetImage() : nullptr;
        button->setIcon(image && !image->isNull() ? QIcon(QPixmap::fromImage(*image)) : QIcon());
        if (image) button->setIconSize(image->size());
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_hBitmap) : 0;
    case WM_SETTEXT:
      if (auto* group = qobject_cast<QGroupBox*>(GetWidget())) {
        const LRESULT result = CControlWnd::DefWindowProc(message, wParam, lParam);
        group->setTitle(platform::ToQString(reinterpret_cast<LPCTSTR>(lParam)));
        return result;
      }
      return CControlWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}
