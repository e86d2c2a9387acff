// The login files: server_info.xml, proxy_info.xml and user_info.xml (exact lines, escaping, password
// protection, scrambling, round trips, missing and broken files).

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "common/FileScramble.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "ui/LoginFiles.h"
#include "ui/PasswordProtect.h"

namespace fs = std::filesystem;

namespace {

CString W(const std::string& utf8)
{
  return CString(platform::Utf8ToWide(utf8));
}

std::string U(const CString& text)
{
  return platform::WideToUtf8(text.Str());
}

class LoginFilesTest : public ::testing::Test
{
protected:
  void SetUp() override { CPasswordProtect::SetKeyFilePath(W((m_dir.Path() / "key" / "login.key").string())); }
  void TearDown() override { CPasswordProtect::SetKeyFilePath(CString()); }

  CString PathOf(const std::string& name) const { return W((m_dir.Path() / name).string()); }
  std::string Plain(const CString& path) const
  {
    std::string plain;
    EXPECT_TRUE(ReadScrambledFile(path, plain));
    return plain;
  }
  // No plain XML and no temporary file stays beside the file.
  void ExpectScrambledOnDisk(const CString& path) const
  {
    const std::string raw = TempWorkDir::ReadFile(fs::path(U(path)));
    EXPECT_EQ(raw.find("<?xml"), std::string::npos);
    EXPECT_EQ(raw.find("UserName"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(fs::path(U(path)).parent_path()))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }

  TempWorkDir m_dir;
};

// ---- passwords ----

TEST_F(LoginFilesTest, PasswordsRoundTripWithAPrivateKeyFile)
{
  const CString value = CPasswordProtect::Protect(W("密码 p@ss"));
  ASSERT_FALSE(value.IsEmpty());
  EXPECT_NE(value, CPasswordProtect::Protect(W("密码 p@ss")));  // a fresh nonce each time
  CString plain;
  ASSERT_TRUE(CPasswordProtect::Unprotect(value, plain));
  EXPECT_EQ(plain, W("密码 p@ss"));

  const fs::path key = m_dir.Path() / "key" / "login.key";
  EXPECT_EQ(fs::file_size(key), 32u);
  EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(key.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// A key file that others may read or write is refused as ssh refuses such keys: nothing is encrypted or
// decrypted with it and it is left as it is. A folder of the key path that exists keeps its mode.
TEST_F(LoginFilesTest, AKeyFileOthersCanReachIsRefused)
{
  const CString value = CPasswordProtect::Protect(W("secret"));
  ASSERT_FALSE(value.IsEmpty());
  const fs::path key = m_dir.Path() / "key" / "login.key";
  const std::string bytes = TempWorkDir::ReadFile(key);
  for (const fs::perms extra : {fs::perms::group_read, fs::perms::others_read, fs::perms::group_write,
                                fs::perms::others_write}) {
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write | extra, fs::perm_options::replace);
    CPasswordProtect::SetKeyFilePath(PathOf("key/login.key"));  // no key cached
    CString plain;
    EXPECT_FALSE(CPasswordProtect::Unprotect(value, plain)) << (int)extra;
    EXPECT_TRUE(CPasswordProtect::Protect(W("secret")).IsEmpty()) << (int)extra;
    EXPECT_EQ(TempWorkDir::ReadFile(key), bytes) << (int)extra;
  }
  fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  CPasswordProtect::SetKeyFilePath(PathOf("key/login.key"));
  CString plain;
  EXPECT_TRUE(CPasswordProtect::Unprotect(value, plain));
  EXPECT_EQ(plain, W("secret"));

  const fs::path shared = m_dir.Path() / "shared";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                  fs::perm_options::replace);
  CPasswordProtect::SetKeyFilePath(PathOf("shared/login.key"));
  EXPECT_FALSE(CPasswordProtect::Protect(W("x")).IsEmpty());
  EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(fs::status(shared / "login.key").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(LoginFilesTest, ValuesThatDoNotDecryptAreNoPassword)
{
  const CString value = CPasswordProtect::Protect(W("secret"));
  std::string tampered = U(value);
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  const struct
  {
    const char* what;
    CString value;
  } cases[] = {
      {"plain password of an old file", W("secret")},
      {"not Base64", W("se cr&et")},
      {"too short", W("c2VjcmV0")},
      {"tampered", W(tampered)},
  };
  for (const auto& c : cases) {
    CString plain = W("left over");
    EXPECT_FALSE(CPasswordProtect::Unprotect(c.value, plain)) << c.what;
    EXPECT_TRUE(plain.IsEmpty()) << c.what;
  }
  // Another user's key (another key file) cannot open it.
  CPasswordProtect::SetKeyFilePath(PathOf("other.key"));
  CPasswordProtect::Protect(W("x"));
  CString plain;
  EXPECT_FALSE(CPasswordProtect::Unprotect(value, plain));
}

// ---- server_info.xml ----

TEST_F(LoginFilesTest, ServerListReadingRules)
{
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA version=\"1.0\" app=\"tavrin\">";
  const struct
  {
    const char* what;
    std::string body;
    std::vector<std::string> servers;  // name|address|port|nettype
    std::string news;
  } cases[] = {
      {"net type defaults to 1, port required",
       "<ServerInfoQuote><Server ServerName=\"电信一\" ServerIp=\"10.0.0.1\" ServerPort=\"8005\"/>"
       "<Server ServerName=\"b\" ServerIp=\"10.0.0.2\"/>"
       "<Other ServerName=\"c\" ServerIp=\"10.0.0.3\" ServerPort=\"1\"/>"
       "<Server ServerName=\"d\" ServerIp=\"10.0.0.4\" ServerPort=\"x\" ServerNetType=\"2\"/></ServerInfoQuote>"
       "<ServerInfoNews><Server ServerIp=\"http://news/\"/></ServerInfoNews>",
       {"电信一|10.0.0.1|8005|1", "d|10.0.0.4|0|2"},
       "http://news/"},
      {"first element must be the server list",
       "<Other/><ServerInfoQuote><Server ServerName=\"a\" ServerIp=\"1\" ServerPort=\"2\"/></ServerInfoQuote>",
       {},
       ""},
      {"news only as the last child",
       "<ServerInfoQuote><Server ServerName=\"a\" ServerIp=\"1\" ServerPort=\"2\" ServerNetType=\"3\"/>"
       "</ServerInfoQuote><ServerInfoNews><S ServerIp=\"http://n/\"/></ServerInfoNews><!-- note -->",
       {"a|1|2|3"},
       ""},
      {"escaped texts", "<ServerInfoQuote><Server ServerName=\"a&amp;&quot;b\" ServerIp=\"h\" ServerPort=\"7\"/>"
       "</ServerInfoQuote><ServerInfoNews><Any ServerIp=\"x&lt;y\"/></ServerInfoNews>",
       {"a&\"b|h|7|1"},
       "x<y"},
  };
  for (const auto& c : cases) {
    TempWorkDir::WriteFile(m_dir.Path() / "server_info.xml", head + c.body + "</XMLDATA>");
    CArray<T_HostInfo, T_HostInfo&> servers;
    CString news;
    const T_ServerInfoRead read = CLoginFiles::ReadServerInfo(PathOf("server_info.xml"), servers, news);
    std::vector<std::string> got;
    for (const T_HostInfo& s : servers)
      got.push_back(U(s.StrName) + "|" + U(s.StrAddress) + "|" + std::to_string(s.iPort) + "|" +
                    std::to_string(s.iNetType));
    EXPECT_EQ(got, c.servers) << c.what;
    EXPECT_EQ(read.bServerRead, !c.servers.empty()) << c.what;
    EXPECT_EQ(U(news), c.news) << c.what;
    EXPECT_EQ(read.bNewsRead, !c.news.empty()) << c.what;
  }
  CArray<T_HostInfo, T_HostInfo&> servers;
  CString news;
  EXPECT_FALSE(CLoginFiles::ReadServerInfo(PathOf("missing.xml"), servers, news).bServerRead);
}

TEST_F(LoginFilesTest, ServerListIsUpdatedInPlace)
{
  const fs::path file = m_dir.Path() / "server_info.xml";
  TempWorkDir::WriteFile(file,
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA version=\"1.0\">"
                         "<ServerInfoQuote><Server ServerName=\"a\" ServerIp=\"1.1.1.1\" ServerPort=\"1\" Extra=\"k\"/>"
                         "<Server ServerName=\"b\" ServerIp=\"2\" ServerPort=\"2\"/>"
                         "<Server ServerName=\"c\" ServerIp=\"3\" ServerPort=\"3\"/></ServerInfoQuote>"
                         "<ServerInfoNews><Server ServerIp=\"http://news/\"/></ServerInfoNews></XMLDATA>");
  CArray<T_HostInfo_Status, T_HostInfo_Status&> list;
  ASSERT_TRUE(CLoginFiles::LoadAuthServers(PathOf("server_info.xml"), list));
  ASSERT_EQ(list.GetSize(), 3);

  // Two entries: the first rewritten, a new second one with net type 0, the third element removed.
  list.SetSize(2);
  list[0].StrName = W("新<名>");
  list[1] = T_HostInfo_Status{W("n&ew"), W("9.9.9.9"), 8005, 0, 1};
  ASSERT_TRUE(CLoginFiles::SaveAuthServers(PathOf("server_info.xml"), list));
  EXPECT_EQ(list[1].iNetType, 1);
  EXPECT_EQ(list[1].uStatus, 0);

  CArray<T_HostInfo, T_HostInfo&> servers;
  CString news;
  CLoginFiles::ReadServerInfo(PathOf("server_info.xml"), servers, news);
  ASSERT_EQ(servers.GetSize(), 2);
  EXPECT_EQ(servers[0].StrName, W("新<名>"));
  EXPECT_EQ(servers[1].StrName, W("n&ew"));
  EXPECT_EQ(servers[1].iNetType, 1);
  EXPECT_EQ(news, W("http://news/"));
  const std::string text = TempWorkDir::ReadFile(file);
  EXPECT_NE(text.find("Extra=\"k\""), std::string::npos);  // what else the file holds stays
  EXPECT_NE(text.find("&lt;"), std::string::npos);

  // A missing file is not created; a file of another layout is not touched.
  EXPECT_FALSE(CLoginFiles::SaveAuthServers(PathOf("none.xml"), list));
  EXPECT_FALSE(fs::exists(m_dir.Path() / "none.xml"));
  TempWorkDir::WriteFile(m_dir.Path() / "other.xml", "<XMLDATA><Other/><ServerInfoQuote/></XMLDATA>");
  EXPECT_FALSE(CLoginFiles::SaveAuthServers(PathOf("other.xml"), list));
  EXPECT_EQ(TempWorkDir::ReadFile(m_dir.Path() / "other.xml"), "<XMLDATA><Other/><ServerInfoQuote/></XMLDATA>");
}

// ---- proxy_info.xml ----

TEST_F(LoginFilesTest, ProxyFileLinesEscapingAndRoundTrip)
{
  T_ProxySettings proxy{1, W("pr<o>xy&\"'"), 3128, W("用户\"u"), W("p&w")};
  const CString path = PathOf("private/demo/config/proxy_info.xml");
  ASSERT_EQ(CLoginFiles::WriteProxyInfo(path, proxy, 1), 1);

  const std::string text = TempWorkDir::ReadFile(fs::path(U(path)));
  const std::regex layout(
      "<\\?xml version=\"1\\.0\" encoding=\"utf-8\" standalone=\"yes\"\\?>\n"
      "<XMLDATA version=\"1\\.0\" app= \"tavrin\" data=\"ProxyInfo\">\n"
      "<ProxyInfo><Proxy  bUseProxy=\"1\" ProxyType=\"1\" ProxyAddress=\"pr&lt;o&gt;xy&amp;&quot;&apos;\" "
      "ProxyPort=\"3128\" ProxyUserName=\"用户&quot;u\" ProxyUserPwd=\"[A-Za-z0-9+/=]{40,}\"/>\n"
      "</ProxyInfo></XMLDATA>");
  EXPECT_TRUE(std::regex_match(text, layout)) << text;
  EXPECT_EQ(text.find("p&amp;w"), std::string::npos);  // never in clear

  T_ProxySettings read;
  int use = 0;
  ASSERT_EQ(CLoginFiles::ReadProxyInfo(path, read, use), 1);
  EXPECT_EQ(use, 1);
  EXPECT_EQ(read.iProxyType, 1);
  EXPECT_EQ(read.StrAddress, proxy.StrAddress);
  EXPECT_EQ(read.iPort, 3128);
  EXPECT_EQ(read.StrUser, proxy.StrUser);
  EXPECT_EQ(read.StrPassword, W("p&w"));
}

TEST_F(LoginFilesTest, ProxyFileReadingRules)
{
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA>";
  const struct
  {
    const char* what;
    std::string body;
    int result;
    int use;
    std::string user;
    std::string password;
  } cases[] = {
      {"user and password optional",
       "<ProxyInfo><Proxy bUseProxy=\"1\" ProxyType=\"3\" ProxyAddress=\"h\" ProxyPort=\"1080\"/></ProxyInfo>", 1, 1,
       "", ""},
      {"a plain password of an old file is no password",
       "<ProxyInfo><Proxy bUseProxy=\"1\" ProxyType=\"1\" ProxyAddress=\"h\" ProxyPort=\"1\" ProxyUserName=\"u\" "
       "ProxyUserPwd=\"secret\"/></ProxyInfo>",
       1, 1, "u", ""},
      {"bUseProxy required",
       "<ProxyInfo><Proxy ProxyType=\"1\" ProxyAddress=\"h\" ProxyPort=\"1\"/></ProxyInfo>", 0, 0, "", ""},
      {"ProxyInfo first", "<X/><ProxyInfo><Proxy bUseProxy=\"1\" ProxyType=\"1\" ProxyAddress=\"h\" ProxyPort=\"1\"/>"
       "</ProxyInfo>", 0, 0, "", ""},
      {"Proxy first", "<ProxyInfo><X/><Proxy bUseProxy=\"1\" ProxyType=\"1\" ProxyAddress=\"h\" ProxyPort=\"1\"/>"
       "</ProxyInfo>", 0, 0, "", ""},
      {"broken", "<ProxyInfo><Proxy", 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    TempWorkDir::WriteFile(m_dir.Path() / "proxy_info.xml", head + c.body + "</XMLDATA>");
    T_ProxySettings proxy;
    proxy.StrUser = W("stale");
    int use = 7;
    EXPECT_EQ(CLoginFiles::ReadProxyInfo(PathOf("proxy_info.xml"), proxy, use), c.result) << c.what;
    EXPECT_EQ(use, c.use) << c.what;
    EXPECT_EQ(U(proxy.StrUser), c.user) << c.what;
    EXPECT_EQ(U(proxy.StrPassword), c.password) << c.what;
  }
  T_ProxySettings proxy;
  int use = 1;
  EXPECT_EQ(CLoginFiles::ReadProxyInfo(PathOf("absent.xml"), proxy, use), 0);
  EXPECT_EQ(use, 0);
}

TEST_F(LoginFilesTest, ProxyTypesMapToTheAuthenticationClient)
{
  const int expected[] = {0, 3, 1, 2, 0, 0};
  for (int type = -1; type <= 4; ++type)
    EXPECT_EQ(CLoginFiles::MapProxyType(type), type < 0 ? 0 : expected[type]) << type;
}

// ---- user_info.xml ----

TEST_F(LoginFilesTest, CreatedAccountFileHasTheFiveLinesAndStaysScrambled)
{
  const CString path = PathOf("config/user_info.xml");
  fs::create_directories(m_dir.Path() / "config");
  T_UsersInfo typed{W("de\"mo&<1>"), W("demo123"), 1, 0, 2, 1};
  ASSERT_EQ(CLoginFiles::CreateUserInfoFile(path, typed), 1);
  ExpectScrambledOnDisk(path);

  const std::string plain = Plain(path);
  const std::regex layout(
      "<\\?xml version =\"1\\.0\" encoding=\"utf-8\" standalone=\"yes\"\\?> \n"
      "<XMLDATA version=\"1\\.0\" app = \"tavrin\" data = \"UserInfo\">\n"
      "<UserInfo><User  UserName=\"de&quot;mo&amp;&lt;1&gt;\" UserPwd=\"[A-Za-z0-9+/=]{40,}\" bSave=\"1\" "
      "bLastUser=\"1\" ServerIndex=\"2\" bAutoLogin=\"1\" />\n"
      "</UserInfo>\n"
      "</XMLDATA>");
  EXPECT_TRUE(std::regex_match(plain, layout)) << plain;

  CArray<T_UsersInfo, T_UsersInfo&> users;
  ASSERT_EQ(CLoginFiles::ReadUserInfo(path, users), 1);
  ASSERT_EQ(users.GetSize(), 1);
  EXPECT_EQ(users[0].StrUserName, typed.StrUserName);
  EXPECT_EQ(users[0].StrPassword, W("demo123"));
  EXPECT_EQ(users[0].bSavePassword, 1);
  EXPECT_EQ(users[0].bLastUser, 1);
  EXPECT_EQ(users[0].iServerIndex, 2);
  EXPECT_EQ(users[0].bAutoLogin, 1);
}

TEST_F(LoginFilesTest, TwoLoginsKeepTwoAccountsAndOneLastUser)
{
  const CString path = PathOf("user_info.xml");
  ASSERT_EQ(CLoginFiles::SaveUserInfo(path, T_UsersInfo{W("a&\"1"), W("pa"), 1, 0, 1, 0}), 1);  // creates the file
  ASSERT_EQ(CLoginFiles::SaveUserInfo(path, T_UsersInfo{W("账户二"), CString(), 0, 0, 0, 0}), 1);
  ExpectScrambledOnDisk(path);

  CArray<T_UsersInfo, T_UsersInfo&> users;
  ASSERT_EQ(CLoginFiles::ReadUserInfo(path, users), 1);
  ASSERT_EQ(users.GetSize(), 2);
  EXPECT_EQ(users[0].StrUserName, W("a&\"1"));
  EXPECT_EQ(users[0].StrPassword, W("pa"));
  EXPECT_EQ(users[0].bLastUser, 0);
  EXPECT_EQ(users[0].iServerIndex, 1);
  EXPECT_EQ(users[1].StrUserName, W("账户二"));
  EXPECT_TRUE(users[1].StrPassword.IsEmpty());
  EXPECT_EQ(users[1].bLastUser, 1);

  // The first account again: it becomes the last user, with its new values.
  CLoginFiles::SaveUserInfo(path, T_UsersInfo{W("a&\"1"), W("new"), 1, 0, 3, 1});
  CLoginFiles::ReadUserInfo(path, users);
  ASSERT_EQ(users.GetSize(), 2);
  EXPECT_EQ(users[0].bLastUser, 1);
  EXPECT_EQ(users[0].StrPassword, W("new"));
  EXPECT_EQ(users[0].iServerIndex, 3);
  EXPECT_EQ(users[0].bAutoLogin, 1);
  EXPECT_EQ(users[1].bLastUser, 0);

  EXPECT_EQ(CLoginFiles::SetUserAutoLogin(path, W("账户二"), 1), 1);
  EXPECT_EQ(CLoginFiles::SetUserAutoLogin(path, W("nobody"), 1), 0);
  CLoginFiles::RemoveSavedUser(path, W("a&\"1"));
  CLoginFiles::ReadUserInfo(path, users);
  ASSERT_EQ(users.GetSize(), 1);
  EXPECT_EQ(users[0].StrUserName, W("账户二"));
  EXPECT_EQ(users[0].bAutoLogin, 1);
  ExpectScrambledOnDisk(path);
}

// A saved-accounts file that does not read (cut short, scrambled garbage, plain garbage, empty) is kept aside
// by whatever reads it first, with the box that names both files; the first login then writes a new file and
// the damaged one stays beside it.
void ExpectBrokenAccountFilesKeptAside(const CString& path)
{
  const std::string cut = "<XMLDATA><UserInfo><User UserName=";
  const struct
  {
    const char* what;
    bool scrambled;
    std::string content;
  } damages[] = {
      {"cut short", true, cut},
      {"cut short, plain", false, cut},
      {"random bytes", false, std::string("\x8f\x01\xfe<\x00\x7f&\xc3(", 10)},
      {"empty", false, ""},
  };
  using TReader = std::function<void()>;
  const struct
  {
    const char* what;
    TReader read;
  } readers[] = {
      {"the dialog's read", [&] {
         CArray<T_UsersInfo, T_UsersInfo&> users;
         EXPECT_EQ(CLoginFiles::ReadUserInfo(path, users), 0);
         EXPECT_EQ(users.GetSize(), 0);
       }},
      {"the login's save", [&] { CLoginFiles::SaveUserInfo(path, T_UsersInfo{W("n"), CString(), 0, 0, 0, 0}); }},
      {"an auto-login switch", [&] { EXPECT_EQ(CLoginFiles::SetUserAutoLogin(path, W("x"), 1), 0); }},
      {"a removal", [&] { CLoginFiles::RemoveSavedUser(path, W("x")); }},
  };
  const fs::path file(U(path));
  fs::path kept = file;
  kept += ".broken-1";
  for (const auto& damage : damages)
    for (const auto& reader : readers) {
      SCOPED_TRACE(std::string(damage.what) + ", " + reader.what);
      fs::remove(kept);
      if (damage.scrambled)
        ASSERT_TRUE(WriteScrambledFile(path, damage.content));
      else
        TempWorkDir::WriteFile(file, damage.content);
      const std::string onDisk = TempWorkDir::ReadFile(file);
      std::vector<CString> boxes;
      platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
      });
      reader.read();
      platform::SetMessageBoxHook(nullptr);
      ASSERT_TRUE(fs::exists(kept));
      EXPECT_EQ(TempWorkDir::ReadFile(kept), onDisk);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].Find(L"user_info.xml.broken-1"), -1) << U(boxes[0]);
      // The login that follows writes a new file of its own account.
      CLoginFiles::SaveUserInfo(path, T_UsersInfo{W("n"), CString(), 0, 0, 0, 0});
      CArray<T_UsersInfo, T_UsersInfo&> users;
      EXPECT_EQ(CLoginFiles::ReadUserInfo(path, users), 1);
      ASSERT_EQ(users.GetSize(), 1);
      EXPECT_EQ(users[0].StrUserName, W("n"));
      EXPECT_EQ(TempWorkDir::ReadFile(kept), onDisk);
    }
}

TEST_F(LoginFilesTest, AccountFileReadingRulesAndBrokenFiles)
{
  const CString path = PathOf("user_info.xml");
  const struct
  {
    const char* what;
    std::string content;
    int result;
    std::vector<std::string> names;
  } cases[] = {
      {"names required, other elements skipped, plain passwords are none",
       "<XMLDATA><UserInfo><User UserName=\"\"/><User UserPwd=\"x\"/><Other UserName=\"o\"/>"
       "<User UserName=\"ok\" UserPwd=\"plain\" bSave=\"1\"/></UserInfo></XMLDATA>",
       1, {"ok"}},
      {"no child of the root", "<XMLDATA></XMLDATA>", 0, {}},
      {"another first element", "<XMLDATA><Other/><UserInfo><User UserName=\"x\"/></UserInfo></XMLDATA>", 1, {}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteScrambledFile(path, c.content));
    CArray<T_UsersInfo, T_UsersInfo&> users;
    EXPECT_EQ(CLoginFiles::ReadUserInfo(path, users), c.result) << c.what;
    std::vector<std::string> names;
    for (const T_UsersInfo& u : users) {
      names.push_back(U(u.StrUserName));
      EXPECT_TRUE(u.StrPassword.IsEmpty()) << c.what;
    }
    EXPECT_EQ(names, c.names) << c.what;
    ExpectScrambledOnDisk(path);
  }
  CArray<T_UsersInfo, T_UsersInfo&> users;
  ExpectBrokenAccountFilesKeptAside(path);

  // A plain file of an older version is scrambled by the first read.
  TempWorkDir::WriteFile(fs::path(U(path)), "<XMLDATA><UserInfo><User UserName=\"old\"/></UserInfo></XMLDATA>");
  EXPECT_EQ(CLoginFiles::ReadUserInfo(path, users), 1);
  EXPECT_EQ(users.GetSize(), 1);
  ExpectScrambledOnDisk(path);

  EXPECT_EQ(CLoginFiles::ReadUserInfo(PathOf("absent.xml"), users), 0);
  EXPECT_FALSE(fs::exists(m_dir.Path() / "absent.xml"));
}

}  // namespace
