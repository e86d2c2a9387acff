// The code-index view offscreen over a hub whose news link records the requests: polling, answers, the
// highlight of changed cells in the rendered pane, the restore, the page element, the home page, links and
// the view menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <tinyxml.h>

#include <fstream>
#include <memory>
#include <vector>

#include "common/ShippedFiles.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/SysFace.h"
#include "ioview/info/IoViewCodeIndex.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/info/InfoTestSupport.h"
#include "tests/info/LiveIndexFixtures.h"
#include "tests/ioview/IoViewTestSupport.h"

using namespace livepages;

namespace {

bool HasTimer(CWnd& wnd, UINT_PTR id, UINT elapse)
{
  for (const platform::T_WindowTimer& t : platform::GetWindowTimers(wnd.m_hWnd))
    if (t.id == id) return t.elapse == elapse;
  return false;
}

// The simplified Chinese home page of the working folder (UTF-8 with its mark).
void WriteHomePage(const std::wstring& text)
{
  std::filesystem::create_directories("config");
  std::ofstream("config/CodeIndex_ch.txt", std::ios::binary) << "\xEF\xBB\xBF" << platform::WideToUtf8(text);
}

class IoViewCodeIndexTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    views.clear();
    host.DestroyWindow();
  }
  CIoViewCodeIndex& MakeView(const CRect& rect = CRect(0, 0, 620, 420))
  {
    views.push_back(std::make_unique<CIoViewCodeIndex>());
    CIoViewCodeIndex& view = *views.back();
    view.SetViewData(&hub);
    // A face of the page's own: the text and the highlight (colour 60) told apart.
    view.SetIoViewColor(ESCText, RGB(192, 192, 192));
    view.SetIoViewColor(ESCBuyVolume, RGB(255, 255, 0));
    EXPECT_TRUE(iotest::CreateIn(host, view, rect));
    return view;
  }
  // The server answers the view's page with a text.
  void Answer(CIoViewCodeIndex& view, const std::wstring& code, const std::wstring& text)
  {
    CMmiNewsRespCodeIndex answer(infotest::CodeIndexAnswer(code, text));
    hub.DispatchNewsAnswer(1, &answer);
    view.OnVDataCodeIndexUpdate(CString(code.c_str()));
  }
  QImage Render(CIoViewCodeIndex& view, const char* name)
  {
    QApplication::processEvents();
    QImage image = view.GetPane().GetWidget()->grab().toImage();
    image.save(TestImagePath(name));
    return image;
  }
  QColor Colour(CIoViewCodeIndex& view, int key)
  {
    const COLORREF c = view.GetIoViewColor(key);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
  }

  infotest::CRecordingNews news;
  hubtest::FakeDataManager data;
  CViewData hub{nullptr, &news, &data, nullptr, nullptr, nullptr};
  iotest::CFakeFrame frame;
  CWnd host;
  std::vector<std::unique_ptr<CIoViewCodeIndex>> views;
};

TEST_F(IoViewCodeIndexTest, LivePagesAreAskedEverySecondOtherPagesOnce)
{
  CIoViewCodeIndex& view = MakeView();
  view.OpenCode(L"788");
  ASSERT_EQ(news.Count(ENTReqCodeIndex), 1) << "asked at once";
  EXPECT_EQ(news.requests.back().code, CString(L"788"));
  EXPECT_TRUE(HasTimer(view, CIoViewCodeIndex::KTimerPoll, 1000));
  ASSERT_TRUE(platform::FireWindowTimer(view.m_hWnd, CIoViewCodeIndex::KTimerPoll));
  EXPECT_EQ(news.Count(ENTReqCodeIndex), 2) << "and every second";
  // Until the first answer the pane says it waits.
  EXPECT_EQ(view.GetPageText(), CString(L"正在请求数据，请稍等.......! "));
  EXPECT_EQ(view.GetPane().GetShownText(), CString(L"正在请求数据，请稍等.......! "));

  view.OpenCode(L"FX01");
  EXPECT_EQ(news.Count(ENTReqCodeIndex), 3);
  EXPECT_TRUE(view.GetPageText().IsEmpty()) << "another page empties the pane first";
  EXPECT_FALSE(platform::FireWindowTimer(view.m_hWnd, CIoViewCodeIndex::KTimerPoll)) << "no more polling";

  // An answer for "fx01" is not this page's.
  Answer(view, L"fx01", L"lower case");
  EXPECT_TRUE(view.GetPageText().IsEmpty());
  Answer(view, L"FX01", L"世界经济指标\r\n第二行");
  EXPECT_EQ(view.GetPane().GetShownText(), CString(L"世界经济指标\r\n第二行"));
  // The page opened again keeps its text until the new answer.
  view.OpenCode(L"FX01");
  EXPECT_EQ(view.GetPane().GetShownText(), CString(L"世界经济指标\r\n第二行"));
  // Lower case live codes poll too.
  view.OpenCode(L"8788");
  EXPECT_TRUE(HasTimer(view, CIoViewCodeIndex::KTimerPoll, 1000));
}

TEST_F(IoViewCodeIndexTest, AChangedCellIsDrawnInColour60AtItsCharactersUntilItsRestoreTimer)
{
  CIoViewCodeIndex& view = MakeView();
  view.OpenCode(L"788");
  std::vector<T_Row788> rows = Rows788(4);
  // A Chinese title and "\r\n" line ends come before every cell.
  const std::wstring first = Page788(rows, L"61234.56", L"788  恒生指数及分类指数 (测试)");
  Answer(view, L"788", first);
  EXPECT_TRUE(view.GetLitRanges().empty()) << "the first answer never lights up";
  EXPECT_FALSE(HasTimer(view, 1788, 500));

  // An equal answer changes nothing.
  Answer(view, L"788", first);
  EXPECT_TRUE(view.GetLitRanges().empty());

  rows[2].index = L"20002.99";
  const std::wstring second = Page788(rows, L"61234.56", L"788  恒生指数及分类指数 (测试)");
  Answer(view, L"788", second);
  const size_t at = second.find(L"   20002.99");
  ASSERT_EQ(view.GetLitRanges().size(), 1u);
  EXPECT_EQ(view.GetLitRanges()[0], (T_LiveIndexRange{(int)at, 11}));
  EXPECT_TRUE(HasTimer(view, 1788, 500));

  const QColor lit = Colour(view, ESCBuyVolume);
  const QColor text = Colour(view, ESCText);
  ASSERT_NE(lit, text);
  QImage image = Render(view, "CodeIndex788Lit.png");
  const QRect cell = infotest::CharsBox(view.GetPane(), second, at + 3, 8);
  const QRect unchanged = infotest::CharsBox(view.GetPane(), second, second.find(L"   20001.50") + 3, 8);
  EXPECT_GT(infotest::CountNear(image, cell, lit), 10) << "the changed value in colour 60";
  EXPECT_EQ(infotest::CountNear(image, unchanged, lit), 0) << "its neighbour above in the text colour";
  EXPECT_GT(infotest::CountNear(image, unchanged, text), 10);

  ASSERT_TRUE(platform::FireWindowTimer(view.m_hWnd, 1788));
  EXPECT_FALSE(HasTimer(view, 1788, 500)) << "the restore timer runs once";
  EXPECT_FALSE(view.GetLivePage(788)->IsChanged());
  image = Render(view, "CodeIndex788Restored.png");
  EXPECT_EQ(infotest::CountNear(image, cell, lit), 0);
  EXPECT_GT(infotest::CountNear(image, cell, text), 10);
}

TEST_F(IoViewCodeIndexTest, EachViewKeepsItsOwnCells)
{
  CIoViewCodeIndex& one = MakeView(CRect(0, 0, 300, 200));
  one.OpenCode(L"788");
  std::vector<T_Row788> rows = Rows788();
  Answer(one, L"788", Page788(rows));
  // A second view of the same page does not empty the first one's cells.
  CIoViewCodeIndex& two = MakeView(CRect(300, 0, 600, 200));
  two.OpenCode(L"788");
  rows[0].diff = L"+99.99";
  Answer(one, L"788", Page788(rows));
  EXPECT_EQ(one.GetLitRanges().size(), 1u);
  EXPECT_TRUE(two.GetLitRanges().empty()) << "the second view's first answer";
}

TEST_F(IoViewCodeIndexTest, ThePageElementRestoresTheHomePageThenTheSavedPage)
{
  TempWorkDir work;
  WriteHomePage(L"首页\r\n<%$788 恒生指数$#788#%>\r\n<%$783 成交$#783#%>\r\n");
  CIoViewCodeIndex& view = MakeView();
  view.OpenCode(L"7\"8<8&");
  const CString xml = view.ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(doc.RootElement()) << xml;
  EXPECT_STREQ(doc.RootElement()->Attribute("CodeIndex"), "7\"8<8&") << "written through the XML writer";
  EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewCodeIndex");

  TiXmlDocument saved;
  saved.Parse("<IoView IoViewType=\"IoViewCodeIndex\" CodeIndex=\"783\"/>");
  CIoViewCodeIndex& restored = MakeView();
  ASSERT_TRUE(restored.FromXml(saved.RootElement()));
  EXPECT_TRUE(restored.IsLinksShown()) << "the home page first";
  EXPECT_EQ(restored.GetPane().GetShownText(), CString(L"首页\r\n788 恒生指数\r\n783 成交\r\n"));
  iotest::DrainPosted();
  EXPECT_FALSE(restored.IsLinksShown());
  EXPECT_EQ(restored.GetCode(), CString(L"783")) << "then, through 1377, the saved page";
  EXPECT_EQ(news.requests.back().code, CString(L"783"));

  // Another view type's element is not this view's.
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewReport\" CodeIndex=\"783\"/>");
  EXPECT_FALSE(restored.FromXml(other.RootElement()));
  EXPECT_EQ(restored.GetDefaultXML(), CString(L"\x01"));
}

TEST_F(IoViewCodeIndexTest, HomePagesLinksAndTheirLanguage)
{
  EXPECT_EQ(CIoViewCodeIndex::HomePagePath(3076), CString(L"./config/CodeIndex_zh.txt"));
  EXPECT_EQ(CIoViewCodeIndex::HomePagePath(2052), CString(L"./config/CodeIndex_ch.txt"));
  EXPECT_EQ(CIoViewCodeIndex::HomePagePath(1033), CString(L"./config/CodeIndex_ch.txt"));

  TempWorkDir work;
  CIoViewCodeIndex& view = MakeView();
  view.ShowIndexHome();
  EXPECT_TRUE(view.IsLinksShown()) << "a missing home page leaves the pane empty";
  EXPECT_TRUE(view.GetPane().GetShownText().IsEmpty());

  WriteHomePage(L"实时指数\r\n  <%$788 恒生指数$#788#%>\r\n");
  view.ShowIndexHome();
  ASSERT_EQ(view.GetPane().GetLinks().size(), 1u);
  EXPECT_EQ(view.GetPane().GetLinks()[0].id, 788);

  // A click on the link opens its page in the view the frame hands out.
  CIoViewCodeIndex& target = MakeView(CRect(0, 0, 200, 100));
  frame.toCreate = &target;
  NMHDR header{};
  header.idFrom = CIoViewCodeIndex::KPaneId;
  header.code = 788;
  LRESULT result = 0;
  view.OnNotify(CIoViewCodeIndex::KPaneId, reinterpret_cast<LPARAM>(&header), &result);
  EXPECT_EQ(frame.created, (std::vector<int>{33386}));
  EXPECT_EQ(target.GetCode(), CString(L"788"));
  // Without the links the same notification opens nothing.
  target.OnNotify(CIoViewCodeIndex::KPaneId, reinterpret_cast<LPARAM>(&header), &result);
  EXPECT_EQ(frame.created.size(), 1u);
}

// The home page's links are drawn in blue, on the black face as on a white one, and stay blue through a face
// change while the rest of the text takes the face's colour.
TEST_F(IoViewCodeIndexTest, LinksAreBlueOnEveryFace)
{
  TempWorkDir work;
  WriteHomePage(L"实时指数\r\n  <%$788 恒生指数恒生指数$#788#%>\r\n");
  CIoViewCodeIndex& view = MakeView();
  view.ShowIndexHome();
  // The black face chosen while the home page shows: the links are placed again, still in blue.
  view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
  view.SetIoViewColor(ESCStock_Name, RGB(0, 204, 255));
  view.OnIoViewColorChanged();
  ASSERT_EQ(view.GetPane().GetLinks().size(), 1u);
  EXPECT_EQ(view.GetPane().GetLinkFormat().crTextColor, RGB(0, 0, 255));
  const QImage image = Render(view, "code-index-links-black.png");
  int linkPixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      linkPixels += p.red() < 40 && p.green() < 40 && p.blue() > 120;
    }
  EXPECT_GT(linkPixels, 20);
  // A white face: the links keep their blue.
  view.SetIoViewColor(ESCBackground, RGB(255, 255, 255));
  view.SetIoViewColor(ESCStock_Name, RGB(200, 0, 0));
  view.OnIoViewColorChanged();
  EXPECT_EQ(view.GetPane().GetLinkFormat().crTextColor, RGB(0, 0, 255));
}

// The home pages are the installation's: a damaged one (random bytes, a cut inside a character, an empty
// file) and a missing one are read from the shipped copy, the damaged one kept aside.
TEST_F(IoViewCodeIndexTest, ADamagedHomePageComesBackFromTheInstallation)
{
  TempWorkDir work;
  CTempFolder installation("qlnx_codeindex_shipped");
  const std::string page = "\xEF\xBB\xBF" + platform::WideToUtf8(L"实时指数\r\n  <%$788 恒生指数$#788#%>\r\n");
  TempWorkDir::WriteFile(installation.Path() / "config/CodeIndex_ch.txt", page);
  SetShippedFolder(installation.Path());
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  std::string random(700, '\0');
  for (size_t i = 0; i < random.size(); ++i) random[i] = (char)((i * 2654435761u) >> 11);
  struct Case
  {
    const char* what;
    const char* bytes;  // null: no file
    size_t length;
  };
  const std::string cut = page.substr(0, 8);  // inside the second character of "实时"
  const Case cases[] = {
      {"random bytes", random.data(), random.size()},
      {"cut inside a character", cut.data(), cut.size()},
      {"empty", "", 0},
      {"missing", nullptr, 0},
  };
  CIoViewCodeIndex& view = MakeView();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("config");
    boxes.clear();
    if (c.bytes) TempWorkDir::WriteFile("config/CodeIndex_ch.txt", std::string(c.bytes, c.length));
    view.ShowIndexHome();
    ASSERT_EQ(view.GetPane().GetLinks().size(), 1u);
    EXPECT_EQ(view.GetPane().GetLinks()[0].id, 788);
    EXPECT_EQ(TempWorkDir::ReadFile("config/CodeIndex_ch.txt"), page);
    EXPECT_EQ(boxes.size(), c.bytes ? 1u : 0u) << "told of a file kept aside";
    if (c.bytes) {
      EXPECT_EQ(TempWorkDir::ReadFile("config/CodeIndex_ch.txt.broken-1"), std::string(c.bytes, c.length));
    }
  }
  platform::SetMessageBoxHook(nullptr);
  SetShippedFolder({});
}

TEST_F(IoViewCodeIndexTest, TheViewMenuLacksItsSixthItem)
{
  CWnd frameWnd;
  ASSERT_TRUE(frameWnd.CreateEx(0, nullptr, L"frame", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  struct : iotest::CFakeFrame
  {
    CWnd* wnd = nullptr;
    CWnd* GetMainFrameWnd() override { return wnd; }
  } owner;
  owner.wnd = &frameWnd;
  std::vector<CString> shown, standard;
  auto capture = [](std::vector<CString>& into) {
    return [&into](const CMenu& menu, int, int) -> UINT {
      for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        into.push_back(menu.GetMenuItemID(i) == 0 ? CString(L"-") : text);
      }
      return 0;
    };
  };
  CIoViewCodeIndex& view = MakeView();
  platform::SetPopupMenuHook(capture(standard));
  view.ShowDefaultMenu();
  platform::SetPopupMenuHook(capture(shown));
  view.ShowViewMenu(CPoint(10, 10));
  platform::SetPopupMenuHook(nullptr);
  frameWnd.DestroyWindow();
  ASSERT_EQ(standard.size(), shown.size() + 1);
  std::vector<CString> expected = standard;
  expected.erase(expected.begin() + 5);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(standard[5], CString(L"-")) << "the separator after 贴上(&P)";
}

}  // namespace
