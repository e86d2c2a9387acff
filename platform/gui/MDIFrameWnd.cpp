/*
 * Builds a main window whose Qt parts (menu bar, a column with a dock area, a page area, a status
 * bar) act as one CWnd frame, and turns Qt's signals into window messages. CreateHostWidget makes
 * the widgets and stores them in Impl; until then the pointers there are null, which is why many
 * methods test them first. A page activation reported by the page area arrives in OnPageActivated,
 * which tells the old and new page and then picks the menu to show. Menu choices and accelerator
 * keys become WM_COMMAND on the frame, and OnCommand offers each to the active page before the
 * frame. Layout runs from outside in: the Qt column is settled first, then the frame layout places
 * the page area inside the dock area.
 */
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestHooks.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariant>
#include <QWindow>

#include <cmath>
#include <map>

#include "platform/gui/DC.h"
#include "platform/gui/MDIChildWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Picture.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/ReBar.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WndHost.h"
#include "platform/gui/WndInternal.h"

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)

namespace {

// Keeps a page frame's show state as the frame announces it (platform::detail::ShowState).
class AnnounceShowState : public QObject
{
public:
  explicit AnnounceShowState(QObject* parent) : QObject(parent) {}

protected:
  // Copies the state when the change event is delivered, so the property follows what the
  // sub-window has announced. Returning false lets the sub-window handle the event as well.
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (e->type() == QEvent::WindowStateChange)
      if (auto* sub = qobject_cast<QMdiSubWindow*>(watched))
        sub->setProperty(platform::detail::kAnnouncedShowState, (int)sub->windowState());
    return false;
  }
};

// Lays the frame out again whenever the dock area changes size.
class DockAreaFilter : public QObject
{
public:
  DockAreaFilter(CMDIFrameWnd* frame, QObject* parent) : QObject(parent), m_frame(frame) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    // The filter is installed while the host widget is still being built, so resizes that come
    // before the frame has its handle are passed over.
    if (e->type() == QEvent::Resize && m_frame->m_hWnd) m_frame->RecalcLayout();
    return false;
  }

private:
  CMDIFrameWnd* m_frame;
};

// Paints the page area's background through the window that subclassed it.
class ClientPaintFilter : public QObject
{
public:
  ClientPaintFilter(HWND client, QObject* parent) : QObject(parent), m_client(client) {}

protected:
  // Returning true replaces the area's own painting. When the client window no longer exists the
  // filter returns false and the area paints its plain background itself.
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (e->type() != QEvent::Paint) return false;
    CWnd* client = CWnd::FromHandle(m_client);
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (!client || !viewport) return false;
    // At the screen's density, as every window picture.
    QImage picture;
    platform::FitPicture(&picture, viewport->size(), viewport->devicePixelRatioF(),
                         platform::ToQColor(GetSysColor(COLOR_APPWORKSPACE)));
    // With no picture there is nothing to draw on. The paint still counts as handled, so the
    // area's own background does not appear for it.
    if (picture.isNull()) return true;
    {
      // The inner block ends the DC's life before the painter below reads the picture it was
      // attached to.
      CDC dc;
      dc.AttachImage(&picture);
      // wParam carries the address of the CDC object, not an HDC, and it is valid only during the
      // call. Erasing comes first so that WM_PAINT draws over the background; that handler may
      // destroy the window, hence the IsWindow test before the second message.
      client->SendMessage(WM_ERASEBKGND, (WPARAM)&dc, 0);
      if (IsWindow(m_client)) client->SendMessage(WM_PAINT, (WPARAM)&dc, 0);
    }
    QPainter p(viewport);
    p.drawImage(0, 0, picture);
    return true;
  }

private:
  // Kept as a handle and looked up at each paint, so that a client window destroyed in the
  // meantime is noticed instead of being reached through a stale pointer.
  HWND m_client;
};

}  // namespace

// The Qt widgets belong to the host window through their parents, so the destructor of the frame
// frees only this struct.
struct CMDIFrameWnd::Impl
{
  QMainWindow* window = nullptr;
  QMenuBar* menuBar = nullptr;
  QWidget* central = nullptr;
  QVBoxLayout* layout = nullptr;
  QWidget* dockArea = nullptr;  // the dock bars around the page area
  QMdiArea* mdi = nullptr;
  QStatusBar* statusBar = nullptr;
  QLabel* message = nullptr;
  std::vector<QLabel*> indicators;
  // The CWnd pointers for bars and corner are not owned. Replacing a top or bottom bar still calls
  // the old one to take its widget out of the layout, so the old object must exist until then.
  CWnd* topBar = nullptr;
  CWnd* bottomBar = nullptr;
  CWnd* statusBarWnd = nullptr;  // the frame's own status bar (the bottom bar), else the built-in line
  CWnd* corner = nullptr;
  QWidget* cornerBox = nullptr;  // holds the corner window; its layout gives the bar a size hint
  // The pop-ups of the bar's items, filled from their CMenus each time they open.
  std::vector<QPointer<QMenu>> built;
};

CMDIFrameWnd::CMDIFrameWnd() : m_pImpl(new Impl) { SetBackgroundColor(GetSysColor(COLOR_APPWORKSPACE)); }

CMDIFrameWnd::~CMDIFrameWnd()
{
  // Destroyed here, while the object is still a frame.
  if (m_hWnd) DestroyWindow();
  // Freed last, because destroying the window can still call methods that read it.
  delete m_pImpl;
}

QWidget* CMDIFrameWnd::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD /*dwExStyle*/)
{
  auto* window = new platform::WndHost<QMainWindow>(this, parent);
  Qt::WindowFlags flags = Qt::Window;
  // A frame without WS_CAPTION gets no system title bar or border.
  if (!(dwStyle & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
  window->setWindowFlags(flags);
  window->setMouseTracking(true);
  m_pImpl->window = window;

  m_pImpl->menuBar = new QMenuBar(window);
  // Keeps the bar inside the window on every platform; the item rectangles and the corner window
  // depend on that.
  m_pImpl->menuBar->setNativeMenuBar(false);
  window->setMenuBar(m_pImpl->menuBar);
  // Every command chosen on the bar or in one of its pop-ups (sub-menus included) reaches the bar.
  // (The frame is found through the window widget: the bar may outlive the frame object briefly.)
  QMenuBar* bar = m_pImpl->menuBar;
  // The command is posted, not sent, so its handler runs after the menu code has returned and may
  // rebuild the bar or close the frame. The high word 0 marks a menu command: id 0x8003 gives
  // wParam 0x00008003. An action without data has no command and is ignored.
  QObject::connect(bar, &QMenuBar::triggered, bar, [bar](QAction* action) {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromWidget(bar->window()));
    if (frame && action->data().isValid())
      ::PostMessage(frame->m_hWnd, WM_COMMAND, MAKEWPARAM((WORD)action->data().toULongLong(), 0), 0);
  });
  // Shows the prompt of the command under the pointer in the message line. Items that open a
  // sub-menu have none; the idle text returns when a pop-up of the bar closes.
  QObject::connect(bar, &QMenuBar::hovered, bar, [bar](QAction* action) {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromWidget(bar->window()));
    if (!frame || !action->data().isValid() || action->menu()) return;
    CString prompt;
    frame->GetMessageString((UINT)action->data().toULongLong(), prompt);
    frame->SetMessageText(prompt);
  });

  m_pImpl->central = new QWidget(window);
  m_pImpl->layout = new QVBoxLayout(m_pImpl->central);
  m_pImpl->layout->setContentsMargins(0, 0, 0, 0);
  m_pImpl->layout->setSpacing(0);
  m_pImpl->dockArea = new QWidget(m_pImpl->central);
  m_pImpl->dockArea->installEventFilter(new DockAreaFilter(this, m_pImpl->dockArea));
  // The page area is in no layout: it is a plain child of the dock area, and RepositionClient
  // gives it its rectangle, so that dock bars can take space around it.
  m_pImpl->mdi = new QMdiArea(m_pImpl->dockArea);
  m_pImpl->mdi->setBackground(platform::ToQColor(GetSysColor(COLOR_APPWORKSPACE)));
  // Found through the widget, as for the bar: the page area may outlive the frame object while it is
  // deleted later, and its pages going then still announce an activation.
  QMdiArea* area = m_pImpl->mdi;
  QObject::connect(area, &QMdiArea::subWindowActivated, area, [area](QMdiSubWindow* sub) {
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromWidget(area->window()))) frame->OnPageActivated(sub);
  });
  // Stretch 1 gives the dock area all the height that the top and bottom bars, added with stretch
  // 0, leave over.
  m_pImpl->layout->addWidget(m_pImpl->dockArea, 1);
  window->setCentralWidget(m_pImpl->central);

  m_pImpl->statusBar = new QStatusBar(window);
  m_pImpl->message = new QLabel(m_pImpl->statusBar);
  m_pImpl->statusBar->addWidget(m_pImpl->message, 1);
  window->setStatusBar(m_pImpl->statusBar);
  return window;
}

// Centres a 1024 x 700 window on the screen. On 1920 x 1080 it starts at (448, 190); on 800 x 600
// both differences are negative and it starts at (0, 0), so the caption stays reachable.
BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, LPCTSTR lpszTitle)
{
  m_nIDResource = nIDResource;
  if (lpszTitle) SetTitle(lpszTitle);
  const int cx = 1024, cy = 700;
  const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - cx) / 2);
  const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - cy) / 2);
  return CreateEx(0, nullptr, GetTitle(), dwDefaultStyle & ~WS_CHILD, CRect(x, y, x + cx, y + cy), pParentWnd, 0);
}

// Sets the menu shown for pages that have none of their own. The active page's menu still wins,
// and the bar is rebuilt even when the menu shown stays the same.
void CMDIFrameWnd::SetMenu(CMenu* pMenu)
{
  m_pMenuDefault = pMenu;
  auto* page = dynamic_cast<CMDIChildWnd*>(MDIGetActive());
  m_pMenu = page && page->GetPageMenu() ? page->GetPageMenu() : pMenu;
  RebuildMenuBar();
}

void CMDIFrameWnd::OnUpdateFrameMenu()
{
  auto* page = dynamic_cast<CMDIChildWnd*>(MDIGetActive());
  CMenu* show = page && page->GetPageMenu() ? page->GetPageMenu() : m_pMenuDefault;
  // Switching between pages that share a menu leaves the bar alone. Items changed inside the same
  // CMenu therefore need DrawMenuBar to show.
  if (show == m_pMenu) return;
  m_pMenu = show;
  RebuildMenuBar();
}

void CMDIFrameWnd::DrawMenuBar() { RebuildMenuBar(); }

void CMDIFrameWnd::RebuildMenuBar()
{
  QMenuBar* bar = m_pImpl->menuBar;
  if (!bar) return;
  QWidget* corner = bar->cornerWidget(Qt::TopRightCorner);
  bar->clear();
  // The pop-ups are deleted later because a rebuild can start from a handler that one of them is
  // still running. The QPointer entries turn null for pop-ups that have already gone.
  for (QPointer<QMenu>& old : m_pImpl->built)
    if (old) old->deleteLater();
  m_pImpl->built.clear();
  if (corner) bar->setCornerWidget(corner, Qt::TopRightCorner);
  const HMENU hBar = m_pMenu ? m_pMenu->m_hMenu : nullptr;
  bar->setProperty("qlnxMenu", QVariant::fromValue<qulonglong>((uintptr_t)hBar));
  if (!m_pMenu) return;
  const HWND self = m_hWnd;
  const int count = m_pMenu->GetMenuItemCount();
  bool ownerDraw = false;
  for (int i = 0; i < count; ++i) ownerDraw = ownerDraw || platform::IsOwnerDrawItem(hBar, i);
  // The style is touched only when the need for owner drawing changes; nullptr gives the bar the
  // application's style again.
  if (ownerDraw != bar->property("qlnxOwnerDraw").toBool()) {
    bar->setProperty("qlnxOwnerDraw", ownerDraw);
    bar->setStyle(ownerDraw ? platform::OwnerDrawMenuStyle() : nullptr);
  }
  // One entry per menu position, so that built[i] belongs to item i; positions without a pop-up
  // stay null. The max guards against a negative count from a failed query.
  m_pImpl->built.resize(std::max(0, count));
  int popupIndex = 0;
  for (int i = 0; i < count; ++i) {
    CString text;
    m_pMenu->GetMenuString(i, text, MF_BYPOSITION);
    const UINT id = m_pMenu->GetMenuItemID(i);
    if (id == 0) continue;  // separator
    QAction* action = nullptr;
    // GetMenuItemID answers -1 for an item that opens a pop-up. If its sub-menu cannot be found,
    // an empty pop-up takes the place, and the IsMenu test below keeps it from being filled.
    if (id == (UINT)-1) {
      CMenu* sub = m_pMenu->GetSubMenu(i);
      const HMENU hSub = sub ? sub->m_hMenu : nullptr;
      QMenu* popup = sub ? platform::BuildQMenu(*sub, bar, self) : new QMenu(bar);
      popup->setTitle(platform::ToQString(text));
      m_pImpl->built[i] = popup;
      action = bar->addMenu(popup);
      // The pop-up may close after the frame's window is gone, so the handle is tested before any
      // member is used.
      QObject::connect(popup, &QMenu::aboutToHide, popup, [this, self] {
        if (!IsWindow(self)) return;
        CString idle;
        GetMessageString(AFX_IDS_IDLEMESSAGE, idle);
        SetMessageText(idle);
      });
      // WM_INITMENUPOPUP first (the update handlers, the menu's own preparation), then the items.
      const UINT index = (UINT)popupIndex;
      // Everything the pop-up shows is refreshed at each opening. The tests are repeated after
      // WM_INITMENUPOPUP because its handlers may destroy the window or the menu.
      QObject::connect(popup, &QMenu::aboutToShow, popup, [self, popup, hSub, index] {
        if (!IsWindow(self) || !IsMenu(hSub)) return;
        ::SendMessage(self, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hSub), MAKELPARAM(index, FALSE));
        if (IsWindow(self) && IsMenu(hSub)) platform::FillQMenu(popup, hSub, self);
      });
      ++popupIndex;
    } else {
      action = bar->addAction(platform::ToQString(text));
      action->setData(QVariant::fromValue<qulonglong>(id));
      action->setToolTip(platform::ToQString(GetTitle()));
    }
    platform::BindMenuAction(action, hBar, i);
    // Applies to pop-up titles as well as plain commands; either flag, grayed or disabled, is
    // enough to disable the item.
    action->setEnabled(!(m_pMenu->GetMenuState(i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)));
  }
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
  // The update handlers decide what the pop-up's items show.
  if (pPopupMenu && !bSysMenu) UpdateMenuItems(pPopupMenu);
}

BOOL CMDIFrameWnd::GetMenuBarItemRect(int nPos, CRect* pRect) const
{
  QMenuBar* bar = m_pImpl->menuBar;
  if (!bar || !pRect || nPos < 0) return FALSE;
  for (QAction* action : bar->actions()) {
    // Items are matched by their stored menu position, not by their place in the action list,
    // since separators get no action. A missing property would read as 0 and pass for position 0,
    // hence the isValid test.
    if (action->property("qlnxMenuPos").toInt() != nPos || !action->property("qlnxMenuPos").isValid()) continue;
    QRect r = bar->actionGeometry(action);
    // An item that the bar does not lay out has an empty rectangle and counts as not found.
    if (r.isEmpty()) return FALSE;
    // Moves the rectangle to screen coordinates and keeps its size; RedrawMenuBarArea maps the
    // other way.
    r.moveTopLeft(bar->mapToGlobal(r.topLeft()));
    *pRect = platform::FromQRect(r);
    return TRUE;
  }
  return FALSE;
}

void CMDIFrameWnd::RedrawMenuBarArea(const CRect& screenRect)
{
  QMenuBar* bar = m_pImpl->menuBar;
  if (!bar) return;
  QRect r = platform::ToQRect(screenRect);
  r.moveTopLeft(bar->mapFromGlobal(r.topLeft()));
  bar->update(r);
}

void CMDIFrameWnd::UpdateMenuItems(CMenu* pMenu)
{
  platform::UpdateMenuItems(pMenu, [this](CCmdUI* ui) { return OnUpdateCmdUI(ui); });
}

void CMDIFrameWnd::SetMenuBarCornerWnd(CWnd* pWnd)
{
  QMenuBar* bar = m_pImpl->menuBar;
  if (!bar) return;
  m_pImpl->corner = pWnd;
  if (!m_pImpl->cornerBox) {
    m_pImpl->cornerBox = new QWidget(bar);
    auto* layout = new QHBoxLayout(m_pImpl->cornerBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  QWidget* box = m_pImpl->cornerBox;
  if (pWnd && pWnd->GetWidget()) {
    // The box takes over as parent of the window's widget. Changing the parent hides a widget in
    // Qt, so it has to be shown again.
    pWnd->GetWidget()->setParent(box);
    box->layout()->addWidget(pWnd->GetWidget());
    pWnd->GetWidget()->show();
    bar->setCornerWidget(box, Qt::TopRightCorner);
    box->show();
  } else {
    // takeAt hands over the layout item, not the widget. Deleting it leaves the corner window's
    // widget alive as a child of the hidden box.
    if (QLayoutItem* item = box->layout()->takeAt(0)) delete item;
    bar->setCornerWidget(nullptr, Qt::TopRightCorner);
    box->hide();
  }
}

CRect CMDIFrameWnd::GetMenuBarLastItemRect() const
{
  QMenuBar* bar = m_pImpl->menuBar;
  if (!bar || bar->actions().isEmpty()) return CRect(0, 0, 0, 0);
  QRect r = bar->actionGeometry(bar->actions().last());
  r.moveTopLeft(bar->mapToGlobal(r.topLeft()));
  return platform::FromQRect(r);
}

// Puts the bar above the dock area, at index 0. The previous bar only leaves the layout: its
// widget remains a child of the central widget.
void CMDIFrameWnd::SetTopBar(CWnd* pBar)
{
  if (m_pImpl->topBar && m_pImpl->topBar->GetWidget()) m_pImpl->layout->removeWidget(m_pImpl->topBar->GetWidget());
  m_pImpl->topBar = pBar;
  if (pBar && pBar->GetWidget()) {
    pBar->GetWidget()->setParent(m_pImpl->central);
    m_pImpl->layout->insertWidget(0, pBar->GetWidget(), 0);
    pBar->GetWidget()->show();
  }
}

void CMDIFrameWnd::SetBottomBar(CWnd* pBar)
{
  if (m_pImpl->bottomBar && m_pImpl->bottomBar->GetWidget())
    m_pImpl->layout->removeWidget(m_pImpl->bottomBar->GetWidget());
  m_pImpl->bottomBar = pBar;
  if (pBar && pBar->GetWidget()) {
    // Read before setParent, which hides the widget. A bar the program had hidden thus stays
    // hidden, while one that was showing is shown again.
    const bool hidden = pBar->GetWidget()->isHidden();
    pBar->GetWidget()->setParent(m_pImpl->central);
    m_pImpl->layout->addWidget(pBar->GetWidget(), 0);
    if (!hidden) pBar->GetWidget()->show();
  }
}

// The rebar arranges its bands first because their height decides the top bar's. invalidate and
// activate then make Qt lay out the column at once, so the dock area has its new size before the
// base class works with it. That resize may call this method again through DockAreaFilter.
void CMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
  if (auto* rebar = dynamic_cast<CReBar*>(m_pImpl->topBar)) rebar->LayoutBands();
  if (m_pImpl->layout) {
    m_pImpl->layout->invalidate();
    m_pImpl->layout->activate();
  }
  CFrameWnd::RecalcLayout(bNotify);
}

QWidget* CMDIFrameWnd::DockAreaWidget() const { return m_pImpl->dockArea; }

void CMDIFrameWnd::RepositionClient(const CRect& rect)
{
  if (m_pImpl->mdi) m_pImpl->mdi->setGeometry(platform::ToQRect(rect));
}

// After this the widget belongs to the returned sub-window. On nullptr nothing was taken over, and
// CMDIChildWnd::Create deletes the widget itself.
QWidget* CMDIFrameWnd::AddChildFrame(CMDIChildWnd* /*pChild*/, QWidget* widget)
{
  if (!m_pImpl->mdi || !widget) return nullptr;
  // The page draws its own caption and frame: the area's frame around it has none.
  QMdiSubWindow* sub = m_pImpl->mdi->addSubWindow(widget, Qt::SubWindow | Qt::FramelessWindowHint);
  // The page's window decides when it goes; the sub-window only follows it.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  // Gives the property a value from the start; the filter updates it only when the state changes.
  sub->setProperty(platform::detail::kAnnouncedShowState, (int)sub->windowState());
  sub->installEventFilter(new AnnounceShowState(sub));
  return sub;
}

void CMDIFrameWnd::RemoveChildFrame(QWidget* subWindow)
{
  auto* sub = qobject_cast<QMdiSubWindow*>(subWindow);
  // A sub-window that is no longer in the area is ignored, so a second removal does nothing.
  if (!m_pImpl->mdi || !sub || !m_pImpl->mdi->subWindowList().contains(sub)) return;
  // A maximised page hands its state on: the page that comes up after it is maximised too, as the pages of
  // the area are all shown maximised or all not.
  const bool maximized = sub->isMaximized();
  // Removing does not delete the sub-window; CMDIChildWnd::OnDestroy does that later. The
  // maximised state had to be read first, since it describes the page while it is still in the
  // area.
  m_pImpl->mdi->removeSubWindow(sub);
  QMdiSubWindow* next = m_pImpl->mdi->activeSubWindow();
  // Without another page to activate, the area reports none.
  if (!next) OnPageActivated(nullptr);
  if (next && maximized && !next->isMaximized()) next->showMaximized();
}

void CMDIFrameWnd::MDIMaximize(CWnd* pPage)
{
  if (!m_pImpl->mdi || !pPage) return;
  for (QMdiSubWindow* sub : m_pImpl->mdi->subWindowList())
    if (sub->widget() == pPage->GetWidget()) sub->showMaximized();
}

void CMDIFrameWnd::MDIRestore(CWnd* pPage)
{
  if (!m_pImpl->mdi || !pPage) return;
  for (QMdiSubWindow* sub : m_pImpl->mdi->subWindowList())
    if (sub->widget() == pPage->GetWidget()) sub->showNormal();
}

// Going from page A to page B, A gets WM_NCACTIVATE FALSE and WM_MDIACTIVATE, then B gets
// WM_NCACTIVATE TRUE and WM_MDIACTIVATE. Both WM_MDIACTIVATE messages carry A in wParam and B in
// lParam; a page learns which side it is on by comparing lParam with its own handle.
void CMDIFrameWnd::OnPageActivated(QWidget* subWindow)
{
  if (!m_hWnd) return;
  auto* sub = qobject_cast<QMdiSubWindow*>(subWindow);
  CWnd* now = sub ? CWnd::FromWidget(sub->widget()) : nullptr;
  const HWND activated = now ? now->m_hWnd : nullptr;
  const HWND deactivated = m_hWndActivePage;
  // The same page, or no page, may be reported twice, as when RemoveChildFrame repeats that none
  // is left. Only a real change sends messages.
  if (activated == deactivated) return;
  // Stored before any message goes out, so that a handler that activates another page comes back
  // in here with the right page as the one to leave.
  m_hWndActivePage = activated;
  if (CWnd* old = CWnd::FromHandle(deactivated)) {
    old->SendMessage(WM_NCACTIVATE, FALSE, 0);
    if (IsWindow(deactivated)) old->SendMessage(WM_MDIACTIVATE, (WPARAM)deactivated, (LPARAM)activated);
  }
  if (CWnd* page = CWnd::FromHandle(activated)) {
    page->SendMessage(WM_NCACTIVATE, TRUE, 0);
    if (IsWindow(activated)) page->SendMessage(WM_MDIACTIVATE, (WPARAM)deactivated, (LPARAM)activated);
  }
  // The handlers above may have destroyed the frame's window, in which case there is no menu to
  // update.
  if (m_hWnd) OnUpdateFrameMenu();
  // What the bars show follows the active page (its name, its commands' states): the next idle pass updates
  // them, also for a page the program activated itself, with no key or click to start that pass.
  platform::detail::MarkIdleInput();
}

BOOL CMDIFrameWnd::SubclassMDIClient(CWnd* pClient)
{
  // Works once per frame: a second client is refused while m_hWndMDIClient is set.
  if (!pClient || !m_pImpl->mdi || m_hWndMDIClient) return FALSE;
  QWidget* viewport = m_pImpl->mdi->viewport();
  if (!pClient->AttachWidget(viewport, AFX_IDW_PANE_FIRST)) return FALSE;
  m_hWndMDIClient = pClient->m_hWnd;
  // Installed after the window's own filter, so it sees the paint first.
  viewport->installEventFilter(new ClientPaintFilter(pClient->m_hWnd, viewport));
  viewport->update();
  return TRUE;
}

// A key in both tables goes to the page's command. Either way WM_COMMAND is addressed to the
// frame, and OnCommand decides who handles it.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  // The active page's table first, then the frame's; the commands come to the frame.
  if (auto* page = dynamic_cast<CMDIChildWnd*>(MDIGetActive()))
    if (HACCEL accel = page->GetDefaultAccelerator())
      if (::TranslateAccelerator(m_hWnd, accel, pMsg)) return TRUE;
  const HACCEL accel = GetDefaultAccelerator();
  return accel && ::TranslateAccelerator(m_hWnd, accel, pMsg) ? TRUE : FALSE;
}

BOOL CMDIFrameWnd::OpenMenuBarForKeyboard()
{
  QMenuBar* bar = m_pImpl->menuBar;
  if (!bar || !bar->isVisible() || QApplication::activePopupWidget()) return FALSE;
  // Opens the first item that has a pop-up and is visible and enabled; plain commands on the bar
  // are passed over.
  for (QAction* action : bar->actions())
    if (action->menu() && action->isVisible() && action->isEnabled()) {
      platform::OpenMenuBarItemForKeyboard(bar, action);
      return TRUE;
    }
  return FALSE;
}

BOOL CMDIFrameWnd::IsAcceleratorKey(UINT vk, BOOL shift, BOOL ctrl, BOOL alt)
{
  if (auto* page = dynamic_cast<CMDIChildWnd*>(MDIGetActive()))
    if (page->IsAcceleratorKey(vk, shift, ctrl, alt)) return TRUE;
  return CFrameWnd::IsAcceleratorKey(vk, shift, ctrl, alt);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (auto* page = dynamic_cast<CMDIChildWnd*>(MDIGetActive())) {
    // The page's handler may destroy the frame and even this object, so the handle is kept in a
    // local. If the window is gone the command counts as handled and no member is touched.
    const HWND self = m_hWnd;
    if (page->OnCommand(wParam, lParam)) return TRUE;
    if (!IsWindow(self)) return TRUE;
  }
  return CFrameWnd::OnCommand(wParam, lParam);
}

// Takes any window as a page, not only a CMDIChildWnd. Such a page keeps the area's own sub-window
// frame and gets no show-state filter, unlike one added with AddChildFrame.
BOOL CMDIFrameWnd::AddPage(CWnd* pPage, LPCTSTR lpszTitle)
{
  if (!pPage || !pPage->GetWidget() || !m_pImpl->mdi) return FALSE;
  QMdiSubWindow* sub = m_pImpl->mdi->addSubWindow(pPage->GetWidget());
  sub->setWindowTitle(platform::ToQString(lpszTitle ? lpszTitle : L""));
  sub->show();
  m_pImpl->mdi->setActiveSubWindow(sub);
  return TRUE;
}

// Asks the area itself, not m_hWndActivePage. The result may be a plain window from AddPage, so
// callers that need a page's menu or accelerators cast it and cope with null.
CWnd* CMDIFrameWnd::MDIGetActive() const
{
  if (!m_pImpl->mdi) return nullptr;
  QMdiSubWindow* sub = m_pImpl->mdi->activeSubWindow();
  return sub ? CWnd::FromWidget(sub->widget()) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pPage)
{
  if (!m_pImpl->mdi || !pPage) return;
  for (QMdiSubWindow* sub : m_pImpl->mdi->subWindowList())
    if (sub->widget() == pPage->GetWidget()) m_pImpl->mdi->setActiveSubWindow(sub);
}

int CMDIFrameWnd::GetPageCount() const { return m_pImpl->mdi ? (int)m_pImpl->mdi->subWindowList().size() : 0; }

// Sub-windows whose widget has no CWnd are left out, so the list can be shorter than GetPageCount.
std::vector<CWnd*> CMDIFrameWnd::GetPages() const
{
  std::vector<CWnd*> pages;
  if (!m_pImpl->mdi) return pages;
  for (QMdiSubWindow* sub : m_pImpl->mdi->subWindowList())
    if (CWnd* page = CWnd::FromWidget(sub->widget())) pages.push_back(page);
  return pages;
}

std::vector<CWnd*> CMDIFrameWnd::GetPagesInZOrder() const
{
  std::vector<CWnd*> pages;
  if (!m_pImpl->mdi) return pages;
  // The area lists its stacking order bottom first.
  const QList<QMdiSubWindow*> stack = m_pImpl->mdi->subWindowList(QMdiArea::StackingOrder);
  // Walked backwards so that the topmost page comes first in the result.
  for (auto it = stack.crbegin(); it != stack.crend(); ++it)
    if (CWnd* page = CWnd::FromWidget((*it)->widget())) pages.push_back(page);
  return pages;
}

void CMDIFrameWnd::MDIIconArrange()
{
  // Only minimised pages are lined up, left to right along the bottom of the area; open and maximised
  // pages keep their places.
  if (!m_pImpl->mdi) return;
  const QRect area = m_pImpl->mdi->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* sub : m_pImpl->mdi->subWindowList())
  {
    if (!sub->isMinimized()) continue;
    const QSize size = sub->size();
    // In an area 700 high, two minimised pages of 160 x 30 go to (0, 670) and (160, 670).
    sub->move(x, area.height() - size.height());
    x += size.width();
  }
}

void CMDIFrameWnd::SetMessageText(LPCTSTR lpszText)
{
  if (m_pImpl->message) m_pImpl->message->setText(platform::ToQString(lpszText ? lpszText : L""));
}

CString CMDIFrameWnd::GetMessageText() const
{
  return m_pImpl->message ? platform::FromQString(m_pImpl->message->text()) : CString();
}

void CMDIFrameWnd::SetIndicators(const std::vector<CString>& texts)
{
  if (!m_pImpl->statusBar) return;
  for (QLabel* label : m_pImpl->indicators) {
    // removeWidget only takes the label out of the status bar and hides it, so it must be deleted
    // separately.
    m_pImpl->statusBar->removeWidget(label);
    delete label;
  }
  m_pImpl->indicators.clear();
  for (const CString& text : texts) {
    auto* label = new QLabel(platform::ToQString(text), m_pImpl->statusBar);
    label->setAlignment(Qt::AlignCenter);
    // Leaves 12 pixels beyond the text: a text 20 wide gets a label at least 32 wide.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pImpl->statusBar->addPermanentWidget(label);
    m_pImpl->indicators.push_back(label);
  }
}

void CMDIFrameWnd::ShowStatusBar(BOOL bShow)
{
  if (m_pImpl->statusBarWnd) {
    if (QWidget* w = m_pImpl->statusBarWnd->GetWidget()) w->setVisible(bShow != FALSE);
    return;
  }
  if (m_pImpl->statusBar) m_pImpl->statusBar->setVisible(bShow != FALSE);
}

BOOL CMDIFrameWnd::IsStatusBarVisible() const
{
  if (m_pImpl->statusBarWnd) {
    const QWidget* w = m_pImpl->statusBarWnd->GetWidget();
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // frame is not showing, although the bar is switched on.
    return w && !w->isHidden() ? TRUE : FALSE;
  }
  return m_pImpl->statusBar && !m_pImpl->statusBar->isHidden() ? TRUE : FALSE;
}

// With nullptr the bottom bar is taken away and the built-in line shows again.
void CMDIFrameWnd::SetStatusBarWnd(CWnd* pBar)
{
  m_pImpl->statusBarWnd = pBar;
  SetBottomBar(pBar);
  // The built-in line keeps the message text but is no longer shown.
  if (m_pImpl->statusBar) m_pImpl->statusBar->setVisible(pBar == nullptr);
}

CWnd* CMDIFrameWnd::GetStatusBarWnd() const { return m_pImpl->statusBarWnd; }

void CMDIFrameWnd::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);  // the layout follows below, with the bars above and below the dock area
  // A minimised frame has no useful client size, so the layout is kept for when it is restored.
  if (nType == SIZE_MINIMIZED) return;
  RecalcLayout();
}

namespace {
unsigned g_systemMoveRequests = 0;  // UI thread only
}  // namespace

unsigned platform::CountSystemMoveRequests() { return g_systemMoveRequests; }

void CMDIFrameWnd::StartSystemMove()
{
  // Counted before the test below, so a request is recorded even when there is no native window
  // yet to move.
  ++g_systemMoveRequests;
  if (m_pImpl->window && m_pImpl->window->windowHandle()) m_pImpl->window->windowHandle()->startSystemMove();
}

void CMDIFrameWnd::FitMenuBarCornerWnd()
{
  QMenuBar* bar = m_pImpl->menuBar;
  if (!bar || !m_pImpl->corner || !m_pImpl->corner->GetWidget()) return;
  int right = 0;
  for (QAction* action : bar->actions()) {
    const QRect r = bar->actionGeometry(action);
    // QRect::right is the last pixel inside the rectangle, so 1 is added to get the first free
    // one.
    if (r.isValid()) right = std::max(right, r.right() + 1);
  }
  // The corner takes what the items leave, less 4 pixels, but at least 120. In a bar 1000 wide
  // with items ending at 300 it gets 696; in one 400 wide, 96 is raised to 120.
  const int width = std::max(120, bar->width() - right - 4);
  const int height = std::max(20, bar->sizeHint().height());
  QWidget* corner = m_pImpl->corner->GetWidget();
  // Nothing is done when the size already fits, which spares the bar another layout pass.
  if (corner->width() != width || corner->height() != height) {
    corner->setFixedSize(width, height);
    m_pImpl->cornerBox->adjustSize();
    // The bar places its corner again with the new size hint.
    bar->setCornerWidget(m_pImpl->cornerBox, Qt::TopRightCorner);
    m_pImpl->cornerBox->show();
  }
}

// Has an effect only once the host window exists; a size given earlier is not remembered.
void CMDIFrameWnd::SetMinTrackSize(int cx, int cy)
{
  if (m_pImpl->window) m_pImpl->window->setMinimumSize(cx, cy);
}

void CMDIFrameWnd::SetMenuBarCornerToolTip(const CString& text)
{
  if (m_pImpl->corner && m_pImpl->corner->GetWidget())
    m_pImpl->corner->GetWidget()->setToolTip(platform::ToQString(text));
}
