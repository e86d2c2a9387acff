#pragma once
// The path table: the folders of the program's data and configuration files and most files in them. Every path
// is relative to the working directory (the program's data folder), begins with "./" and uses "/".
// Shared files live in "./config/"; each user's files in "./private/<user>/", where <user> is the account name
// of the logged-in user (AppAccount.h) or a user name the caller passes; an empty user argument means the
// logged-in user.
//
// The user's folder name is the account name made safe for the file system (MakeUserFolderName): an account
// name can never lead a path out of "./private/".
//
// Narrow getters return the same path as UTF-8 (the file system's encoding) in a 260-byte buffer of their own,
// valid until the next call of the same getter; a longer path is cut at a character boundary. The table creates
// no folders. Threads: the UI thread (the narrow buffers are shared).

#include "platform/core/String.h"

// Folders
CString GetRootPath();                                // ./
CString GetSysConfigPath();                           // ./config/
CString GetSysWorkspacePath();                        // ./workspace/
CString GetUserPrivatePath(const CString& user = CString());    // ./private/<user>/
CString GetUserConfigPath(const CString& user = CString());     // ./private/<user>/config/
CString GetUserWorkspacePath(const CString& user = CString());  // ./private/<user>/workspace/
CString GetUserExcelPath(const CString& user = CString());      // ./private/<user>/excel/
CString GetUserNotePath();                            // ./private/<logged-in user>/note/
CString GetImagePath();                               // ./image/
CString GetFontPath();                                // ./font/
CString GetOfflineDataPath();                         // ./offlinedata/

// The folder name of an account: the name itself when it is safe; otherwise "%", "/", "\", control characters
// and a leading "." are written as "%XX" (hex of the character), so different names keep different folders.
CString MakeUserFolderName(const CString& user);

// Shared files in ./config/
const char* GetSysConfigXmlPath();        // sys_config.xml
const char* GetServerInfoXmlPath();       // server_info.xml
const char* GetSortServerXmlPath();       // sort_server.xml
const char* GetUserInfoXmlPath();         // user_info.xml (kept scrambled on disk, FileScramble.h)
const char* GetMarketInfoXmlPath();       // market_info.xml
const char* GetAHConfigXmlPath();         // AHcfg.xml
const char* GetCodeIndexChPath();         // CodeIndex_ch.txt
const char* GetCodeIndexZhPath();         // CodeIndex_zh.txt
const char* GetSysIndexXmlPath();         // sys_index.xml
const char* GetSysBlocksXmlPath();        // sys_blocks.xml
const char* GetDefaultUserBlocksXmlPath();  // user_blocks.xml, the shipped default
const char* GetClrSysDefaultXmlPath();    // ClrSysDefault.xml
CString GetLanguageSetupPath();           // LanguageSetup.xml
// notifyfiletemp_zh.rtf when the interface language is traditional Chinese, else notifyfiletemp_ch.rtf.
CString GetNotifyTemplatePath();
CString GetRelativeMerchsFileName();      // relative_merchs.xml (name only)
CString GetHkWarrantsFileName();          // hk_warrants.xml (name only)

// The logged-in user's files in ./private/<user>/config/
const char* GetProxyInfoXmlPath(const CString& user = CString());  // proxy_info.xml
CString GetGridHeadXmlPath();             // grid_head.xml
CString GetGridHeadFileName();
const char* GetIoViewFaceXmlPath();       // ioviewface.xml
CString GetIoViewFaceFileName();
CString GetCustomToolbarXmlPath();        // custom_toolbar.xml
const char* GetAlarmsXmlPath();           // alarms.xml
const char* GetCustomAlarmWavPath();      // CustomAlm.wav
CString GetAlarmFilePath();               // alarms.xml
CString GetCustomAlarmSoundPath();        // CustomAlm.wav
const char* GetSelStockXmlPath();         // sel_stock.xml
CString GetSelStockFilePath();            // sel_stock.xml of the condition screening dialog
const char* GetIntervalTrendXmlPath();    // interval_trend.xml
const char* GetArbitrageXmlPath();        // Arbitrage.xml
const char* GetModifyIndexXmlPath();      // modify_index.xml
const char* GetUserIndexXmlPath();        // user_index.xml
const char* GetUserIndexOnlineXmlPath();  // user_index_online.xml
const char* GetOrgIndexOnlineXmlPath();   // org_index_online.xml
const char* GetUserBlocksXmlPath();       // user_blocks.xml
const char* GetUseKLineConfigXmlPath();   // UseKLineConfig.xml
const char* GetChouMaParamXmlPath();      // chouMaParam.xml
CString GetShortcutInfoXmlPath();         // ShortcutInfo.xml; empty while the application has no document
CString GetTradeLocatePlfPath();          // TradeLoacate.plf
// TradeLoacate.mdb, first copied from ./config/ when the user has none; empty when it still does not exist.
CString GetTradeLocateDbPath();

// Other files
CString GetFundHoldDataPath();            // ./offlinedata/FundHold.dat
const char* GetBrokerHttpInfoPath();      // broker_httpinfo.txt in the working directory
CString GetLogoImagePath();               // ./image/logo.png
CString GetMainFrameBkImagePath();        // ./image/MainFrameBkGroud.jpg
CString GetMainIconPath();                // ./image/Main.ico
CString GetMainFramePicturePath(bool active);  // ./image/mainframeA.png (true) or mainframeD.png

// The existing copy of a configuration file: the user's (user empty: the logged-in user's) when there is a
// user and it exists, else the shared one. False with result empty when neither exists; false with result
// unchanged for an empty name.
bool FindConfigFile(CString& result, const CString& name, const CString& user = CString());
// Where the user's copy of name belongs, without looking at the disk: the user's config folder, or ./config/
// when no user name is known. Empty for an empty name.
CString GetConfigFilePath(const CString& name, const CString& user = CString());
// An absolute path for a path that begins with "./"; empty for any other path.
CString MakeAbsolutePath(const CString& path);
// Copies every file of folder source whose name matches pattern ("*" and "?" wildcards) into folder target;
// failIfExists leaves existing targets alone. Failed copies are skipped.
void CopyFiles(const CString& source, const CString& target, const CString& pattern, bool failIfExists);
