// The workspace document: its exact texts, which pages it keeps and in what order they come back, the
// main window's placement on the first load only, the effect range, the header readers, the read-only
// workspace and the atomic write, the loading notice closed however the load ends, and the seeding of a
// new user's workspaces by the first workspace command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/MainFrame.h"
#include "app/MainFrameCaption.h"
#include "app/TavrinApp.h"
#include "app/WorkspaceFile.h"
#include "controls/DlgWait.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewChart.h"
#include "ioview/MPIChildFrame.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/common/GuiTestApp.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestPaths.h"

namespace {

// Gives the UTF-8 bytes of a text, so that a wide string can be compared both with the narrow
// literals here and with the raw bytes read back from a file.
std::string Utf8(const CString& text) { return platform::WideToUtf8(text.Str()); }

// File names in these tests are relative: the fixture's folder is the working directory, so a name
// such as w.wsp means the same file to the frame, to CAppTestFolder and to std::filesystem.
class MainFrameWorkspaceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Comes before any window is made, since Qt widgets need a running QApplication object.
    EnsureGuiApplication();
    folder = std::make_unique<CAppTestFolder>("mainframe_wsp");
    store.Init(nullptr);
    // The hub takes this window's handle on the next line, so a failure has to stop the set-up
    // here.
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, owner.m_hWnd);
    // A static setting shared by the views of every frame in the test; it holds a bare pointer,
    // which TearDown clears while the hub still exists.
    CIoViewBase::SetDocumentViewData(hub.get());
    // Answers each box with OK so that none waits for a user, and keeps its text. The lambda
    // captures the fixture, so TearDown has to take the hook out.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    frame = MakeFrame();
  }
  void TearDown() override
  {
    // The windows go first, while the hub, the application object and the message box hook their
    // code may call on are still there.
    for (auto& f : frames) f->DestroyWindow();
    frames.clear();
    platform::SetMessageBoxHook(nullptr);
    CIoViewBase::SetDocumentViewData(nullptr);
    app.reset();
    folder.reset();
  }
  // The fixture keeps the frame and the caller borrows the pointer until TearDown. Growing the
  // vector moves the unique_ptrs and not the frames, so earlier pointers such as `frame` stay
  // valid.
  CMainFrame* MakeFrame()
  {
    T_MainFrameEnv env;
    env.GetAppName = [] { return CString(L"qlnx"); };
    // This account gives the user's folder its name: the tests below expect it at
    // private/alice/workspace.
    env.GetAccount = [] { return CString(L"alice"); };
    // Looks the hub up at each call, so the frame never holds a copy of the pointer taken too
    // early.
    env.GetViewData = [this] { return hub.get(); };
    auto made = std::make_unique<CMainFrame>(env);
    EXPECT_TRUE(made->LoadFrame());
    made->ShowWindow(SW_SHOWNORMAL);
    made->MoveWindow(40, 30, 1000, 760);
    frames.push_back(std::move(made));
    return frames.back().get();
  }
  // Opens a page on top of those already there. With the default empty cfm name the page belongs
  // in a saved workspace; a page given a name is left out of it.
  CMPIChildFrame* Page(CMainFrame* f, const wchar_t* title, const wchar_t* name = L"")
  {
    CMPIChildFrame* page = f->OpenNewPage(TRUE);
    page->SetChildFrameTitle(title, TRUE);
    page->SetCfmName(name);
    return page;
  }
  // Page titles from front to back; windows that are not a CMPIChildFrame are passed over.
  static std::vector<CString> Titles(CMainFrame* f)
  {
    std::vector<CString> titles;
    for (CWnd* wnd : f->GetPagesInZOrder())
      if (auto* page = dynamic_cast<CMPIChildFrame*>(wnd)) titles.push_back(page->GetChildFrameTitle());
    return titles;
  }

  std::unique_ptr<CAppTestFolder> folder;
  std::unique_ptr<CTavrinApp> app = std::make_unique<CTavrinApp>();
  hubtest::FakeDataManager manager;
  hubtest::OwnerWnd owner;
  // Declared after the manager and the owner window it was built on, so it is destroyed before
  // them.
  std::unique_ptr<CViewData> hub;
  // The frames are not handed this store, yet saving and loading go through it: the effect range
  // test sets the field here and reads it back after a load.
  CFaceScheme store;
  std::vector<std::unique_ptr<CMainFrame>> frames;
  CMainFrame* frame = nullptr;
  std::vector<CString> boxes;
};

TEST(WorkspaceFileTest, TextsAreExact)
{
  T_WorkspaceText parts;
  parts.StrVersion = L"1.2";
  // The angle brackets show the escaping: <1> has to come out as &lt;1&gt; in the attribute.
  parts.StrShowName = L"工作区<1>";
  parts.bReadOnly = TRUE;
  parts.Placement.flags = 2;
  parts.Placement.showCmd = 1;
  parts.Placement.ptMinPosition = POINT{-1, -1};
  parts.Placement.ptMaxPosition = POINT{-8, -8};
  // RECT is left, top, right, bottom, while the text gives left, right, top, bottom. Four
  // different values make a swapped pair show.
  parts.Placement.rcNormalPosition = RECT{10, 20, 810, 620};
  parts.iFaceEffectRange = 2;
  parts.iWindowCounts = 1;
  // Already markup, so it goes in unescaped and brings its own line end.
  parts.StrChildFrames = L"<ChildFrame zindex=\"0\" />\n";
  EXPECT_EQ(Utf8(BuildWorkspaceText(parts)),
            "<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n"
            "<XMLDATA version=\"1.2\" app = \"tavrin\" data = \"WorkSpace\" FileShowName = \"工作区&lt;1&gt;\" readonly = \"1\" >\n"
            "<MainFrame WindowCounts=\"1\" flag=\"2\" showCmd=\"1\" ptMinPosition.x=\"-1\" ptMinPosition.y=\"-1\" "
            "ptMaxPosition.x=\"-8\" ptMaxPosition.y=\"-8\" NormalPosition.left=\"10\" NormalPosition.right=\"810\" "
            "NormalPosition.top=\"20\"  NormalPosition.bottom=\"620\" FaceEffectRange = \"2\" >\n"
            "<ChildFrame zindex=\"0\" />\n"
            "</MainFrame> \n</XMLDATA>");
  // The default text differs in more than its numbers: UTF-8 in capitals, no show name, no
  // read-only mark and no effect range. Its rectangle, 150 to 950 by 50 to 650, is 800 by 600.
  EXPECT_EQ(Utf8(BuildDefaultWorkspaceText(L"<ChildFrame/>\n")),
            "<?xml version =\"1.0\" encoding=\"UTF-8\"?> \n"
            "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"WorkSpace\"> \n"
            "<MainFrame WindowCounts=\"1\" flag=\"1\" showCmd=\"1\" ptMinPosition.x=\"-1\" ptMinPosition.y=\"-1\" "
            "ptMaxPosition.x=\"-1\" ptMaxPosition.y=\"-1\" NormalPosition.left=\"150\" NormalPosition.right=\"950\" "
            "NormalPosition.top=\"50\"  NormalPosition.bottom=\"650\">\n"
            "<ChildFrame/>\n</MainFrame>\n</XMLDATA>");
}

// The workspace shipped in app/data/workspace/ is the writer's text (QLNX_WRITE_SHIPPED_WORKSPACE=1 writes it
// into the source tree): no pages (the start page opens by itself), a maximised window over the default
// rectangle.
TEST(WorkspaceFileTest, ShippedWorkspaceIsTheWritersText)
{
  // Window count, flags, effect range and read-only mark stay at their defaults, so changing one
  // of those defaults also makes the shipped file differ.
  T_WorkspaceText parts;
  parts.StrVersion = L"1.0";
  parts.StrShowName = L"标准";
  parts.Placement.showCmd = SW_SHOWMAXIMIZED;
  parts.Placement.ptMinPosition = POINT{-1, -1};
  parts.Placement.ptMaxPosition = POINT{-1, -1};
  parts.Placement.rcNormalPosition = RECT{150, 50, 950, 650};
  const CString text = BuildWorkspaceText(parts);
  const std::filesystem::path shipped(std::string(testpaths::SourceDir()) + "/app/data/workspace/标准.wsp");
  // Writing comes before the comparison, so a run that renews the file also reads it back. With
  // any other value of the variable the file is only compared.
  if (const char* write = std::getenv("QLNX_WRITE_SHIPPED_WORKSPACE"); write && std::string(write) == "1")
  {
    ASSERT_TRUE(WriteWorkspaceFile(CString(platform::Utf8ToWide(shipped.string()).c_str()), text));
  }
  EXPECT_EQ(CAppTestFolder::Read(shipped.string()), Utf8(text));
  EXPECT_EQ(GetWorkspaceShowName(CString(platform::Utf8ToWide(shipped.string()).c_str())), CString(L"标准"));
}

TEST(WorkspaceFileTest, HeaderReaders)
{
  CAppTestFolder folder("wsp_headers");
  struct Case
  {
    const char* root;
    const wchar_t* showName;
    const wchar_t* version;
    // Compared as a number, so the reader must give exactly TRUE: readonly="2" has to read as 1
    // and not as 2. A missing attribute or a text that is not XML reads as FALSE.
    BOOL readOnly;
  } cases[] = {
      {"<XMLDATA version=\"100.3\" FileShowName=\"标准\" readonly=\"2\"/>", L"标准", L"100.3", TRUE},
      {"<XMLDATA version=\"1.0\" readonly=\"0\"/>", L"", L"1.0", FALSE},
      {"<XMLDATA FileShowName=\"x\"/>", L"x", L"", FALSE},
      {"not xml", L"", L"", FALSE},
  };
  for (const Case& c : cases)
  {
    CAppTestFolder::Write("w.wsp", c.root);
    EXPECT_EQ(GetWorkspaceShowName(L"w.wsp"), CString(c.showName)) << c.root;
    EXPECT_EQ(GetWorkspaceVersion(L"w.wsp"), CString(c.version)) << c.root;
    EXPECT_EQ(IsWorkspaceReadOnly(L"w.wsp"), c.readOnly) << c.root;
  }
  EXPECT_EQ(GetWorkspaceShowName(L"missing.wsp"), CString());
  EXPECT_FALSE(IsWorkspaceReadOnly(L""));

  T_WspFileInfo hidden, plain;
  // A leading 100 marks a system version and is shown as 1, so 100.3 reads 1.3. In 2.100.1 the 100
  // stands second, which neither marks the version nor changes how it is shown.
  hidden.m_StrVersion = L"100.3";
  plain.m_StrVersion = L"2.100.1";
  EXPECT_TRUE(hidden.IsSystemVersion());
  EXPECT_EQ(hidden.GetShowVersion(), CString(L"1.3"));
  EXPECT_FALSE(plain.IsSystemVersion());
  EXPECT_EQ(plain.GetShowVersion(), CString(L"2.100.1"));
}

TEST_F(MainFrameWorkspaceTest, UnnamedPagesAreKeptAndComeBackInTheirOrder)
{
  // Has a cfm name, so it must be missing from the file: three pages are open and WindowCounts is
  // 2.
  Page(frame, L"named", L"自选");
  Page(frame, L"B");
  Page(frame, L"A");  // top
  const CString text = frame->WriteWorkSpace(L"w.wsp", L"mine", L"1.0");
  const std::string bytes = CAppTestFolder::Read("w.wsp");
  EXPECT_EQ(bytes, Utf8(text));
  EXPECT_NE(bytes.find("WindowCounts=\"2\""), std::string::npos) << bytes.substr(0, 600);
  EXPECT_EQ(bytes.find("named"), std::string::npos);
  // The front page is written first with zindex 0 and the one behind it with 1. The searches below
  // start at each name, so the zindex found for B cannot be A's.
  const size_t a = bytes.find("name=\"A\""), b = bytes.find("name=\"B\"");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_NE(bytes.find("zindex=\"0\"", a), std::string::npos);
  EXPECT_NE(bytes.find("zindex=\"1\"", b), std::string::npos);
  EXPECT_NE(bytes.find("FileShowName = \"mine\""), std::string::npos);
  EXPECT_EQ(bytes.find("\xEF\xBB\xBF"), std::string::npos);  // no byte-order mark

  CMainFrame* other = MakeFrame();
  // Gives the wizard to another frame in mode 3 beforehand; finding `other` as owner in mode 6
  // afterwards then shows that it was set anew.
  other->SetKeyboardWizardOwner(frame, 3);
  ASSERT_EQ(other->GetKeyboardWizardOwner(), frame);
  ASSERT_TRUE(other->LoadWorkSpace(L"w.wsp"));
  // B was opened before A, and A lay in front when the file was written; the loaded frame has to
  // show the same order, not its reverse.
  EXPECT_EQ(Titles(other), (std::vector<CString>{L"A", L"B"}));
  EXPECT_EQ(other->GetActivePage()->GetChildFrameTitle(), CString(L"A"));
  // Whatever the pages' views asked for while they were made, the wizard answers the frame again.
  EXPECT_EQ(other->GetKeyboardWizardOwner(), other);
  EXPECT_EQ(other->GetKeyboardWizardMode(), 6);
}

TEST_F(MainFrameWorkspaceTest, TheTopPagesChartIsActivatedOnceThePagesStand)
{
  Page(frame, L"B");
  Page(frame, L"A");
  ASSERT_NE(dynamic_cast<CIoViewChart*>(frame->CreateIoView(33350, TRUE, nullptr)), nullptr);
  frame->WriteWorkSpace(L"chart.wsp", L"mine", L"1.0");

  CMainFrame* other = MakeFrame();
  ASSERT_TRUE(other->LoadWorkSpace(L"chart.wsp"));
  // Activation is locked while the pages are read; a lock left on after the load would keep later
  // views from being activated.
  EXPECT_FALSE(other->IsViewActivationLocked());
  auto* chart = dynamic_cast<CIoViewChart*>(other->GetActiveIoView());
  ASSERT_NE(chart, nullptr);
  // Its activation while the pages were read was left alone; it came once they stood.
  EXPECT_TRUE(chart->CIoViewBase::GetActiveFlag());
}

TEST_F(MainFrameWorkspaceTest, TheWindowOpensMaximisedWithItsNormalRectangleOnTheFirstLoadOnly)
{
  // MoveWindow takes a width and a height: 100, 80, 800, 600 is the rectangle 100, 80, 900, 680
  // expected below. The second file holds 20, 10, 720, 510, which must not turn up.
  frame->MoveWindow(100, 80, 800, 600);
  frame->WriteWorkSpace(L"first.wsp", L"", L"1.0");
  frame->MoveWindow(20, 10, 700, 500);
  frame->WriteWorkSpace(L"second.wsp", L"", L"1.0");

  // first.wsp was saved from a window that was not maximised, so the maximised state comes from
  // the load itself, whether the frame starts normal or minimised.
  for (int show : {SW_SHOWNORMAL, SW_SHOWMINIMIZED})
  {
    CMainFrame* other = MakeFrame();
    other->ShowWindow(show);
    ASSERT_TRUE(other->LoadWorkSpace(L"first.wsp"));
    EXPECT_TRUE(other->IsZoomed()) << show;
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(other->GetWindowPlacement(&placement));
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(100, 80, 900, 680)) << show;

    // A second workspace leaves the window where it is.
    ASSERT_TRUE(other->LoadWorkSpace(L"second.wsp"));
    ASSERT_TRUE(other->GetWindowPlacement(&placement));
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(100, 80, 900, 680)) << show;
  }
}

TEST_F(MainFrameWorkspaceTest, EmptyWorkspaceAndEffectRangeAndReadFailures)
{
  store.FaceEffectRange = 2;
  frame->WriteWorkSpace(L"empty.wsp", L"", L"1.0");
  // Set to another value between saving and loading, so that the 2 found afterwards can only have
  // come from the file.
  store.FaceEffectRange = 0;
  EXPECT_TRUE(frame->LoadWorkSpace(L"empty.wsp"));
  EXPECT_TRUE(frame->GetPagesInZOrder().empty());
  EXPECT_EQ(store.FaceEffectRange, 2);

  // However the load ends, the notice is gone and the frame no longer loading.
  struct Case
  {
    const char* name;
    std::string bytes;
    BOOL result;
    // Pages left standing after the load. A failed load does not take back what it has built:
    // broken.wsp returns FALSE and still leaves its one ChildFrame open.
    size_t pages;
  } cases[] = {
      {"missing.wsp", "", FALSE, 0},
      {"page.wsp", "<XMLDATA data=\"ChildFrame\"><ChildFrame/></XMLDATA>", FALSE, 0},
      {"broken.wsp", "<XMLDATA><MainFrame WindowCounts=\"2\"><Other zindex=\"1\"/>"
                     "<ChildFrame zindex=\"1\" name=\"bad\"/></MainFrame></XMLDATA>", FALSE, 1},
  };
  for (const Case& c : cases)
  {
    // Empty bytes mean that the file is not made at all, which is the missing.wsp case.
    if (!c.bytes.empty()) CAppTestFolder::Write(c.name, c.bytes);
    CMainFrame* other = MakeFrame();
    EXPECT_EQ(other->LoadWorkSpace(CString(platform::Utf8ToWide(c.name).c_str())), c.result) << c.name;
    EXPECT_EQ(other->m_pDlgWait, nullptr) << c.name;
    EXPECT_EQ(other->IsLoadingLayout(), 0) << c.name;
    EXPECT_EQ(other->GetPagesInZOrder().size(), c.pages) << c.name;
  }
}

TEST_F(MainFrameWorkspaceTest, SavingKeepsReadOnlyAndOldFilesAndTakesTheListedNames)
{
  CAppTestFolder::Write("ro.wsp", "<XMLDATA version=\"1.0\" readonly=\"1\"><MainFrame/></XMLDATA>");
  const std::string before = CAppTestFolder::Read("ro.wsp");
  app->m_StrCurWsp = L"ro.wsp";
  Page(frame, L"A");
  // Leaving a read-only workspace alone counts as success. The page opened above makes sure that a
  // real write would have changed the file.
  EXPECT_TRUE(frame->SaveWorkSpace(L"x", L"1.0"));
  EXPECT_EQ(CAppTestFolder::Read("ro.wsp"), before);

  // A temporary file that cannot be made: the old file stays whole and the user is told.
  CAppTestFolder::Write("mine.wsp", "old");
  // A directory under the temporary file's name keeps a file of that name from being opened for
  // writing, whatever rights the test runs with.
  std::filesystem::create_directory("mine.wsp.tmp");
  app->m_StrCurWsp = L"mine.wsp";
  EXPECT_FALSE(frame->SaveWorkSpace(L"x", L"1.0"));
  EXPECT_EQ(CAppTestFolder::Read("mine.wsp"), "old");
  // The list has been filling since SetUp, so a count of one also shows that the read-only save
  // above put up no box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].Find(L"mine.wsp"), -1);
  EXPECT_NE(frame->GetMessageText().Find(L"mine.wsp"), -1);
  std::filesystem::remove("mine.wsp.tmp");

  // A listed workspace keeps its recorded show name and version whatever the caller passes.
  CAppTestFolder::Write("private/alice/workspace/std.wsp",
                        "<XMLDATA version=\"100.3\" FileShowName=\"标准\" readonly=\"0\"><MainFrame/></XMLDATA>");
  bool fromSystem = false;
  // Reads the headers of alice's workspaces into m_aWspFileInfo; the save below takes the show
  // name and version from there, in place of "other" and 9.9.
  app->LoadUserWorkspaceList(L"alice", fromSystem);
  ASSERT_EQ(app->m_aWspFileInfo.GetSize(), 1);
  app->m_StrCurWsp = app->m_aWspFileInfo[0].m_StrFilePath;
  EXPECT_TRUE(frame->SaveWorkSpace(L"other", L"9.9"));
  EXPECT_EQ(GetWorkspaceShowName(app->m_StrCurWsp), CString(L"标准"));
  EXPECT_EQ(GetWorkspaceVersion(app->m_StrCurWsp), CString(L"100.3"));
}

TEST_F(MainFrameWorkspaceTest, TheFirstWorkspaceCommandSeedsTheUsersFolder)
{
  CAppTestFolder::Write("workspace/std.wsp", "<XMLDATA version=\"100.1\"><MainFrame/></XMLDATA>");
  CAppTestFolder::Write("workspace/home.cfm", "<XMLDATA/>");
  frame->PrepareUserWorkspaces();
  EXPECT_TRUE(std::filesystem::exists("private/alice/workspace/std.wsp"));
  // Seeding takes the .wsp files and leaves others in the same folder, such as this .cfm, behind.
  EXPECT_FALSE(std::filesystem::exists("private/alice/workspace/home.cfm"));
  ASSERT_EQ(app->m_aWspFileInfo.GetSize(), 1);

  // Files the user has are kept.
  CAppTestFolder::Write("private/alice/workspace/std.wsp", "<XMLDATA version=\"7\"/>");
  // A new shipped workspace is not added either: once the user's folder has a workspace of its
  // own, seeding does nothing, rather than filling in the files it lacks.
  CAppTestFolder::Write("workspace/more.wsp", "<XMLDATA version=\"100.2\"/>");
  frame->PrepareUserWorkspaces();
  EXPECT_EQ(CAppTestFolder::Read("private/alice/workspace/std.wsp"), "<XMLDATA version=\"7\"/>");
  EXPECT_FALSE(std::filesystem::exists("private/alice/workspace/more.wsp"));
}


// The caption strip is the frame's own edge: while a workspace builds its pages it keeps its last picture,
// and what was asked of it meanwhile (here the close button lit by the mouse) is painted once the load ends.
TEST_F(MainFrameWorkspaceTest, TheCaptionWaitsWhileTheWorkspaceLoads)
{
  Page(frame, L"A");
  frame->WriteWorkSpace(L"w.wsp", L"", L"1.0");

  CMainFrame* other = MakeFrame();
  // Maximised already, as the load will show it: the strip keeps its size through the load.
  other->ShowWindow(SW_MAXIMIZE);
  // Lets the maximising take effect before the button's place and its unlit colour are read; both
  // are compared again after the load.
  QApplication::processEvents();
  CMainFrameCaption* caption = other->GetCaption();
  ASSERT_NE(caption, nullptr);
  QWidget* strip = caption->GetWidget();
  const CPoint close = caption->GetCloseRect().CenterPoint();
  // One pixel inside the close button's corner; its colour tells whether the button is painted
  // lit.
  const QPoint corner(caption->GetCloseRect().left + 1, caption->GetCloseRect().top + 1);
  const QRgb idle = strip->grab().toImage().pixel(corner);

  // Something shown while the pages are built: the mouse lights the close button and the strip is painted.
  struct Probe : QObject
  {
    CMainFrame* frame;
    std::function<void()> during;
    bool done = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
      if (!done && e->type() == QEvent::Show && frame->IsLoadingLayout()) {
        // Set before the call, because `during` sends events of its own and this filter, being on
        // the whole application, sees those too.
        done = true;
        during();
      }
      return false;
    }
  } probe;
  probe.frame = other;
  QRgb whileLoading = 0;
  probe.during = [&] {
    QMouseEvent move(QEvent::MouseMove, QPointF(close.x, close.y), QPointF(strip->mapToGlobal(QPoint(close.x, close.y))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Delivered at once, inside the load, without waiting for the event loop. The grab after it
    // makes the strip paint, so an unchanged pixel means that the strip held its old picture.
    QApplication::sendEvent(strip, &move);
    whileLoading = strip->grab().toImage().pixel(corner);
  };
  // Put on the application because the windows shown during the load do not exist yet. It is
  // removed before the assertions, which may leave the function while the probe is a local object.
  qApp->installEventFilter(&probe);
  const BOOL loaded = other->LoadWorkSpace(L"w.wsp");
  qApp->removeEventFilter(&probe);
  ASSERT_TRUE(loaded);
  // Had no window been shown during the load, `during` would never have run and whileLoading would
  // say nothing about the strip.
  ASSERT_TRUE(probe.done);
  // The mouse move was taken in during the load; only its picture was held back.
  EXPECT_EQ(caption->GetButtonState(), 3);
  EXPECT_EQ(whileLoading, idle);  // nothing painted while loading
  // The strip asks for its paint by itself once the pages stand.
  struct PaintCount : QObject
  {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  // Counts the strip's own paint events. No grab may come between here and the removal, since a
  // grab paints the widget too and would be counted.
  strip->installEventFilter(&counter);
  QApplication::processEvents();
  strip->removeEventFilter(&counter);
  EXPECT_GT(counter.paints, 0);
  // QPixmap::save does not create folders, so the folder has to be there first.
  std::filesystem::create_directories(testpaths::RenderDir());
  strip->grab().save(QString::fromStdString(std::string(testpaths::RenderDir()) + "/caption_after_load.png"));
  EXPECT_NE(strip->grab().toImage().pixel(corner), idle);  // the lit button, now the pages stand
}

}  // namespace
