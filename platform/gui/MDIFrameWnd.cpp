#include "platform/gui/MDIFrameWnd.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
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

#include "platform/gui/QtBridge.h"
#include "platform/gui/ReBar.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WndHost.h"

struct CMDIFrameWnd::Impl
{
  QMainWindow* window = nullptr;
  QMenuBar* menuBar = nullptr;
  QWidget* central = nullptr;
  QVBoxLayout* layout = nullptr;
  QMdiArea* mdi = nullptr;
  QStatusBar* statusBar = nullptr;
  QLabel* message = nullptr;
  std::vector<QLabel*> indicators;
  CWnd* topBar = nullptr;
  CWnd* bottomBar = nullptr;
  CWnd* corner = nullptr;
  QWidget* cornerBox = nullptr;  // holds the corner window; its layout gives the bar a size hint
  // Per top-level popup: the menu built from the CMenu the last time it opened.
  std::vector<QPointer<QMenu>> built;
};

CMDIFrameWnd::CMDIFrameWnd() : m_pImpl(new Impl) { SetBackgroundColor(GetSysColor(COLOR_APPWORKSPACE)); }

CMDIFrameWnd::~CMDIFrameWnd()
{
  // Destroyed here, while the object is still a frame.
  if (m_hWnd) DestroyWindow();
  delete m_pImpl;
}

QWidget* CMDIFrameWnd::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD /*dwExStyle*/)
{
  auto* window = new platform::WndHost<QMainWindow>(this, parent);
  Qt::WindowFlags flags = Qt::Window;
  if (!(dwStyle & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
  window->setWindowFlags(flags);
  window->setMouseTracking(true);
  m_pImpl->window = window;

  m_pImpl->menuBar = new QMenuBar(window);
  m_pImpl->menuBar->setNativeMenuBar(false);
  window->setMenuBar(m_pImpl->menuBar);

  m_pImpl->central = new QWidget(window);
  m_pImpl->layout = new QVBoxLayout(m_pImpl->central);
  m_pImpl->layout->setContentsMargins(0, 0, 0, 0);
  m_pImpl->layout->setSpacing(0);
  m_pImpl->mdi = new QMdiArea(m_pImpl->central);
  m_pImpl->mdi->setBackground(platform::ToQColor(GetSysColor(COLOR_APPWORKSPACE)));
  m_pImpl->layout->addWidget(m_pImpl->mdi, 1);
  window->setCentralWidget(m_pImpl->central);

  m_pImpl->statusBar = new QStatusBar(window);
  m_pImpl->message = new QLabel(m_pImpl->statusBar);
  m_pImpl->statusBar->addWidget(m_pImpl->message, 1);
  window->setStatusBar(m_pImpl->statusBar);
  return window;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, LPCTSTR lpszTitle)
{
  m_nIDResource = nIDResource;
  if (lpszTitle) m_strTitle = lpszTitle;
  const int cx = 1024, cy = 700;
  const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - cx) / 2);
  const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - cy) / 2);
  return CreateEx(0, nullptr, m_strTitle, dwDefaultStyle & ~WS_CHILD, CRect(x, y, x + cx, y + cy), pParentWnd, 0);
}

void CMDIFrameWnd::SetMenu(CMenu* pMenu)
{
  m_pMenu = pMenu;
  RebuildMenuBar();
}

void CMDIFrameWnd::DrawMenuBar() { RebuildMenuBar(); }

void CMDIFrameWnd::RebuildMenuBar()
{
  QMenuBar* bar = m_pImpl->menuBar;
  if (!bar) return;
  QWidget* corner = bar->cornerWidget(Qt::TopRightCorner);
  bar->clear();
  for (QPointer<QMenu>& old : m_pImpl->built)
    if (old) old->deleteLater();
  m_pImpl->built.clear();
  if (corner) bar->setCornerWidget(corner, Qt::TopRightCorner);
  if (!m_pMenu) return;
  const HWND self = m_hWnd;
  const int count = m_pMenu->GetMenuItemCount();
  m_pImpl->built.resize(std::max(0, count));
  for (int i = 0; i < count; ++i) {
    CString text;
    m_pMenu->GetMenuString(i, text, MF_BYPOSITION);
    const UINT id = m_pMenu->GetMenuItemID(i);
    if (id == 0) continue;  // separator
    if (id == (UINT)-1) {
      QMenu* popup = bar->addMenu(platform::ToQString(text));
      QObject::connect(popup, &QMenu::aboutToHide, popup, [this, self] {
        if (!IsWindow(self)) return;
        CString idle;
        GetMessageString(57345, idle);
        SetMessageText(idle);
      });
      QObject::connect(popup, &QMenu::aboutToShow, popup, [this, self, popup, i] {
        if (!IsWindow(self) || !m_pMenu) return;
        CMenu* sub = m_pMenu->GetSubMenu(i);
        if (!sub) return;
        UpdateMenuItems(sub);
        popup->clear();
        if (QMenu* old = m_pImpl->built[i]) old->deleteLater();
        QMenu* built = platform::BuildQMenu(*sub, popup);
        built->hide();
        m_pImpl->built[i] = built;
        popup->addActions(built->actions());
        QObject::connect(built, &QMenu::hovered, popup, [this, self](QAction* action) {
          if (!IsWindow(self) || !action->data().isValid()) return;
          CString prompt;
          GetMessageString((UINT)action->data().toULongLong(), prompt);
          SetMessageText(prompt);
        });
        for (QAction* action : built->findChildren<QAction*>()) {
          if (!action->data().isValid()) continue;
          const UINT cmd = (UINT)action->data().toULongLong();
          QObject::connect(action, &QAction::triggered, popup,
                           [self, cmd] { ::PostMessage(self, WM_COMMAND, MAKEWPARAM((WORD)cmd, 0), 0); });
        }
      });
    } else if (id == m_nLogoItem) {
      // The program's mark: a drawn emblem in place of the item's text.
      QPixmap mark(18, 18);
      mark.fill(Qt::transparent);
      {
        QPainter p(&mark);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(30, 90, 170));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(1, 1, 16, 16), 3, 3);
        p.setBrush(QColor(230, 60, 40));
        p.drawPolygon(QPolygonF({QPointF(4, 13), QPointF(9, 4), QPointF(14, 13)}));
      }
      QAction* action = bar->addAction(QIcon(mark), QString());
      action->setToolTip(platform::ToQString(m_strTitle));
      QObject::connect(action, &QAction::triggered, bar,
                       [self, id] { ::PostMessage(self, WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0); });
    } else {
      QAction* action = bar->addAction(platform::ToQString(text));
      QObject::connect(action, &QAction::triggered, bar,
                       [self, id] { ::PostMessage(self, WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0); });
    }
  }
}

void CMDIFrameWnd::UpdateMenuItems(CMenu* pMenu)
{
  if (!pMenu) return;
  const int count = pMenu->GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    const UINT id = pMenu->GetMenuItemID(i);
    if (id == 0) continue;
    if (id == (UINT)-1) {
      UpdateMenuItems(pMenu->GetSubMenu(i));
      continue;
    }
    const UINT state = pMenu->GetMenuState(i, MF_BYPOSITION);
    CString text;
    pMenu->GetMenuString(i, text, MF_BYPOSITION);
    CCmdUI ui(id, (state & (MF_GRAYED | MF_DISABLED)) ? FALSE : TRUE, (state & MF_CHECKED) ? TRUE : FALSE, text);
    ui.m_pMenu = pMenu;
    if (!OnUpdateCmdUI(&ui)) continue;
    if (ui.m_bEnableChanged) pMenu->EnableMenuItem(i, MF_BYPOSITION | (ui.m_bEnabled ? MF_ENABLED : MF_GRAYED));
    if (ui.m_bCheckChanged) pMenu->CheckMenuItem(i, MF_BYPOSITION | (ui.m_nCheck ? MF_CHECKED : MF_UNCHECKED));
    if (ui.m_bTextChanged) {
      const UINT keep = pMenu->GetMenuState(i, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
      pMenu->ModifyMenu(i, MF_BYPOSITION | MF_STRING | keep, id, ui.m_strText);
    }
  }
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
    pWnd->GetWidget()->setParent(box);
    box->layout()->addWidget(pWnd->GetWidget());
    pWnd->GetWidget()->show();
    bar->setCornerWidget(box, Qt::TopRightCorner);
    box->show();
  } else {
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
    const bool hidden = pBar->GetWidget()->isHidden();
    pBar->GetWidget()->setParent(m_pImpl->central);
    m_pImpl->layout->addWidget(pBar->GetWidget(), 0);
    if (!hidden) pBar->GetWidget()->show();
  }
}

void CMDIFrameWnd::RecalcLayout(BOOL /*bNotify*/)
{
  if (auto* rebar = dynamic_cast<CReBar*>(m_pImpl->topBar)) rebar->LayoutBands();
  if (m_pImpl->layout) {
    m_pImpl->layout->invalidate();
    m_pImpl->layout->activate();
  }
}

BOOL CMDIFrameWnd::AddPage(CWnd* pPage, LPCTSTR lpszTitle)
{
  if (!pPage || !pPage->GetWidget() || !m_pImpl->mdi) return FALSE;
  QMdiSubWindow* sub = m_pImpl->mdi->addSubWindow(pPage->GetWidget());
  sub->setWindowTitle(platform::ToQString(lpszTitle ? lpszTitle : L""));
  sub->show();
  m_pImpl->mdi->setActiveSubWindow(sub);
  return TRUE;
}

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

std::vector<CWnd*> CMDIFrameWnd::GetPages() const
{
  std::vector<CWnd*> pages;
  if (!m_pImpl->mdi) return pages;
  for (QMdiSubWindow* sub : m_pImpl->mdi->subWindowList())
    if (CWnd* page = CWnd::FromWidget(sub->widget())) pages.push_back(page);
  return pages;
}

void CMDIFrameWnd::MDIIconArrange()
{
  if (m_pImpl->mdi) m_pImpl->mdi->tileSubWindows();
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
    m_pImpl->statusBar->removeWidget(label);
    delete label;
  }
  m_pImpl->indicators.clear();
  for (const CString& text : texts) {
    auto* label = new QLabel(platform::ToQString(text), m_pImpl->statusBar);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pImpl->statusBar->addPermanentWidget(label);
    m_pImpl->indicators.push_back(label);
  }
}

void CMDIFrameWnd::ShowStatusBar(BOOL bShow)
{
  if (m_pImpl->statusBar) m_pImpl->statusBar->setVisible(bShow != FALSE);
}

BOOL CMDIFrameWnd::IsStatusBarVisible() const
{
  return m_pImpl->statusBar && !m_pImpl->statusBar->isHidden() ? TRUE : FALSE;
}

void CMDIFrameWnd::AddUpdateHandler(UINT firstId, UINT lastId, UpdateHandler handler)
{
  m_updateHandlers.push_back({firstId, lastId, std::move(handler)});
}

BOOL CMDIFrameWnd::OnUpdateCmdUI(CCmdUI* pCmdUI)
{
  for (const UpdateEntry& entry : m_updateHandlers) {
    if (pCmdUI->m_nID < entry.first || pCmdUI->m_nID > entry.last) continue;
    entry.handler(pCmdUI);
    return TRUE;
  }
  return FALSE;
}

void CMDIFrameWnd::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED) return;
  RecalcLayout();
}

void CMDIFrameWnd::StartSystemMove()
{
  if (m_pImpl->window && m_pImpl->window->windowHandle()) m_pImpl->window->windowHandle()->startSystemMove();
}

void CMDIFrameWnd::FitMenuBarCornerWnd()
{
  QMenuBar* bar = m_pImpl->menuBar;
  if (!bar || !m_pImpl->corner || !m_pImpl->corner->GetWidget()) return;
  int right = 0;
  for (QAction* action : bar->actions()) {
    const QRect r = bar->actionGeometry(action);
    if (r.isValid()) right = std::max(right, r.right() + 1);
  }
  const int width = std::max(120, bar->width() - right - 4);
  const int height = std::max(20, bar->sizeHint().height());
  QWidget* corner = m_pImpl->corner->GetWidget();
  if (corner->width() != width || corner->height() != height) {
    corner->setFixedSize(width, height);
    m_pImpl->cornerBox->adjustSize();
    // The bar places its corner again with the new size hint.
    bar->setCornerWidget(m_pImpl->cornerBox, Qt::TopRightCorner);
    m_pImpl->cornerBox->show();
  }
}

void CMDIFrameWnd::SetMinTrackSize(int cx, int cy)
{
  if (m_pImpl->window) m_pImpl->window->setMinimumSize(cx, cy);
}

void CMDIFrameWnd::SetMenuBarCornerToolTip(const CString& text)
{
  if (m_pImpl->corner && m_pImpl->corner->GetWidget())
    m_pImpl->corner->GetWidget()->setToolTip(platform::ToQString(text));
}
