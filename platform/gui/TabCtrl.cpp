/*
 * Runs a tab control on a container widget that holds a QTabBar and a frame for the display area.
 * The public item methods pack their arguments into TCM_ messages, and DefWindowProc carries those
 * out on the bar, so method calls and sent messages share one path. The tabs live in the bar
 * itself, with each item's lParam kept as tab data. Mouse presses go through PressFilter to
 * OnTabPress, which asks the parent before it changes the tab; other changes of the current tab
 * reach the parent through currentChanged. m_bQuiet silences that signal while the code itself
 * changes the bar.
 */
#include "platform/gui/TabCtrl.h"

#include <QFrame>
#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>

#include "platform/gui/ControlHost.h"
#include "platform/gui/QtBridge.h"

namespace {

// Null until the control has its widget, so callers that may run earlier, such as DefWindowProc,
// must check the result.
QTabBar* Bar(const CTabCtrl* c) { return c->GetWidget() ? c->GetWidget()->findChild<QTabBar*>() : nullptr; }

// Places the row of tabs along the top (or bottom) and the frame of the display area under it.
void Layout(QWidget* container, bool bottom)
{
  auto* bar = container->findChild<QTabBar*>();
  auto* frame = container->findChild<QFrame*>();
  if (!bar || !frame) return;
  const int w = container->width(), h = container->height();
  // The font's height plus 10 is a lower limit for the row, and the control's height caps it. With
  // a hint of 24, a font height of 16 and h = 200, row is 26 and the frame is 175 high,
  // overlapping the tabs by one pixel.
  const int row = std::min(h, std::max(bar->sizeHint().height(), bar->fontMetrics().height() + 10));
  bar->setGeometry(0, bottom ? h - row : 0, w, row);
  frame->setGeometry(0, bottom ? 0 : row - 1, w, std::max(0, h - row + 1));
  // The two overlap by a pixel, so the frame goes below and the tabs cover its edge.
  frame->lower();
}

// The tab row's mouse presses go to the control (TCN_SELCHANGING first).
class PressFilter : public QObject
{
public:
  PressFilter(QWidget* container, QObject* parent) : QObject(parent), m_container(container) {}

protected:
  bool eventFilter(QObject*, QEvent* e) override
  {
    if (e->type() != QEvent::MouseButtonPress) return false;
    // The control is looked up at the time of the press, so the filter holds no CTabCtrl pointer
    // that could outlive the object. Returning true keeps the press from QTabBar, which would
    // otherwise select the tab itself.
    auto* tabs = dynamic_cast<CTabCtrl*>(CWnd::FromWidget(m_container));
    return tabs && tabs->OnTabPress(static_cast<QMouseEvent*>(e));
  }

private:
  QWidget* m_container;
};

constexpr int kBorder = 2;  // between the tab row and the display area, and around it

// Sets the flag for one scope and then restores the former value instead of false, so nested uses
// do not end the outer silence early.
struct Quiet
{
  bool& flag;
  bool old;
  explicit Quiet(bool& f) : flag(f), old(f) { flag = true; }
  ~Quiet() { flag = old; }
};

}  // namespace

CTabCtrl::~CTabCtrl()
{
  // The window is destroyed here, while the object is still a CTabCtrl, because virtual calls made
  // from a base destructor would no longer reach this class's overrides.
  if (m_hWnd) DestroyWindow();
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  auto* container = new platform::ControlHost<QWidget>(this, pParentWnd->GetWidget());
  auto* frame = new QFrame(container);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* bar = new QTabBar(container);
  // The filter is a child of the bar and is deleted with it.
  bar->installEventFilter(new PressFilter(container, bar));
  bar->setShape((dwStyle & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
  bar->setExpanding(false);
  bar->setDrawBase(true);
  bar->setUsesScrollButtons(!(dwStyle & TCS_MULTILINE));
  if (!CreateControl(container, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  Layout(container, (dwStyle & TCS_BOTTOM) != 0);
  // Keyboard changes of the tab (the mouse is handled in OnWidgetEvent).
  platform::ConnectControl(this, bar, &QTabBar::currentChanged, [this](int) {
    // Set while OnTabPress or a TCM_ message changes the bar; those paths either notify the parent
    // themselves or stay silent.
    if (m_bQuiet) return;
    NMHDR nm;
    NotifyParent(&nm, TCN_SELCHANGE);
  });
  return TRUE;
}

BOOL CTabCtrl::OnWidgetEvent(QEvent* e)
{
  if (e->type() == QEvent::Resize) Layout(GetWidget(), (GetStyle() & TCS_BOTTOM) != 0);
  return FALSE;
}

bool CTabCtrl::OnTabPress(QMouseEvent* me)
{
  QTabBar* bar = Bar(this);
  const int hit = bar->tabAt(me->position().toPoint());
  // Presses with another button, beside the tabs or on the current tab change nothing here and go
  // on to QTabBar.
  if (me->button() != Qt::LeftButton || hit < 0 || hit == bar->currentIndex()) return false;
  // The parent's handler may destroy this control, so the handle is kept in a local and checked
  // before a member is used again.
  const HWND self = m_hWnd;
  NMHDR asking;
  // A refusal and a destroyed window both end with true: the press is used up and the bar keeps
  // its tab.
  if (NotifyParent(&asking, TCN_SELCHANGING) != 0 || !IsWindow(self)) return true;
  {
    // The inner block restores m_bQuiet before TCN_SELCHANGE goes out, so the parent's handler
    // runs with the normal flag, and nothing is written to the object after it.
    Quiet quiet(m_bQuiet);
    bar->setCurrentIndex(hit);
  }
  NMHDR changed;
  NotifyParent(&changed, TCN_SELCHANGE);
  return true;
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
  TCITEM item;
  item.mask = TCIF_TEXT;
  // The cast is needed because TCITEM also serves for reading text back; inserting only reads
  // through the pointer.
  item.pszText = const_cast<LPTSTR>(lpszItem);
  return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, LPARAM lParam)
{
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.lParam = lParam;
  return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem)
{
  return (LONG)SendMessage(TCM_INSERTITEM, (WPARAM)nItem, reinterpret_cast<LPARAM>(pTabCtrlItem));
}
BOOL CTabCtrl::DeleteItem(int nItem) { return (BOOL)SendMessage(TCM_DELETEITEM, (WPARAM)nItem); }
BOOL CTabCtrl::DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
int CTabCtrl::GetItemCount() const { return (int)const_cast<CTabCtrl*>(this)->SendMessage(TCM_GETITEMCOUNT); }
int CTabCtrl::GetCurSel() const { return (int)const_cast<CTabCtrl*>(this)->SendMessage(TCM_GETCURSEL); }
int CTabCtrl::SetCurSel(int nItem) { return (int)SendMessage(TCM_SETCURSEL, (WPARAM)nItem); }
int CTabCtrl::GetCurFocus() const { return (int)const_cast<CTabCtrl*>(this)->SendMessage(TCM_GETCURFOCUS); }
void CTabCtrl::SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, (WPARAM)nItem); }
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const
{
  return (BOOL)const_cast<CTabCtrl*>(this)->SendMessage(TCM_GETITEM, (WPARAM)nItem, reinterpret_cast<LPARAM>(pTabCtrlItem));
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem)
{
  return (BOOL)SendMessage(TCM_SETITEM, (WPARAM)nItem, reinterpret_cast<LPARAM>(pTabCtrlItem));
}
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
  return (BOOL)const_cast<CTabCtrl*>(this)->SendMessage(TCM_GETITEMRECT, (WPARAM)nItem, reinterpret_cast<LPARAM>(lpRect));
}
int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const
{
  return (int)const_cast<CTabCtrl*>(this)->SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo));
}
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) { SendMessage(TCM_ADJUSTRECT, (WPARAM)bLarger, reinterpret_cast<LPARAM>(lpRect)); }

LRESULT CTabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  QTabBar* bar = Bar(this);
  if (!bar) return CControlWnd::DefWindowProc(message, wParam, lParam);
  const int count = bar->count();
  // Going through LONG turns an index of -1, widened to WPARAM by the caller, back into -1, so the
  // range checks below reject it.
  const int index = (int)(LONG)wParam;
  switch (message) {
    case TCM_INSERTITEM: {
      const auto* item = reinterpret_cast<const TCITEM*>(lParam);
      if (!item || index < 0) return -1;
      // QTabBar makes the first tab inserted into an empty bar current and emits currentChanged;
      // the parent must not hear of that as a choice by the user.
      Quiet quiet(m_bQuiet);
      // An index past the end appends: with 3 tabs, index 10 becomes 3. The position returned is
      // the one the bar really used.
      const int at = bar->insertTab(std::min(index, count), (item->mask & TCIF_TEXT) && item->pszText ? platform::ToQString(item->pszText) : QString());
      bar->setTabData(at, QVariant::fromValue<qlonglong>((item->mask & TCIF_PARAM) ? (qlonglong)item->lParam : 0));
      // The row's height follows the bar's size hint, which the new tab may have changed.
      Layout(GetWidget(), (GetStyle() & TCS_BOTTOM) != 0);
      return at;
    }
    case TCM_DELETEITEM: {
      if (index < 0 || index >= count) return FALSE;
      // Removing the current tab makes the bar choose another one; the parent gets no notification
      // of it.
      Quiet quiet(m_bQuiet);
      bar->removeTab(index);
      return TRUE;
    }
    case TCM_DELETEALLITEMS: {
      Quiet quiet(m_bQuiet);
      while (bar->count()) bar->removeTab(0);
      return TRUE;
    }
    case TCM_GETITEMCOUNT: return count;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return bar->currentIndex();
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
      if (index < 0 || index >= count) return -1;
      const int old = bar->currentIndex();
      Quiet quiet(m_bQuiet);
      bar->setCurrentIndex(index);
      // The result is the tab that was current before; -1 can also mean that there was none.
      return old;
    }
    case TCM_GETITEM: {
      auto* item = reinterpret_cast<TCITEM*>(lParam);
      if (!item || index < 0 || index >= count) return FALSE;
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        const CString text = platform::FromQString(bar->tabText(index));
        // cchTextMax includes the closing zero: with room for 5, "General" is cut to "Gene" plus
        // the zero.
        const int n = std::min(text.GetLength(), item->cchTextMax - 1);
        wmemcpy(item->pszText, text.GetString(), (size_t)n);
        item->pszText[n] = 0;
      }
      if (item->mask & TCIF_PARAM) item->lParam = (LPARAM)bar->tabData(index).toLongLong();
      return TRUE;
    }
    case TCM_SETITEM: {
      const auto* item = reinterpret_cast<const TCITEM*>(lParam);
      if (!item || index < 0 || index >= count) return FALSE;
      // Fields whose mask bit is not set keep their former value.
      if ((item->mask & TCIF_TEXT) && item->pszText) bar->setTabText(index, platform::ToQString(item->pszText));
      if (item->mask & TCIF_PARAM) bar->setTabData(index, QVariant::fromValue<qlonglong>((qlonglong)item->lParam));
      return TRUE;
    }
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<LPRECT>(lParam);
      // The bar counts from its own corner; adding its position below gives coordinates of the
      // control, which matters when TCS_BOTTOM puts the row lower down.
      if (!r || index < 0 || index >= count) return FALSE;
      *r = platform::FromQRect(bar->tabRect(index).translated(bar->pos()));
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      // The point comes in the control's coordinates and is moved into the bar's before the
      // lookup.
      const int hit = bar->tabAt(QPoint(info->pt.x, info->pt.y) - bar->pos());
      info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
      return hit;
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<LPRECT>(lParam);
      if (!r) return 0;
      const int row = (count ? bar->tabRect(0).height() : bar->fontMetrics().height() + 8) + kBorder;
      const bool bottom = (GetStyle() & TCS_BOTTOM) != 0;
      // The sign turns one calculation into both directions. With tabs 24 high, row is 26, and a
      // control of (0, 0, 200, 100) gives the display area (2, 26, 198, 98); with wParam set the
      // same steps lead back from that area to the control.
      const int d = wParam ? -1 : 1;
      r->left += d * kBorder;
      r->right -= d * kBorder;
      if (bottom) {
        r->top += d * kBorder;
        r->bottom -= d * row;
      } else {
        r->top += d * row;
        r->bottom -= d * kBorder;
      }
      return 0;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}
