/*
 * Reads and writes the login's XML files: servers, proxy and saved accounts. Reading goes through
 * small helpers that load a document, check its expected elements and turn attributes into texts,
 * numbers or decrypted passwords. Changes to servers and accounts are made on a freshly loaded
 * document, which is then written back, so elements that the code does not touch survive; the
 * proxy file and a new account file are instead formatted as text in one go. Account files take a
 * separate load and save path that unscrambles and scrambles them. No document is kept between
 * calls, so each operation works on the file as it is at that moment.
 */
#include "ui/LoginFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <tinyxml.h>

#include "common/DamagedFile.h"
#include "common/FileScramble.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "common/XmlText.h"
#include "hub/PassgateHelper.h"
#include "common/detail/FsPath.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"
#include "ui/PasswordProtect.h"

namespace {

// Counted in wide characters after the conversion from UTF-8, not in bytes of the file.
const int kMaxText = 1023;

const char kServerInfoQuote[] = "ServerInfoQuote";
const char kServerInfoNews[] = "ServerInfoNews";
const char kServer[] = "Server";
const char kServerName[] = "ServerName";
const char kServerIp[] = "ServerIp";
const char kServerPort[] = "ServerPort";
const char kServerNetType[] = "ServerNetType";

const char kProxyInfo[] = "ProxyInfo";
const char kProxy[] = "Proxy";
const char kUseProxy[] = "bUseProxy";
const char kProxyType[] = "ProxyType";
const char kProxyAddress[] = "ProxyAddress";
const char kProxyPort[] = "ProxyPort";
const char kProxyUserName[] = "ProxyUserName";
const char kProxyUserPwd[] = "ProxyUserPwd";

const char kUserInfo[] = "UserInfo";
const char kUser[] = "User";
const char kUserName[] = "UserName";
const char kUserPwd[] = "UserPwd";
const char kSave[] = "bSave";
const char kLastUser[] = "bLastUser";
const char kServerIndex[] = "ServerIndex";
const char kAutoLogin[] = "bAutoLogin";

// A UTF-8 attribute as text, cut to 1023 characters; false when the attribute is missing.
bool ReadText(const TiXmlElement* element, const char* name, CString& out)
{
  // A missing attribute gives a null pointer and leaves out unchanged, while an empty one succeeds
  // with an empty text. Callers that need a non-empty text test for that themselves.
  const char* value = element->Attribute(name);
  if (!value)
    return false;
  out = CString(platform::Utf8ToWide(value));
  if (out.GetLength() > kMaxText)
    out = out.Left(kMaxText);
  return true;
}

// A decimal attribute read like atoi; false when missing (out then 0).
bool ReadNumber(const TiXmlElement* element, const char* name, int& out)
{
  const char* value = element->Attribute(name);
  // The number ends at the first character that does not fit, so "80x" reads as 80. The result
  // tells only whether the attribute exists, so "abc" gives 0 and true.
  out = value ? std::atoi(value) : 0;
  return value != nullptr;
}

std::string Utf8(const CString& text)
{
  return platform::WideToUtf8(text.Str());
}

void SetText(TiXmlElement* element, const char* name, const CString& value)
{
  element->SetAttribute(name, Utf8(value).c_str());
}

// A stored password: empty stays empty; a value that does not decrypt is no saved password (taken as a plain
// password, another key's cipher text would be sent to the gateway as the user's password: a wrong result).
CString ReadPassword(const TiXmlElement* element, const char* name)
{
  CString stored;
  CString plain;
  if (!ReadText(element, name, stored) || stored.IsEmpty())
    return CString();
  // Unprotect writes to a separate text, so the stored cipher text can never be returned by
  // mistake.
  if (!CPasswordProtect::Unprotect(stored, plain))
    return CString();
  return plain;
}

bool LoadXml(TiXmlDocument& doc, const CString& path)
{
  // An empty path counts as a failed load, which is how a proxy path built for an empty user name
  // ends up as "nothing read".
  return !path.IsEmpty() && LoadXmlFileW(doc, path.GetString(), TIXML_ENCODING_UTF8);
}

// Writes bytes to a sibling temporary file that then replaces path.
bool ReplaceFileWith(const CString& path, const std::string& bytes)
{
  return platform::ReplaceFileContents(common_detail::ToFsPath(path), bytes);
}

bool SaveXml(const TiXmlDocument& doc, const CString& path)
{
  // The whole document is printed to memory first, so the file is replaced in one step with
  // complete content.
  TiXmlPrinter printer;
  doc.Accept(&printer);
  return ReplaceFileWith(path, printer.Str());
}

// The user_info.xml document, unscrambled in memory. A plain file left by an older version is scrambled in
// place so that its plain form does not stay on disk.
bool LoadUserInfoXml(TiXmlDocument& doc, const CString& path)
{
  // A file that does not exist is no damage, so it leaves here before the step that sets
  // unreadable files aside.
  if (path.IsEmpty() || !PathFileExists(path))
    return false;
  std::string raw;
  std::string plain;
  if (!ReadScrambledFile(path, plain))
    return false;
  {
    // The bytes on disk are read a second time, unconverted, to compare them with the unscrambled
    // text further down. The inner block closes the stream before the file may be moved aside or
    // rewritten.
    std::ifstream in(common_detail::ToFsPath(path), std::ios::binary);
    raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ParseXmlText(doc, plain, TIXML_ENCODING_UTF8);
  if (doc.Error() || !doc.RootElement()) {
    // The saved accounts are the user's: a file that does not read is kept aside (and the user told) before the
    // next login writes a new one in its place, which would lose it.
    KeepDamagedFileAside(common_detail::ToFsPath(path));
    return false;
  }
  // Equal bytes mean that unscrambling changed nothing, so the file was stored plain. This comes
  // after the parse check, so only a file that reads as XML is scrambled in place.
  if (raw == plain)
    ScrambleFile(path, 1);
  return true;
}

TiXmlElement* FindChildElement(TiXmlElement* parent, const char* name)
{
  // Finds the first child with this name wherever it stands among its siblings, and accepts a null
  // parent so that a missing root needs no test of its own.
  return parent ? parent->FirstChildElement(name) : nullptr;
}

void FillServer(TiXmlElement* element, const T_HostInfo_Status& entry)
{
  SetText(element, kServerName, entry.StrName);
  SetText(element, kServerIp, entry.StrAddress);
  element->SetAttribute(kServerPort, entry.iPort);
  // A net type of 0 is written as 1, the same value that ReadServerInfo assumes when the attribute
  // is missing.
  element->SetAttribute(kServerNetType, entry.iNetType == 0 ? 1 : entry.iNetType);
}

}  // namespace

CString CLoginFiles::GetServerInfoPath()
{
  return CString(platform::Utf8ToWide(GetServerInfoXmlPath()));
}

CString CLoginFiles::GetUserInfoPath()
{
  return CString(platform::Utf8ToWide(GetUserInfoXmlPath()));
}

CString CLoginFiles::GetProxyInfoPath(const CString& user)
{
  // Without a user there is no folder to point to. The empty path makes ReadProxyInfo and
  // WriteProxyInfo return 0.
  if (user.IsEmpty())
    return CString();
  return GetUserConfigPath(user) + L"proxy_info.xml";
}

CString CLoginFiles::EscapeXmlAttribute(const CString& text)
{
  return EscapeXmlText(text, true);
}

int CLoginFiles::MapProxyType(int fileType)
{
  return PassgateProxyType(fileType);
}

// ---- server_info.xml ----

T_ServerInfoRead CLoginFiles::ReadServerInfo(const CString& path, CArray<T_HostInfo, T_HostInfo&>& servers,
                                             CString& newsUrl)
{
  T_ServerInfoRead result;
  servers.RemoveAll();
  TiXmlDocument doc;
  if (!LoadXml(doc, path))
    return result;
  TiXmlElement* root = doc.RootElement();
  if (!root)
    return result;
  // Position matters here: if any other element comes first, no server is read, even when a server
  // list follows it.
  TiXmlElement* quote = root->FirstChildElement();
  if (quote && quote->ValueStr() == kServerInfoQuote) {
    for (TiXmlElement* server = quote->FirstChildElement(); server; server = server->NextSiblingElement()) {
      if (server->ValueStr() != kServer)
        continue;
      T_HostInfo host;
      // Name, address and port must be present or the server is skipped, but their content is not
      // checked: a port of "abc" is taken as 0. The net type is optional.
      if (!ReadText(server, kServerName, host.StrName) || !ReadText(server, kServerIp, host.StrAddress) ||
          !ReadNumber(server, kServerPort, host.iPort))
        continue;
      if (!ReadNumber(server, kServerNetType, host.iNetType))
        host.iNetType = 1;
      servers.Add(host);
      result.bServerRead = true;
    }
  }
  // This is the last node of any kind, so a comment standing after the news element would take its
  // place and no address would be read.
  TiXmlNode* last = root->LastChild();
  TiXmlElement* news = last ? last->ToElement() : nullptr;
  if (news && news->ValueStr() == kServerInfoNews) {
    TiXmlElement* first = news->FirstChildElement();
    CString url;
    // The tag name of the first child is not compared. The caller's address is overwritten only by
    // a non-empty one, so a default set before the call survives.
    if (first && ReadText(first, kServerIp, url) && !url.IsEmpty()) {
      newsUrl = url;
      result.bNewsRead = true;
    }
  }
  return result;
}

BOOL CLoginFiles::LoadAuthServers(const CString& path, CArray<T_HostInfo_Status, T_HostInfo_Status&>& servers)
{
  servers.RemoveAll();
  CArray<T_HostInfo, T_HostInfo&> hosts;
  CString news;
  // The document is checked here first because the flags of ReadServerInfo cannot tell a missing
  // file from a valid list without servers. The latter returns TRUE with an empty array.
  TiXmlDocument doc;
  if (!LoadXml(doc, path) || !doc.RootElement())
    return FALSE;
  TiXmlElement* quote = doc.RootElement()->FirstChildElement();
  if (!quote || quote->ValueStr() != kServerInfoQuote)
    return FALSE;
  ReadServerInfo(path, hosts, news);
  for (const T_HostInfo& host : hosts) {
    T_HostInfo_Status entry;
    entry.StrName = host.StrName;
    entry.StrAddress = host.StrAddress;
    entry.iPort = host.iPort;
    entry.iNetType = host.iNetType;
    entry.uStatus = 0;
    servers.Add(entry);
  }
  return TRUE;
}

BOOL CLoginFiles::SaveAuthServers(const CString& path, CArray<T_HostInfo_Status, T_HostInfo_Status&>& servers)
{
  // Entry by entry, each step on the file as it is now, so a failure leaves the entries before it written.
  BOOL wroteAny = FALSE;
  // With an empty array the loop never runs: the file keeps its servers and the result is FALSE.
  const INT_PTR count = servers.GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    TiXmlDocument doc;
    if (!LoadXml(doc, path) || !doc.RootElement())
      return wroteAny;
    TiXmlElement* quote = doc.RootElement()->FirstChildElement();
    if (!quote || quote->ValueStr() != kServerInfoQuote)
      return wroteAny;
    T_HostInfo_Status& entry = servers[i];
    if (entry.iNetType == 0)
      entry.iNetType = 1;
    TiXmlElement* element = quote->FirstChildElement(kServer);
    // Steps over i Server elements, counting no other elements. With A, B, C and D in the file and
    // two entries to save, entry 0 overwrites A, entry 1 overwrites B, and entry 1, being the
    // last, then removes C and D.
    for (INT_PTR k = 0; element && k < i; ++k)
      element = element->NextSiblingElement(kServer);
    if (element) {
      FillServer(element, entry);
    } else {
      TiXmlElement added(kServer);
      FillServer(&added, entry);
      // InsertEndChild stores a copy of the element, so the pointer must be moved to that copy;
      // the local one has no siblings to walk from below.
      element = quote->InsertEndChild(added)->ToElement();
    }
    if (i == count - 1) {
      TiXmlElement* after = element->NextSiblingElement(kServer);
      while (after) {
        // The next element is fetched before the removal, because RemoveChild deletes the node it
        // is given.
        TiXmlElement* next = after->NextSiblingElement(kServer);
        quote->RemoveChild(after);
        after = next;
      }
    }
    if (!SaveXml(doc, path))
      return wroteAny;
    // Reset only after the file was written, so an entry whose save failed keeps its status.
    entry.uStatus = 0;
    wroteAny = TRUE;
  }
  return wroteAny;
}

// ---- proxy_info.xml ----

int CLoginFiles::ReadProxyInfo(const CString& path, T_ProxySettings& proxy, int& bUseProxy)
{
  // Both results are reset first, so each early return below leaves "no proxy" rather than the
  // caller's old values.
  proxy = T_ProxySettings();
  bUseProxy = 0;
  TiXmlDocument doc;
  if (!LoadXml(doc, path) || !doc.RootElement())
    return 0;
  TiXmlElement* info = doc.RootElement()->FirstChildElement();
  if (!info || info->ValueStr() != kProxyInfo)
    return 0;
  TiXmlElement* element = info->FirstChildElement();
  if (!element || element->ValueStr() != kProxy)
    return 0;
  // Filled separately and handed over at the end, so a record missing one of the four required
  // attributes is not passed on half read. User name and password may be missing.
  T_ProxySettings read;
  int use = 0;
  if (!ReadNumber(element, kUseProxy, use) || !ReadNumber(element, kProxyType, read.iProxyType) ||
      !ReadText(element, kProxyAddress, read.StrAddress) || !ReadNumber(element, kProxyPort, read.iPort))
    return 0;
  ReadText(element, kProxyUserName, read.StrUser);
  read.StrPassword = ReadPassword(element, kProxyUserPwd);
  proxy = read;
  bUseProxy = use;
  return 1;
}

CString CLoginFiles::FormatProxyInfo(const T_ProxySettings& proxy, int bUseProxy)
{
  CString text;
  // Passwords are protected first and escaped second. Without the escaping, a quote in a user name
  // would end its attribute early and the file would no longer parse.
  text.Format(L"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
              L"<XMLDATA version=\"1.0\" app= \"tavrin\" data=\"ProxyInfo\">\n"
              L"<ProxyInfo><Proxy  bUseProxy=\"%d\" ProxyType=\"%d\" ProxyAddress=\"%s\" ProxyPort=\"%d\" "
              L"ProxyUserName=\"%s\" ProxyUserPwd=\"%s\"/>\n"
              L"</ProxyInfo></XMLDATA>",
              bUseProxy, proxy.iProxyType, EscapeXmlAttribute(proxy.StrAddress), proxy.iPort,
              EscapeXmlAttribute(proxy.StrUser), EscapeXmlAttribute(CPasswordProtect::Protect(proxy.StrPassword)));
  return text;
}

int CLoginFiles::WriteProxyInfo(const CString& path, const T_ProxySettings& proxy, int bUseProxy)
{
  if (path.IsEmpty())
    return 0;
  std::error_code ec;
  const std::filesystem::path parent = common_detail::ToFsPath(path).parent_path();
  if (!parent.empty()) {
    // create_directories also returns false when the folder already exists, so the error code and
    // a directory test decide instead. A bare file name has no parent and skips this.
    std::filesystem::create_directories(parent, ec);
    if (ec || !std::filesystem::is_directory(parent, ec))
      return 0;
  }
  return ReplaceFileWith(path, Utf8(FormatProxyInfo(proxy, bUseProxy))) ? 1 : 0;
}

// ---- user_info.xml ----

int CLoginFiles::ReadUserInfo(const CString& path, CArray<T_UsersInfo, T_UsersInfo&>& users)
{
  users.RemoveAll();
  TiXmlDocument doc;
  if (!LoadUserInfoXml(doc, path))
    return 0;
  TiXmlElement* root = doc.RootElement();
  if (!root)
    return 0;
  TiXmlElement* info = root->FirstChildElement();
  if (!info)
    return 0;
  // A root whose first element is something else counts as a readable file without accounts: the
  // result is 1 and the array stays empty.
  if (info->ValueStr() != kUserInfo)
    return 1;
  for (TiXmlElement* user = info->FirstChildElement(); user; user = user->NextSiblingElement()) {
    if (user->ValueStr() != kUser)
      continue;
    T_UsersInfo record;
    // An account without a name could not be matched by the save and remove operations, which look
    // accounts up by name.
    if (!ReadText(user, kUserName, record.StrUserName) || record.StrUserName.IsEmpty())
      continue;
    record.StrPassword = ReadPassword(user, kUserPwd);
    ReadNumber(user, kSave, record.bSavePassword);
    ReadNumber(user, kLastUser, record.bLastUser);
    ReadNumber(user, kServerIndex, record.iServerIndex);
    ReadNumber(user, kAutoLogin, record.bAutoLogin);
    users.Add(record);
  }
  return 1;
}

CString CLoginFiles::FormatUserInfoFile(const T_UsersInfo& typed)
{
  CString text;
  text.Format(L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
              L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"UserInfo\">\n"
              L"<UserInfo><User  UserName=\"%s\" UserPwd=\"%s\" bSave=\"%d\" bLastUser=\"%d\" ServerIndex=\"%d\" "
              L"bAutoLogin=\"%d\" />\n"
              L"</UserInfo>\n"
              L"</XMLDATA>",
              EscapeXmlAttribute(typed.StrUserName), EscapeXmlAttribute(CPasswordProtect::Protect(typed.StrPassword)),
              typed.bSavePassword, 1, typed.iServerIndex, typed.bAutoLogin);
  return text;
}

int CLoginFiles::CreateUserInfoFile(const CString& path, const T_UsersInfo& typed)
{
  if (path.IsEmpty())
    return 0;
  return WriteScrambledFile(path, Utf8(FormatUserInfoFile(typed))) ? 1 : 0;
}

int CLoginFiles::SaveUserInfo(const CString& path, const T_UsersInfo& typed)
{
  TiXmlDocument doc;
  TiXmlElement* info = nullptr;
  if (LoadUserInfoXml(doc, path))
    info = FindChildElement(doc.RootElement(), kUserInfo);
  // Reached for a missing or unreadable file and for one without a UserInfo element. An unparsable
  // file has already been handed to KeepDamagedFileAside by the load.
  if (!info) {
    CreateUserInfoFile(path, typed);
    return 1;
  }
  bool matched = false;
  // The loop does not stop at a match, because the other accounts must still lose their last-user
  // mark. With A marked and B unmarked, saving a new C sets A and B to 0 and appends C with 1.
  for (TiXmlElement* user = info->FirstChildElement(kUser); user; user = user->NextSiblingElement(kUser)) {
    CString name;
    if (ReadText(user, kUserName, name) && name == typed.StrUserName) {
      SetText(user, kUserPwd, CPasswordProtect::Protect(typed.StrPassword));
      user->SetAttribute(kSave, typed.bSavePassword);
      user->SetAttribute(kLastUser, 1);
      user->SetAttribute(kServerIndex, typed.iServerIndex);
      user->SetAttribute(kAutoLogin, typed.bAutoLogin);
      matched = true;
    } else {
      user->SetAttribute(kLastUser, "0");
    }
  }
  if (!matched) {
    TiXmlElement user(kUser);
    SetText(&user, kUserName, typed.StrUserName);
    SetText(&user, kUserPwd, CPasswordProtect::Protect(typed.StrPassword));
    user.SetAttribute(kSave, typed.bSavePassword);
    user.SetAttribute(kLastUser, "1");
    user.SetAttribute(kServerIndex, typed.iServerIndex);
    user.SetAttribute(kAutoLogin, typed.bAutoLogin);
    // The document receives its own copy, so the local element may go out of scope before the
    // save.
    info->InsertEndChild(user);
  }
  SaveScrambledXml(doc, path);
  return 1;
}

int CLoginFiles::SetUserAutoLogin(const CString& path, const CString& name, int bAutoLogin)
{
  TiXmlDocument doc;
  if (!LoadUserInfoXml(doc, path))
    return 0;
  TiXmlElement* info = FindChildElement(doc.RootElement(), kUserInfo);
  if (!info)
    return 0;
  bool matched = false;
  // Goes through the whole list, so accounts that share the name all get the same setting.
  for (TiXmlElement* user = info->FirstChildElement(kUser); user; user = user->NextSiblingElement(kUser)) {
    CString userName;
    if (ReadText(user, kUserName, userName) && userName == name) {
      user->SetAttribute(kAutoLogin, bAutoLogin);
      matched = true;
    }
  }
  // Without a match the file is not rewritten. The result 0 therefore covers an unknown name as
  // well as a failed load or save.
  if (!matched)
    return 0;
  return SaveScrambledXml(doc, path) ? 1 : 0;
}

void CLoginFiles::RemoveSavedUser(const CString& path, const CString& name)
{
  TiXmlDocument doc;
  if (!LoadUserInfoXml(doc, path))
    return;
  TiXmlElement* info = FindChildElement(doc.RootElement(), kUserInfo);
  if (!info)
    return;
  for (TiXmlElement* user = info->FirstChildElement(kUser); user; user = user->NextSiblingElement(kUser)) {
    CString userName;
    if (ReadText(user, kUserName, userName) && userName == name) {
      info->RemoveChild(user);
      // RemoveChild has deleted the element, so the loop must end here; its step would read the
      // next sibling from freed memory. A second account with the same name stays.
      break;
    }
  }
  // Also reached when no name matched; the accounts are then written back unchanged.
  SaveScrambledXml(doc, path);
}
