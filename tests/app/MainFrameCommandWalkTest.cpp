// Every command the user can reach ends in a handler of its own, never in the frame's "暂未提供": with each
// view type active in a page, the commands of menu 128, of the accelerators and of the keyboard wizard's command
// entries go to the frame, every button of the tool bars is clicked, and every item of the view's right-button
// menu is chosen, each the way the user does it. Dialogs the commands open are cancelled, message boxes
// answered "no". Ids that nothing in the running program sends are sent straight to the frame and listed below
// with the reason.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/KeyBoardDlg.h"
#include "app/MainFrame.h"
#include "app/MainFrameMenu.h"
#include "common/EtcConfig.h"
#include "controls/toolbar/CustomToolScheme.h"
#include "controls/toolbar/TBWndBase.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Accelerator.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PrintDialog.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"

namespace {

// Ids that no menu, key, button or view of the running program sends, with their handlers all the same.
struct T_UnsentCommand
{
  UINT id;
  const char* reason;
};
const T_UnsentCommand kUnsentCommands[] = {
    {46968, "the connection information: no menu item carries it (the frame's menu has none for it)"},
    {35145, "通讯设置: reached from the connection information's button, which calls the frame's handler"},
};

// A view type of the walk: a registry record's command, or a view without a record by its class name.
struct T_WalkView
{
  int iCmdId;
  const char* pszClass;
  std::string Name() const { return iCmdId ? std::to_string(iCmdId) : std::string(pszClass); }
};

void PrintTo(const T_WalkView& type, std::ostream* os) { *os << type.Name(); }

// Views of pages that have no registry record.
const char* const kUnregisteredViews[] = {
    "CIoViewPrice",     "CIoViewChouMa", "CIoViewDetail",       "CIoViewReportRank", "CIoViewExpTrend",
    "CIoViewSingleReport", "CIoViewRelative", "CIoViewStarry", "CIoViewReportSelect", "CIoViewValue",
    "CIoViewLevel2",    "CIoViewDaDanPaiHang", "CIoViewMainTimeSale",
};

std::vector<T_WalkView> WalkViews()
{
  std::vector<T_WalkView> views;
  for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i)
    views.push_back({CIoViewManager::GetIoViewObjectByIndex(i)->m_iCmdId, nullptr});
  for (const char* name : kUnregisteredViews) views.push_back({0, name});
  return views;
}

void CollectIds(const CMenu& menu, std::vector<UINT>& out)
{
  for (const UINT id : CollectMenuCommandIds(menu))
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
}

class MainFrameCommandWalkTest : public CFrameHubFixture, public ::testing::WithParamInterface<T_WalkView>
{
protected:
  void SetUp() override
  {
    // One custom tool bar with every tool, so their buttons are walked too.
    CCustomToolBarMap bars;
    T_CustomToolBar all;
    all.m_StrName = L"全部";
    all.m_iShow = 1;
    for (int i = 0; i < CCustomToolScheme::kToolCount; ++i) {
      const CString tool = CCustomToolScheme::GetToolName(i);
      if (!tool.IsEmpty()) all.m_aButtons.push_back({tool, CCustomToolScheme::GetToolIndex(tool)});
    }
    bars[all.m_StrName] = all;
    m_scheme.SetToolBars(bars);
    // The bars' shown flags of this run's own settings: every bar shown.
    CEtcConfig::Instance()->Load(CString((m_folder.Path() / "etcConfig.xml").wstring()),
                                 CString((m_folder.Path() / "defaults.xml").wstring()));
    ASSERT_TRUE(MakeHub(true));
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDNO; });
    CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
      dialog.EndDialog(IDCANCEL);
      return IDCANCEL;
    });
    platform::SetFileDialogHook([](const platform::FileDialogRequest&, std::vector<CString>&) { return (INT_PTR)IDCANCEL; });
    platform::SetColorDialogHook([](CHOOSECOLOR&) { return (INT_PTR)IDCANCEL; });
    // Printing goes to a file of the run, without a dialog.
    m_StrPrintFile = (m_folder.Path() / "print.pdf").wstring();
    platform::SetPrintOutputFile(m_StrPrintFile.c_str());
    frame = frametest::StartFrame(hub.get(), 1400, 900);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetCustomBar(all.m_StrName), nullptr);
  }
  void TearDown() override
  {
    platform::SetPopupMenuHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
    platform::SetFileDialogHook(nullptr);
    platform::SetColorDialogHook(nullptr);
    platform::SetPrintOutputFile(nullptr);
    frametest::StopFrame(frame);
    platform::SetMessageBoxHook(nullptr);
    // The settings of the logged-in user again: this run's own (every custom bar shown) would follow the
    // next tests of the process.
    CEtcConfig::Instance()->Load();
  }

  static void Drain()
  {
    for (int i = 0; i < 3; ++i) hubtest::Drain();
  }

  // A fresh page that shows the view type, active; null when the type cannot be made.
  CIoViewBase* ShowView(const T_WalkView& type)
  {
    frame->CloseAllPages();
    Drain();
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    if (!page) return nullptr;
    if (type.iCmdId) return frame->CreateIoView(type.iCmdId, TRUE, nullptr);
    CTavrinView* main = page->GetActiveMainViewPtr();
    CRuntimeClass* cls = CRuntimeClass::FromName(type.pszClass);
    auto* view = cls ? dynamic_cast<CIoViewBase*>(cls->CreateObject()) : nullptr;
    if (!main || !view) return nullptr;
    CIoViewManager& box = main->GetIoViewManager();
    view->SetViewData(hub.get());
    view->SetIoViewManager(&box);
    if (!view->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &box, CRect(0, 0, 0, 0), KIoViewControlId)) {
      view->SetIoViewManager(nullptr);
      delete view;
      return nullptr;
    }
    box.AddIoView(view);
    box.AddTab(L"view", L"v", L"view");
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(L"600000", 0, merch);
    if (merch) view->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
    box.SelectIoView(box.GetTabCount() - 1);
    box.OnTabChanged();
    return view;
  }

  // The view type shown and active again after a command that closed or left it: its page and tab back to
  // the top, else a fresh page.
  CIoViewBase* Keep(const T_WalkView& type, CIoViewBase* view)
  {
    if (view && frame->GetActiveIoView() == view && ::IsWindow(view->GetSafeHwnd())) return view;
    const auto& views = hub->GetIoViews();
    bool alive = false;
    for (int i = 0; i < views.GetSize() && !alive; ++i) alive = views[i] == view;
    if (alive && ::IsWindow(view->GetSafeHwnd()) && CMPIChildFrame::FindPageOf(view) && view->GetIoViewManager()) {
      frame->ActivatePage(view);
      CIoViewManager* box = view->GetIoViewManager();
      const int index = box->FindIoView(view);
      if (index >= 0) {
        box->SelectIoView(index);
        box->OnTabChanged();
      }
      Drain();
      if (frame->GetActiveIoView() == view) return view;
    }
    return ShowView(type);
  }

  // Runs an action; a notice of the catch-all it left is recorded against the description.
  void Check(const std::string& what, const std::function<void()>& action)
  {
    frame->SetMessageText(L"");
    action();
    Drain();
    const CString text = frame->GetMessageText();
    if (text.Find(L"暂未提供") >= 0) m_aFailures.push_back(what + ": " + platform::WideToUtf8(text.GetString()));
  }

  // The ids of every menu the action shows (sub-menus included); the menus are shown and left.
  std::vector<UINT> MenusOf(const std::function<void()>& open)
  {
    std::vector<UINT> ids;
    platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
      CollectIds(menu, ids);
      return 0;
    });
    open();
    Drain();
    platform::SetPopupMenuHook(nullptr);
    return ids;
  }

  // Shows the menu again and chooses the item, as the user's click on it does.
  void Choose(const std::string& what, UINT id, const std::function<void()>& open)
  {
    bool chosen = false;
    platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
      if (chosen || menu.GetMenuState(id, MF_BYCOMMAND) == (UINT)-1) return 0;
      chosen = true;
      return id;
    });
    Check(what, open);
    platform::SetPopupMenuHook(nullptr);
  }

  // The right button on the view where the user clicks it: the window under its centre.
  static void RightClick(CIoViewBase* view)
  {
    QWidget* widget = view->GetWidget();
    if (!widget) return;
    const QPoint centre(widget->width() / 2, widget->height() / 2);
    QWidget* target = widget->childAt(centre);
    if (!target) target = widget;
    QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, target->mapFrom(widget, centre));
  }

  // The tool bars of the re-bar (custom bars included).
  std::vector<CTBWndBase*> ToolBars()
  {
    std::vector<CTBWndBase*> bars;
    platform::ForEachChildWindow(frame->GetReBar().GetSafeHwnd(), [&](HWND h) {
      if (auto* bar = dynamic_cast<CTBWndBase*>(CWnd::FromHandle(h)); bar && bar->IsWindowVisible()) bars.push_back(bar);
      return true;
    });
    return bars;
  }

  std::vector<UINT> FrameCommands()
  {
    std::vector<UINT> ids;
    CollectIds(*frame->GetMenu(), ids);
    if (HACCEL table = frame->GetDefaultAccelerator()) {
      std::vector<ACCEL> keys((size_t)CopyAcceleratorTable(table, nullptr, 0));
      CopyAcceleratorTable(table, keys.data(), (int)keys.size());
      for (const ACCEL& key : keys)
        if (std::find(ids.begin(), ids.end(), key.cmd) == ids.end()) ids.push_back(key.cmd);
    }
    for (const CKeyBoardDlg::T_Shortcut& entry : CKeyBoardDlg::GetShortcutTable())
      if (std::find(ids.begin(), ids.end(), (UINT)entry.iCommand) == ids.end()) ids.push_back((UINT)entry.iCommand);
    // Not the ones that end the frame or switch the language of the whole run.
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](UINT id) {
                return id == ID_APP_EXIT || (id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST);
              }),
              ids.end());
    return ids;
  }

  TempWorkDir m_folder;
  CCustomToolScheme m_scheme;  // before the frame, which builds its custom bars from it
  std::wstring m_StrPrintFile;
  std::vector<std::string> m_aFailures;
};

// Views whose right button shows no menu of their own, with the reason.
struct T_ViewWithoutMenu
{
  const char* pszClass;
  const char* reason;
};
const T_ViewWithoutMenu kViewsWithoutMenu[] = {
    {"CIoViewDaDanPaiHang", "the big-order ranking answers the right button with nothing"},
};

TEST_P(MainFrameCommandWalkTest, NoCommandOfferedWithTheViewActiveEndsInTheCatchAll)
{
  const T_WalkView type = GetParam();
  const std::vector<UINT> commands = FrameCommands();
  ASSERT_GT(commands.size(), 100u);  // the menu was read
  CIoViewBase* view = ShowView(type);
  ASSERT_NE(view, nullptr);
  const std::string name = type.Name();

  // Every button of every shown bar, where it is now: a click may rebuild a bar's buttons, so the walk keeps the
  // bar's window and the point.
  struct T_Click
  {
    HWND bar;
    CPoint at;
    std::string what;
  };
  std::vector<T_Click> clicks;
  for (CTBWndBase* bar : ToolBars()) {
    CTBButtonArray buttons;
    bar->GetButtons(buttons);
    for (int b = 0; b < buttons.GetSize(); ++b) {
      CTBWndButton* button = buttons[b];
      if (!button || !button->IsEnabled() || button->GetRect().IsRectEmpty()) continue;
      clicks.push_back({bar->GetSafeHwnd(), button->GetRect().CenterPoint(),
                        name + " button " + std::to_string(button->GetID()) + " " +
                            platform::WideToUtf8(button->GetCaption().GetString())});
    }
  }
  for (const T_Click& c : clicks) {
    auto click = [&c] {
      if (!::IsWindow(c.bar)) return;
      ::SendMessage(c.bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.at.x, c.at.y));
      ::SendMessage(c.bar, WM_LBUTTONUP, 0, MAKELPARAM(c.at.x, c.at.y));
    };
    view = Keep(type, view);
    const std::vector<UINT> items = MenusOf(click);
    if (items.empty()) {
      Check(c.what, click);
      continue;
    }
    for (const UINT id : items) {
        view = Keep(type, view);
      Choose(c.what + " item " + std::to_string(id), id, click);
    }
  }

  view = Keep(type, view);
  const std::vector<UINT> items = MenusOf([&] { RightClick(view); });
  const bool listed = type.pszClass && std::any_of(std::begin(kViewsWithoutMenu), std::end(kViewsWithoutMenu),
                                                    [&](const T_ViewWithoutMenu& v) { return name == v.pszClass; });
  EXPECT_EQ(items.empty(), listed) << name << (listed ? ": it has a menu now" : ": its right button shows no menu");
  for (const UINT id : items) {
    view = Keep(type, view);
    Choose(name + " menu item " + std::to_string(id), id, [&] { RightClick(view); });
  }
  // The frame's commands last: they show and hide the bars the walk above clicks.
  for (const UINT id : commands) {
    view = Keep(type, view);
    Check(name + " command " + std::to_string(id), [&] { frame->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 1), 0); });
  }

  EXPECT_FALSE(clicks.empty()) << "the bars were clicked";
  for (const std::string& failure : m_aFailures) ADD_FAILURE() << failure;
}

class MainFrameUnsentCommandTest : public MainFrameCommandWalkTest
{
};

TEST_F(MainFrameUnsentCommandTest, IdsThatNothingSendsHaveTheirHandlersToo)
{
  ASSERT_NE(ShowView({33357, nullptr}), nullptr);
  for (const T_UnsentCommand& unsent : kUnsentCommands)
    Check(std::string("unsent ") + std::to_string(unsent.id) + " (" + unsent.reason + ")",
          [&] { frame->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)unsent.id, 0), 0); });
  for (const std::string& failure : m_aFailures) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Views, MainFrameCommandWalkTest, ::testing::ValuesIn(WalkViews()),
                         [](const ::testing::TestParamInfo<T_WalkView>& info) {
                           return info.param.iCmdId ? "Cmd" + std::to_string(info.param.iCmdId)
                                                    : std::string(info.param.pszClass);
                         });

}  // namespace
