// The menus as the user sees them, rendered offscreen to PNG (a folder of the run under
// build/test-images/) and checked at places.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <memory>

#include "app/MainFrameMenu.h"
#include "common/CommandIds.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/MenuTheme.h"
#include "controls/menu/NewMDIFrameWnd.h"
#include "controls/menu/NewMenuColors.h"
#include "controls/menu/NewMenuHook.h"
#include "tests/common/TestImages.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

using menutest::ColorDistance;
using menutest::PixelOf;

namespace {

QAction* ActionOf(QMenu* qmenu, const QString& text)
{
  for (QAction* action : qmenu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

}  // namespace

TEST(MenuRenderTest, ThemeShadowDarkensTheRightAndBottomEdges)
{
  EnsureGuiApplication();
  CMenuTheme* theme = CNewMenuHook::FindTheme(2);
  ASSERT_NE(theme, nullptr);
  const COLORREF ground = RGB(200, 180, 160);
  const int W = 60, H = 40;
  SetDropShadowOverride(0);
  menutest::Canvas canvas(W, H, ground);
  theme->DrawShadow(&canvas.dc, W, H);
  SetDropShadowOverride(-1);
  canvas.dc.DeleteDC();
  canvas.image.save(TestImagePath("menu-shadow.png"));
  // Along the middle of the right edge: the column next to the frame is the darkest.
  const int darkening[] = {30, 60, 90, 120};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_LE(ColorDistance(canvas.At(W - i, H / 2), DarkenColor(darkening[i - 1], ground)), 1) << "column W - " << i;
    EXPECT_EQ(canvas.At(W - i, 2), ground) << "the first rows stay, column W - " << i;
    EXPECT_LE(ColorDistance(canvas.At(W - i, 5), DarkenColor(6 * i * 2, ground)), 1) << "fading in, column W - " << i;
  }
  EXPECT_LE(ColorDistance(canvas.At(W / 2, H - 1), DarkenColor(30, ground)), 1);
  EXPECT_LE(ColorDistance(canvas.At(W / 2, H - 4), DarkenColor(120, ground)), 1);
  EXPECT_EQ(canvas.At(2, H - 1), ground);
  EXPECT_EQ(canvas.At(W - 5, H / 2), ground);

  // Offscreen pop-ups cannot be translucent: the system's shadow counts as on and nothing is drawn.
  menutest::Canvas offscreen(W, H, ground);
  ASSERT_TRUE(HasDropShadow());
  theme->DrawShadow(&offscreen.dc, W, H);
  EXPECT_EQ(offscreen.At(W - 4, H / 2), ground);
}

// With 256 colours or fewer the shadow is two lines of COLOR_BTNSHADOW inside two untouched outer lines:
// columns W - 3 and W - 4 from row 4 down to row H - 3, rows H - 3 and H - 4 from column 4 to W - 5.
TEST(MenuRenderTest, FewColourShadowIsTwoButtonShadowLines)
{
  EnsureGuiApplication();
  CMenuTheme* theme = CNewMenuHook::FindTheme(2);
  ASSERT_NE(theme, nullptr);
  const COLORREF ground = RGB(200, 180, 160);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const int W = 60, H = 40;
  SetDropShadowOverride(0);
  SetScreenColorCount(256);
  menutest::Canvas canvas(W, H, ground);
  theme->DrawShadow(&canvas.dc, W, H);
  SetScreenColorCount(0);
  SetDropShadowOverride(-1);
  canvas.dc.DeleteDC();
  canvas.image.save(TestImagePath("menu-shadow-few-colours.png"));
  struct Case
  {
    int x, y;
    bool shadowed;
  };
  const Case cases[] = {
      {W - 3, 3, false},     {W - 3, 4, true},      {W - 4, H / 2, true}, {W - 3, H - 3, true},
      {W - 4, H - 3, true},  {W - 1, H / 2, false}, {W - 2, H / 2, false}, {3, H - 3, false},
      {4, H - 3, true},      {W - 5, H - 4, true},  {W / 2, H - 1, false}, {W / 2, H - 2, false},
      {W - 5, H / 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(canvas.At(c.x, c.y), c.shadowed ? shadow : ground) << "at (" << c.x << ", " << c.y << ")";
}

TEST(MenuRenderTest, PopupWithTitleCheckDisabledItemAndIcons)
{
  EnsureGuiApplication();
  CNewMenu::SetMenuStyle(2);
  CNewMenu popup;
  popup.CreatePopupMenu();
  popup.AppendODMenu(L"商品报价(&4)\tAlt+4", MF_STRING, 33357);
  popup.AppendODMenu(L"新闻(&9)", MF_STRING | MF_GRAYED, 33355);
  popup.AppendODMenu(nullptr, 0, 0);
  popup.AppendODMenu(L"锁定模式(&L)", MF_STRING | MF_CHECKED, 46804);
  popup.AppendODMenu(L"计算器(&C)", MF_STRING, 33534);
  ASSERT_TRUE(popup.LoadToolBar(kMenuIconTable));
  ASSERT_TRUE(popup.SetMenuTitle(L"行情", 0x72));

  std::unique_ptr<QMenu> qmenu(platform::BuildQMenu(popup, nullptr, nullptr));
  qmenu->popup(QPoint(40, 40));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return qmenu->isVisible(); }));
  QAction* selected = ActionOf(qmenu.get(), QStringLiteral("商品报价(&4)\tAlt+4"));
  QAction* separator = nullptr;
  for (QAction* action : qmenu->actions())
    if (action->isSeparator()) separator = action;
  ASSERT_TRUE(selected && separator);
  qmenu->setActiveAction(selected);
  const QImage image = qmenu->grab().toImage();
  image.save(TestImagePath("menu-popup.png"));

  // The vertical title is a column of its own along the left side, the items start after it.
  const CRect inset = platform::GetPopupFrameInset(qmenu.get());
  const QRect item = qmenu->actionGeometry(selected);
  EXPECT_GT(item.left(), inset.left + 10);
  EXPECT_EQ(PixelOf(image, inset.left + 8, inset.top + 6), GetSysColor(COLOR_ACTIVECAPTION));

  // The separator line.
  const QRect line = qmenu->actionGeometry(separator);
  EXPECT_EQ(PixelOf(image, line.center().x(), line.top() + line.height() / 2), RGB(164, 159, 142));

  // The selection: a sunken frame around a gradient from the lightened to the darkened highlight, starting
  // after the image column.
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const int x = item.left() + 16 + 6 + 3;
  EXPECT_EQ(PixelOf(image, x, item.top()), DarkenColor(60, GetMenuBackColor(nullptr)));
  EXPECT_LE(ColorDistance(PixelOf(image, x, item.top() + 1), LightenColor(30, highlight)), 4);
  EXPECT_LE(ColorDistance(PixelOf(image, x, item.bottom() - 1), DarkenColor(30, highlight)), 4);
  EXPECT_EQ(item.height(), 23);
  // The image column keeps the item's own background left of the selection.
  EXPECT_NE(PixelOf(image, item.left() + 1, item.center().y()), PixelOf(image, x, item.center().y()));
  qmenu->hide();
}

TEST(MenuRenderTest, ImageColumnFrameFollowsTheCheckAndTheSelection)
{
  EnsureGuiApplication();
  CNewMenu::SetMenuStyle(2);
  CNewMenu popup;
  popup.CreatePopupMenu();
  popup.AppendODMenu(L"商品报价(&4)", MF_STRING, 33357);
  ASSERT_TRUE(popup.LoadToolBar(kMenuIconTable));
  popup.m_IsPopup = 1;
  ASSERT_FALSE(popup.m_ItemDataList.empty());  // the item's record first, then those waiting for other commands
  ASSERT_EQ(popup.m_ItemDataList[0]->m_CommandId, 33357u);
  ASSERT_NE(popup.m_ItemDataList[0]->m_IconIndex, -1);
  const COLORREF menu = GetMenuBackColor(nullptr);
  const COLORREF dark = DarkenColor(60, menu);
  const COLORREF light = LightenColor(60, menu);
  // The image box: 3 pixels in, centred in the item's height, grown by 2; its top-left pixel shows the frame.
  struct Case
  {
    UINT state;
    COLORREF corner;  // the box's top-left pixel; 0: no frame (the item's background)
  };
  const Case cases[] = {
      {ODS_CHECKED, dark},                   // sunken
      {ODS_SELECTED, light},                 // raised
      {ODS_CHECKED | ODS_SELECTED, light},   // raised, over the sunken frame
      {ODS_CHECKED | ODS_SELECTED | ODS_GRAYED, dark},
      {0, 0},
  };
  for (const Case& c : cases) {
    menutest::Canvas canvas(200, 23, RGB(1, 2, 3));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemID = 33357;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = c.state;
    dis.hDC = canvas.dc.GetSafeHdc();
    dis.rcItem = CRect(0, 0, 200, 23);
    dis.itemData = reinterpret_cast<DWORD_PTR>(popup.m_ItemDataList[0]);
    popup.DrawItem(&dis);
    const int top = (23 - popup.m_IconHeight) / 2 - 2;
    const COLORREF corner = canvas.At(1, top);
    if (c.corner)
      EXPECT_EQ(corner, c.corner) << c.state;
    else
      EXPECT_TRUE(corner != dark && corner != light) << c.state;
  }
}

TEST(MenuRenderTest, MainMenuBarWithThePictureItem)
{
  EnsureGuiApplication();
  RegisterMainFrameMenu();
  CNewMenu::SetMenuStyle(2);
  CNewMDIFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW));
  frame.m_DefaultMenu.LoadToolBar(kMenuIconTable);
  frame.m_DefaultMenu.SetPictureItemId(ID_MENU_LOGO);
  frame.m_DefaultMenu.LoadPictureImage(IDP_MENU_PICTURE);
  frame.m_DefaultMenu.ModifyMenu(ID_MENU_LOGO, MF_BYCOMMAND | MF_OWNERDRAW, ID_MENU_LOGO, nullptr);
  frame.DrawMenuBar();
  frame.ShowWindow(SW_SHOW);
  QMenuBar* bar = frame.GetWidget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return bar->isVisible() && bar->actions().size() > 7; }));
  const QImage image = bar->grab().toImage();
  image.save(TestImagePath("menu-bar.png"));

  const QRect picture = bar->actionGeometry(bar->actions().at(0));
  // As wide as the picture with its frame; a bar row is as high as its highest item.
  EXPECT_EQ(picture.width(), 20);
  EXPECT_GE(picture.height(), std::max(20, GetSystemMetrics(SM_CYMENU)));
  // The mark's blue tile, one pixel down inside the item.
  EXPECT_LE(ColorDistance(PixelOf(image, picture.left() + 4, picture.top() + 4), RGB(30, 90, 170)), 2);
  // The items stand on the bar bitmap, the rest of the bar is the menu's background brush.
  const QRect file = bar->actionGeometry(bar->actions().at(1));
  EXPECT_LE(ColorDistance(PixelOf(image, file.left() + 1, file.top()), RGB(0xF8, 0xF8, 0xFC)), 2);
  EXPECT_EQ(PixelOf(image, bar->width() - 20, bar->height() / 2), GetSysColor(COLOR_BTNFACE));

  // The first pop-up of the bar, filled after WM_INITMENUPOPUP reached the frame: every item owner-drawn.
  QMenu* fileMenu = bar->actions().at(1)->menu();
  ASSERT_NE(fileMenu, nullptr);
  fileMenu->popup(bar->mapToGlobal(file.bottomLeft()));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return fileMenu->isVisible(); }));
  CNewMenu* sub = NewMenuOf(frame.m_DefaultMenu.CMenu::GetSubMenu(1)->m_hMenu);
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->m_IsPopup);
  EXPECT_EQ(frame.m_DefaultMenu.m_OpenPopupCount, 1);
  fileMenu->setActiveAction(fileMenu->actions().at(0));
  fileMenu->grab().toImage().save(TestImagePath("menu-bar-popup.png"));
  fileMenu->hide();
  EXPECT_EQ(frame.m_DefaultMenu.m_OpenPopupCount, 0);
}
