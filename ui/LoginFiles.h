#pragma once
// CLoginFiles: the three files the login keeps between runs.
//
//   ./config/server_info.xml            authentication servers and the news-page address (shared, edited in place)
//   ./private/<user>/config/proxy_info.xml  the proxy of one user (written whole; <user> is the default account)
//   ./config/user_info.xml              saved trading accounts (kept scrambled on disk, FileScramble.h)
//
// All three are UTF-8 XML. Numbers read like atoi (missing or non-numeric -> 0); texts are cut to 1023 characters;
// element and attribute names compare exactly. Files written as text escape every attribute value (& < > " ').
//
// Saved passwords (ProxyUserPwd, UserPwd) are protected for the current system user (PasswordProtect.h) and
// Base64-encoded; a value that does not decrypt reads as no saved password (empty), never as a plain password.
// user_info.xml is unscrambled only in memory and written through a temporary file that replaces it, so its
// plain form never lies on disk; a plain file left by an older version is scrambled by the first read.
//
// Every operation takes the file's path; the overloads without one use the path table (PathTable.h).
// Stateless; UI thread (the path table's narrow buffers are shared).

#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// One authentication server of server_info.xml.
struct T_HostInfo
{
  CString StrName;
  CString StrAddress;
  int iPort = 0;
  int iNetType = 0;  // the ranking's network kind (1 telecom, 2 netcom, 3 other)
};

// One authentication server as the network configuration dialog edits it.
struct T_HostInfo_Status
{
  CString StrName;
  CString StrAddress;
  int iPort = 0;
  int iNetType = 1;
  BYTE uStatus = 0;  // 1: added in the dialog, 0: written to the file
};

// One saved trading account of user_info.xml. A new record has empty texts and every number 0.
struct T_UsersInfo
{
  CString StrUserName;
  CString StrPassword;  // plain, in memory only
  int bSavePassword = 0;
  int bLastUser = 0;
  int iServerIndex = 0;
  int bAutoLogin = 0;
};

// The proxy record of proxy_info.xml. Types: 0 none, 1 HTTP, 2 SOCKS4, 3 SOCKS5.
struct T_ProxySettings
{
  int iProxyType = 0;
  CString StrAddress;
  int iPort = 0;
  CString StrUser;
  CString StrPassword;  // plain, in memory only
};

// Result flags of ReadServerInfo.
struct T_ServerInfoRead
{
  bool bServerRead = false;  // at least one Server read
  bool bNewsRead = false;    // a non-empty news address read
};

class CLoginFiles
{
public:
  // Default paths (path table).
  static CString GetServerInfoPath();                 // ./config/server_info.xml
  static CString GetUserInfoPath();                   // ./config/user_info.xml
  static CString GetProxyInfoPath(const CString& user);  // ./private/<user>/config/proxy_info.xml

  // ---- server_info.xml ----
  // Replaces servers with every readable Server of ServerInfoQuote (the root's first child element) and sets
  // newsUrl from ServerInfoNews (the root's last child node) when that is non-empty.
  static T_ServerInfoRead ReadServerInfo(const CString& path, CArray<T_HostInfo, T_HostInfo&>& servers,
                                         CString& newsUrl);
  // The same list as the network configuration dialog keeps it (status 0). FALSE when the file is missing,
  // unparsable or its first element is not ServerInfoQuote (servers then empty).
  static BOOL LoadAuthServers(const CString& path, CArray<T_HostInfo_Status, T_HostInfo_Status&>& servers);
  // Writes the list entry by entry into the i-th Server of ServerInfoQuote (appending missing ones; the last
  // entry removes the later Server elements); net type 0 is written and kept as 1; written entries get status
  // 0. Never creates the file; ServerInfoNews stays. FALSE when nothing could be written.
  static BOOL SaveAuthServers(const CString& path, CArray<T_HostInfo_Status, T_HostInfo_Status&>& servers);

  // ---- proxy_info.xml ----
  // 1 when read (proxy and bUseProxy set), else 0 (proxy reset, bUseProxy 0).
  static int ReadProxyInfo(const CString& path, T_ProxySettings& proxy, int& bUseProxy);
  // Creates the folders and writes the four lines; 1 on success.
  static int WriteProxyInfo(const CString& path, const T_ProxySettings& proxy, int bUseProxy);
  // The four lines as written (plain password given; it is protected here).
  static CString FormatProxyInfo(const T_ProxySettings& proxy, int bUseProxy);

  // ---- user_info.xml ----
  // Replaces users with every User with a non-empty name, in file order. 0 when the file is missing or
  // unreadable, has no root or the root has no child element; else 1 (also with no account).
  static int ReadUserInfo(const CString& path, CArray<T_UsersInfo, T_UsersInfo&>& users);
  // Records a successful login of typed (its password is the one to save: empty when not saved): the
  // matching User gets all values and bLastUser 1, every other User bLastUser 0; a new User is appended when
  // none matched; the file is created (CreateUserInfoFile) when it cannot be loaded or has no UserInfo. 1.
  static int SaveUserInfo(const CString& path, const T_UsersInfo& typed);
  // Writes the five-line file for typed (bLastUser 1); previous content is lost. 1 on success.
  static int CreateUserInfoFile(const CString& path, const T_UsersInfo& typed);
  // The five lines in plain form (password protected here).
  static CString FormatUserInfoFile(const T_UsersInfo& typed);
  // Sets bAutoLogin of every User named exactly name; saves only when one matched. 1 when saved.
  static int SetUserAutoLogin(const CString& path, const CString& name, int bAutoLogin);
  // Removes the first User named exactly name and saves.
  static void RemoveSavedUser(const CString& path, const CString& name);

  // Attribute escaping of the text-written files (& < > " ').
  static CString EscapeXmlAttribute(const CString& text);
  // Proxy type of the files to the authentication client's numbering: 1 HTTP -> 3, 2 SOCKS4 -> 1,
  // 3 SOCKS5 -> 2, anything else 0.
  static int MapProxyType(int fileType);
};
