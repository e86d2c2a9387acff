#pragma once
// CCfmManager: the page files of the logged-in user. It knows the system pages shipped in the shared
// folder "workspace" (".cfm", never written), the user's copies of system pages (".cfm") and the user's own
// pages (".cfu") in the user's workspace folder; gives every page a unique name; saves a page frame to its
// file; opens a page by name through the main frame; deletes own pages and user copies (which brings the
// system page back); lists the pages for the dialogs and tool bars; and remembers each user's start page in
// the shared records file "UserDefautCfm.xml".
//
// Page names compare without regard to case in the user locale's collation (two names that differ only in
// case are one page; the user's page wins over a system page) and the maps iterate in that order.
//
// A page file:
//   <?xml version="1.0" encoding="utf-8" standalone="yes" ?>
//   <XMLDATA version="1.0.0.1" app="tavrin" data="ChildFrame" readonly="0" updateMode="0" lockSplit="0"
//            secret="0" system="0" fromSystem="0" shortcutkey="1"> <ChildFrame .../> </XMLDATA>
// Readers take the first element as the root whatever its name; "version" is required, every other
// attribute optional (a boolean is true when its number is not 0).
//
// Every file is written through a temporary file renamed over it: a failed write leaves the old file, and
// the caller learns of it (GetLastWriteFailure names the file).
//
// Runs on the UI thread; no locks.

#include <map>
#include <memory>
#include <vector>

#include "common/CfmFileInfo.h"
#include "ioview/PageOpenGuard.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMPIChildFrame;
class QCollator;

// Page names without regard to case, in the collation of the user's locale.
class CCfmNameLess
{
public:
  CCfmNameLess();
  bool operator()(const CString& a, const CString& b) const;

private:
  std::shared_ptr<const QCollator> m_pCollator;
};

using CCfmInfoMap = std::map<CString, T_CfmFileInfo, CCfmNameLess>;

class CCfmManager
{
public:
  // Status bits of a page (GetCfmFlags, GetCfmStatus).
  enum
  {
    KCfmHasPath = 1,
    KCfmNotSecret = 2,
    KCfmOwnPage = 4,   // own page that is not the start page
    KCfmUserCopy = 8,  // user copy of a system page
    KCfmWritable = 16,
  };
  // The default pages: index 0..7, KDefaultCfmCount for a name that is none of them.
  static constexpr int KDefaultCfmCount = 8;

  // The one manager of the program (built on first use; its start-page records are read then).
  static CCfmManager& Instance();

  // A manager of its own (tests); reads the start-page records of the working folder.
  CCfmManager();
  ~CCfmManager();
  CCfmManager(const CCfmManager&) = delete;
  CCfmManager& operator=(const CCfmManager&) = delete;

  // ---- start-up ----
  // Reads the start-page records, loads the lists of the user and chooses the start page (after login,
  // before the main frame exists).
  void Initialize(const CString& StrUser);
  // The application's name: names that contain it are reserved.
  void SetAppName(const CString& StrAppName) { m_StrAppName = StrAppName; }
  // Forgets the user and every list (the start-page records stay); nothing is written afterwards.
  void Reset();
  const CString& GetUser() const { return m_strUser; }
  // The start page chosen by Initialize.
  const T_CfmFileInfo& GetUserLastCfm() const { return m_LastCfm; }
  // Records and saves a user's start page (an empty user is ignored).
  void SetUserLastCfm(const CString& StrCfmName, const CString& StrUser);
  // Reads "UserDefautCfm.xml" over the built-in entry.
  void LoadUserDefaultCfm();
  // Writes every start-page entry (only with a user and entries); false when the file could not be written.
  bool SaveUserDefaultCfm();
  const std::map<CString, CString>& GetUserLastCfmMap() const { return m_mapUserLastCfm; }

  // ---- records and lists ----
  // Reads a page record from a file; false when it is no page file (unreadable, no element, no "version").
  bool ReadCfmFileInfo(const CString& StrPath, T_CfmFileInfo& info, bool bSystemScan) const;
  // Empties the three maps and fills them from the folders, for a user (empty: the manager's user).
  void LoadCfmFiles(CCfmInfoMap& mapAll, CCfmInfoMap& mapSystem, CCfmInfoMap& mapUser,
                    const CString& StrUser = CString()) const;
  void ReloadCfmFiles();
  // 0 when the map does not hold the record's name; -1 without the rename flag; else the record takes a
  // free name and 1.
  static int RenameOnConflict(T_CfmFileInfo& info, const CCfmInfoMap& map, bool bRename);
  // 2 when the name may not be given to a new page, else 0.
  int IsReservedFileName(const CString& StrName) const;
  bool FindCfm(const CString& StrName, T_CfmFileInfo* pInfo = nullptr) const;
  bool FindSystemCfm(const CString& StrName, T_CfmFileInfo& info) const;
  void GetSystemCfms(CCfmInfoMap& map) const;
  void GetUserOwnCfms(CCfmInfoMap& map) const;
  void GetAllCfms(CCfmInfoMap& map) const;
  int GetCfmFlags(const T_CfmFileInfo& info) const;
  int GetCfmStatus(const CString& StrName) const;
  const CCfmInfoMap& GetSystemCfmMap() const { return m_mapSystemCfm; }
  const CCfmInfoMap& GetUserCfmMap() const { return m_mapUserCfm; }

  // ---- changes ----
  // Enters a record for a new user page (".cfu" with bOwnPage, ".cfm" without); no file is written yet.
  bool AddUserCfm(const CString& StrName, bool bOwnPage);
  void UpdateUserCfm(const CString& StrName, const T_CfmFileInfo& info);
  bool UpdateUserCfmAttributes(const T_CfmFileInfo& info);
  // Deletes the user's file of a page and its record (without bForce only own pages and user copies); an
  // open frame of it stays open unnamed. False when nothing was deleted.
  bool DeleteUserCfm(const CString& StrName, bool bForce);
  static CString MakeAbsolutePath(const CString& StrPath);

  // ---- saving ----
  // Writes the frame (null: the active page frame) to the page's file. False when nothing was written:
  // no frame, empty name, read-only page, no record to be had, or the file could not be written (then
  // GetLastWriteFailure names it and a page entered for this save is taken out again).
  bool SaveChildFrame(const CString& StrName, CMPIChildFrame* pFrame = nullptr);
  bool SaveActiveCfm();
  // The page file of a frame with the record's root attributes, written whole to the path; false when it
  // could not be written (the old file stays).
  static bool WriteCfmFile(const CString& StrPath, const T_CfmFileInfo& info, CMPIChildFrame* pFrame);
  bool SaveActiveCfmAs(const CString& StrName);
  // The path of the last file that could not be written (empty after a good write).
  const CString& GetLastWriteFailure() const { return m_StrLastWriteFailure; }

  // ---- frames ----
  // The page frame that shows the page (opened or found), or null.
  CMPIChildFrame* OpenCfm(const CString& StrName, bool bReOpen, LPARAM lParam);
  // The file a page opens from: the user's file, or the system file when a user copy is missing.
  CString GetCfmOpenPath(const CString& StrName) const;
  int CloseOtherCfmsOfKind(const CString& StrName);
  int CloseCfmFrames(const CString& StrName, bool bSaveFirst);
  CMPIChildFrame* FindCfmFrame(const CString& StrName) const;
  CMPIChildFrame* FindLastCfmFrame() const;
  CMPIChildFrame* GetActiveCfmFrame() const;
  bool IsActiveCfm(const CString& StrName) const;
  void BindCfmToFrame(const CString& StrName, CMPIChildFrame* pFrame, bool bBind);
  // Every open page frame of the main frame.
  static std::vector<CMPIChildFrame*> GetOpenPageFrames();
  // The watch over pages being opened, with its markers in the user's workspace folder.
  CPageOpenGuard& OpenGuard() { return m_OpenGuard; }

  // ---- names ----
  static bool GetDefaultCfmName(int iIndex, CString& StrName);
  static int GetDefaultCfmIndex(const CString& StrName);
  std::vector<CString> GetFixedCfmNames() const;
  bool IsFixedCfm(const CString& StrName) const;

private:
  void SelectUserLastCfm(const CString& StrUser);
  // Scans a folder's files of one extension as page records.
  template <class F>
  void ScanFolder(const CString& StrFolder, const wchar_t* pszExt, bool bSystemScan, F&& onRecord) const;
  CString UserWorkspaceFolder() const;

  CString m_strUser;
  CString m_StrAppName;
  CString m_StrLastWriteFailure;
  CPageOpenGuard m_OpenGuard;
  std::map<CString, CString> m_mapUserLastCfm;  // user -> start page; "" is the built-in entry
  T_CfmFileInfo m_LastCfm;
  CCfmInfoMap m_mapSystemCfm;
  CCfmInfoMap m_mapUserCfm;
};
