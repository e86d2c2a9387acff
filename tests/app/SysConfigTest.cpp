// The system configuration "config/sys_config.xml": which elements are found where, what a stop leaves in
// place, the defaults, and the About box of the configuration run.sh writes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/AboutDlg.h"
#include "app/LoginDlgAppServices.h"
#include "app/SysConfig.h"
#include "app/TavrinApp.h"
#include "tests/app/AppTestFolder.h"
#include "tests/common/TestPaths.h"

namespace {

// Feeds XML texts to CSysConfig through a real file and compares the fields after the read, for a
// complete file, a missing one, ones that stop the read and odd attribute values. LoadText uses a
// relative path, so each test creates its CAppTestFolder before it. Position matters as well as
// names: ABOUTBOX is looked for after APP, and the element right behind ABOUTBOX supplies the
// training address. The last test takes its text from run.sh and loads it into the global
// application object, where the About box finds it.
const char* kFull = R"(<?xml version="1.0" encoding="utf-8"?>
<XMLDATA version="1.0" app="qlnx" data="sys_config">
  <APP appname="远帆终端" cfmenu="1" promptnet="2" loginError="认证失败"/>
  <WELCOMEWORD>欢迎</WELCOMEWORD>
  <IOVIEWBASE DefualtNum="5"/>
  <HOTBLOCKCFM>热门板块</HOTBLOCKCFM>
  <ABOUTBOX str1="第一行" str2="第二行" str3="第三行" CopyRight="版权">
    <Disclaimer DisclaimerTitle="免责声明">正文</Disclaimer>
  </ABOUTBOX>
  <TRAINING add="http://train.example/"/>
  <LOGINPROMPT prompt="请登录" add="http://not-this/"/>
  <LOADHELP load_url="http://help.example/manual.pdf"/>
  <CustomCfg defuser="demo" defpwd="demo123"/>
  <WebService Ip="10.0.0.9" Port="9090" Url="http://10.0.0.9:9090/AccHandle.aspx"/>
  <WNDSIZE on="1"/>
  <FIVEYEARSREPORT/>
</XMLDATA>
)";

// Writes below the current folder, replacing what an earlier call left there. A FALSE result does
// not mean an untouched config: values read before the stop remain in it.
BOOL LoadText(const std::string& xml, CSysConfig& config)
{
  CAppTestFolder::Write("config/sys_config.xml", xml);
  return config.Load(L"./config/sys_config.xml");
}

// Where the defaults are known from the next test, this file holds other values, such as 5 views
// against 3 and port 9090 against 8081, so a setting that was skipped cannot pass by its default.
TEST(SysConfigTest, ReadsEverySettingOfACompleteFile)
{
  CAppTestFolder folder("sysconfig_full");
  CSysConfig c;
  ASSERT_TRUE(LoadText(kFull, c));
  EXPECT_EQ(c.m_StrAppName, L"远帆终端");
  EXPECT_EQ(c.m_iCfMenu, 1);
  EXPECT_EQ(c.m_iPromptNet, 2);
  EXPECT_EQ(c.m_StrLoginError, L"认证失败");
  EXPECT_EQ(c.m_StrWelcomeWord, L"欢迎");
  EXPECT_EQ(c.m_iDefaultViewNum, 5);
  EXPECT_EQ(c.m_StrHotBlockCfm, L"热门板块");
  EXPECT_EQ(c.m_StrAboutStr1, L"第一行");
  EXPECT_EQ(c.m_StrAboutStr2, L"第二行");
  EXPECT_EQ(c.m_StrAboutStr3, L"第三行");
  EXPECT_EQ(c.m_StrCopyRight, L"版权");
  EXPECT_EQ(c.m_StrDisclaimerTitle, L"免责声明");
  EXPECT_EQ(c.m_StrDisclaimer, L"正文");
  // TRAINING stands right behind ABOUTBOX, so its address is taken. The add attribute of
  // LOGINPROMPT further down is a decoy and must not replace it.
  EXPECT_EQ(c.m_StrTrainingUrl, L"http://train.example/");
  EXPECT_EQ(c.m_StrLoginPrompt, L"请登录");
  EXPECT_EQ(c.m_StrLoadHelpUrl, L"http://help.example/manual.pdf");
  EXPECT_EQ(c.m_StrDefUser, L"demo");
  EXPECT_EQ(c.m_StrDefPwd, L"demo123");
  EXPECT_EQ(c.m_StrWebServiceIp, L"10.0.0.9");
  EXPECT_EQ(c.m_iWebServicePort, 9090);
  EXPECT_EQ(c.m_StrWebServiceUrl, L"http://10.0.0.9:9090/AccHandle.aspx");
  // The two static readers get the path and open the file on their own; they need no loaded
  // CSysConfig.
  EXPECT_EQ(CSysConfig::ReadWndSizeOn(L"./config/sys_config.xml"), 1);
  // The element exists without its attribute: an empty address, not the default.
  EXPECT_EQ(CSysConfig::ReadFiveYearsReportUrl(L"./config/sys_config.xml"), L"");
}

TEST(SysConfigTest, DefaultsWhenTheFileIsMissing)
{
  CAppTestFolder folder("sysconfig_missing");
  CSysConfig c;
  EXPECT_FALSE(c.Load(L"./config/sys_config.xml"));
  // An empty path fails like a missing file, and the defaults below must survive both calls.
  EXPECT_FALSE(c.Load(L""));
  EXPECT_EQ(c.m_StrAppName, L"");
  EXPECT_EQ(c.m_iDefaultViewNum, 3);
  EXPECT_EQ(c.m_StrDefUser, L"qlnx");
  EXPECT_EQ(c.m_StrDefPwd, L"wemo");
  EXPECT_EQ(c.m_iWebServicePort, 8081);
  EXPECT_EQ(c.m_StrWebServiceUrl, CString(L"http://") + CSysConfig::DefaultWebServiceHost() + L":8081/AccHandle.aspx");
  EXPECT_EQ(CSysConfig::ReadWndSizeOn(L"./config/sys_config.xml"), 0);
  // A missing file gives the default address, whereas the complete file above, with the element
  // but no attribute, gives an empty one.
  EXPECT_EQ(CSysConfig::ReadFiveYearsReportUrl(L"./config/sys_config.xml"), CSysConfig::DefaultFiveYearsReportUrl());
}

// Each case makes Load return FALSE, and the expected values show how far it came. With ABOUTBOX
// before APP the name N is already taken when the search for ABOUTBOX fails, so port 9 and user
// demo are never reached and 8081 and qlnx stay.
TEST(SysConfigTest, StopsEarlyAndKeepsWhatWasTaken)
{
  struct Case
  {
    const char* name;
    const char* xml;
    const wchar_t* appName;  // after the read
    const wchar_t* defUser;
    // Port 8081 is the default; only the last case offers another one, which must not be taken.
    int port;
  };
  const Case cases[] = {
      {"broken xml", "<XMLDATA><APP appname=\"x\"></XMLDATA", L"", L"qlnx", 8081},
      {"no APP", "<XMLDATA><ABOUTBOX/><CustomCfg defuser=\"demo\"/></XMLDATA>", L"", L"qlnx", 8081},
      // An empty appname makes the whole file count as unread.
      {"empty appname",
       "<XMLDATA><APP appname=\"\" cfmenu=\"1\"/><ABOUTBOX/><CustomCfg defuser=\"demo\"/></XMLDATA>", L"", L"qlnx",
       8081},
      // ABOUTBOX before APP is not found: the WebService of the file is not taken either.
      {"ABOUTBOX before APP",
       "<XMLDATA><ABOUTBOX str1=\"a\"/><APP appname=\"N\"/><WebService Port=\"9\"/><CustomCfg defuser=\"demo\"/>"
       "</XMLDATA>",
       L"N", L"qlnx", 8081},
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.name);
    // Folder and config are made anew for each case, so no value of the case before can pass for a
    // result.
    CAppTestFolder folder("sysconfig_stop");
    CSysConfig c;
    EXPECT_FALSE(LoadText(k.xml, c));
    EXPECT_EQ(c.m_StrAppName, k.appName);
    EXPECT_EQ(c.m_StrDefUser, k.defUser);
    EXPECT_EQ(c.m_iWebServicePort, k.port);
    // The case with the empty appname carries cfmenu 1, so the 0 here shows that the other
    // attributes of such an APP are not taken either.
    EXPECT_EQ(c.m_iCfMenu, 0);
  }
}

// Each case adds one element to a minimal valid file and expects the defaults in the columns it
// does not touch.
TEST(SysConfigTest, AttributeRules)
{
  struct Case
  {
    const char* extra;     // elements after ABOUTBOX
    // Zero and negative numbers fall back to the default 3. The text " 4x" counts as 4: leading
    // blanks and anything after the digits are ignored.
    int views;             // DefualtNum result
    const wchar_t* user;   // defuser result
    int cfmenu;
    const wchar_t* training;
  };
  const Case cases[] = {
      {"<IOVIEWBASE DefualtNum=\"0\"/>", 3, L"qlnx", 7, L""},
      {"<IOVIEWBASE DefualtNum=\"-2\"/>", 3, L"qlnx", 7, L""},
      {"<IOVIEWBASE DefualtNum=\" 4x\"/>", 4, L"qlnx", 7, L""},
      // An empty text attribute keeps the default.
      {"<CustomCfg defuser=\"\" defpwd=\"\"/>", 3, L"qlnx", 7, L""},
      // The element right after ABOUTBOX gives the training address whatever its name: LOGINPROMPT too.
      {"<LOGINPROMPT prompt=\"p\" add=\"http://t/\"/>", 3, L"qlnx", 7, L"http://t/"},
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.extra);
    CAppTestFolder folder("sysconfig_attr");
    CSysConfig c;
    // The extra element must directly follow ABOUTBOX, because the training address depends on
    // that place. The cfmenu text "7abc" reads as 7 in each case.
    const std::string xml =
        std::string("<XMLDATA><APP appname=\"N\" cfmenu=\"7abc\"/><ABOUTBOX/>") + k.extra + "</XMLDATA>";
    // Elements that are absent do not fail the load; a named APP followed by an ABOUTBOX is
    // enough.
    ASSERT_TRUE(LoadText(xml, c));
    EXPECT_EQ(c.m_iDefaultViewNum, k.views);
    EXPECT_EQ(c.m_StrDefUser, k.user);
    EXPECT_EQ(c.m_StrDefPwd, L"wemo");
    EXPECT_EQ(c.m_iCfMenu, k.cfmenu);
    EXPECT_EQ(c.m_StrTrainingUrl, k.training);
  }
}

}  // namespace

namespace {

// What run.sh writes into config/sys_config.xml, as the shell expands it.
std::string RunScriptSysConfig()
{
  std::ifstream in(std::string(testpaths::SourceDir()) + "/run.sh", std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Must match the line in run.sh character for character, including the line end. If that line is
  // reworded, the function returns an empty text and the test stops at its first check.
  const std::string head = "seed \"$data/config/sys_config.xml\" <<XML\n";
  const size_t from = script.find(head);
  if (from == std::string::npos) return {};
  const size_t body = from + head.size();
  // Takes what lies between the opening line and the line that holds only XML. A body of one line,
  // <a/>, comes out as just that, without its line end.
  std::string xml = script.substr(body, script.find("\nXML\n", body) - body);
  // Only the names in this map are expanded; another variable used in the script's text would stay
  // as written. Host and port are given here, the version is read from the script.
  std::map<std::string, std::string> values = {{"host", "127.0.0.1"}, {"web_port", "8081"}};
  const std::string assignment = "program_version=\"";
  if (const size_t at = script.find(assignment); at != std::string::npos)
    values["program_version"] = script.substr(at + assignment.size(), script.find('"', at + assignment.size()) - at - assignment.size());
  // A hit covers the dollar sign too: $web_port is 9 characters, replaced by the 4 of 8081, and
  // the search goes on behind them, so inserted text is not expanded again. No name may begin with
  // another one: with host in the map, $hostname would be cut at $host.
  for (const auto& [name, value] : values)
    for (size_t at = xml.find("$" + name); at != std::string::npos; at = xml.find("$" + name, at + value.size()))
      xml.replace(at, name.size() + 1, value);
  return xml;
}

TEST(SysConfigTest, TheAboutBoxOfRunScriptsConfigurationNamesTheProgramVersion)
{
  CAppTestFolder folder("sysconfig_run_script");
  const std::string xml = RunScriptSysConfig();
  ASSERT_FALSE(xml.empty());
  CTavrinApp& app = theApp;
  // theApp is shared by the whole test program, so its configuration is kept and put back at the
  // end.
  const CSysConfig saved = app.m_SysConfig;
  ASSERT_TRUE(LoadText(xml, app.m_SysConfig));
  {
    // The inner block destroys the dialog while the loaded configuration is still in place.
    CAboutDlg dlg;
    ASSERT_TRUE(dlg.Create(CAboutDlg::IDD, nullptr));
    EXPECT_EQ(dlg.GetCaption(), CString(L"关于 qlnx"));
    EXPECT_EQ(dlg.GetLine1(), CString(L"qlnx 行情交易终端"));
    // Compares two sources: the number in run.sh, which arrived through the XML, and the one the
    // program reports itself. Changing only one of them fails here. The two leading blanks belong
    // to the expected text.
    EXPECT_EQ(dlg.GetLine2(), CString(L"  版本 ") + CLoginDlgAppServices().GetProgramVersion());
    EXPECT_EQ(dlg.GetLine3(), CString(L"本地模拟环境"));
    dlg.DestroyWindow();
  }
  app.m_SysConfig = saved;
}

}  // namespace
