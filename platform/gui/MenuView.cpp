// How Qt shows a CMenu: QMenus filled from the menu model, the owner's WM_INITMENUPOPUP before each
// (sub-)menu shows, TrackPopupMenu, and the style that measures and draws owner-drawn items through
// the menu's MeasureItem and DrawItem.
//
// Owner-drawn items are found again in the style by their action's icon: BindMenuAction gives the action
// an icon whose name carries the menu handle and the item's position (QStyleOptionMenuItem has no
// other field that tells the items apart). The icon itself draws nothing; the style draws the item.
#include "platform/gui/Menu.h"

#include <QAction>
#include <QIconEngine>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStylePainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QVariant>

#include "platform/gui/DC.h"
#include "platform/gui/MenuModel.h"
#include "platform/gui/QtBridge.h"

namespace {

using platform::MenuData;
using platform::MenuItem;

const char kMenuProperty[] = "qlnxMenu";
const char kOwnerProperty[] = "qlnxMenuOwner";
const char kOwnerDrawProperty[] = "qlnxOwnerDraw";
const char kInsetProperty[] = "qlnxFrameInset";
const char kSideColumnProperty[] = "qlnxSideColumn";
const char kPositionProperty[] = "qlnxMenuPos";
const char kItemIconPrefix[] = "qlnx-menu-item:";
const char kChosenProperty[] = "qlnxChosenId";
const char kOpenedForKeysProperty[] = "qlnxOpenedForKeys";

platform::PopupMenuHook& Hook()
{
  static auto* hook = new platform::PopupMenuHook;
  return *hook;
}

platform::IMenuWindowPainter*& Painter()
{
  static platform::IMenuWindowPainter* painter = nullptr;
  return painter;
}

// The icon of a bound action: its name identifies the item; it paints nothing.
class ItemIconEngine : public QIconEngine
{
public:
  ItemIconEngine(HMENU menu, int pos) : m_menu(menu), m_pos(pos) {}
  void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
  QIconEngine* clone() const override { return new ItemIconEngine(m_menu, m_pos); }
  QString iconName() override
  {
    return QString::fromLatin1(kItemIconPrefix) + QString::number((qulonglong)(uintptr_t)m_menu) + QLatin1Char(':') +
           QString::number(m_pos);
  }
  bool isNull() override { return false; }
  QSize actualSize(const QSize&, QIcon::Mode, QIcon::State) override { return QSize(1, 1); }

private:
  HMENU m_menu;
  int m_pos;
};

// The menu item an option shows, when it is an owner-drawn item of a live menu.
struct T_BoundItem
{
  MenuData* menu = nullptr;
  int pos = -1;
  const MenuItem* item = nullptr;
  CMenu* object = nullptr;  // the permanent object that measures and draws
};

bool FindBoundItem(const QStyleOption* option, T_BoundItem* out)
{
  const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (!mi) return false;
  const QString name = mi->icon.name();
  if (!name.startsWith(QLatin1String(kItemIconPrefix))) return false;
  const QStringList parts = name.mid((int)sizeof(kItemIconPrefix) - 1).split(QLatin1Char(':'));
  if (parts.size() != 2) return false;
  MenuData* menu = platform::MenuDataOf(reinterpret_cast<HMENU>((uintptr_t)parts[0].toULongLong()));
  const int pos = parts[1].toInt();
  if (!menu || pos < 0 || (size_t)pos >= menu->items.size()) return false;
  const MenuItem& item = menu->items[(size_t)pos];
  if (!(item.flags & MF_OWNERDRAW) || !menu->permanent) return false;
  *out = T_BoundItem{menu, pos, &item, menu->permanent};
  return true;
}

UINT ItemIdOf(const MenuItem& item)
{
  if (item.sub) return (UINT)(uintptr_t)item.sub->handle;
  return (item.flags & MF_SEPARATOR) ? 0 : (UINT)item.id;
}

UINT ItemStateOf(const T_BoundItem& bound)
{
  UINT state = 0;
  if (bound.item->flags & MF_GRAYED) state |= ODS_GRAYED | ODS_DISABLED;
  if (bound.item->flags & MF_DISABLED) state |= ODS_DISABLED;
  if (bound.item->flags & MF_CHECKED) state |= ODS_CHECKED;
  if (bound.pos == bound.menu->defaultPos) state |= ODS_DEFAULT;
  return state;
}

MEASUREITEMSTRUCT MeasureRecord(const MenuItem& item)
{
  MEASUREITEMSTRUCT mis;
  mis.CtlType = ODT_MENU;
  mis.itemID = ItemIdOf(item);
  mis.itemData = item.data;
  return mis;
}

// The width the window system adds to an owner-drawn pop-up item (room for its check mark).
int CheckMarkRoom() { return GetSystemMetrics(SM_CXMENUCHECK) - 1; }

// The DC an owner-drawn item is being drawn with, and the widget it stands for.
struct T_DrawingDC
{
  const CDC* dc = nullptr;
  const QWidget* widget = nullptr;
};

T_DrawingDC& Drawing()
{
  static T_DrawingDC drawing;
  return drawing;
}

// Runs draw with a DC over a transparent picture of rect (widget coordinates, which the DC keeps) and
// puts the picture on the painter.
template <typename Draw>
void DrawThroughDC(QPainter* painter, const QRect& rect, const QWidget* widget, Draw draw,
                   QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver)
{
  if (rect.isEmpty()) return;
  const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
  QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return;
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    CDC dc;
    dc.AttachImage(&image);
    dc.SetViewportOrg(-rect.left(), -rect.top());
    const T_DrawingDC previous = Drawing();
    Drawing() = T_DrawingDC{&dc, widget};
    draw(&dc);
    Drawing() = previous;
  }
  const QPainter::CompositionMode previous = painter->compositionMode();
  painter->setCompositionMode(mode);
  painter->drawImage(rect.topLeft(), image);
  painter->setCompositionMode(previous);
}

void DrawBoundItem(const T_BoundItem& bound, UINT state, const QRect& rect, const QWidget* widget, QPainter* painter,
                   bool subMenuArrow)
{
  DrawThroughDC(painter, rect, widget, [&](CDC* dc) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = ItemIdOf(*bound.item);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = reinterpret_cast<HWND>(bound.menu->handle);
    dis.hDC = reinterpret_cast<HDC>(dc);
    dis.rcItem = platform::FromQRect(rect);
    dis.itemData = bound.item->data;
    bound.object->DrawItem(&dis);
    if (subMenuArrow) {
      // The window system draws the arrow of a sub-menu item after the owner's drawing.
      const int size = GetSystemMetrics(SM_CXMENUCHECK);
      CRect arrow(rect.right() + 1 - size - 2, rect.top() + (rect.height() - size) / 2, rect.right() + 1 - 2,
                  rect.top() + (rect.height() - size) / 2 + size);
      DrawFrameControl(dis.hDC, &arrow, DFC_MENU, DFCS_MENUARROW | ((state & ODS_SELECTED) ? DFCS_CHECKED : 0));
    }
  });
}

bool IsOwnerDrawWidget(const QWidget* widget)
{
  return widget && widget->property(kOwnerDrawProperty).toBool();
}

class OwnerDrawStyle : public QProxyStyle
{
public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override
  {
    if (type == CT_Menu && IsOwnerDrawWidget(widget)) return size;
    T_BoundItem bound;
    if ((type == CT_MenuItem || type == CT_MenuBarItem) && FindBoundItem(option, &bound)) {
      MEASUREITEMSTRUCT mis = MeasureRecord(*bound.item);
      // As the class library routes it: a sub-menu item to the sub-menu's own object, others to their menu.
      CMenu* measuring = bound.item->sub && bound.item->sub->permanent ? bound.item->sub->permanent : bound.object;
      measuring->MeasureItem(&mis);
      const int room = type == CT_MenuItem ? CheckMarkRoom() : 0;
      return QSize((int)mis.itemWidth + room, (int)mis.itemHeight);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override
  {
    T_BoundItem bound;
    if ((element == CE_MenuItem || element == CE_MenuBarItem) && FindBoundItem(option, &bound)) {
      UINT state = ItemStateOf(bound);
      const bool selected = option->state & State_Selected;
      if (element == CE_MenuItem) {
        if (selected) state |= ODS_SELECTED;
      } else if (selected) {
        // On the bar: open (sunken) is selected, under the mouse only is hot.
        state |= (option->state & State_Sunken) ? ODS_SELECTED : ODS_HOTLIGHT;
      }
      const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
      const bool arrow = element == CE_MenuItem && mi && mi->menuItemType == QStyleOptionMenuItem::SubMenu;
      DrawBoundItem(bound, state, option->rect, widget, painter, arrow);
      return;
    }
    if ((element == CE_MenuEmptyArea && IsOwnerDrawWidget(widget)))
      return;  // the window's background was painted with the pop-up (PE_PanelMenu)
    if (element == CE_MenuBarEmptyArea && IsOwnerDrawWidget(widget)) {
      PaintBar(option->rect, widget, painter);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
  {
    if (element == PE_PanelMenu && IsOwnerDrawWidget(widget)) {
      PaintPopup(const_cast<QMenu*>(qobject_cast<const QMenu*>(widget)), painter);
      return;
    }
    if (element == PE_FrameMenu && IsOwnerDrawWidget(widget)) return;
    if (element == PE_PanelMenuBar && IsOwnerDrawWidget(widget)) {
      PaintBar(widget->rect(), widget, painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
  {
    if (IsOwnerDrawWidget(widget)) {
      switch (metric) {
        case PM_MenuPanelWidth:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuDesktopFrameWidth:
        case PM_MenuBarPanelWidth:
        case PM_MenuBarItemSpacing:
        case PM_MenuBarHMargin:
        case PM_MenuBarVMargin:
          return 0;
        default:
          break;
      }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override
  {
    // As on the original platform, a disabled item takes the selection (the menu decides whether to show it).
    if (hint == SH_Menu_AllowActiveAndDisabled && IsOwnerDrawWidget(widget)) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

private:
  static void PaintPopup(QMenu* qmenu, QPainter* painter)
  {
    if (!qmenu) return;
    const QRect all = qmenu->rect();
    const HMENU handle = platform::MenuOfQMenu(qmenu);
    DrawThroughDC(
        painter, all, qmenu,
        [&](CDC* dc) {
          const CRect rect = platform::FromQRect(all);
          if (!Painter() || !Painter()->PaintPopupWindow(qmenu, dc, rect))
            dc->FillSolidRect(&rect, GetSysColor(COLOR_MENU));
          // A side column: the first item, drawn along the whole height inside the left inset.
          const int column = qmenu->property(kSideColumnProperty).toInt();
          MenuData* data = platform::MenuDataOf(handle);
          if (column > 0 && data && !data->items.empty() && data->permanent) {
            const CRect inset = platform::GetPopupFrameInset(qmenu);
            CRect rcColumn(inset.left, inset.top, inset.left + column, rect.bottom - inset.bottom);
            dc->IntersectClipRect(&rcColumn);
            const MenuItem& item = data->items[0];
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_MENU;
            dis.itemID = ItemIdOf(item);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hwndItem = reinterpret_cast<HWND>(handle);
            dis.hDC = reinterpret_cast<HDC>(dc);
            dis.rcItem = CRect(rcColumn.left, rcColumn.top, rcColumn.right - GetSystemMetrics(SM_CXMENUCHECK),
                               rcColumn.top);
            dis.itemData = item.data;
            data->permanent->DrawItem(&dis);
          }
        },
        QPainter::CompositionMode_Source);
  }

  static void PaintBar(const QRect& area, const QWidget* widget, QPainter* painter)
  {
    const HMENU handle = platform::MenuOfQMenu(widget);
    DrawThroughDC(painter, area, widget, [&](CDC* dc) {
      const CRect rect = platform::FromQRect(area);
      if (Painter() && Painter()->PaintMenuBarBackground(const_cast<QWidget*>(widget), handle, dc, rect)) return;
      MENUINFO info;
      info.fMask = MIM_BACKGROUND;
      if (GetMenuInfo(handle, &info) && info.hbrBack) dc->FillRect(&rect, CBrush::FromHandle(info.hbrBack));
      else dc->FillSolidRect(&rect, GetSysColor(COLOR_MENU));
    });
  }
};

// The first key typed in a bar's pop-up opened for the keyboard (OpenMenuBarItemForKeyboard): a letter that a
// bar item underlines opens that item's pop-up. Whether the key was taken.
bool TakeBarLetter(QMenu* menu, QKeyEvent* e)
{
  if (!menu->property(kOpenedForKeysProperty).toBool()) return false;
  menu->setProperty(kOpenedForKeysProperty, false);
  if (e->text().size() != 1 || (e->modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier)) != Qt::NoModifier)
    return false;
  const int letter = e->text().at(0).toUpper().unicode();
  for (QObject* object : menu->menuAction()->associatedObjects()) {
    auto* bar = qobject_cast<QMenuBar*>(object);
    if (!bar) continue;
    for (QAction* item : bar->actions()) {
      const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
      if (mnemonic.isEmpty() || mnemonic[0].key() != letter || !item->menu() || !item->isVisible() ||
          !item->isEnabled())
        continue;
      if (item->menu() != menu) bar->setActiveAction(item);
      e->accept();
      return true;
    }
  }
  return false;
}

// A pop-up that asks its owner (WM_MENUCHAR) for the items of characters Qt's own mnemonics leave alone.
class PopupMenu : public QMenu
{
public:
  using QMenu::QMenu;

protected:
  void hideEvent(QHideEvent* e) override
  {
    setProperty(kOpenedForKeysProperty, false);
    QMenu::hideEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override
  {
    if (TakeBarLetter(this, e)) return;
    QMenu::keyPressEvent(e);
    if (e->isAccepted() || e->text().size() != 1 || !e->text().at(0).isPrint()) return;
    const HWND owner = platform::OwnerOfQMenu(this);
    const HMENU menu = platform::MenuOfQMenu(this);
    if (!owner || !IsMenu(menu)) return;
    const LRESULT answer = ::SendMessage(owner, WM_MENUCHAR, MAKEWPARAM(e->text().at(0).unicode(), MF_POPUP),
                                         reinterpret_cast<LPARAM>(menu));
    if (HIWORD(answer) != MNC_EXECUTE) return;
    for (QAction* action : actions()) {
      if (action->property(kPositionProperty).toInt() != (int)LOWORD(answer) || !action->isEnabled()) continue;
      setActiveAction(action);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QMenu::keyPressEvent(&enter);
      e->accept();
      return;
    }
  }
};

// Whether a menu starts a new column at one of its items (MF_MENUBARBREAK or MF_MENUBREAK), the side column
// of an owner-drawn menu aside.
bool HasColumnBreaks(const MenuData& data, int firstItem)
{
  for (size_t i = (size_t)std::max(1, firstItem + 1); i < data.items.size(); ++i)
    if (data.items[i].flags & (MF_MENUBARBREAK | MF_MENUBREAK)) return true;
  return false;
}

// A pop-up laid out in the columns its items' breaks give: an item marked with a break starts a new column to
// the right (a bar break with a line between). The items are the menu's actions as usual; this menu measures,
// paints, tracks the mouse and the keys itself, through the same style as every other pop-up, so owner-drawn
// items draw as in one column. The chosen command goes to the menu it was opened from (kChosenProperty), since
// Qt's own choice follows its one-column layout.
class ColumnPopupMenu : public PopupMenu
{
public:
  using PopupMenu::PopupMenu;

  // The items' column starts and bar lines, index for index with actions().
  void SetBreaks(std::vector<bool> starts, std::vector<bool> bars)
  {
    m_starts = std::move(starts);
    m_bars = std::move(bars);
    m_current = -1;
    Layout();
  }
  QSize sizeHint() const override { return m_size; }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    QStyleOptionMenuItem frame;
    frame.initFrom(this);
    frame.state = QStyle::State_None;
    frame.checkType = QStyleOptionMenuItem::NotCheckable;
    frame.maxIconWidth = 0;
    frame.reservedShortcutWidth = 0;
    frame.menuItemType = QStyleOptionMenuItem::Normal;
    style()->drawPrimitive(QStyle::PE_PanelMenu, &frame, &painter, this);
    style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, this);
    const QList<QAction*> list = actions();
    for (int i = 0; i < list.size() && i < (int)m_rects.size(); ++i) {
      if (m_rects[(size_t)i].isEmpty()) continue;
      QStyleOptionMenuItem opt = Option(list[i], i);
      opt.rect = m_rects[(size_t)i];
      style()->drawControl(QStyle::CE_MenuItem, &opt, &painter, this);
      if (i < (int)m_bars.size() && m_bars[(size_t)i] && m_starts[(size_t)i]) {
        // The line of a bar break, down the left of the column.
        const int x = m_rects[(size_t)i].left() - 1;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(x, m_content.top(), x, m_content.bottom());
      }
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override
  {
    if (!rect().contains(e->position().toPoint())) {
      ForwardToOpener(e);
      return;
    }
    SetCurrent(ItemAt(e->position().toPoint()));
  }
  void mousePressEvent(QMouseEvent* e) override
  {
    if (!rect().contains(e->position().toPoint())) {
      if (!ForwardToOpener(e)) CloseChain();
      return;
    }
    SetCurrent(ItemAt(e->position().toPoint()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override
  {
    if (!rect().contains(e->position().toPoint())) return;
    const int item = ItemAt(e->position().toPoint());
    if (item >= 0) Choose(item);
  }
  void leaveEvent(QEvent*) override { SetCurrent(-1); }
  void keyPressEvent(QKeyEvent* e) override
  {
    if (TakeBarLetter(this, e)) return;
    const QList<QAction*> list = actions();
    switch (e->key()) {
      case Qt::Key_Escape:
        hide();
        return;
      case Qt::Key_Up:
      case Qt::Key_Down: {
        const int step = e->key() == Qt::Key_Down ? 1 : -1;
        int next = m_current;
        for (int n = 0; n < list.size(); ++n) {
          next = (next + step + list.size()) % (int)list.size();
          if (Selectable(next)) break;
        }
        SetCurrent(Selectable(next) ? next : -1);
        return;
      }
      case Qt::Key_Left:
      case Qt::Key_Right: {
        const int target = ColumnNeighbour(e->key() == Qt::Key_Right ? 1 : -1);
        if (target >= 0) SetCurrent(target);
        else if (e->key() == Qt::Key_Left && qobject_cast<QMenu*>(parentWidget())) hide();
        return;
      }
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (m_current >= 0) Choose(m_current);
        return;
      default: break;
    }
    e->accept();
  }

private:
  QStyleOptionMenuItem Option(QAction* action, int index) const
  {
    QStyleOptionMenuItem opt;
    initStyleOption(&opt, action);
    opt.state &= ~QStyle::State_Selected;
    if (index == m_current && !action->isSeparator()) opt.state |= QStyle::State_Selected;
    opt.menuHasCheckableItems = m_checkable;
    opt.maxIconWidth = m_iconWidth;
    opt.reservedShortcutWidth = 0;
    return opt;
  }
  void Layout()
  {
    const QList<QAction*> list = actions();
    m_checkable = false;
    for (QAction* action : list) m_checkable = m_checkable || action->isCheckable();
    m_iconWidth = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const QMargins margins = contentsMargins();
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int hmargin = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    const int vmargin = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
    const int left = margins.left() + frame + hmargin, top = margins.top() + frame + vmargin;
    // Sizes first, then the columns side by side, each as wide as its widest item.
    std::vector<QSize> sizes;
    for (int i = 0; i < list.size(); ++i) {
      QStyleOptionMenuItem opt = Option(list[i], i);
      QSize content = list[i]->isSeparator() ? QSize(0, 0) : fontMetrics().size(Qt::TextShowMnemonic, opt.text);
      sizes.push_back(list[i]->isVisible() ? style()->sizeFromContents(QStyle::CT_MenuItem, &opt, content, this) : QSize());
    }
    m_rects.assign((size_t)list.size(), QRect());
    int x = left, columnStart = 0, tallest = 0;
    auto closeColumn = [&](int end) {
      int width = 0, y = top;
      for (int j = columnStart; j < end; ++j) width = std::max(width, sizes[(size_t)j].width());
      for (int j = columnStart; j < end; ++j) {
        if (sizes[(size_t)j].isEmpty()) continue;
        m_rects[(size_t)j] = QRect(x, y, width, sizes[(size_t)j].height());
        y += sizes[(size_t)j].height();
      }
      tallest = std::max(tallest, y - top);
      x += width;
    };
    for (int i = 0; i < list.size(); ++i) {
      if (i > columnStart && i < (int)m_starts.size() && m_starts[(size_t)i]) {
        closeColumn(i);
        columnStart = i;
        if (i < (int)m_bars.size() && m_bars[(size_t)i]) x += 2;
      }
    }
    closeColumn((int)list.size());
    m_content = QRect(left, top, x - left, tallest);
    m_size = QSize(x + hmargin + frame + margins.right(), top + tallest + vmargin + frame + margins.bottom());
    resize(m_size);
  }
  int ItemAt(QPoint pt) const
  {
    for (size_t i = 0; i < m_rects.size(); ++i)
      if (m_rects[i].contains(pt) && Selectable((int)i)) return (int)i;
    return -1;
  }
  bool Selectable(int i) const
  {
    const QList<QAction*> list = actions();
    return i >= 0 && i < list.size() && !list[i]->isSeparator() && list[i]->isEnabled() && !m_rects[(size_t)i].isEmpty();
  }
  // The item beside the current one in the next column to the right (or left) at the nearest height.
  int ColumnNeighbour(int direction) const
  {
    if (m_current < 0) return -1;
    const QRect from = m_rects[(size_t)m_current];
    int best = -1, bestColumn = 0, bestDistance = 0;
    for (size_t i = 0; i < m_rects.size(); ++i) {
      if (!Selectable((int)i)) continue;
      const int dx = (m_rects[i].left() - from.left()) * direction;
      if (dx <= 0) continue;
      const int distance = std::abs(m_rects[i].center().y() - from.center().y());
      if (best < 0 || dx < bestColumn || (dx == bestColumn && distance < bestDistance)) {
        best = (int)i;
        bestColumn = dx;
        bestDistance = distance;
      }
    }
    return best;
  }
  void SetCurrent(int i)
  {
    if (i == m_current) return;
    m_current = i;
    const QList<QAction*> list = actions();
    if (i >= 0 && i < list.size()) {
      if (QMenu* sub = list[i]->menu()) sub->popup(mapToGlobal(m_rects[(size_t)i].topRight()));
    }
    update();
  }
  void Choose(int i)
  {
    const QList<QAction*> list = actions();
    if (!Selectable(i) || list[i]->menu()) return;
    // The menu it was opened from takes the choice; then every menu up to it closes.
    QMenu* root = this;
    while (QMenu* up = qobject_cast<QMenu*>(root->parentWidget())) root = up;
    root->setProperty(kChosenProperty, list[i]->data());
    list[i]->activate(QAction::Trigger);
    CloseChain();
  }
  void CloseChain()
  {
    for (QWidget* w = this; qobject_cast<QMenu*>(w); w = w->parentWidget()) w->hide();
  }
  // A mouse event outside this menu goes to the menu that opened it, as Qt's own pop-ups pass it on.
  bool ForwardToOpener(QMouseEvent* e)
  {
    auto* opener = qobject_cast<QMenu*>(parentWidget());
    if (!opener) return false;
    const QPointF global = e->globalPosition();
    if (!opener->rect().contains(opener->mapFromGlobal(global.toPoint()))) return false;
    QMouseEvent forwarded(e->type(), opener->mapFromGlobal(global), global, e->button(), e->buttons(), e->modifiers());
    QApplication::sendEvent(opener, &forwarded);
    return true;
  }

  std::vector<bool> m_starts;
  std::vector<bool> m_bars;
  std::vector<QRect> m_rects;
  QRect m_content;
  QSize m_size{0, 0};
  int m_current = -1;
  bool m_checkable = false;
  int m_iconWidth = 0;
};

// The side column: the first item, owner-drawn, 0 high, with the second starting a new column.
int SideColumnWidth(const MenuData& data)
{
  if (data.items.size() < 2 || !data.permanent) return 0;
  const MenuItem& first = data.items[0];
  if (!(first.flags & MF_OWNERDRAW) || !(data.items[1].flags & MF_MENUBREAK)) return 0;
  MEASUREITEMSTRUCT mis = MeasureRecord(first);
  data.permanent->MeasureItem(&mis);
  return mis.itemHeight == 0 ? (int)mis.itemWidth + GetSystemMetrics(SM_CXMENUCHECK) : 0;
}

// The pop-up class a menu needs: columns when an item starts one (the side column's own break aside).
PopupMenu* NewPopupFor(HMENU menu, QWidget* parent)
{
  MenuData* data = platform::MenuDataOf(menu);
  if (data && HasColumnBreaks(*data, SideColumnWidth(*data) > 0 ? 1 : 0)) return new ColumnPopupMenu(parent);
  return new PopupMenu(parent);
}

void ApplyMargins(QMenu* qmenu)
{
  const CRect inset = platform::GetPopupFrameInset(qmenu);
  const int column = qmenu->property(kSideColumnProperty).toInt();
  qmenu->setContentsMargins(inset.left + column, inset.top, inset.right, inset.bottom);
}

QMenu* NewSubMenu(QMenu* parent, HMENU sub, HWND owner, int index)
{
  QMenu* qsub = NewPopupFor(sub, parent);
  platform::FillQMenu(qsub, sub, owner);
  QPointer<QMenu> guard(qsub);
  QObject::connect(qsub, &QMenu::aboutToShow, qsub, [guard, sub, owner, index] {
    if (!guard) return;
    if (owner && IsWindow(owner))
      ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(index, FALSE));
    if (guard && IsMenu(sub)) platform::FillQMenu(guard, sub, owner);
  });
  return qsub;
}

}  // namespace

namespace platform {

void SetPopupMenuHook(PopupMenuHook hook) { Hook() = std::move(hook); }

BOOL OwnerDrawDCToScreen(HDC hDC, LPRECT lpRect)
{
  const T_DrawingDC& drawing = Drawing();
  if (!lpRect || !drawing.widget || reinterpret_cast<const CDC*>(hDC) != drawing.dc) return FALSE;
  const QPoint origin = drawing.widget->mapToGlobal(QPoint(0, 0));
  lpRect->left += origin.x();
  lpRect->right += origin.x();
  lpRect->top += origin.y();
  lpRect->bottom += origin.y();
  return TRUE;
}

void SetMenuWindowPainter(IMenuWindowPainter* painter) { Painter() = painter; }

QStyle* OwnerDrawMenuStyle()
{
  static QPointer<OwnerDrawStyle> style;
  if (!style) style = new OwnerDrawStyle;  // the application deletes it when it goes
  return style;
}

HMENU MenuOfQMenu(const QObject* qmenu)
{
  return qmenu ? reinterpret_cast<HMENU>((uintptr_t)qmenu->property(kMenuProperty).toULongLong()) : nullptr;
}

HWND OwnerOfQMenu(const QObject* qmenu)
{
  return qmenu ? reinterpret_cast<HWND>((uintptr_t)qmenu->property(kOwnerProperty).toULongLong()) : nullptr;
}

void BindMenuAction(QAction* action, HMENU hMenu, int nPos)
{
  if (!action) return;
  action->setProperty(kPositionProperty, nPos);
  if (!IsOwnerDrawItem(hMenu, nPos)) return;
  action->setIcon(QIcon(new ItemIconEngine(hMenu, nPos)));
  action->setIconVisibleInMenu(true);
}

BOOL IsOwnerDrawItem(HMENU hMenu, int nPos)
{
  MenuData* data = MenuDataOf(hMenu);
  return data && nPos >= 0 && (size_t)nPos < data->items.size() && (data->items[(size_t)nPos].flags & MF_OWNERDRAW)
             ? TRUE
             : FALSE;
}

void SetPopupFrameInset(QMenu* qmenu, const CRect& inset)
{
  if (!qmenu) return;
  qmenu->setProperty(kInsetProperty, QRect(inset.left, inset.top, inset.right, inset.bottom));
  ApplyMargins(qmenu);
}

CRect GetPopupFrameInset(const QMenu* qmenu)
{
  const QVariant v = qmenu ? qmenu->property(kInsetProperty) : QVariant();
  if (!v.isValid()) return CRect(0, 0, 0, 0);
  const QRect r = v.toRect();
  return CRect(r.x(), r.y(), r.width(), r.height());
}

void FillQMenu(QMenu* qmenu, HMENU hMenu, HWND owner)
{
  if (!qmenu) return;
  // Sub-menus of the last filling go with it.
  for (QAction* action : qmenu->actions())
    if (QMenu* old = action->menu(); old && old->parent() == qmenu) old->deleteLater();
  qmenu->clear();
  qmenu->setProperty(kMenuProperty, QVariant::fromValue<qulonglong>((uintptr_t)hMenu));
  qmenu->setProperty(kOwnerProperty, QVariant::fromValue<qulonglong>((uintptr_t)owner));
  MenuData* data = MenuDataOf(hMenu);
  if (!data) return;
  bool ownerDraw = false;
  for (const MenuItem& item : data->items) ownerDraw = ownerDraw || (item.flags & MF_OWNERDRAW);
  if (ownerDraw && !qmenu->property(kOwnerDrawProperty).toBool()) {
    qmenu->setProperty(kOwnerDrawProperty, true);
    qmenu->setStyle(OwnerDrawMenuStyle());
    qmenu->setSeparatorsCollapsible(false);
  }
  const int column = ownerDraw ? SideColumnWidth(*data) : 0;
  qmenu->setProperty(kSideColumnProperty, column);
  ApplyMargins(qmenu);
  // The items (a copy of the list: the owner may change the menu while a sub-menu is built).
  const std::vector<MenuItem> items = data->items;
  auto* columns = dynamic_cast<ColumnPopupMenu*>(qmenu);
  std::vector<bool> starts, bars;
  int subIndex = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    if (i == 0 && column > 0) continue;  // drawn as the side column
    const QString text = ToQString(item.text);
    QAction* action = nullptr;
    if (item.flags & MF_SEPARATOR) {
      action = qmenu->addSeparator();
      action->setText(text);
    } else if (item.sub) {
      QMenu* sub = NewSubMenu(qmenu, item.sub->handle, owner, subIndex);
      sub->setTitle(text);
      action = qmenu->addMenu(sub);
    } else {
      action = qmenu->addAction(text);
      action->setData(QVariant::fromValue<qulonglong>(item.id));
      if (item.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
    if (item.sub) ++subIndex;
    starts.push_back((item.flags & (MF_MENUBARBREAK | MF_MENUBREAK)) != 0);
    bars.push_back((item.flags & MF_MENUBARBREAK) != 0);
    BindMenuAction(action, hMenu, (int)i);
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    if ((int)i == data->defaultPos) qmenu->setDefaultAction(action);
  }
  if (columns) columns->SetBreaks(std::move(starts), std::move(bars));
}

void OpenMenuBarItemForKeyboard(QMenuBar* bar, QAction* item)
{
  bar->setActiveAction(item);
  if (QMenu* popup = item->menu(); popup && popup->isVisible()) popup->setProperty(kOpenedForKeysProperty, true);
}

QMenu* BuildQMenu(const CMenu& menu, QWidget* parent, HWND owner)
{
  QMenu* qmenu = NewPopupFor(menu.m_hMenu, parent);
  FillQMenu(qmenu, menu.m_hMenu, owner);
  return qmenu;
}

}  // namespace platform

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
  if (!platform::MenuDataOf(m_hMenu)) return FALSE;
  // Keeps the menu alive while it is shown, whatever the owner does meanwhile.
  const std::shared_ptr<MenuData> keep = m_data ? m_data->shared_from_this() : nullptr;
  const HWND owner = pWnd ? pWnd->m_hWnd : nullptr;
  const HWND notify = (nFlags & TPM_NONOTIFY) ? nullptr : owner;
  if (notify) ::SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)m_hMenu, 0);
  UINT chosen = 0;
  if (Hook()) {
    chosen = Hook()(*this, x, y);
  } else {
    std::unique_ptr<QMenu> qmenu(platform::BuildQMenu(*this, pWnd ? pWnd->GetWidget() : nullptr, notify));
    QPoint at(x, y);
    const QSize size = qmenu->sizeHint();
    if (nFlags & TPM_RIGHTALIGN) at.rx() -= size.width();
    else if (nFlags & TPM_CENTERALIGN) at.rx() -= size.width() / 2;
    if (nFlags & TPM_BOTTOMALIGN) at.ry() -= size.height();
    else if (nFlags & TPM_VCENTERALIGN) at.ry() -= size.height() / 2;
    if (QAction* action = qmenu->exec(at)) chosen = (UINT)action->data().toULongLong();
    // A menu laid out in columns hands its choice over itself.
    const QVariant columnChoice = qmenu->property(kChosenProperty);
    if (!chosen && columnChoice.isValid()) chosen = (UINT)columnChoice.toULongLong();
  }
  if (nFlags & TPM_RETURNCMD) return (BOOL)chosen;
  if (chosen && owner) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM((WORD)chosen, 0), 0);
  return TRUE;
}
