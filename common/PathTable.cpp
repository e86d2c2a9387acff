#include "common/PathTable.h"

#include <cstring>
#include <filesystem>

#include "common/AppAccount.h"
#include "common/Language.h"
#include "common/detail/FsPath.h"
#include "platform/core/CodePage.h"

namespace {

const wchar_t kRoot[] = L"./";
const wchar_t kConfig[] = L"config";
const wchar_t kWorkspace[] = L"workspace";
const wchar_t kPrivate[] = L"private";
const wchar_t kExcel[] = L"excel";
const wchar_t kImage[] = L"image";
const wchar_t kFont[] = L"font";
const wchar_t kNote[] = L"note/";
const wchar_t kOfflineData[] = L"offlinedata/";

constexpr size_t kNarrowBuffer = 260;

CString SharedFolder(const wchar_t* word)
{
  return CString(kRoot) + word + L"/";
}

// An empty user means the logged-in user.
CString ResolveUser(const CString& user)
{
  return user.IsEmpty() ? GetLoggedInAccountName() : user;
}

CString UserFolder(const CString& user, const wchar_t* word)
{
  return GetUserPrivatePath(user) + word + L"/";
}

CString UserConfigFile(const wchar_t* name)
{
  return GetUserConfigPath(CString()) + name;
}

CString SysConfigFile(const wchar_t* name)
{
  return GetSysConfigPath() + name;
}

// Copies the UTF-8 path into the getter's own buffer, cut at a character boundary when it does not fit.
const char* ToNarrow(char (&buffer)[kNarrowBuffer], const CString& path)
{
  std::string bytes = platform::WideToUtf8(path.Str());
  size_t n = bytes.size();
  if (n >= kNarrowBuffer) {
    n = kNarrowBuffer - 1;
    while (n > 0 && ((unsigned char)bytes[n] & 0xC0) == 0x80)
      --n;  // do not end inside a multi-byte character
  }
  std::memcpy(buffer, bytes.data(), n);
  buffer[n] = '\0';
  return buffer;
}

#define NARROW_GETTER(name, expr)              \
  const char* name()                           \
  {                                            \
    static char buffer[kNarrowBuffer];         \
    return ToNarrow(buffer, (expr));           \
  }

bool MatchWildcard(const wchar_t* pattern, const wchar_t* name)
{
  if (*pattern == 0)
    return *name == 0;
  if (*pattern == L'*')
    return MatchWildcard(pattern + 1, name) || (*name && MatchWildcard(pattern, name + 1));
  if (*name && (*pattern == L'?' || *pattern == *name))
    return MatchWildcard(pattern + 1, name + 1);
  return false;
}

}  // namespace

CString GetRootPath() { return CString(kRoot); }
CString GetSysConfigPath() { return SharedFolder(kConfig); }
CString GetSysWorkspacePath() { return SharedFolder(kWorkspace); }
CString GetImagePath() { return SharedFolder(kImage); }
CString GetFontPath() { return SharedFolder(kFont); }
CString GetOfflineDataPath() { return CString(kRoot) + kOfflineData; }

// The account name is typed by the user: taken as it is, "../x" or "a/b" would make every per-user path lead out
// of ./private/ (input handled unsafely).
CString MakeUserFolderName(const CString& user)
{
  CString out;
  for (int i = 0; i < user.GetLength(); ++i) {
    wchar_t c = user[i];
    bool unsafe = c == L'%' || c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F || (i == 0 && c == L'.');
    if (unsafe)
      out.AppendFormat(L"%%%02X", (unsigned)c);
    else
      out += c;
  }
  return out;
}

CString GetUserPrivatePath(const CString& user)
{
  return CString(kRoot) + kPrivate + L"/" + MakeUserFolderName(ResolveUser(user)) + L"/";
}

CString GetUserConfigPath(const CString& user) { return UserFolder(user, kConfig); }
CString GetUserWorkspacePath(const CString& user) { return UserFolder(user, kWorkspace); }
CString GetUserExcelPath(const CString& user) { return UserFolder(user, kExcel); }
CString GetUserNotePath() { return GetUserPrivatePath(CString()) + kNote; }

NARROW_GETTER(GetSysConfigXmlPath, SysConfigFile(L"sys_config.xml"))
NARROW_GETTER(GetServerInfoXmlPath, SysConfigFile(L"server_info.xml"))
NARROW_GETTER(GetSortServerXmlPath, SysConfigFile(L"sort_server.xml"))
NARROW_GETTER(GetUserInfoXmlPath, SysConfigFile(L"user_info.xml"))
NARROW_GETTER(GetMarketInfoXmlPath, SysConfigFile(L"market_info.xml"))
NARROW_GETTER(GetAHConfigXmlPath, SysConfigFile(L"AHcfg.xml"))
NARROW_GETTER(GetCodeIndexChPath, SysConfigFile(L"CodeIndex_ch.txt"))
NARROW_GETTER(GetCodeIndexZhPath, SysConfigFile(L"CodeIndex_zh.txt"))
NARROW_GETTER(GetSysIndexXmlPath, SysConfigFile(L"sys_index.xml"))
NARROW_GETTER(GetSysBlocksXmlPath, SysConfigFile(L"sys_blocks.xml"))
NARROW_GETTER(GetDefaultUserBlocksXmlPath, SysConfigFile(L"user_blocks.xml"))
NARROW_GETTER(GetClrSysDefaultXmlPath, SysConfigFile(L"ClrSysDefault.xml"))

CString GetLanguageSetupPath() { return SysConfigFile(L"LanguageSetup.xml"); }

CString GetNotifyTemplatePath()
{
  return SysConfigFile(CLanguage::Instance()->IsTraditionalChinese() ? L"notifyfiletemp_zh.rtf"
                                                                      : L"notifyfiletemp_ch.rtf");
}

CString GetRelativeMerchsFileName() { return CString(L"relative_merchs.xml"); }
CString GetHkWarrantsFileName() { return CString(L"hk_warrants.xml"); }

const char* GetProxyInfoXmlPath(const CString& user)
{
  static char buffer[kNarrowBuffer];
  return ToNarrow(buffer, GetUserConfigPath(user) + L"proxy_info.xml");
}

CString GetGridHeadFileName() { return CString(L"grid_head.xml"); }
CString GetGridHeadXmlPath() { return UserConfigFile(L"grid_head.xml"); }
CString GetIoViewFaceFileName() { return CString(L"ioviewface.xml"); }
NARROW_GETTER(GetIoViewFaceXmlPath, UserConfigFile(L"ioviewface.xml"))
CString GetCustomToolbarXmlPath() { return UserConfigFile(L"custom_toolbar.xml"); }
NARROW_GETTER(GetAlarmsXmlPath, UserConfigFile(L"alarms.xml"))
NARROW_GETTER(GetCustomAlarmWavPath, UserConfigFile(L"CustomAlm.wav"))
CString GetAlarmFilePath() { return UserConfigFile(L"alarms.xml"); }
CString GetCustomAlarmSoundPath() { return UserConfigFile(L"CustomAlm.wav"); }
NARROW_GETTER(GetSelStockXmlPath, UserConfigFile(L"sel_stock.xml"))
CString GetSelStockFilePath() { return UserConfigFile(L"sel_stock.xml"); }
NARROW_GETTER(GetIntervalTrendXmlPath, UserConfigFile(L"interval_trend.xml"))
NARROW_GETTER(GetArbitrageXmlPath, UserConfigFile(L"Arbitrage.xml"))
NARROW_GETTER(GetModifyIndexXmlPath, UserConfigFile(L"modify_index.xml"))
NARROW_GETTER(GetUserIndexXmlPath, UserConfigFile(L"user_index.xml"))
NARROW_GETTER(GetUserIndexOnlineXmlPath, UserConfigFile(L"user_index_online.xml"))
NARROW_GETTER(GetOrgIndexOnlineXmlPath, UserConfigFile(L"org_index_online.xml"))
NARROW_GETTER(GetUserBlocksXmlPath, UserConfigFile(L"user_blocks.xml"))
NARROW_GETTER(GetUseKLineConfigXmlPath, UserConfigFile(L"UseKLineConfig.xml"))
NARROW_GETTER(GetChouMaParamXmlPath, UserConfigFile(L"chouMaParam.xml"))

CString GetShortcutInfoXmlPath()
{
  if (!HasAppDocument())
    return CString();
  return UserConfigFile(L"ShortcutInfo.xml");
}

CString GetTradeLocatePlfPath() { return UserConfigFile(L"TradeLoacate.plf"); }

CString GetTradeLocateDbPath()
{
  const wchar_t kName[] = L"TradeLoacate.mdb";
  CString path = UserConfigFile(kName);
  if (!common_detail::FileExists(path))
    CopyFiles(GetSysConfigPath(), GetUserConfigPath(CString()), kName, false);
  return common_detail::FileExists(path) ? path : CString();
}

CString GetFundHoldDataPath() { return GetOfflineDataPath() + L"FundHold.dat"; }
NARROW_GETTER(GetBrokerHttpInfoPath, CString(L"broker_httpinfo.txt"))
CString GetLogoImagePath() { return GetImagePath() + L"logo.png"; }
CString GetMainFrameBkImagePath() { return GetImagePath() + L"MainFrameBkGroud.jpg"; }
CString GetMainIconPath() { return GetImagePath() + L"Main.ico"; }
CString GetMainFramePicturePath(bool active)
{
  return GetImagePath() + (active ? L"mainframeA.png" : L"mainframeD.png");
}

bool FindConfigFile(CString& result, const CString& name, const CString& user)
{
  if (name.IsEmpty())
    return false;
  result.Empty();
  CString who = ResolveUser(user);
  if (!who.IsEmpty()) {
    CString candidate = GetUserConfigPath(who) + name;
    if (common_detail::FileExists(candidate)) {
      result = candidate;
      return true;
    }
  }
  CString candidate = GetSysConfigPath() + name;
  if (common_detail::FileExists(candidate)) {
    result = candidate;
    return true;
  }
  return false;
}

CString GetConfigFilePath(const CString& name, const CString& user)
{
  if (name.IsEmpty())
    return CString();
  CString who = ResolveUser(user);
  if (who.IsEmpty())
    return GetSysConfigPath() + name;
  return GetUserConfigPath(who) + name;
}

CString MakeAbsolutePath(const CString& path)
{
  if (path.Left(2) != L"./")
    return CString();
  std::error_code ec;
  std::filesystem::path native = common_detail::ToFsPath(path);
  if (std::filesystem::exists(native, ec))
    return platform::WindowsPath(std::filesystem::absolute(native, ec).lexically_normal().string());
  CString result = platform::GetCurrentFolder() + path.Mid(1);
  result.Replace(L'/', L'\\');
  return result;
}

void CopyFiles(const CString& source, const CString& target, const CString& pattern, bool failIfExists)
{
  std::error_code ec;
  for (std::filesystem::directory_iterator it(common_detail::ToFsPath(source), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e))
      continue;
    CString name = platform::WindowsPath(it->path().filename().string());
    if (!MatchWildcard(pattern.GetString(), name.GetString()))
      continue;
    CopyFile(source + L"\\" + name, target + L"\\" + name, failIfExists ? TRUE : FALSE);
  }
}
