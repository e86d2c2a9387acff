// The main frame's last start-up step: the authentication service's message goes to the login notice when the
// reply carried a text or a title, and nothing is shown without a document, a reply directory or a message. The
// simulator's default login reply carries a welcome notice whose link to the simulator's manual page the notice
// makes openable.

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "hub/PassgateHelper.h"
#include "hub/ViewData.h"
#include "libs/passgate/ServiceDispose.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/WebServer.h"
#include "ui/DlgLoginNotify.h"

namespace {

// A reply directory that only answers the message.
class MessageDirectory : public auth::iServiceDispose
{
public:
  // Keeps the two pointers without copying the strings, so the caller's texts must outlive this
  // object. The literals of the case table below do, and either pointer may be null.
  MessageDirectory(const wchar_t* text, const wchar_t* title) : m_text(text), m_title(title) {}
  void FreeBuffer(void*) override {}
  void GetUserInfo(auth::_UserInfo*) override {}
  // Passes the stored pointers on unchanged, null included, so the "null texts" row reaches the
  // frame as two null pointers and not as empty strings.
  void GetMessage(const wchar_t** text, const wchar_t** title) override
  {
    *text = m_text;
    *title = m_title;
  }
  // The list queries from here on answer with a null array and a count of 0, so a caller looping
  // up to the count never reads the pointer.
  void GetBigMarketList(auth::_BigMarketInfo** out, int* count) override { *out = nullptr, *count = 0; }
  void GetMarketList(auth::_MarketInfo** out, int* count) override { *out = nullptr, *count = 0; }
  void GetServerList(auth::_ServerInfo** out, int* count) override { *out = nullptr, *count = 0; }
  const char* GetUserDataText(int) override { return ""; }
  const char* GetOrgDataText(int) override { return ""; }
  // The comma operator stores 0 in the count first and then yields the null pointer as the return
  // value.
  const int* GetServiceIdList(int* count) override { return *count = 0, nullptr; }
  void GetServiceServerList(int, auth::_ServerInfo** out, int* count) override { *out = nullptr, *count = 0; }
  bool HasRight(int, int, int) override { return false; }
  int GetServiceId(int, int) override { return -1; }
  int GetUserDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetOrgDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetUserDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }
  int GetOrgDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }

private:
  const wchar_t* m_text;
  const wchar_t* m_title;
};

// One call of the frame's ShowLoginNotice callback, kept with its arguments so that the test can
// compare them afterwards.
struct Shown
{
  CString title, text;
  int force;
};

TEST(MainFrameAuthMessageTest, ShowsTheNoticeOnlyForAReplyWithAMessage)
{
  EnsureGuiApplication();
  // The first two flags decide what the environment callbacks answer. The result is both the
  // expected return value and the expected number of notices: TRUE means exactly one, FALSE none.
  struct Case
  {
    const char* name;
    bool document;
    bool directory;
    const wchar_t* text;
    const wchar_t* title;
    BOOL result;
  };
  const Case cases[] = {
      {"no document", false, true, L"text", L"title", FALSE},
      {"no reply directory", true, false, L"", L"", FALSE},
      {"reply without a message", true, true, L"", L"", FALSE},
      {"null texts", true, true, nullptr, nullptr, FALSE},
      {"title only", true, true, L"", L"维护通知", TRUE},
      {"text only", true, true, L"今晚 22:00 起系统维护。", L"", TRUE},
      {"both", true, true, L"请访问 https://example.com/help", L"欢迎", TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The directory and the list of shown notices are declared before the frame because the
    // callbacks capture them by reference; locals are destroyed in reverse order, so both outlive
    // the frame.
    MessageDirectory directory(c.text, c.title);
    std::vector<Shown> shown;
    T_MainFrameEnv env;
    env.HasDocument = [&] { return c.document ? TRUE : FALSE; };
    env.GetAuthDirectory = [&]() -> auth::iServiceDispose* { return c.directory ? &directory : nullptr; };
    env.ShowLoginNotice = [&](const CString& title, const CString& text, int force) {
      shown.push_back({title, text, force});
    };
    CMainFrame frame(env);
    EXPECT_EQ(frame.ShowAuthMessage(), c.result);
    // An assertion that stops the test, since the lines below read the first element and would
    // index an empty vector if no notice came.
    ASSERT_EQ(shown.size(), c.result ? 1u : 0u);
    if (c.result) {
      EXPECT_EQ(shown[0].title, CString(c.title));
      EXPECT_EQ(shown[0].text, CString(c.text));
      EXPECT_EQ(shown[0].force, 0);  // a notice the user put off for today stays hidden
    }
  }
}

// Waits for the authentication client's outcome (a safety limit far above any real login keeps a broken build
// from hanging).
class LoginSink : public iAuthNotify
{
public:
  void OnAuthSuccess() override { Set(1); }
  void OnAuthError(int32_t, const wchar_t*) override { Set(-1); }
  // Returns 1 for success, -1 for an error and 0 if the time runs out. The predicate is tested
  // before sleeping, so an outcome that arrived before this call is returned at once.
  int Wait()
  {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_result != 0; });
    return m_result;
  }

private:
  // The result is written under the lock so that a waiter cannot test it and then fall asleep
  // between the write and the notification. Notifying after the inner block lets the woken thread
  // take the lock straight away.
  void Set(int result)
  {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_result = result;
    }
    m_changed.notify_all();
  }
  std::mutex m_lock;
  std::condition_variable m_changed;
  // 0 means no outcome yet, which is why the two outcomes are stored as 1 and -1.
  int m_result = 0;
};

TEST(MainFrameAuthMessageTest, TheSimulatorsWelcomeNoticeIsShownWithAnOpenableLink)
{
  EnsureGuiApplication();
  CAppTestFolder folder("mainframe_authmessage_test");
  auto sim = std::make_unique<CMarketSim>((folder.Path() / "sim").string());
  sim->Add(std::make_unique<CAuthServer>(*sim));
  sim->Add(std::make_unique<CWebServer>(*sim));
  std::string error;
  ASSERT_TRUE(sim->Start({}, error)) << error;
  sim->StartThread();

  CPassgateHelper helper;
  ASSERT_TRUE(helper.Load()) << helper.GetErrorText().GetString();
  auth::iPassgate* client = helper.GetObject();
  // The client is given this local's address, so it has to stay alive until the login is stopped
  // at the end of the test.
  LoginSink sink;
  client->InitNetwork();
  client->SetNotify(&sink);
  client->SetServer(L"127.0.0.1", sim->PortOf("auth"));
  client->SetProxy(0, L"", 0, L"", L"");
  client->SetOptions(1, 1, 0, 29, "ud", 7, "od");
  client->SetLogin(L"demo", L"demo123", L"qlnx", L"");
  ASSERT_TRUE(client->StartLogin());
  // An error (-1) and a timeout (0) both end the test here, before the client's parser is asked
  // for a message.
  ASSERT_EQ(sink.Wait(), 1);

  T_MainFrameEnv env;
  env.HasDocument = [] { return TRUE; };
  // Captures the client pointer by value and fetches the parser at each call. ShowLoginNotice is
  // left unset here, unlike in the test above, and the notice is then looked up through
  // GetLoginNotify.
  env.GetAuthDirectory = [client] { return client->GetParser(); };
  CMainFrame frame(env);
  std::vector<CString> opened;
  // Records the address in place of opening it. The opener is static and refers to a local vector,
  // so it is reset before the test returns.
  CDlgLoginNotify::SetLinkOpener([&](const CString& url) {
    opened.push_back(url);
    return true;
  });

  ASSERT_TRUE(frame.ShowAuthMessage());
  CDlgLoginNotify* notice = GetLoginNotify();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->IsWindowVisible());
  EXPECT_EQ(notice->GetTitle(), CString(L"欢迎使用模拟行情服务"));
  // The link is the simulator's own manual page, on the web server of this run.
  const CString help = CString::Formatted(L"http://127.0.0.1:%d/help", (int)sim->PortOf("web"));
  const int at = notice->GetText().Find(L"http://");
  ASSERT_GE(at, 0);
  // Takes everything from the link's start to the end of the text. The comparison therefore also
  // requires that nothing follows the address in the notice.
  const CString link = notice->GetText().Mid(at);
  EXPECT_EQ(link, help);
  EXPECT_TRUE(notice->OnLinkClicked(link));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], help);

  CDlgLoginNotify::SetLinkOpener(nullptr);
  DestroyLoginNotify();
  client->StopLogin();
  helper.Unload();
  sim->Stop();
}

}  // namespace
