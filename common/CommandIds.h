#pragma once
// The program's command ids by name: menu items, accelerators, tool-bar buttons and the commands windows
// post to each other. Each id is named here once and used by name everywhere; the numbers are the ones the
// program's menus, page files and tool-bar schemes store. Ranges are given by their first and last id.

#include "platform/core/WinTypes.h"

enum E_CommandId : UINT
{
  // Application.
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_MENU_LOGO = 47010,           // the program's mark on the menu bar
  ID_UPDATER = 33469,             // "在线升级"

  // File menu: pages, connection, printing.
  ID_PROFIT_LOSS = 46959,         // "盈亏计算表"
  ID_PAGE_NEW = 32905,
  ID_PAGE_OPEN = 32906,
  ID_PAGE_SAVE = 35165,
  ID_PAGE_SAVE_AS = 32907,
  ID_PAGE_DELETE = 33566,
  ID_PAGE_RESTORE_SYSTEM = 47037,
  ID_PAGE_LAYOUT = 32779,
  ID_CONNECT = 46965,             // "连线"
  ID_DISCONNECT = 46966,          // "结束连线"
  ID_AUTO_LOGIN = 47026,          // "自动连线"
  ID_PRINT = 46962,
  ID_PRINT_PREVIEW = 46967,
  ID_OFFLINE_DOWNLOAD = 46002,    // "盘后数据下载"
  ID_CONNECT_QUOTE = 34504,
  ID_DISCONNECT_QUOTE = 34503,
  ID_CONNECT_NEWS = 35144,
  ID_DISCONNECT_NEWS = 35143,
  ID_NET_FLOW = 35142,            // "通讯质量"

  // Edit menu: clipboard, splitting, bars. The menu's copy and paste copy a view; the text controls' own
  // copy, cut and paste are the ID_TEXT_ ids, which a rich edit routes to itself.
  ID_EDIT_COPY = 46969,
  ID_EDIT_PASTE = 46988,
  ID_TEXT_COPY = 0xE122,
  ID_TEXT_CUT = 0xE123,
  ID_TEXT_PASTE = 0xE125,
  ID_SPLIT_TOP = 33567,
  ID_SPLIT_BOTTOM = 33568,
  ID_SPLIT_LEFT = 33569,
  ID_SPLIT_RIGHT = 33570,
  ID_CLOSE_PANE = 33003,
  ID_VIEW_CLOSE_PANE = 34012,     // the view menu's "关闭窗格", which 33003 forwards to
  ID_ZOOM_VIEW = 34005,
  ID_FIND = 35149,
  ID_VIEW_FIND = 34015,           // the views' 寻找(&F)\tCtrl+F, the same as ID_FIND
  ID_BAND_MAIN = 46971,           // tool-bar bands shown or hidden
  ID_BAND_IOVIEW = 47038,
  ID_BAND_KLINE_CYCLE = 47039,
  ID_BAND_KLINE_TOOLS = 47040,
  ID_BAND_SELF_DRAW = 47042,
  ID_CUSTOM_TOOLBAR = 47074,
  ID_STATUSBAR_SHOW = 46973,
  ID_STATUSBAR_SETUP = 46974,
  ID_DRAW_TOOLBAR = 33495,
  ID_REPORT_GRID_LINES = 33537,   // the report's "显示网格线" / "隐藏网格线"
  ID_PAGE_SHORTCUTS = 47028,
  ID_CALCULATOR = 33534,

  // Views and pages.
  ID_VIEW_FIRST = 33350,          // view commands: create or show a view of a type
  ID_VIEW_LAST = 33468,
  ID_VIEW_PRICE = 33374,          // "个股报价"
  ID_PREV_PAGE = 46985,
  ID_NEXT_PAGE = 46986,
  ID_LOCK_MODE = 46804,           // "锁定模式"
  ID_STYLE_SETUP = 32780,         // "风格设置"
  ID_MERCH_CYCLE = 47050,         // "商品循环设置"
  ID_MARK_FIRST = 46012,          // merchandise marks
  ID_MARK_LAST = 46020,
  ID_TRADE_WINDOW = 47029,

  // Languages and the user's own tool bars.
  ID_LANGUAGE_FIRST = 46910,
  ID_LANGUAGE_LAST = 46915,
  ID_CUSTOM_BAR_FIRST = 55600,    // show or hide a custom tool bar
  ID_CUSTOM_BAR_LAST = 55650,
  ID_CUSTOM_BAND_BASE = 55594,    // band number = command id - this
};
