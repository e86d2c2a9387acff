#pragma once
// CFormularLib: the formula library: the five formula files searched in a fixed order (modified system,
// system, organisation cloud, user cloud, user), so that a user's modified copy of a system formula hides
// the system definition; the lists the views and dialogs show; the private copies chart views work on;
// the changes made by the editor and the manager, with their change notices and hot keys.
//
// Threads: created and changed on the UI thread. Lookups, lists and copies may come from any thread (the
// screening worker): they take the shared lock, changes and reloads the exclusive one. Definitions are
// shared, so a reload never frees one that a reader still holds. Notices reach the hub after the lock is
// released (a view may look formulas up while it handles one).

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "ioview/formula/library/FormulaFinanceData.h"
#include "ioview/formula/library/FormularFile.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class IFormularLibHub;
class CHotKey;

// False for a reserved name ("SYSTEM" in any case).
bool IsNotReservedFormulaName(const CString& name);

// Change codes sent with a formula name.
enum E_FormulaChange
{
  EFCParamsChanged = 1,
  EFCIndexChanged = 2,
  EFCIndexRemoved = 3,
  EFCClrKLineChanged = 4,
  EFCClrKLineRemoved = 5,
  EFCCdtChanged = 6,
  EFCCdtRemoved = 7,
  EFCTradeChanged = 8,
  EFCTradeRemoved = 9,
};

// The five files' paths; the defaults come from the path table (the logged-in user's folder).
struct T_FormularPaths
{
  std::string m_strSys, m_strModify, m_strUser, m_strUserCloud, m_strOrgCloud;
  static T_FormularPaths FromPathTable();
};

class CFormularLib
{
public:
  explicit CFormularLib(T_FormularPaths paths);
  ~CFormularLib();
  CFormularLib(const CFormularLib&) = delete;
  CFormularLib& operator=(const CFormularLib&) = delete;

  // The process's library: made and loaded (from the path table's paths) on the first call, unless one
  // was installed before. Lives until the process ends.
  static CFormularLib* Instance();
  // The process's library when it exists, else null (never creates it).
  static CFormularLib* Existing();
  // Installs lib as the process's library (null: none); the caller keeps it alive while installed.
  static void SetInstance(CFormularLib* lib);

  // The hub the notices and hot keys go to (null: none).
  void SetHub(IFormularLibHub* hub);

  void LoadAll();

  // ---- lookups and lists (any thread)
  std::shared_ptr<CFormularContent> FindFormular(const CString& name) const;
  // The definition and the file that holds it; null/null when none does.
  std::shared_ptr<CFormularContent> FindFormularAndFile(const CString& name, CFormularFile** file) const;
  void GetFileOrder(std::vector<CFormularFile*>& out);
  bool IsUserFile(const CFormularFile* file) const { return file == &m_UserFile || file == &m_UserCloudFile; }
  void GetIndexNames(uint32_t flag, CStringArray& out, int merchKind) const;
  void GetFormulars(int kind, bool withUserFiles, std::vector<std::shared_ptr<CFormularContent>>& out) const;
  void GetVolumeIndexNames(CStringArray& out) const;
  void GetFeatureIndexNames(CStringArray& out) const;
  static bool IsMaOrVol(const CFormularContent* def);
  static CString GetSpecialTitle(const CFormularContent* def);
  // A private copy under the indicator id (replacing one filed there before), owned by the library until
  // ReleaseClone; null when the name is found nowhere.
  CFormularContent* CloneFormular(long id, const CString& name);
  void ReleaseClone(long id);
  int GetCloneCount() const;
  // The 2400-byte record of financial figures the language's "finance" reads (all 0: nothing fills it).
  const CFormulaFinanceData* GetFinanceData() const { return &CFormulaFinanceData::Shared(); }
  // Is the name filed in the user cloud / organisation cloud file?
  bool IsInUserCloud(const CString& name) const;
  bool IsInOrgCloud(const CString& name) const;

  // ---- changes (UI thread)
  bool SaveFormular(const CString& name, const CFormularContent* def);
  // SaveFormular, then into or out of the organisation cloud file as the flag asks. False when the store or
  // the move failed (a failed move is not reported as success); *pStored tells whether the store succeeded.
  bool ApplyEdit(const CString& name, const CFormularContent* def, bool cloud, bool* pStored = nullptr);
  bool MoveFormular(CFormularFile* from, const CString& name, CFormularFile* to);
  bool MoveToCloud(const CString& name, CFormularFile* target);
  bool ToUserCloud(const CString& name);
  bool ToOrgCloud(const CString& name);
  bool FromUserCloud(const CString& name);
  bool FromOrgCloud(const CString& name);
  // Adds a new formula to the user file into the group of its kind (second-level group group2).
  bool AddUserFormular(const CString& group2, const CFormularContent* def);
  // Removes a formula of a file other than the system file. Tells the views nothing: the caller sends the
  // removal of the formula's kind first, while the formula is still there.
  bool DeleteFormular(const CString& name);
  // Removes the modified copy of a system formula, so the system definition shows again. Tells the views
  // nothing (the caller sends the change of the formula's kind); false when there is no modified copy.
  bool RestoreFormular(const CString& name);
  void RebuildHotKeys();
  void LoadUserCloud();
  void LoadOrgCloud();
  // Reloads the file from path and tells the views: the change code of each formula it held, or the removal
  // code of its old kind when it is gone or changed kind; the hot keys are rebuilt after a removal.
  void ReloadFile(CFormularFile& file, const std::string& path);
  void ReloadUserCloud() { LoadUserCloud(); }
  void ReloadOrgCloud() { LoadOrgCloud(); }
  // Replaces the cloud file by the bytes of a download after checking that they are a formula document
  // within the limits; a download that fails the check leaves the file (and its loaded formulas) as they
  // were and gives false. A negative length writes nothing.
  bool WriteUserCloudFile(const char* bytes, int length, std::string* why = nullptr);
  bool WriteOrgCloudFile(const char* bytes, int length, std::string* why = nullptr);
  bool IsUserCloudFileMissing() const;
  bool IsOrgCloudFileMissing() const;

  // The files (for the manager's lists and the cloud exchange); read them under LockShared.
  CFormularFile& GetSysFile() { return m_SysFile; }
  CFormularFile& GetModifyFile() { return m_ModifyFile; }
  CFormularFile& GetUserFile() { return m_UserFile; }
  CFormularFile& GetUserCloudFile() { return m_UserCloudFile; }
  CFormularFile& GetOrgCloudFile() { return m_OrgCloudFile; }
  std::shared_lock<std::shared_mutex> LockShared() const { return std::shared_lock(m_Lock); }
  const T_FormularPaths& GetPaths() const { return m_Paths; }

  // The hot-key record of a formula (type 3, pinyin-initials key, the name twice, kind and flag).
  static CHotKey MakeHotKey(const CFormularContent& def);

private:
  struct T_Pending
  {
    std::vector<std::pair<int, CString>> m_aBroadcasts;
    bool m_bRebuildHotKeys = false;
    std::vector<CString> m_aDamagedFiles;  // the messages for files kept aside, shown once the lock is free
  };

  const T_FormularEntry* LookupLocked(const CString& name, CFormularFile** file) const;
  void ForEachFileInOrder(const std::function<void(const CFormularFile&)>& f) const;
  bool SaveFormularLocked(const CString& name, const CFormularContent* def);
  bool MoveFormularLocked(CFormularFile* from, const CString& name, CFormularFile* to);
  bool ToOrgCloudLocked(const CString& name);
  void SetLoadFlags(CFormularFile& file, int system, int modified);
  void ReloadFileLocked(CFormularFile& file, const std::string& path, T_Pending& pending);
  void LoadCloudLocked(CFormularFile& file, const std::string& path, FormularTemplateWriter writer, T_Pending& pending);
  // A file that exists but did not load is moved aside before a template takes its name: the trader's formulas
  // in it are not overwritten.
  static void KeepUnreadableFileAside(const std::string& path, T_Pending& pending);
  bool WriteCloudFile(const std::string& path, const char* bytes, int length, std::string* why);
  void AddFileHotKeys(const CFormularFile& file, std::vector<CHotKey>& out) const;
  // Takes what the change under the lock left to tell; called with the exclusive lock held.
  T_Pending TakePending();
  // Tells the hub; called without the lock.
  void Deliver(T_Pending pending);

  T_FormularPaths m_Paths;
  CFormularFile m_SysFile;
  CFormularFile m_ModifyFile;
  CFormularFile m_UserFile;
  CFormularFile m_UserCloudFile;
  CFormularFile m_OrgCloudFile;
  std::map<long, std::unique_ptr<CFormularContent>> m_Clones;
  mutable std::shared_mutex m_Lock;
  T_Pending m_Pending;  // under m_Lock
  IFormularLibHub* m_pHub = nullptr;
};
