/*
 * Keeps the catalogue of pages as two maps, one of system pages and one of the user's, and ties
 * its records to the open page frames. Initialize reads the start-page records, scans both
 * workspace folders through ReadCfmFileInfo and then picks the start page into m_LastCfm. Later
 * lookups go through FindCfm, where a user record hides the system record of the same name. Saving
 * writes the page file first and enters the record in the user map after the write succeeds. A
 * frame is linked to its page by the name it carries, so opening, closing and deleting all compare
 * names.
 */
#include "ioview/CfmManager.h"

#include <tinyxml.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <filesystem>
#include <memory>

#include "common/DamagedFile.h"
#include "common/ShippedFiles.h"
#include "common/Utf8TextFile.h"
#include "common/XmlEnvelope.h"
#include "common/PathTable.h"
#include "common/detail/FsPath.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/ReportScheme.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileFind.h"
#include "platform/gui/MDIFrameWnd.h"

namespace {

// The order counts: entry 0 is the fallback start page, and GetFixedCfmNames picks entries 1, 2
// and 4 by index.
const wchar_t* const KDefaultCfmNames[CCfmManager::KDefaultCfmCount] = {
    L"报价列表", L"K线分析", L"分时走势", L"汇澜资讯", L"阶段排行", L"套利K线", L"套利分时", L"套利报价表",
};
const wchar_t KTickChartCfmName[] = L"闪电图";
const wchar_t KRecordsFileName[] = L"UserDefautCfm.xml";
const wchar_t KOwnPageExt[] = L".cfu";
const wchar_t KSystemPageExt[] = L".cfm";
const size_t KMaxVersionLength = 1024;

QString ToQString(const CString& s) { return QString::fromWCharArray(s.GetString(), s.GetLength()); }

CString CfmUtf8ToCString(const char* text) { return CString(platform::Utf8ToWide(text ? text : "").c_str()); }

std::string CfmUtf8(const CString& s) { return platform::WideToUtf8(s.GetString()); }

CString Slashed(CString path)
{
  path.Replace(L'\\', L'/');
  return path;
}

// The file name without its last extension; the dot is kept when it is the name's first character.
CString FileTitle(const CString& StrFileName)
{
  const int dot = StrFileName.ReverseFind(L'.');
  return dot > 0 ? StrFileName.Left(dot) : StrFileName;
}

// Returns whether the attribute exists. A missing one leaves value untouched, so the caller's
// default stands. The text is read as a number: "1" gives true, while "0" and a word such as
// "true" give false.
bool IsAttrTrue(const TiXmlElement* e, const char* name, bool& value)
{
  const char* text = e->Attribute(name);
  if (!text) return false;
  value = std::atol(text) != 0;
  return true;
}

bool FileExists(const CString& StrPath) { return common_detail::FileExists(StrPath); }

// An error is not reported here; the write that follows fails and reports it.
void EnsureFolderOf(const CString& StrPath)
{
  std::error_code ec;
  std::filesystem::create_directories(common_detail::ToFsPath(StrPath).parent_path(), ec);
}

// Null before the main frame exists or when it is not an MDI frame, so callers test the result.
CMDIFrameWnd* MainMdiFrame()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  return frame ? dynamic_cast<CMDIFrameWnd*>(frame->GetMainFrameWnd()) : nullptr;
}

// The active child of the main frame when it is a page, named or not.
CMPIChildFrame* ActivePageFrame()
{
  CMDIFrameWnd* main = MainMdiFrame();
  return main ? dynamic_cast<CMPIChildFrame*>(main->MDIGetActive()) : nullptr;
}

void ActivatePageFrame(CMPIChildFrame* frame)
{
  if (CMDIFrameWnd* main = MainMdiFrame()) main->MDIActivate(frame);
}

}  // namespace

// ---- names ----

CCfmNameLess::CCfmNameLess()
{
  auto collator = std::make_shared<QCollator>(QLocale());
  collator->setCaseSensitivity(Qt::CaseInsensitive);
  m_pCollator = std::move(collator);
}

// Both names are case-folded first, so "Page" and "PAGE" are equivalent and neither sorts before
// the other. That must hold in both directions for the order to be usable as a map key.
bool CCfmNameLess::operator()(const CString& a, const CString& b) const
{
  const QString qa = ToQString(a).toCaseFolded();
  const QString qb = ToQString(b).toCaseFolded();
  if (qa == qb) return false;
  // Names the collation cannot tell apart still differ: their folded code units decide.
  const int order = m_pCollator->compare(qa, qb);
  // Without this tie-break two different names that collate alike would count as one page.
  return order != 0 ? order < 0 : qa < qb;
}

namespace {

// Names are the same when neither sorts before the other, which ignores case just as the ordering
// does. Each call builds a collator, which matters inside long loops.
bool SameCfmName(const CString& a, const CString& b)
{
  CCfmNameLess less;
  return !less(a, b) && !less(b, a);
}

}  // namespace

// ---- life ----

CCfmManager& CCfmManager::Instance()
{
  // Built on the first use after the working folder is the data folder; lives to program exit.
  static CCfmManager manager;
  return manager;
}

CCfmManager::CCfmManager() { LoadUserDefaultCfm(); }

// Writes nothing when no user was set, because SaveUserDefaultCfm returns early on an empty
// m_strUser.
CCfmManager::~CCfmManager() { SaveUserDefaultCfm(); }

// The start-page records stay in memory. With m_strUser empty they are not written again until
// Initialize sets a user and rereads them.
void CCfmManager::Reset()
{
  m_strUser.Empty();
  m_mapSystemCfm.clear();
  m_mapUserCfm.clear();
  m_LastCfm = T_CfmFileInfo();
  m_StrLastWriteFailure.Empty();
  m_OpenGuard.Forget();
  m_OpenGuard.SetFolder(CString());
}

CString CCfmManager::UserWorkspaceFolder() const { return GetUserWorkspacePath(m_strUser); }

void CCfmManager::Initialize(const CString& StrUser)
{
  m_mapSystemCfm.clear();
  m_mapUserCfm.clear();
  // Must be set before the folder calls below: UserWorkspaceFolder and the scan both derive the
  // user's folder from it.
  m_strUser = StrUser;
  // The records as they are now in this data folder.
  LoadUserDefaultCfm();
  std::error_code ec;
  std::filesystem::create_directories(common_detail::ToFsPath(UserWorkspaceFolder()), ec);
  m_OpenGuard.SetFolder(MakeAbsolutePath(UserWorkspaceFolder()));
  ReloadCfmFiles();
  SelectUserLastCfm(StrUser);
  if (!m_LastCfm.m_strName.IsEmpty())
  {
    // Records the page really found. If the user's recorded page is gone and the default record
    // was used, that default becomes the user's record from now on.
    SetUserLastCfm(m_LastCfm.m_strName, StrUser);
    return;
  }
  // The start page exists nowhere: an own page of default page 0 is entered; its file comes with its
  // first save.
  CString name;
  GetDefaultCfmName(0, name);
  AddUserCfm(name, true);
  FindCfm(name, &m_LastCfm);
  SetUserLastCfm(name, StrUser);
}

// Scans into local maps, so the member maps stay as they are. m_LastCfm is left blank when no
// recorded page exists, and Initialize takes that as the sign to create one.
void CCfmManager::SelectUserLastCfm(const CString& StrUser)
{
  m_LastCfm = T_CfmFileInfo();
  CCfmInfoMap all, system, user;
  LoadCfmFiles(all, system, user, StrUser);
  auto pick = [&](const CString& name) {
    auto it = all.find(name);
    if (it == all.end()) return false;
    m_LastCfm = it->second;
    return true;
  };
  // The user's own record wins if its page still exists; otherwise the record under the empty user
  // name is tried.
  if (auto it = m_mapUserLastCfm.find(StrUser); it != m_mapUserLastCfm.end() && pick(it->second)) return;
  if (auto it = m_mapUserLastCfm.find(CString()); it != m_mapUserLastCfm.end()) pick(it->second);
}

// ---- start-page records ----

void CCfmManager::LoadUserDefaultCfm()
{
  m_mapUserLastCfm.clear();
  CString name;
  GetDefaultCfmName(0, name);
  // The empty user name holds the default for users without a record. It is set before the file is
  // read, so it exists even without a file; a record with an empty user in the file replaces it.
  m_mapUserLastCfm[CString()] = name;
  TiXmlDocument doc;
  const CString path = GetSysConfigPath() + KRecordsFileName;
  if (!LoadXmlFileW(doc, path.GetString())) {
    // Every account's start page is in this file: a damaged one is kept rather than replaced at the next save.
    KeepUnparsableXmlFileAside(path);
    return;
  }
  const TiXmlElement* root = doc.FirstChildElement();
  if (!root) return;
  for (const TiXmlElement* e = root->FirstChildElement("record"); e; e = e->NextSiblingElement("record"))
  {
    const char* user = e->Attribute("user");
    const char* cfm = e->Attribute("cfm");
    if (user && cfm) m_mapUserLastCfm[CfmUtf8ToCString(user)] = CfmUtf8ToCString(cfm);
  }
}

// Rewrites the whole file with the records of every user, not just the current one. Having nothing
// to write counts as success.
bool CCfmManager::SaveUserDefaultCfm()
{
  if (m_mapUserLastCfm.empty() || m_strUser.IsEmpty()) return true;
  TiXmlDocument doc;
  TiXmlElement* root = CreateXmlRoot(doc, "CfmManager");
  for (const auto& [user, cfm] : m_mapUserLastCfm)
  {
    TiXmlElement record("record");
    record.SetAttribute("user", CfmUtf8(user).c_str());
    record.SetAttribute("cfm", CfmUtf8(cfm).c_str());
    root->InsertEndChild(record);
  }
  const CString path = GetSysConfigPath() + KRecordsFileName;
  EnsureFolderOf(path);
  if (WriteXmlDocumentFile(doc, path)) return true;
  // Kept so that the caller can name the file that could not be written.
  m_StrLastWriteFailure = path;
  return false;
}

// An empty user is ignored, which protects the default record stored under the empty name. Any
// other change goes to disk at once.
void CCfmManager::SetUserLastCfm(const CString& StrCfmName, const CString& StrUser)
{
  if (StrUser.IsEmpty()) return;
  m_mapUserLastCfm[StrUser] = StrCfmName;
  SaveUserDefaultCfm();
}

// ---- records and lists ----

bool CCfmManager::ReadCfmFileInfo(const CString& StrPath, T_CfmFileInfo& info, bool bSystemScan) const
{
  // The path, names and flags are filled in before the file is opened, so a false return can leave
  // a half-filled record. ScanFolder passes on a record only after true.
  if (StrPath.IsEmpty()) return false;
  info.m_strPath = Slashed(StrPath);
  info.m_strFileName = info.m_strPath.Mid(info.m_strPath.ReverseFind(L'/') + 1);
  info.m_strName = FileTitle(info.m_strFileName);
  info.m_strName.Trim();
  info.m_strVersion.Empty();
  // m_bFromSystem, m_iSystem and m_bShortcutKey are not reset here, so the caller should hand in a
  // fresh record, as ScanFolder does.
  info.m_bReadOnly = info.m_bSystemPage = info.m_bSecret = info.m_bLockSplit = false;
  info.m_iUpdateMode = 0;
  info.m_bUserFile = true;
  if (bSystemScan)
  {
    info.m_bSystemPage = info.m_bFromSystem = true;
    info.m_bUserFile = false;
  }
  else
  {
    // A user file that shares its file name with a file in the system folder is the user's copy of
    // that page: system page and user file at once.
    const CString system = MakeAbsolutePath(GetSysWorkspacePath() + info.m_strFileName);
    if (FileExists(system))
    {
      info.m_bSystemPage = info.m_bFromSystem = true;
      // If the path is the system file itself, reached without bSystemScan, it does not count as a
      // user file.
      info.m_bUserFile = system.CompareNoCase(MakeAbsolutePath(info.m_strPath).GetString()) != 0;
    }
  }
  TiXmlDocument doc;
  bool read = LoadXmlFileW(doc, info.m_strPath.GetString(), TIXML_ENCODING_UTF8);
  // A damaged system page is the installation's: it is kept aside and the shipped page takes its place.
  if (!read && bSystemScan && RestoreShippedFileAndTell(info.m_strPath))
    read = LoadXmlFileW(doc, info.m_strPath.GetString(), TIXML_ENCODING_UTF8);
  if (!read) {
    // The trader's own page that does not read: the system page of its name (or a new one) opens instead and
    // the page's next save would replace his layout, so the file is kept aside and he is told.
    if (!bSystemScan) KeepUnparsableXmlFileAside(info.m_strPath);
    return false;
  }
  const TiXmlElement* root = doc.FirstChildElement();
  if (!root) return false;
  // Matches by page name where the file name did not: "A.cfu" has no twin in the system folder,
  // yet its name "A" equals that of "A.cfm".
  if (info.m_bUserFile && !info.m_bSystemPage && m_mapSystemCfm.count(info.m_strName))
    info.m_bSystemPage = info.m_bFromSystem = true;
  const char* version = root->Attribute("version");
  // A root element without a version is not accepted as a page, so the file stays out of the
  // lists.
  if (!version) return false;
  info.m_strVersion = CfmUtf8ToCString(version);
  if ((size_t)info.m_strVersion.GetLength() > KMaxVersionLength) info.m_strVersion = info.m_strVersion.Left(KMaxVersionLength);
  IsAttrTrue(root, "readonly", info.m_bReadOnly);
  if (const char* mode = root->Attribute("updateMode")) info.m_iUpdateMode = std::atoi(mode);
  IsAttrTrue(root, "lockSplit", info.m_bLockSplit);
  IsAttrTrue(root, "secret", info.m_bSecret);
  if (const char* system = root->Attribute("system")) info.m_iSystem = std::atol(system);
  // Once the folders show that the page comes from the system, a fromSystem="0" in the file cannot
  // take it back.
  if (!info.m_bFromSystem) IsAttrTrue(root, "fromSystem", info.m_bFromSystem);
  IsAttrTrue(root, "shortcutkey", info.m_bShortcutKey);
  return true;
}

template <class F>
void CCfmManager::ScanFolder(const CString& StrFolder, const wchar_t* pszExt, bool bSystemScan, F&& onRecord) const
{
  CString folder = Slashed(StrFolder);
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'/') folder += L"/";
  CFileFind finder;
  BOOL more = finder.FindFile((folder + L"*" + pszExt).GetString());
  bool any = more;
  while (any)
  {
    // Steps to the file just found and tells whether another follows. The last file is therefore
    // still handled after this returns false, and the loop ends on the value saved in more.
    more = finder.FindNextFile();
    if (!finder.IsDirectory())
    {
      T_CfmFileInfo info;
      if (ReadCfmFileInfo(MakeAbsolutePath(folder + finder.GetFileName()), info, bSystemScan)) onRecord(info);
    }
    any = more;
  }
}

void CCfmManager::LoadCfmFiles(CCfmInfoMap& mapAll, CCfmInfoMap& mapSystem, CCfmInfoMap& mapUser,
                               const CString& StrUser) const
{
  mapAll.clear();
  mapSystem.clear();
  mapUser.clear();
  const CString user = StrUser.IsEmpty() ? m_strUser : StrUser;
  ScanFolder(GetSysWorkspacePath(), KSystemPageExt, true, [&](T_CfmFileInfo& info) {
    RenameOnConflict(info, mapAll, true);
    mapAll[info.m_strName] = info;
    mapSystem[info.m_strName] = info;
  });
  if (user.IsEmpty()) return;
  const CString folder = GetUserWorkspacePath(user);
  // A user file named like a system page comes from it, whichever system map the caller fills.
  auto markFromSystem = [&](T_CfmFileInfo& info) {
    if (info.m_bUserFile && !info.m_bSystemPage && mapSystem.count(info.m_strName))
      info.m_bSystemPage = info.m_bFromSystem = true;
  };
  ScanFolder(folder, KSystemPageExt, false, [&](T_CfmFileInfo& info) {
    markFromSystem(info);
    // Checked against mapUser rather than mapAll: a clash with a system page is wanted here, since
    // the user's copy takes that page's place in mapAll.
    RenameOnConflict(info, mapUser, true);
    if (!info.m_bSystemPage && mapSystem.count(info.m_strName)) info.m_bSystemPage = true;
    // Assigning to an existing key would keep the old key with its old spelling; erasing first
    // brings in the user's spelling.
    mapAll.erase(info.m_strName);
    mapAll[info.m_strName] = info;
    mapUser[info.m_strName] = info;
  });
  ScanFolder(folder, KOwnPageExt, false, [&](T_CfmFileInfo& info) {
    markFromSystem(info);
    // An own page is not a copy of a system page, even with the same name. m_bFromSystem stays
    // set, though, and steers the renaming: with system page "A" present, "A.cfu" is listed as
    // "A_A" beside it.
    info.m_bSystemPage = false;
    RenameOnConflict(info, mapAll, true);
    mapAll[info.m_strName] = info;
    mapUser[info.m_strName] = info;
  });
}

// Scans into locals and swaps the results in at the end, so ReadCfmFileInfo still sees the
// previous system map during the scan.
void CCfmManager::ReloadCfmFiles()
{
  CCfmInfoMap all, system, user;
  LoadCfmFiles(all, system, user, m_strUser);
  m_mapSystemCfm = std::move(system);
  m_mapUserCfm = std::move(user);
}

// Returns 0 when the name is free, -1 when it is taken and bRename is false, and 1 after giving
// the record a new name. The file on disk keeps its name.
int CCfmManager::RenameOnConflict(T_CfmFileInfo& info, const CCfmInfoMap& map, bool bRename)
{
  if (!map.count(info.m_strName)) return 0;
  if (!bRename) return -1;
  const CString first =
      info.m_bFromSystem ? info.m_strName + L"_" + FileTitle(info.m_strFileName) : info.m_strName + L"[用户]";
  // For a taken name "A" of a user page the candidates are "A[用户]", "A[用户]1", "A[用户]2" and so on
  // until one is free.
  CString candidate = first;
  for (int n = 1; map.count(candidate); ++n)
  {
    CString number;
    number.Format(L"%d", n);
    candidate = first + number;
  }
  info.m_strName = candidate;
  return 1;
}

// Returns 2 for a name that may not be used and 0 for a free one; AddUserCfm refuses anything
// above 1. The words are searched anywhere in the name, so "systematic" is refused too.
int CCfmManager::IsReservedFileName(const CString& StrName) const
{
  if (StrName.IsEmpty()) return 2;
  static const wchar_t* const kWords[] = {L".wsp", L".cfm", L".vmg", L"默认", L"system"};
  for (const wchar_t* word : kWords)
    if (StrName.Find(word) >= 0) return 2;
  if (!m_StrAppName.IsEmpty() && StrName.Find(m_StrAppName.GetString()) >= 0) return 2;
  // The name becomes a file name in the user's workspace folder: nothing that leads elsewhere.
  if (StrName[0] == L'.' || StrName.Find(L'/') >= 0 || StrName.Find(L'\\') >= 0) return 2;
  for (int i = 0; i < StrName.GetLength(); ++i)
    if ((unsigned)StrName[i] < 0x20 || StrName[i] == 0x7F) return 2;
  // Names of existing pages count as reserved, so a new page cannot displace a listed one.
  if (m_mapUserCfm.count(StrName) || m_mapSystemCfm.count(StrName)) return 2;
  return 0;
}

// The user's record wins over the system record. pInfo may be null for a plain existence test and
// is left untouched when nothing is found.
bool CCfmManager::FindCfm(const CString& StrName, T_CfmFileInfo* pInfo) const
{
  auto it = m_mapUserCfm.find(StrName);
  if (it == m_mapUserCfm.end())
  {
    it = m_mapSystemCfm.find(StrName);
    if (it == m_mapSystemCfm.end()) return false;
  }
  if (pInfo) *pInfo = it->second;
  return true;
}

// Looks past the user's copy to the installed page; GetCfmOpenPath needs this when the copy's file
// is gone.
bool CCfmManager::FindSystemCfm(const CString& StrName, T_CfmFileInfo& info) const
{
  auto it = m_mapSystemCfm.find(StrName);
  if (it == m_mapSystemCfm.end()) return false;
  info = it->second;
  return true;
}

// Lists the system names, but hands out the user's record wherever the user has one of that name.
void CCfmManager::GetSystemCfms(CCfmInfoMap& map) const
{
  map.clear();
  for (const auto& [name, info] : m_mapSystemCfm)
  {
    auto user = m_mapUserCfm.find(name);
    map[name] = user != m_mapUserCfm.end() ? user->second : info;
  }
}

void CCfmManager::GetUserOwnCfms(CCfmInfoMap& map) const
{
  map.clear();
  // Both tests are needed: one drops pages sharing a system name, the other drops copies flagged
  // as system pages under a different name.
  for (const auto& [name, info] : m_mapUserCfm)
    if (!m_mapSystemCfm.count(name) && !info.m_bSystemPage) map[name] = info;
}

void CCfmManager::GetAllCfms(CCfmInfoMap& map) const
{
  map = m_mapSystemCfm;
  for (const auto& [name, info] : m_mapUserCfm)
  {
    map.erase(name);
    map[name] = info;
  }
}

// KCfmOwnPage is withheld from the current start page, so DeleteUserCfm refuses to delete an own
// page that is the start page unless forced.
int CCfmManager::GetCfmFlags(const T_CfmFileInfo& info) const
{
  int flags = 0;
  if (!info.m_strPath.IsEmpty()) flags |= KCfmHasPath;
  if (!info.m_bSecret) flags |= KCfmNotSecret;
  if (info.m_bUserFile && !info.m_bSystemPage && !SameCfmName(info.m_strName, m_LastCfm.m_strName))
    flags |= KCfmOwnPage;
  if (info.m_bUserFile && info.m_bSystemPage) flags |= KCfmUserCopy;
  if (!info.m_bReadOnly) flags |= KCfmWritable;
  return flags;
}

int CCfmManager::GetCfmStatus(const CString& StrName) const
{
  T_CfmFileInfo info;
  return FindCfm(StrName, &info) ? GetCfmFlags(info) : 0;
}

// ---- changes ----

CString CCfmManager::MakeAbsolutePath(const CString& StrPath)
{
  if (StrPath.IsEmpty()) return CString();
  const CString path = Slashed(StrPath);
  // A drive path, and on this system a path from the root, is absolute already.
  if (path.Find(L':') == 1 || path[0] == L'/') return path;
  // With the working folder "/data", both "./user/a.cfm" and "user/a.cfm" become
  // "/data/user/a.cfm". The folder is read at the time of the call, so stored paths do not follow
  // a later change of it.
  CString relative;
  if (path.Left(2) == L"./")
    relative = path.Mid(1);
  else if (path == L".")
    relative = L"/";
  else
    relative = L"/" + path;
  std::error_code ec;
  // Trailing slashes are stripped below because relative already begins with one; a working folder
  // of "/" thus gives "/a.cfm", not "//a.cfm".
  CString current = Slashed(CString(platform::Utf8ToWide(std::filesystem::current_path(ec).string()).c_str()));
  while (!current.IsEmpty() && current[current.GetLength() - 1] == L'/') current = current.Left(current.GetLength() - 1);
  return current + relative;
}

// Enters a record only; the file appears when SaveChildFrame first writes the page. Until then a
// reload of the folders would not find it.
bool CCfmManager::AddUserCfm(const CString& StrName, bool bOwnPage)
{
  const CString fileName = StrName + (bOwnPage ? KOwnPageExt : KSystemPageExt);
  if (IsReservedFileName(StrName) > 1) return false;
  // A record renamed on conflict keeps its file name, so a free page name may still lead to a file
  // in use. The comparison ignores case.
  for (const auto& [name, info] : m_mapUserCfm)
    if (info.m_strFileName.CompareNoCase(fileName.GetString()) == 0) return false;
  T_CfmFileInfo info;
  info.m_strName = StrName;
  info.m_strFileName = fileName;
  info.m_strVersion = L"1.0.0.1";
  info.m_bUserFile = true;
  info.m_bShortcutKey = true;
  info.m_strPath = MakeAbsolutePath(UserWorkspaceFolder() + fileName);
  UpdateUserCfm(StrName, info);
  return true;
}

// Does nothing, without telling the caller, if either the new or the known record is read-only. As
// FindCfm also covers system pages, a read-only system page cannot gain a user record this way.
void CCfmManager::UpdateUserCfm(const CString& StrName, const T_CfmFileInfo& info)
{
  if (info.m_bReadOnly) return;
  T_CfmFileInfo known;
  if (FindCfm(StrName, &known) && known.m_bReadOnly) return;
  m_mapUserCfm[StrName] = info;
}

// Copies the editable attributes and leaves path, file name and origin flags alone. The change is
// in memory; the page file gets it with the next save.
bool CCfmManager::UpdateUserCfmAttributes(const T_CfmFileInfo& info)
{
  auto it = m_mapUserCfm.find(info.m_strName);
  if (it == m_mapUserCfm.end()) return false;
  it->second.m_strVersion = info.m_strVersion;
  it->second.m_iUpdateMode = info.m_iUpdateMode;
  it->second.m_bLockSplit = info.m_bLockSplit;
  it->second.m_bSecret = info.m_bSecret;
  it->second.m_bReadOnly = info.m_bReadOnly;
  return true;
}

// bForce skips the check of the flags, but the name must still be in the user map, so a page known
// only as a system page cannot be deleted.
bool CCfmManager::DeleteUserCfm(const CString& StrName, bool bForce)
{
  if (!bForce && !(GetCfmStatus(StrName) & (KCfmOwnPage | KCfmUserCopy))) return false;
  auto it = m_mapUserCfm.find(StrName);
  if (it == m_mapUserCfm.end()) return false;
  // The open window stays but loses its name. CloseOtherCfmsOfKind then passes over it and does
  // not write the deleted page back.
  if (CMPIChildFrame* frame = FindCfmFrame(StrName)) BindCfmToFrame(StrName, frame, false);
  // Removing takes an error code because a page added but not yet saved has no file.
  std::error_code ec;
  // A user file only: a record that points at a system file is never one of the user map's.
  if (it->second.m_bUserFile) std::filesystem::remove(common_detail::ToFsPath(it->second.m_strPath), ec);
  m_mapUserCfm.erase(it);
  return true;
}

// ---- saving ----

bool CCfmManager::WriteCfmFile(const CString& StrPath, const T_CfmFileInfo& info, CMPIChildFrame* pFrame)
{
  if (!pFrame) return false;
  TiXmlDocument doc;
  TiXmlElement* root = CreateXmlRoot(doc, "ChildFrame",
                                     info.m_strVersion.IsEmpty() ? "1.0.0.1" : CfmUtf8(info.m_strVersion).c_str(),
                                     nullptr, info.m_bReadOnly ? "1" : "0");
  // These attribute names are the ones ReadCfmFileInfo looks for; change both together or the
  // setting is lost on the next scan.
  root->SetAttribute("updateMode", info.m_iUpdateMode);
  root->SetAttribute("lockSplit", info.m_bLockSplit ? "1" : "0");
  root->SetAttribute("secret", info.m_bSecret ? "1" : "0");
  root->SetAttribute("system", std::to_string(info.m_iSystem).c_str());
  root->SetAttribute("fromSystem", info.m_bFromSystem ? "1" : "0");
  root->SetAttribute("shortcutkey", info.m_bShortcutKey ? "1" : "0");
  TiXmlDocument page;
  // The frame delivers its content as text, so it is parsed into a temporary document.
  // InsertEndChild copies the element, and page can go at the end of the method.
  page.Parse(CfmUtf8(pFrame->ToXml(0)).c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (const TiXmlElement* element = page.FirstChildElement()) root->InsertEndChild(*element);
  return WriteXmlDocumentFile(doc, StrPath);
}

// Without a frame the active page is saved. The record comes from m_LastCfm for the start page,
// otherwise from the maps, and an unknown name becomes a new own page.
bool CCfmManager::SaveChildFrame(const CString& StrName, CMPIChildFrame* pFrame)
{
  m_StrLastWriteFailure.Empty();
  CMPIChildFrame* frame = pFrame ? pFrame : ActivePageFrame();
  if (!frame || StrName.IsEmpty()) return false;
  T_CfmFileInfo info;
  bool bAdded = false;
  if (!m_LastCfm.m_strName.IsEmpty() && SameCfmName(StrName, m_LastCfm.m_strName))
    info = m_LastCfm;
  else if (!FindCfm(StrName, &info))
  {
    if (!AddUserCfm(StrName, true) || !FindCfm(StrName, &info)) return false;
    bAdded = true;
  }
  if (info.m_bReadOnly) return false;
  if (!info.m_bUserFile)
  {
    // A system page is saved as the user's copy, under the system file's name.
    info.m_bUserFile = true;
    // Keeping the system file name lets the next scan match the copy to its system page.
    // m_bSystemPage stays set, so GetCfmFlags then reports KCfmUserCopy.
    info.m_strPath = MakeAbsolutePath(UserWorkspaceFolder() + info.m_strFileName);
  }
  EnsureFolderOf(info.m_strPath);
  if (!WriteCfmFile(info.m_strPath, info, frame))
  {
    m_StrLastWriteFailure = info.m_strPath;
    // A new own page whose first file could not be made is no page.
    if (bAdded) m_mapUserCfm.erase(StrName);
    return false;
  }
  // Reached after a successful write, so a failed save leaves a known page's record as it was.
  UpdateUserCfm(StrName, info);
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->SaveGridHead();
  return true;
}

bool CCfmManager::SaveActiveCfm()
{
  CMPIChildFrame* frame = ActivePageFrame();
  // A frame without a name, or with one no longer in the maps, is not saved.
  if (!frame || !FindCfm(frame->GetCfmName())) return false;
  return SaveChildFrame(frame->GetCfmName(), frame);
}

bool CCfmManager::SaveActiveCfmAs(const CString& StrName)
{
  // An existing name is refused, so this cannot overwrite another page. The frame takes the new
  // name after the save, and later saves of it go to the new page.
  if (FindCfm(StrName)) return false;
  CMPIChildFrame* frame = ActivePageFrame();
  if (!frame || !SaveChildFrame(StrName, frame)) return false;
  if (FindCfm(StrName)) BindCfmToFrame(StrName, frame, true);
  return true;
}

// ---- frames ----

std::vector<CMPIChildFrame*> CCfmManager::GetOpenPageFrames()
{
  // Returns a list of its own, so callers can close or destroy frames while walking it. Frames
  // whose window is already gone are left out.
  std::vector<CMPIChildFrame*> frames;
  if (CMDIFrameWnd* main = MainMdiFrame())
    for (CWnd* page : main->GetPages())
      if (auto* frame = dynamic_cast<CMPIChildFrame*>(page); frame && frame->m_hWnd) frames.push_back(frame);
  return frames;
}

CMPIChildFrame* CCfmManager::FindCfmFrame(const CString& StrName) const
{
  // Unbound frames carry an empty name, so an empty search would otherwise match one of them.
  if (StrName.IsEmpty()) return nullptr;
  for (CMPIChildFrame* frame : GetOpenPageFrames())
    if (SameCfmName(frame->GetCfmName(), StrName)) return frame;
  return nullptr;
}

CMPIChildFrame* CCfmManager::FindLastCfmFrame() const { return FindCfmFrame(m_LastCfm.m_strName); }

CMPIChildFrame* CCfmManager::GetActiveCfmFrame() const
{
  CMPIChildFrame* frame = ActivePageFrame();
  return frame && !frame->GetCfmName().IsEmpty() ? frame : nullptr;
}

bool CCfmManager::IsActiveCfm(const CString& StrName) const
{
  CMPIChildFrame* frame = GetActiveCfmFrame();
  return frame && SameCfmName(frame->GetCfmName(), StrName);
}

// Binding with an empty name unbinds as well. Both paths set name and title together, so the
// window does not show a page it no longer holds.
void CCfmManager::BindCfmToFrame(const CString& StrName, CMPIChildFrame* pFrame, bool bBind)
{
  if (!pFrame) return;
  if (bBind && !StrName.IsEmpty())
  {
    pFrame->SetCfmName(StrName);
    pFrame->SetChildFrameTitle(StrName, TRUE);
  }
  else
  {
    pFrame->SetCfmName(CString());
    pFrame->ClearFixedTitle();
  }
}

CString CCfmManager::GetCfmOpenPath(const CString& StrName) const
{
  T_CfmFileInfo info;
  if (!FindCfm(StrName, &info)) return CString();
  if (info.m_bSystemPage && info.m_bUserFile && !FileExists(info.m_strPath))
  {
    // The user's copy went behind the program's back: the system page's file still holds the page.
    T_CfmFileInfo system;
    if (FindSystemCfm(StrName, system)) return system.m_strPath;
    // The user's record is flagged as a system page but no system record has its name, so the path
    // is built from the file name, without checking that the file exists.
    return MakeAbsolutePath(GetSysWorkspacePath() + info.m_strFileName);
  }
  return info.m_strPath;
}

// Without bReOpen an open frame of the page is just activated. With it, the page's frames are
// destroyed and a new one is built; this method does not save them first.
CMPIChildFrame* CCfmManager::OpenCfm(const CString& StrName, bool bReOpen, LPARAM lParam)
{
  IIoViewMainFrame* main = GetIoViewMainFrame();
  if (!FindCfm(StrName) || !main) return nullptr;
  if (!bReOpen)
  {
    if (CMPIChildFrame* open = FindCfmFrame(StrName))
    {
      ActivatePageFrame(open);
      return open;
    }
  }
  else
  {
    for (CMPIChildFrame* frame : GetOpenPageFrames())
      if (SameCfmName(frame->GetCfmName(), StrName)) frame->DestroyWindow();
  }
  CMPIChildFrame* frame = main->OpenCfmFrame(StrName, lParam);
  if (!frame) return nullptr;
  BindCfmToFrame(StrName, frame, true);
  ActivatePageFrame(frame);
  // Comes last, so the new page is already active while the others are saved and closed.
  CloseOtherCfmsOfKind(StrName);
  return frame;
}

// Opening an own page closes the other own pages and leaves system pages open, and the reverse. A
// name not in the maps makes every page a candidate. Fixed pages, including the start page,
// neither close others nor are closed here.
int CCfmManager::CloseOtherCfmsOfKind(const CString& StrName)
{
  if (IsFixedCfm(StrName)) return 0;
  CCfmInfoMap candidates;
  T_CfmFileInfo info;
  if (!FindCfm(StrName, &info))
    GetAllCfms(candidates);
  else if (info.m_bSystemPage)
    GetSystemCfms(candidates);
  else
    GetUserOwnCfms(candidates);
  for (const CString& fixed : GetFixedCfmNames()) candidates.erase(fixed);
  candidates.erase(StrName);
  int closed = 0;
  for (CMPIChildFrame* frame : GetOpenPageFrames())
  {
    const CString name = frame->GetCfmName();
    if (name.IsEmpty() || !candidates.count(name)) continue;
    // Saved while the frame still exists; the close is posted and handled later, so the returned
    // number counts requested closes, not finished ones.
    SaveChildFrame(name, frame);
    frame->PostMessage(WM_CLOSE);
    ++closed;
  }
  return closed;
}

// Goes through all frames because a page may be open in more than one. As above, the closes are
// only posted.
int CCfmManager::CloseCfmFrames(const CString& StrName, bool bSaveFirst)
{
  int closed = 0;
  for (CMPIChildFrame* frame : GetOpenPageFrames())
  {
    if (!SameCfmName(frame->GetCfmName(), StrName)) continue;
    if (bSaveFirst) SaveChildFrame(frame->GetCfmName(), frame);
    frame->PostMessage(WM_CLOSE);
    ++closed;
  }
  return closed;
}

// ---- names ----

bool CCfmManager::GetDefaultCfmName(int iIndex, CString& StrName)
{
  if (iIndex < 0 || iIndex >= KDefaultCfmCount) return false;
  StrName = KDefaultCfmNames[iIndex];
  return true;
}

// An unknown name gives KDefaultCfmCount, one past the last index, so callers must test for that
// and not for a negative value. GetDefaultCfmName refuses it.
int CCfmManager::GetDefaultCfmIndex(const CString& StrName)
{
  for (int i = 0; i < KDefaultCfmCount; ++i)
    if (SameCfmName(StrName, KDefaultCfmNames[i])) return i;
  return KDefaultCfmCount;
}

std::vector<CString> CCfmManager::GetFixedCfmNames() const
{
  // Built anew on each call because the start page in m_LastCfm changes with the user.
  std::vector<CString> names = {KDefaultCfmNames[1], KDefaultCfmNames[2], KDefaultCfmNames[4], KTickChartCfmName};
  if (!m_LastCfm.m_strName.IsEmpty()) names.push_back(m_LastCfm.m_strName);
  return names;
}

bool CCfmManager::IsFixedCfm(const CString& StrName) const
{
  for (const CString& name : GetFixedCfmNames())
    if (name == StrName) return true;
  return false;
}
