/*
 * Builds the main frame's menu bar and the tool bars' context menu from nested tables, and reads
 * the command ids back out of a finished menu. Each builder first creates its menu handle, then
 * passes its table to Fill, which calls itself for every popup, so the menu takes over the table's
 * order and nesting. Collect walks a menu the same way and flattens it into a list of ids.
 * RegisterMainFrameMenu hands both builders to the menu resources as callbacks; its flag is the
 * only state that changes between calls.
 */
#include "app/MainFrameMenu.h"
#include "common/CommandIds.h"

#include <initializer_list>

#include "common/MenuResources.h"
#include "platform/gui/Menu.h"

namespace {

// One menu entry: a command (id and text), a separator (id 0) or a popup (children).
struct T_MenuEntry
{
  // Ignored when the entry has children, so the popups in the tables carry 0 here just as
  // separators do.
  UINT id;
  const wchar_t* text;
  // The list only refers to its elements and does not own them. The nested tables live until the
  // end of the Fill call they are written in, so an entry with children must not be stored for
  // later use.
  std::initializer_list<T_MenuEntry> children;
};

// Can be copied into any table without a lifetime concern, because its child list is empty and
// refers to no elements.
const T_MenuEntry kSep{0, nullptr, {}};

// Appends the entries after whatever the menu already holds; the menu must already have been
// created.
void Fill(CMenu& menu, std::initializer_list<T_MenuEntry> entries)
{
  for (const T_MenuEntry& e : entries) {
    // Children are tested before the id because popups also have id 0: with the tests swapped,
    // every popup would turn into a separator. An entry with id 0 and an empty child list becomes
    // a separator even if it has a text.
    if (e.children.size() > 0) {
      CMenu sub;
      sub.CreatePopupMenu();
      // The submenu is filled before it is attached, so nested popups are finished from the inside
      // out.
      Fill(sub, e.children);
      menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.m_hMenu, e.text);
    } else if (e.id == 0) {
      menu.AppendMenu(MF_SEPARATOR);
    } else {
      // The text goes in unchanged: & marks the mnemonic letter and the part after the tab is only
      // a label. Changing that label does not change which key triggers the command.
      menu.AppendMenu(MF_STRING, e.id, e.text);
    }
  }
}

// Appends to the list without clearing it, which lets the recursion share one list. Ids that occur
// twice are kept twice.
void Collect(const CMenu& menu, std::vector<UINT>& out)
{
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const UINT id = menu.GetMenuItemID(i);
    // GetMenuItemID gives -1 for an item that opens a popup and 0 for a separator. A popup adds no
    // id of its own; its commands land at its place in the order. Thus 33379, the popup with 47020
    // to 47022, then 33383 gives 33379, 47020, 47021, 47022, 33383.
    if (id == (UINT)-1) {
      if (CMenu* sub = menu.GetSubMenu(i)) Collect(*sub, out);
    } else if (id != 0) {
      out.push_back(id);
    }
  }
}

}  // namespace

void BuildMainFrameMenu(CMenu& menu)
{
  // Makes a menu bar, whereas the context menu below needs CreatePopupMenu. The logo entry is a
  // plain command on the bar at position 0, so the popups start at position 1; code that finds
  // them by position depends on this.
  menu.CreateMenu();
  Fill(menu, {
    {ID_MENU_LOGO, L"Lo             图片", {}},
    {0, L"档案(&F)", {
      {ID_UPDATER, L"在线升级", {}},
      {ID_PROFIT_LOSS, L"盈亏计算表\tShift+F3", {}},
      kSep,
      {ID_PAGE_NEW, L"新设屏幕(&N)\tCtrl+N", {}},
      {ID_PAGE_OPEN, L"开启屏幕(&O)\tCtrl+O", {}},
      {ID_PAGE_SAVE, L"储存屏幕(&S)\tCtrl+S", {}},
      {ID_PAGE_SAVE_AS, L"另存屏幕(&A)", {}},
      {ID_PAGE_DELETE, L"删除屏幕(&E)", {}},
      {ID_PAGE_RESTORE_SYSTEM, L"恢复系统屏幕(&R)", {}},
      {ID_PAGE_LAYOUT, L"屏幕样式调整(&M)", {}},
      kSep,
      {ID_CONNECT, L"连线(&T)\tCtrl+T", {}},
      {ID_DISCONNECT, L"结束连线(&D)\tCtrl+D", {}},
      {ID_AUTO_LOGIN, L"自动连线(&A)\tShift+A", {}},
      {ID_PRINT, L"打印(&P)\tCtrl+P", {}},
      {ID_PRINT_PREVIEW, L"打印预览(&V)", {}},
      {ID_OFFLINE_DOWNLOAD, L"盘后数据下载(&I)", {}},
      kSep,
      {ID_APP_EXIT, L"离开(&X)", {}},
    }},
    {0, L"编辑(&B)", {
      {ID_EDIT_COPY, L"复制(&C)\tCtrl+C", {}},
      {ID_EDIT_PASTE, L"贴上(&P)\tCtrl+V", {}},
      kSep,
      {ID_SPLIT_TOP, L"水平切割(上)(&H)", {}},
      {ID_SPLIT_BOTTOM, L"水平切割(下)\tCtrl+F8", {}},
      {ID_SPLIT_LEFT, L"垂至切割(左)(&V)", {}},
      {ID_SPLIT_RIGHT, L"垂至切割(右)\tShift+F8", {}},
      {ID_CLOSE_PANE, L"关闭窗口(&D)", {}},
      kSep,
      {ID_ZOOM_VIEW, L"放大(&Z)\tF7", {}},
      kSep,
      {ID_FIND, L"寻找(&F)\tCtrl+F", {}},
      kSep,
      {0, L"工具栏(&T)", {
        {ID_BAND_MAIN, L"常规", {}},
        {0, L"常用", {
          {ID_BAND_IOVIEW, L"视    图", {}},
          {ID_BAND_KLINE_CYCLE, L"Ｋ线周期", {}},
          {ID_BAND_KLINE_TOOLS, L"Ｋ线工具", {}},
        }},
        {ID_CUSTOM_TOOLBAR, L"自定义", {}},
      }},
      {0, L"状态栏(&S)", {
        {ID_STATUSBAR_SHOW, L"状态栏显示", {}},
        {ID_STATUSBAR_SETUP, L"状态栏设置", {}},
      }},
      {ID_DRAW_TOOLBAR, L"画线工具列(&O)", {}},
      {ID_PAGE_SHORTCUTS, L"快捷键与屏幕对应关系设置(&O)", {}},
      kSep,
      {ID_CALCULATOR, L"计算器(&A)", {}},
    }},
    {0, L"特别信息(&I)", {
      {0, L"排行表", {
        {46989, L"香港廿大升幅股票报表\t99122", {}},
        {46990, L"香港廿大跌幅股票报表\t99123", {}},
        {46991, L"香港廿大升幅认股证报表\t99124", {}},
        {46992, L"香港廿大跌幅认股证报表\t99125", {}},
        {46993, L"香港廿大最低溢价认股证报表\t99126", {}},
        {46994, L"香港廿大最高杠杆比率认股证报表\t99127", {}},
        {46995, L"香港廿大成交量股票报表\t99128", {}},
        {46996, L"香港廿大成交量认股证报表\t99129", {}},
        kSep,
        {46997, L"香港五十大成交额股票报表\t99130", {}},
        {46998, L"香港五十大成交额认股证报表\t99131", {}},
        {46999, L"香港五十大升幅牛熊证报表\t99132", {}},
        {47000, L"香港五十大跌幅牛熊证报表\t99133", {}},
        {47001, L"香港五十大成交量牛熊证报表\t99134", {}},
        {47002, L"香港五十大成交额牛熊证报表\t99135", {}},
      }},
      {0, L"52周新高/低", {
        {47055, L"52周新高股票", {}},
        {47056, L"52周新高认股证", {}},
        {47057, L"52周新低股票", {}},
        {47058, L"52周新低认股证", {}},
        {47059, L"52周高牛熊证", {}},
        {47060, L"52周低牛熊证", {}},
      }},
      {46029, L"综合排名", {}},
      {33532, L"经济席位监察", {}},
      kSep,
      {46977, L"ADR 美国预托证券\t99990", {}},
      {33381, L"世界主要指数\t99991", {}},
      {0, L"外汇", {
        {47023, L"美汇", {}},
        {47024, L"港汇", {}},
        {47025, L"贵金属", {}},
      }},
      {33379, L"新上市股票\t99117", {}},
      {0, L"指数成份股", {
        {47020, L"恒指成份股", {}},
        {47021, L"中资成份股", {}},
        {47022, L"国企成份股", {}},
      }},
      {33383, L"联交所咨询索引\t99994", {}},
      {47014, L"世界经济指标\tFX01", {}},
      {47015, L"国际休假表\tFX03", {}},
      kSep,
      {33390, L"AH 股对照\tAH", {}},
    }},
    {0, L"检视(&V)", {
      {ID_PREV_PAGE, L"前一页(&B)\tCtrl+PgUp", {}},
      {ID_NEXT_PAGE, L"下一页(&F)\tCtrl+PgDn", {}},
      kSep,
      {0, L"字型(&N)", {
        {34006, L"放大(&B)\tCtrl+↑", {}},
        {34007, L"缩小(&S)\tCtrl+↓", {}},
      }},
      kSep,
      {ID_VIEW_PRICE, L"个股报价(&1)\tAlt+1", {}},
      {33376, L"券商进出(&2)\tAlt+2", {}},
      {33384, L"基本数据(&3)\tAlt+3", {}},
      {33357, L"商品报价(&4)\tAlt+4", {}},
      {33351, L"K 线图(&5)\tAlt+5", {}},
      {33352, L"闪电图(&6)\tAlt+6", {}},
      {33354, L"分时查价图(&7)\tAlt+7", {}},
      {33367, L"量价图(&8)\tAlt+8", {}},
      {33355, L"新闻(&9)\tAlt+9", {}},
      {33375, L"简易报价", {}},
      {33660, L"认股证(&U)", {}},
      {33388, L"期权", {}},
      {33389, L"期货", {}},
      {33360, L"热门板块", {}},
      {33391, L"实时时钟", {}},
      {33392, L"香港市场成交统计", {}},
      {33361, L"主力监控", {}},
      kSep,
      {ID_LOCK_MODE, L"锁定模式(&L)", {}},
    }},
    {0, L"设置(&O)", {
      {32921, L"公式管理(&F)\tAlt+F", {}},
      kSep,
      {32881, L"栏目设置(&H)\tAlt+H", {}},
      {47011, L"组合设置(&Q)\tAlt+G", {}},
      {ID_STYLE_SETUP, L"风格设置(&O)\tAlt+O", {}},
      {ID_MERCH_CYCLE, L"商品循环设置\tAlt+C", {}},
      {0, L"语言设置", {
        {46910, L"默认语言", {}},
      }},
    }},
    {0, L"功能(&C)", {
      {46024, L"条件预警(&W)\tCtrl+W", {}},
      {46021, L"市场雷达", {}},
      {46025, L"主力监控\tCtrl+M", {}},
      {46078, L"套利设置", {}},
      {0, L"选股器(&S)", {
        {33543, L"条件选股器(&J)", {}},
        {46010, L"定制选股器(&C)", {}},
        {34811, L"智能选股器", {}},
      }},
      kSep,
      {35101, L"同步 Excel管理(&E)", {}},
      {46009, L"投资日记(&N)", {}},
      {0, L"标记当前证券", {
        {46012, L"取消标记", {}},
        kSep,
        {46013, L"标记文字    CTRL+Q", {}},
        {46014, L"标记①", {}},
        {46015, L"标记②", {}},
        {46016, L"标记③", {}},
        {46017, L"标记④", {}},
        {46018, L"标记⑤", {}},
        {46019, L"标记⑥", {}},
        kSep,
        {46020, L"标记管理", {}},
      }},
      {ID_TRADE_WINDOW, L"交易", {}},
    }},
    {0, L"帮助(&H)", {
      {33544, L"帮助说明书(&H)", {}},
      kSep,
      {ID_NET_FLOW, L"通讯质量(&M)\tShift+F6", {}},
      kSep,
      {ID_APP_ABOUT, L"关于 本系统(&A)...", {}},
      {34812, L"免责声明", {}},
      {47073, L"操作说明书下载", {}},
    }},
  });
}

// Uses the same band command ids as the main menu's tool bar entries, but in one flat level, and
// adds ID_BAND_SELF_DRAW, which the main menu's table does not have.
void BuildToolBarPopupMenu(CMenu& menu)
{
  menu.CreatePopupMenu();
  Fill(menu, {
    {ID_BAND_MAIN, L"常规", {}},
    {ID_BAND_IOVIEW, L"视　　图", {}},
    {ID_BAND_KLINE_CYCLE, L"Ｋ线周期", {}},
    {ID_BAND_KLINE_TOOLS, L"Ｋ线工具", {}},
    {ID_BAND_SELF_DRAW, L"自 画 线", {}},
  });
}

void RegisterMainFrameMenu()
{
  static bool registered = false;
  if (registered) return;
  // Set before the registrations, so a repeated or nested call returns at once. The check takes no
  // lock and relies on calls coming from one thread.
  registered = true;
  // The callback captures nothing and fills the menu it is given, so it can run again for another
  // empty menu.
  RegisterMenuResource(L"128", [](CMenu& menu) { BuildMainFrameMenu(menu); });
  RegisterMenuResource(L"736", [](CMenu& menu) { BuildToolBarPopupMenu(menu); });
}

// Leaves the menu unchanged; a menu without commands gives an empty list.
std::vector<UINT> CollectMenuCommandIds(const CMenu& menu)
{
  std::vector<UINT> ids;
  Collect(menu, ids);
  return ids;
}
