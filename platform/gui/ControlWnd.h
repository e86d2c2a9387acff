#pragma once
// CControlWnd: what every control class (CStatic, CButton, CEdit, ...) shares. A control is a child window
// whose hosting widget is a Qt control; the control keeps the Qt control's own look and behaviour and adds
// the window's side:
//
// - Notifications go to the parent as WM_COMMAND (code in the high word of wParam, the control's handle in
//   lParam) or WM_NOTIFY (an NMHDR with the control's handle and id). The parent's CWnd::OnCommand and
//   OnNotify offer each one to the control's own OnChildNotify first (the class library's reflected
//   notifications); TRUE there keeps it from the parent's handlers.
// - Colours: before the Qt control paints, the parent gets WM_CTLCOLOR<kind> (wParam the CDC*, lParam the
//   control's handle); its OnCtlColor passes it on to the control's own CtlColor (reflection). A brush
//   answer paints the control's background with that brush (a hollow brush leaves it transparent) and its
//   text in the DC's text colour; without an answer the Qt control keeps its own colours.
// - Painting: WM_ERASEBKGND and WM_PAINT reach the control with a DC over a picture that starts as what
//   lies under the control in the parent's picture. A handler that draws and does not call Default()
//   replaces the Qt control's painting; one that calls Default() leaves it to the Qt control. Owner-drawn
//   controls (BS_OWNERDRAW, SS_OWNERDRAW) paint by WM_DRAWITEM to the parent, whose OnDrawItem passes it
//   on to the control's own DrawItem.
// - Control messages (BM_SETCHECK, EM_SETSEL, ...) are handled in the classes' DefWindowProc, so a derived
//   class's message handler for them runs first; the member functions send those messages.
//
// Text positions of the plain controls (edits, list and combo boxes) count characters (wchar_t units of
// CString), also outside the basic plane.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/CommCtrl.h"
#include "platform/gui/GdiObject.h"
#include "platform/gui/Wnd.h"

class QEvent;

namespace platform {
class ControlAccess;
struct ControlState;
}  // namespace platform

class CControlWnd : public CWnd
{
public:
  CControlWnd();
  ~CControlWnd() override;

  // Reflection: the control's own look at the notifications and colour and drawing requests it sends
  // its parent. The default routes WM_CTLCOLOR* to CtlColor, WM_DRAWITEM to DrawItem and WM_MEASUREITEM
  // to MeasureItem and takes nothing else.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Reflected WM_CTLCOLOR: a brush (and the DC's text colour) for the control, or nullptr.
  virtual HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) { return nullptr; }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {}
  // Called once the control's window exists, before it is shown to the program's handlers.
  virtual void PreSubclassWindow() {}

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The WM_CTLCOLOR kind this control asks for (CTLCOLOR_STATIC, CTLCOLOR_EDIT, ...).
  virtual UINT GetCtlColorType() const { return CTLCOLOR_STATIC; }
  // True while the control is drawn through DrawItem instead of its Qt control.
  virtual bool IsOwnerDrawn() const { return false; }

protected:
  // Makes the Qt control (created by the class, parented to the parent's widget) this control's window:
  // WM_CREATE, the text, placement and visibility as for any child window. Deletes the widget on failure.
  BOOL CreateControl(QWidget* widget, LPCTSTR lpszText, DWORD dwStyle, DWORD dwExStyle, const RECT& rect,
                     CWnd* pParentWnd, UINT nID);
  // WM_COMMAND with the code to the parent.
  void NotifyCommand(UINT code);
  // WM_NOTIFY to the parent; fills the header's window, id and code.
  LRESULT NotifyParent(NMHDR* pHeader, UINT code);
  // The owner-draw record of the whole control for WM_DRAWITEM.
  virtual void FillDrawItem(DRAWITEMSTRUCT& dis) const;
  // The control's share of its widget's Qt events beyond the window messages (signals are connected in
  // the classes); TRUE consumes the event.
  virtual BOOL OnWidgetEvent(QEvent* e) { return FALSE; }
  // The same for the viewport of a scrolling control (list, tree, rich edit), after its mouse messages.
  virtual BOOL OnViewportEvent(QEvent* e) { return FALSE; }
  // DefWindowProc(WM_PAINT) with a DC of the program's own (a memory DC): draws what the Qt control shows
  // into it. FALSE where the control cannot.
  virtual BOOL PaintNative(CDC* pDC) { return FALSE; }
  // The widget, as the class's Qt type.
  template <class W>
  W* Widget() const
  {
    return static_cast<W*>(GetWidget());
  }

private:
  friend class platform::ControlAccess;
  std::unique_ptr<platform::ControlState> m_state;
};

// Dialog groups (radio buttons): the first window of the group a control belongs to (the nearest sibling
// window at or before it with WS_GROUP, else the first sibling window), and the sibling window that
// follows a window in its parent's order (nullptr after the last).
CWnd* GetGroupStart(CWnd* pCtrl);
CWnd* GetNextSibling(CWnd* pWnd);
