// The web browser control and the two web views against marketsim's web server over loopback: pages with a style
// sheet, a script and an image, a GBK page, refused addresses, the F10 address of awkward codes, the news view's
// height rule and navigation codes, saved page locations, and the shipped pages' views.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QQuickWindow>

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <cstdlib>

#include "controls/WebBrowser.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/info/IoViewF10.h"
#include "ioview/info/IoViewNews.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProcessUser.h"
#include "tests/common/MarketsimStart.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/common/TestPaths.h"
#include "tests/info/InfoTestSupport.h"
#include "tests/info/WebPageScript.h"
#include "tests/info/WebSim.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/WebServer.h"

namespace {

CString W(const std::string& utf8) { return CString(platform::Utf8ToWide(utf8)); }

class WebViewsTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    std::string error;
    ASSERT_TRUE(s_web.Start(error)) << error;
  }
  static void TearDownTestSuite() { s_web.Stop(); }
  void TearDown() override
  {
    browser.reset();
    views.clear();
    hub.reset();
    host.DestroyWindow();
  }
  static CString Address(const std::string& path) { return s_web.Address(path); }
  CWnd& Host()
  {
    if (!host.GetSafeHwnd()) {
      host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
      host.ShowWindow(SW_SHOWNA);
    }
    return host;
  }
  // A news view on the web server's news address, 600 x 400 in the host.
  CIoViewNews* OpenNewsView()
  {
    CIoViewBase::SetNewsUrl(Address("/news/"));
    hub = std::make_unique<iotest::CTestHub>();
    auto* view = new CIoViewNews;
    views.emplace_back(view);
    view->SetViewData(&hub->hub);
    EXPECT_TRUE(iotest::CreateIn(Host(), *view, CRect(0, 0, 600, 400)));
    return view;
  }
  CWebBrowser& Browser()
  {
    browser = std::make_unique<CWebBrowser>();
    EXPECT_TRUE(browser->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &Host(), 1234));
    return *browser;
  }
  // Waits (a safety limit, not a timing assumption) until the browser finished one more page.
  static bool Loaded(CWebBrowser& b, int before) { return hubtest::ProcessUntil([&] { return b.GetLoadCount() > before; }, 30000); }
  static bool Open(CWebBrowser& b, const CString& url)
  {
    const int before = b.GetLoadCount();
    return b.Navigate(url) && Loaded(b, before) && Shows(b, url);
  }
  // Waits until the browser shows the address with its page loaded.
  static bool Shows(CWebBrowser& b, const CString& url)
  {
    return hubtest::ProcessUntil([&] { return b.GetLocationURL() == url && !b.IsLoading(); }, 30000);
  }
  static QString Title(CWebBrowser& b) { return b.GetView()->title(); }
  // TRUE when some pixel of the picture is near the colour (text is drawn with smoothed edges).
  static bool HasColour(const QImage& image, QColor colour)
  {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 40)
          return true;
      }
    return false;
  }
  // The engine paints its frames after the load: waits (a safety limit) until the picture shows the colour.
  static QImage Grab(CWebBrowser& b, const char* name, QColor colour)
  {
    QImage image;
    hubtest::ProcessUntil(
        [&] {
          image = b.GetView()->grab().toImage();
          return HasColour(image, colour);
        },
        10000);
    image.save(TestImagePath(name));
    return image;
  }
  // Runs a script in the page and waits for its result.
  static QVariant Run(CWebBrowser& b, const QString& script) { return infotest::RunPageScript(b, script); }

  // Clicks the middle of the first element the selector finds, as the mouse does.
  static void ClickOn(CWebBrowser& b, const char* selector)
  {
    const QVariantList box =
        Run(b, QStringLiteral("(function(){const r=document.querySelector('%1').getBoundingClientRect();"
                              "return [r.left+r.width/2, r.top+r.height/2];})()")
                   .arg(QLatin1String(selector)))
            .toList();
    ASSERT_EQ(box.size(), 2) << selector;
    QWidget* target = b.GetView()->focusProxy() ? b.GetView()->focusProxy() : b.GetView();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
  }

  static infotest::CWebSim s_web;
  CWnd host;
  std::unique_ptr<CWebBrowser> browser;
  std::unique_ptr<iotest::CTestHub> hub;  // outlives the views that use it
  std::vector<std::unique_ptr<CIoViewBase>> views;
};

infotest::CWebSim WebViewsTest::s_web;

TEST_F(WebViewsTest, APageWithAStyleSheetAScriptAndAnImage)
{
  CWebBrowser& b = Browser();
  ASSERT_TRUE(Open(b, Address("/test/table")));
  EXPECT_TRUE(b.GetLastError().IsEmpty());
  EXPECT_EQ(b.GetLocationURL(), Address("/test/table"));
  EXPECT_EQ(Run(b, "document.getElementById('line').textContent").toString(), QStringLiteral("SCRIPT LINE OK"));
  QImage page = Grab(b, "WebTable.png", QColor(0xc0, 0, 0));
  EXPECT_TRUE(HasColour(page, QColor(0xc0, 0, 0))) << "the script's line in red";
  EXPECT_TRUE(HasColour(page, QColor(0xdd, 0xe6, 0xf5))) << "the table's header from the style sheet";

  ASSERT_TRUE(Open(b, Address("/test/image")));
  QImage image = Grab(b, "WebImage.png", QColor(0, 0xa0, 0));
  EXPECT_TRUE(HasColour(image, QColor(0, 0xa0, 0))) << "the picture";
  EXPECT_TRUE(Run(b, "document.getElementById('logo').naturalWidth").toInt() == 40);

  ASSERT_TRUE(Open(b, Address("/test/gbk")));
  EXPECT_EQ(Title(b), QStringLiteral("GBK 编码页")) << "decoded by its meta charset";

  // A server's error page is shown as it came, and reported.
  ASSERT_TRUE(Open(b, Address("/nothing-here"))) << b.GetLastError();
  EXPECT_EQ(Title(b), QStringLiteral("404"));
  EXPECT_EQ(b.GetLastError(), L"网页无法显示 (HTTP 404): " + Address("/nothing-here"));
  ASSERT_TRUE(Open(b, Address("/test/table")));
  EXPECT_TRUE(b.GetLastError().IsEmpty()) << "a page that loads clears the report";
}

TEST_F(WebViewsTest, OnlyWebAddressesAreShown)
{
  CWebBrowser& b = Browser();
  struct T_Case
  {
    const char* name;
    CString url;
    BOOL navigated;
  };
  const std::vector<T_Case> refused = {
      {"a file", L"file:///etc/passwd", FALSE},
      {"a script", L"javascript:alert(1)", FALSE},
      {"a data page", L"data:text/html,<h1>x</h1>", FALSE},
      {"a program", L"/usr/bin/xterm", FALSE},
  };
  for (const T_Case& c : refused) {
    EXPECT_EQ(b.Navigate(c.url), c.navigated) << c.name;
    EXPECT_FALSE(b.GetLastError().IsEmpty()) << c.name;
    EXPECT_TRUE(b.GetLocationURL().IsEmpty()) << c.name;
  }
  // An empty address is the blank page.
  EXPECT_TRUE(b.Navigate(CString()));
  EXPECT_TRUE(b.GetLastError().IsEmpty());

  // A redirect to a file is not followed.
  const int before = b.GetLoadCount();
  b.Navigate(Address("/test/redirect-file"));
  hubtest::ProcessUntil([&] { return b.GetLoadCount() > before && !b.GetLastError().IsEmpty(); }, 30000);
  EXPECT_FALSE(b.GetLastError().IsEmpty());
  EXPECT_NE(Title(b), QStringLiteral("passwd"));

}

// A browser whose page is not shown draws nothing: its view is hidden and its page frozen; a navigation meanwhile
// loads unseen (and freezes again), and shown again it has the page it loaded. The pages are drawn by the
// processor, so the window around them stays a plain picture.
TEST_F(WebViewsTest, AHiddenBrowserIsFrozenLoadsUnseenAndComesBackWithItsPage)
{
  CWebBrowser& b = Browser();
  ASSERT_TRUE(Open(b, Address("/test/image")));
  EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
  QWebEnginePage* page = b.GetView()->page();
  using State = QWebEnginePage::LifecycleState;
  EXPECT_TRUE(b.IsShown());
  EXPECT_EQ(page->lifecycleState(), State::Active);

  b.SetShown(false);
  EXPECT_FALSE(b.IsShown());
  EXPECT_FALSE(b.GetView()->isVisible());
  EXPECT_EQ(page->lifecycleState(), State::Frozen);

  ASSERT_TRUE(Open(b, Address("/test/table")));
  EXPECT_FALSE(b.GetView()->isVisible());
  EXPECT_EQ(page->lifecycleState(), State::Frozen);
  EXPECT_EQ(Title(b), QStringLiteral("table"));

  b.SetShown(true);
  EXPECT_TRUE(b.GetView()->isVisible());
  EXPECT_EQ(page->lifecycleState(), State::Active);
  EXPECT_TRUE(HasColour(Grab(b, "WebShownAgain.png", QColor(0xdd, 0xe6, 0xf5)), QColor(0xdd, 0xe6, 0xf5)))
      << "the table loaded while hidden";
  // Going back from a hidden browser still goes back.
  b.SetShown(false);
  const int before = b.GetLoadCount();
  b.GoBack();
  ASSERT_TRUE(Loaded(b, before));
  EXPECT_TRUE(Shows(b, Address("/test/image")));
  EXPECT_EQ(page->lifecycleState(), State::Frozen);
}

// A window that closes a browser while it handles a message, as a page that closes does: the browser's widget,
// with the engine's view and page in it, is then deleted later, after the browser object itself.
class CClosingWnd : public CWnd
{
public:
  static constexpr UINT KMsgClose = WM_USER + 71;
  explicit CClosingWnd(std::unique_ptr<CWebBrowser>& browser) : m_browser(browser) {}

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message != KMsgClose) return CWnd::WindowProc(message, wParam, lParam);
    m_browser.reset();
    return 1;
  }

private:
  std::unique_ptr<CWebBrowser>& m_browser;
};

// The load a closed browser left running still ends in its page; the browser, gone, hears nothing of it.
TEST_F(WebViewsTest, ABrowserClosedWhileItsPageLoadsHearsNoMoreOfIt)
{
  CWebBrowser& b = Browser();
  ASSERT_TRUE(Open(b, Address("/test/table")));
  QPointer<QWebEnginePage> page = b.GetView()->page();
  QObject watcher;
  bool ended = false;
  QObject::connect(page, &QWebEnginePage::loadingChanged, &watcher, [&](const QWebEngineLoadingInfo& info) {
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) ended = true;
  });
  ASSERT_TRUE(b.Navigate(Address("/test/image")));
  CClosingWnd closer(browser);
  closer.CreateEx(0, nullptr, L"closer", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
  closer.SendMessage(CClosingWnd::KMsgClose, 0, 0);
  ASSERT_EQ(browser, nullptr);
  EXPECT_TRUE(hubtest::ProcessUntil([&] { return ended || page.isNull(); }, 30000));
  EXPECT_TRUE(ended) << "the closed browser's page ends its load";
  closer.DestroyWindow();
}

// As the super user with the engine's sandbox on, the engine would end the program: the control says it
// cannot show pages instead.
TEST_F(WebViewsTest, WithoutAnEngineTheControlSaysSoAndTheProgramGoesOn)
{
  if (!platform::IsSuperUser()) GTEST_SKIP() << "the sandbox starts for this user";
  const std::string saved = std::getenv("QTWEBENGINE_DISABLE_SANDBOX") ? std::getenv("QTWEBENGINE_DISABLE_SANDBOX") : "";
  ::unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  CWebBrowser refused;
  const BOOL made = refused.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &Host(), 1235);
  if (!saved.empty()) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", saved.c_str(), 1);
  ASSERT_TRUE(made);
  EXPECT_TRUE(refused.IsEngineFailed());
  EXPECT_EQ(refused.GetView(), nullptr);
  EXPECT_FALSE(refused.GetLastError().IsEmpty());
  EXPECT_FALSE(refused.Navigate(Address("/test/table")));
  EXPECT_TRUE(refused.GetLocationURL().IsEmpty());
  refused.GoBack();
  refused.Refresh();
  const QImage image = refused.GetWidget()->grab().toImage();
  image.save(TestImagePath("WebNoEngine.png"));
  EXPECT_TRUE(HasColour(image, QColor(0, 0, 0))) << "the line that says so";
}

TEST_F(WebViewsTest, TheF10AddressEncodesItsValues)
{
  EXPECT_EQ(CIoViewF10::BuildF10Url(L"http://h/f10", 1, L"A&B 中"), CString(L"http://h/f10?bigmarketid=1&symbolname=A%26B%20%E4%B8%AD"));
  EXPECT_EQ(CIoViewF10::BuildF10Url(L"file:///f10", 1, L"600000"), CString()) << "not a web address";
  EXPECT_EQ(CIoViewF10::BuildF10Url(L"", 1, L"600000"), CString());
}

TEST_F(WebViewsTest, TheF10ViewNavigatesToItsMerchandisesPage)
{

  TempWorkDir work;
  std::filesystem::create_directories("config");
  std::ofstream("config/info_address.ini") << "[info_address]\nf10_url=" << platform::WideToUtf8(Address("/f10").GetString()) << "\n";
  hub = std::make_unique<iotest::CTestHub>();
  hubtest::BuildModel(hub->hub.m_MerchManager, {{5, {L"A&B 中", L"600000"}}});
  auto* view = new CIoViewF10;
  views.emplace_back(view);
  view->SetViewData(&hub->hub);
  ASSERT_TRUE(iotest::CreateIn(Host(), *view, CRect(0, 0, 640, 480)));
  CMerch* odd = hub->Merch(5, L"A&B 中");
  ASSERT_TRUE(odd);
  const int before = view->GetBrowser().GetLoadCount();
  view->OnVDataMerchChanged(0, odd->m_StrCode, odd);
  EXPECT_EQ(view->GetPageUrl(), Address("/f10") + L"?bigmarketid=1&symbolname=A%26B%20%E4%B8%AD");
  ASSERT_TRUE(Loaded(view->GetBrowser(), before));
  EXPECT_EQ(Title(view->GetBrowser()), QStringLiteral("F10 A&B 中")) << "the server read the code as it is";
  // The same merchandise again does not navigate.
  const int loads = view->GetBrowser().GetLoadCount();
  view->OnVDataMerchChanged(0, odd->m_StrCode, odd);
  QApplication::processEvents();
  EXPECT_EQ(view->GetBrowser().GetLoadCount(), loads);

  // The page element keeps the merchandise, written through the XML writer.
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(view->ToXml().GetString()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(doc.RootElement());
  EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewF10");
  EXPECT_EQ(std::string(doc.RootElement()->Attribute("MerchCode")), platform::WideToUtf8(L"A&B 中"));
  EXPECT_STREQ(doc.RootElement()->Attribute("MakretId"), "5");

  // A page element read before the view has its window (a page file opening): the page comes with the window.
  auto* later = new CIoViewF10;
  views.emplace_back(later);
  later->SetViewData(&hub->hub);
  later->OnVDataMerchChanged(5, L"600000", hub->Merch(5, L"600000"));
  ASSERT_TRUE(iotest::CreateIn(Host(), *later, CRect(0, 0, 640, 480)));
  ASSERT_TRUE(Shows(later->GetBrowser(), Address("/f10") + L"?bigmarketid=1&symbolname=600000"));
  EXPECT_EQ(Title(later->GetBrowser()), QStringLiteral("F10 600000"));
}

// The address comes from the settings file of the information servers as its profile reader gives it: at most
// 259 characters of a longer value.
TEST_F(WebViewsTest, TheF10AddressIsReadAsTheProfileReaderGivesIt)
{
  TempWorkDir work;
  std::filesystem::create_directories("config");
  const CString longAddress = Address("/f10") + L"?pad=" + CString(std::wstring(300, L'a').c_str());
  std::ofstream("config/info_address.ini") << "[info_address]\nf10_url=" << platform::WideToUtf8(longAddress.GetString())
                                            << "\n";
  hub = std::make_unique<iotest::CTestHub>();
  hubtest::BuildModel(hub->hub.m_MerchManager, {{5, {L"600000"}}});
  auto* view = new CIoViewF10;
  views.emplace_back(view);
  view->SetViewData(&hub->hub);
  ASSERT_TRUE(iotest::CreateIn(Host(), *view, CRect(0, 0, 640, 480)));
  view->OnVDataMerchChanged(5, L"600000", hub->Merch(5, L"600000"));
  EXPECT_EQ(view->GetPageUrl(), longAddress.Left(259) + L"?bigmarketid=1&symbolname=600000");
}

// The shipped page, read as a page file opening reads it (the view's window first, then its element), against the
// merchandise marketsim serves: the page names one of them, and the view navigates to its page at once.
TEST_F(WebViewsTest, TheShippedF10PageShowsItsMerchandiseFromTheFile)
{
  TiXmlDocument doc;
  const std::string path = std::string(testpaths::SourceDir()) + "/app/data/workspace/F10资料.cfm";
  ASSERT_TRUE(doc.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) << path;
  TiXmlElement* element = doc.RootElement()->FirstChildElement("ChildFrame")->FirstChildElement("TavrinView")
                              ->FirstChildElement("IoViewManager")->FirstChildElement("IoView");
  ASSERT_TRUE(element);
  const char* market = element->Attribute("MakretId");
  const char* code = element->Attribute("MerchCode");
  ASSERT_TRUE(market && code);
  const CMarketCatalog catalog;
  const T_SimMerch* served = catalog.Find(std::atoi(market), code);
  ASSERT_TRUE(served) << "marketsim serves no " << code << " in market " << market;

  TempWorkDir work;
  std::filesystem::create_directories("config");
  std::ofstream("config/info_address.ini") << "[info_address]\nf10_url=" << platform::WideToUtf8(Address("/f10").GetString()) << "\n";
  hub = std::make_unique<iotest::CTestHub>();
  // The model the login builds from marketsim: the merchandise in its market, under the market's breed (the
  // big-market id of the page address).
  const T_SimMarket* servedMarket = CMarketCatalog::FindMarketInfo(served->MarketId);
  ASSERT_TRUE(servedMarket);
  CMerchManager& model = hub->hub.m_MerchManager;
  model.Clear();
  auto breed = std::make_unique<CBreed>();
  breed->m_iBreedId = servedMarket->Breed;
  CBreed* breedPtr = breed.get();
  model.AddBreed(std::move(breed));
  auto servedModelMarket = std::make_unique<CMarket>(breedPtr);
  servedModelMarket->m_iMarketId = served->MarketId;
  CMerchInfo info;
  info.m_iMarketId = served->MarketId;
  info.m_StrCode = W(served->Code);
  servedModelMarket->AddMerch(info);
  breedPtr->AddMarket(std::move(servedModelMarket));
  auto* view = new CIoViewF10;
  views.emplace_back(view);
  view->SetViewData(&hub->hub);
  ASSERT_TRUE(iotest::CreateIn(Host(), *view, CRect(0, 0, 640, 480)));
  ASSERT_TRUE(view->FromXml(element));
  ASSERT_TRUE(view->GetMerch()) << "the page's merchandise was not found";
  const CString url = Address("/f10") + L"?bigmarketid=" +
                      CString::Formatted(L"%d", CIoViewF10::BigMarketIdOf(view->GetMerch())) + L"&symbolname=" + W(code);
  EXPECT_EQ(view->GetPageUrl(), url);
  ASSERT_TRUE(Shows(view->GetBrowser(), url));
  // marketsim found the merchandise: its name heads the page.
  const QString name = QString::fromStdString(served->Name);
  EXPECT_EQ(Title(view->GetBrowser()), QStringLiteral("F10 ") + name);
  EXPECT_EQ(Run(view->GetBrowser(), QStringLiteral("document.querySelector('h1').textContent")).toString(),
            name + QStringLiteral(" (") + QString::fromUtf8(code) + QStringLiteral(")"));
  EXPECT_TRUE(HasColour(Grab(view->GetBrowser(), "F10ShippedPage.png", QColor(0x0b, 0x3d, 0x91)), QColor(0x0b, 0x3d, 0x91)))
      << "the page is painted";
}

TEST_F(WebViewsTest, SavedLocationsComeBackOnlyAsPagesBelowTheBase)
{
  struct T_Case
  {
    const wchar_t* location;
    bool kept;
  };
  const T_Case cases[] = {
      {L"article/10001", true}, {L"article/", true},  {L"600?x=1#top", true}, {L"@host/", false},
      {L"//x", false},          {L"http:", false},    {L"http://x/", false},  {L"..", false},
      {L"a/../b", false},       {L"a\\b", false},     {L"%2e%2e/x", false},   {L"", false},
      {L"javascript:1", false}, {L"a/b:c", true},
  };
  for (const T_Case& c : cases) EXPECT_EQ(CIoViewWebPage::IsRelativeLocation(c.location), c.kept) << CString(c.location);
  EXPECT_EQ(CIoViewNews::SavedLocation(L"http://h/news/600", L"http://h/news/600article/1"), CString(L"article/"));
  EXPECT_EQ(CIoViewNews::SavedLocation(L"http://h/news/600", L"http://h/news/600x"), CString(L"x"));
  EXPECT_EQ(CIoViewNews::SavedLocation(L"http://h/news/600", L"http://h/"), CString());
  EXPECT_EQ(CIoViewNews::SavedLocation(L"http://h/news/600", L"http://other/news/600/a"), CString());
}

TEST_F(WebViewsTest, TheNewsViewFollowsItsHeightAndTheNavigationCodes)
{
  CIoViewNews* view = OpenNewsView();
  ASSERT_TRUE(view->GetSafeHwnd());
  CWebBrowser& b = view->GetBrowser();
  ASSERT_TRUE(Shows(b, Address("/news/400")));
  EXPECT_EQ(view->GetBaseUrl(), Address("/news/400"));

  struct T_Resize
  {
    int height;
    const char* base;
  };
  for (const T_Resize& r : {T_Resize{420, "/news/400"}, T_Resize{441, "/news/441"}, T_Resize{421, "/news/441"},
                            T_Resize{420, "/news/420"}}) {
    view->MoveWindow(0, 0, 600, r.height);
    EXPECT_EQ(view->GetBaseUrl(), Address(r.base)) << r.height;
  }
  ASSERT_TRUE(Shows(b, Address("/news/420")));
  EXPECT_EQ(Run(b, "document.querySelector('ul').dataset.height").toString(), QStringLiteral("420"));
  // The height travels in the address only: the reader sees the heading and the articles.
  EXPECT_EQ(Run(b, "document.querySelectorAll('body > :not(h1):not(ul)').length").toInt(), 0);
  Grab(b, "WebNews.png", QColor(0x1d, 0x24, 0x33));

  // Code 3 goes to the base, 1 back, 0 forward, 2 reloads.
  int before = b.GetLoadCount();
  ClickOn(b, "ul a");  // a user's click: a page left by a script alone is skipped by "back"
  ASSERT_TRUE(Loaded(b, before));
  const CString article = b.GetLocationURL();
  EXPECT_EQ(article.Find(Address("/news/article/")), 0) << article;
  before = b.GetLoadCount();
  view->SendMessage(CIoViewWebPage::KMsgNavigate, 1, 0);
  ASSERT_TRUE(Loaded(b, before));
  EXPECT_EQ(b.GetLocationURL(), Address("/news/420"));
  before = b.GetLoadCount();
  view->SendMessage(CIoViewWebPage::KMsgNavigate, 0, 0);
  ASSERT_TRUE(Loaded(b, before));
  EXPECT_EQ(b.GetLocationURL(), article);
  before = b.GetLoadCount();
  view->SendMessage(CIoViewWebPage::KMsgNavigate, 2, 0);
  ASSERT_TRUE(Loaded(b, before));
  EXPECT_EQ(b.GetLocationURL(), article);
  // The page element keeps what lies below the base, up to its first "/".
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(view->ToXml().GetString()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(doc.RootElement());
  EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewNews");
  before = b.GetLoadCount();
  view->SendMessage(CIoViewWebPage::KMsgNavigate, 3, 0);
  ASSERT_TRUE(Loaded(b, before));
  EXPECT_EQ(b.GetLocationURL(), Address("/news/420"));
  EXPECT_EQ(view->SendMessage(CIoViewWebPage::KMsgNavigate, 7, 0), 0) << "other codes do nothing";
}

// Without a login's news address the view goes to its built-in page (there is no news server on this machine,
// so the browser reports that it could not be shown, naming the address) and shows no text of its own.
TEST_F(WebViewsTest, WithoutANewsAddressTheNewsViewGoesToItsBuiltInPage)
{
  auto* view = new CIoViewNews;
  views.emplace_back(view);
  ASSERT_TRUE(iotest::CreateIn(Host(), *view, CRect(0, 0, 600, 400)));
  EXPECT_EQ(view->BuildPageUrl(), CString(L"http://127.0.0.1/FuturesNews/"));
  EXPECT_EQ(view->GetBaseUrl(), CString(L"http://127.0.0.1/FuturesNews/"));
  CWebBrowser& b = view->GetBrowser();
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return !b.IsLoading() && !b.GetLastError().IsEmpty(); }, 30000));
  EXPECT_NE(b.GetLastError().Find(L"127.0.0.1/FuturesNews/"), -1) << b.GetLastError();
  // A height change navigates to the same page again.
  const int before = b.GetLoadCount();
  view->MoveWindow(0, 0, 600, 300);
  EXPECT_EQ(view->GetBaseUrl(), CString(L"http://127.0.0.1/FuturesNews/"));
  EXPECT_TRUE(Loaded(b, before));
}

TEST_F(WebViewsTest, TheNewsPageIsNotRedrawnWhileItsPaneIsCollapsed)
{
  CIoViewNews* view = OpenNewsView();
  ASSERT_TRUE(view->GetSafeHwnd());
  ASSERT_TRUE(Shows(view->GetBrowser(), Address("/news/400")));
  view->SetHideInCollapsedPane(TRUE);
  view->OnPaint(nullptr);
  EXPECT_TRUE(view->IsRedrawLocked());
  view->SetHideInCollapsedPane(FALSE);
  view->OnPaint(nullptr);
  EXPECT_FALSE(view->IsRedrawLocked());
  EXPECT_TRUE(view->IsWindowVisible());
  EXPECT_TRUE(view->GetBrowser().IsWindowVisible());
}

TEST_F(WebViewsTest, TheShippedPagesMakeTheirViewsWithoutARecord)
{
  for (const char* file : {"F10资料.cfm", "期货资讯.cfm"}) {
    TiXmlDocument doc;
    const std::string path = std::string(testpaths::SourceDir()) + "/app/data/workspace/" + file;
    ASSERT_TRUE(doc.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) << path;
    const TiXmlElement* root = doc.RootElement();
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->Attribute("system"), "0") << file;
    const TiXmlElement* element = root->FirstChildElement("ChildFrame")->FirstChildElement("TavrinView")
                                      ->FirstChildElement("IoViewManager")->FirstChildElement("IoView");
    ASSERT_TRUE(element) << file;
    const CString type = W(element->Attribute("IoViewType"));
    const T_UnregisteredIoView* row = CIoViewManager::GetUnregisteredIoViewByXmlName(type);
    ASSERT_TRUE(row) << file;
    CRuntimeClass* cls = CRuntimeClass::FromName(row->m_pszClassName);
    ASSERT_TRUE(cls) << row->m_pszClassName;
    std::unique_ptr<CIoViewBase> view(dynamic_cast<CIoViewBase*>(cls->CreateObject()));
    ASSERT_TRUE(view);
    EXPECT_EQ(CIoViewManager::GetIoViewString(view.get()), type);
    EXPECT_TRUE(view->FromXml(const_cast<TiXmlElement*>(element))) << file;
    // Its element comes back as itself.
    TiXmlDocument saved;
    saved.Parse(platform::WideToUtf8(view->ToXml().GetString()).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(saved.RootElement()) << file;
    EXPECT_EQ(W(saved.RootElement()->Attribute("IoViewType")), type);
  }
}

}  // namespace
