/*
 * Holds formula definitions from five files behind one lock and settles, by a fixed search order,
 * which file answers for a name. Changes take the lock exclusively, work through the helpers
 * ending in Locked, gather their notices in a T_Pending, let the lock go and then call Deliver.
 * Deliver comes last with the lock free, because it locks again to read the hot keys and calls out
 * to message boxes and the hub. Saving an edit of a system formula leaves the system file alone: a
 * copy goes into the modified file, which is searched first.
 */
#include "ioview/formula/library/FormularLib.h"

#include <tinyxml.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>

#include "common/DamagedFile.h"
#include "common/HotKey.h"
#include "common/PathTable.h"
#include "common/PinyinInitials.h"
#include "common/ShippedFiles.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLibHub.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"

namespace {

// The library that Instance and Existing hand out. The pointer does not own it; null means none is
// installed.
std::atomic<CFormularLib*> g_pInstalled{nullptr};

// A bare file name has no parent, so nothing is created for it. Errors are swallowed in ec; a
// folder that could not be made shows up later, when loading or writing the file fails.
void EnsureParentFolder(const std::string& path)
{
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

// Relies on the enum placing each removed code directly after its changed code: kind 2 with
// removed set gives EFCCdtChanged + 1. A kind outside 0 to 3, such as 7, is reported as kind 0.
int ChangeCode(int kind, bool removed)
{
  static const int changed[4] = {EFCIndexChanged, EFCClrKLineChanged, EFCCdtChanged, EFCTradeChanged};
  if (kind < 0 || kind > 3) kind = 0;
  return changed[kind] + (removed ? 1 : 0);
}

}  // namespace

// The comparison ignores case, so a reserved name is caught in whatever case it is written.
bool IsNotReservedFormulaName(const CString& name)
{
  for (const wchar_t* reserved : kReservedFormulaNames)
    if (name.CompareNoCase(reserved) == 0) return false;
  return true;
}

T_FormularPaths T_FormularPaths::FromPathTable()
{
  T_FormularPaths p;
  p.m_strSys = GetSysIndexXmlPath();
  p.m_strModify = GetModifyIndexXmlPath();
  p.m_strUser = GetUserIndexXmlPath();
  p.m_strUserCloud = GetUserIndexOnlineXmlPath();
  p.m_strOrgCloud = GetOrgIndexOnlineXmlPath();
  return p;
}

// ---- CFormularContent's questions to the library

bool CFormularContent::IsUserCloud() const
{
  // Existing rather than Instance, so that asking a question never triggers the loading of the
  // files; without a library the answer is false. The call takes the library lock shared, so it
  // must not be made by a thread that already holds that lock.
  CFormularLib* lib = CFormularLib::Existing();
  return lib && lib->IsInUserCloud(m_strName);
}

bool CFormularContent::IsOrgCloud() const
{
  CFormularLib* lib = CFormularLib::Existing();
  return lib && lib->IsInOrgCloud(m_strName);
}

bool CFormularContent::AddToFavourites()
{
  // Set before the call, because SaveFormular copies the new state from this object. For a formula
  // found in the system file the result is a copy in the modified file.
  m_bOften = 1;
  return CFormularLib::Instance()->SaveFormular(m_strName, this);
}

bool CFormularContent::RemoveFromFavourites()
{
  m_bOften = 0;
  return CFormularLib::Instance()->SaveFormular(m_strName, this);
}

// ---- the object

CFormularLib::CFormularLib(T_FormularPaths paths) : m_Paths(std::move(paths))
{
  m_ModifyFile.m_bMarksModified = true;
  // The files report changes while the lock is held, so the callback just leaves a mark in
  // m_Pending; the hub is called later by Deliver. The callbacks capture this, so the object must
  // stay at its address.
  for (CFormularFile* f : {&m_SysFile, &m_ModifyFile, &m_UserFile, &m_UserCloudFile, &m_OrgCloudFile})
    f->m_OnChanged = [this] { m_Pending.m_bRebuildHotKeys = true; };
}

CFormularLib::~CFormularLib()
{
  // compare_exchange needs a variable it can overwrite, hence the local copy. The installed
  // pointer is cleared only if it is this object, so destroying one library does not uninstall
  // another.
  CFormularLib* self = this;
  g_pInstalled.compare_exchange_strong(self, nullptr);
}

CFormularLib* CFormularLib::Instance()
{
  if (CFormularLib* lib = g_pInstalled.load()) return lib;
  // The static is initialised once even when several threads arrive together; the others wait
  // until loading is done.
  static CFormularLib* made = [] {
    auto* lib = new CFormularLib(T_FormularPaths::FromPathTable());  // lives until the process ends
    lib->LoadAll();
    CFormularLib* expected = nullptr;
    // Installed after LoadAll, so Existing does not return a half-loaded library. If SetInstance
    // put another one in place meanwhile, that one stays and is returned below; the one made here
    // serves when nothing is installed.
    g_pInstalled.compare_exchange_strong(expected, lib);
    return lib;
  }();
  CFormularLib* lib = g_pInstalled.load();
  return lib ? lib : made;
}

CFormularLib* CFormularLib::Existing() { return g_pInstalled.load(); }

void CFormularLib::SetInstance(CFormularLib* lib) { g_pInstalled.store(lib); }

// The hub is not owned and must live until it is replaced or set to null. With null, Deliver drops
// broadcasts and hot keys but still shows the damaged-file messages.
void CFormularLib::SetHub(IFormularLibHub* hub) { m_pHub = hub; }

// Writes into the definitions themselves, so the caller holds the lock exclusively. The often flag
// survives for indicators only; other kinds have it cleared.
void CFormularLib::SetLoadFlags(CFormularFile& file, int system, int modified)
{
  for (const auto& [name, entry] : file.GetNameMap().Entries()) {
    CFormularContent* def = entry->m_pContent.get();
    if (!def) continue;
    def->m_bSystem = system;
    def->m_bModified = modified;
    if (def->m_iKind != CFormularContent::KindIndicator) def->m_bOften = 0;
  }
}

void CFormularLib::LoadAll()
{
  T_Pending pending;
  {
    std::unique_lock lock(m_Lock);
    const auto loadOrTemplate = [&pending](CFormularFile& file, const std::string& path,
                                           FormularTemplateWriter writer) {
      EnsureParentFolder(path);
      if (file.Load(path.c_str())) return;
      // The unreadable file must be moved aside before the writer runs, since the template goes to
      // the same path.
      KeepUnreadableFileAside(path, pending);
      std::unique_ptr<TiXmlDocument> slot;
      // The document the writer leaves in slot is thrown away; the file is read back from disk, so
      // memory matches what was stored.
      if (writer(path.c_str(), slot)) file.Load(path.c_str());
    };
    // The system formulas are the installation's: a file that does not read, and one that holds no formula
    // (the empty template an earlier start left for a damaged one), is replaced by the shipped copy; the
    // empty template only when no copy ships (it would lose every system formula for good).
    EnsureParentFolder(m_Paths.m_strSys);
    const bool sysRead = m_SysFile.Load(m_Paths.m_strSys.c_str());
    // Two cases lead here: the file did not read, or it read but holds no names. Only the first is
    // reported to the user, and only when the old file was kept.
    if (!sysRead || m_SysFile.GetNameMap().Entries().empty()) {
      const CString sysPath(platform::Utf8ToWide(m_Paths.m_strSys).c_str());
      std::filesystem::path kept;
      if (RestoreShippedFile(sysPath, &kept)) {
        if (!sysRead && !kept.empty())
          pending.m_aDamagedFiles.push_back(RestoredShippedFileMessage(std::filesystem::u8path(m_Paths.m_strSys), kept));
        m_SysFile.Load(m_Paths.m_strSys.c_str());
      }
      // Last resort. A system file that read but was empty still has its document, so it is not
      // replaced by a template when no shipped copy could be restored.
      if (!m_SysFile.HasDocument()) loadOrTemplate(m_SysFile, m_Paths.m_strSys, WriteSysIndexTemplate);
    }
    m_SysFile.Save();  // always rewritten in the stored form at start-up
    loadOrTemplate(m_ModifyFile, m_Paths.m_strModify, WriteSysIndexTemplate);
    loadOrTemplate(m_UserFile, m_Paths.m_strUser, WriteUserIndexTemplate);
    EnsureParentFolder(m_Paths.m_strUserCloud);
    EnsureParentFolder(m_Paths.m_strOrgCloud);
    LoadCloudLocked(m_UserCloudFile, m_Paths.m_strUserCloud, WriteUserIndexTemplate, pending);
    LoadCloudLocked(m_OrgCloudFile, m_Paths.m_strOrgCloud, WriteOrgIndexTemplate, pending);
    // Runs after the loads, because the flags belong to the definitions just read: system 1 and 0,
    // modified 1 and 1, the user and cloud files 0 and 0.
    SetLoadFlags(m_SysFile, 1, 0);
    SetLoadFlags(m_ModifyFile, 1, 1);
    SetLoadFlags(m_UserFile, 0, 0);
    SetLoadFlags(m_UserCloudFile, 0, 0);
    SetLoadFlags(m_OrgCloudFile, 0, 0);
    // Drops the rebuild marks the files left while loading; what has to be delivered from here is
    // in the local pending.
    m_Pending = T_Pending();
  }
  Deliver(std::move(pending));
}

// ---- lookups

void CFormularLib::ForEachFileInOrder(const std::function<void(const CFormularFile&)>& f) const
{
  // The same order is written out in GetFileOrder and LookupLocked. Change the three together, or
  // lists and single look-ups will disagree about which file wins.
  for (const CFormularFile* file : {&m_ModifyFile, &m_SysFile, &m_OrgCloudFile, &m_UserCloudFile, &m_UserFile})
    f(*file);
}

void CFormularLib::GetFileOrder(std::vector<CFormularFile*>& out)
{
  out = {&m_ModifyFile, &m_SysFile, &m_OrgCloudFile, &m_UserCloudFile, &m_UserFile};
}

// The caller holds the lock, and the returned entry may be used only while it is held. With one
// name in both the modified and the system file, the modified entry is returned, which is how an
// edit hides the original.
const T_FormularEntry* CFormularLib::LookupLocked(const CString& name, CFormularFile** file) const
{
  for (const CFormularFile* f : {&m_ModifyFile, &m_SysFile, &m_OrgCloudFile, &m_UserCloudFile, &m_UserFile})
    if (const T_FormularEntry* entry = f->Lookup(name)) {
      if (file) *file = const_cast<CFormularFile*>(f);
      return entry;
    }
  if (file) *file = nullptr;
  return nullptr;
}

std::shared_ptr<CFormularContent> CFormularLib::FindFormular(const CString& name) const
{
  return FindFormularAndFile(name, nullptr);
}

// The shared pointer is copied under the lock, so the definition stays alive after a reload. An
// entry without a definition gives null although *file is set.
std::shared_ptr<CFormularContent> CFormularLib::FindFormularAndFile(const CString& name, CFormularFile** file) const
{
  std::shared_lock lock(m_Lock);
  const T_FormularEntry* entry = LookupLocked(name, file);
  return entry ? entry->m_pContent : nullptr;
}

bool CFormularLib::IsInUserCloud(const CString& name) const
{
  std::shared_lock lock(m_Lock);
  return m_UserCloudFile.Lookup(name) != nullptr;
}

bool CFormularLib::IsInOrgCloud(const CString& name) const
{
  std::shared_lock lock(m_Lock);
  return m_OrgCloudFile.Lookup(name) != nullptr;
}

void CFormularLib::GetIndexNames(uint32_t flag, CStringArray& out, int merchKind) const
{
  out.RemoveAll();
  std::set<std::wstring> met;
  // The main-chart bit works as an either-or: without it, only formulas that lack the bit are
  // listed. Other bits of flag are not looked at.
  const bool main = (flag & kFormulaFlagMainChart) != 0;
  std::shared_lock lock(m_Lock);
  ForEachFileInOrder([&](const CFormularFile& file) {
    for (const auto& [name, entry] : file.GetNameMap().Entries()) {
      // The name is marked as met before the filters run. A modified version that is no favourite
      // therefore also hides the system version of that name, and the name is left out.
      if (!met.insert(name.Str()).second) continue;
      const CFormularContent* def = entry->m_pContent.get();
      if (def && def->m_iKind == CFormularContent::KindIndicator &&
          ((def->m_dwFlag & kFormulaFlagMainChart) != 0) == main && def->IsForMerchKind(merchKind) &&
          IsNotReservedFormulaName(name) && def->m_bOften)
        out.Add(name);
    }
  });
}

void CFormularLib::GetFormulars(int kind, bool withUserFiles, std::vector<std::shared_ptr<CFormularContent>>& out) const
{
  out.clear();
  std::set<std::wstring> taken;
  std::shared_lock lock(m_Lock);
  ForEachFileInOrder([&](const CFormularFile& file) {
    if (!withUserFiles && IsUserFile(&file)) return;
    // Here a name is taken only once the kind matches, unlike in GetIndexNames. If the modified
    // file has a name as kind 0 and the user file has it as kind 2, asking for kind 2 still
    // returns the user's definition.
    for (const auto& [name, entry] : file.GetNameMap().Entries())
      if (entry->m_pContent && entry->m_pContent->m_iKind == kind && taken.insert(name.Str()).second)
        out.push_back(entry->m_pContent);
  });
}

namespace {

// Reads the first-level group of type 0 in the system file and stops at the first sub-group whose
// name matches exactly. If the group is missing, out stays empty. The caller holds the lock.
void SysGroupNames(const CFormularFile& sys, const wchar_t* group2, bool skipReserved, CStringArray& out)
{
  out.RemoveAll();
  CIndexGroup1* tech = sys.GetGroup(0);
  if (!tech || !tech->SubGroups()) return;
  for (const auto& sub : *tech->SubGroups()) {
    if (sub->m_strName.Compare(group2) != 0) continue;
    for (const FormularPtr& def : sub->m_aFormulars)
      if (!skipReserved || IsNotReservedFormulaName(def->m_strName)) out.Add(def->m_strName);
    return;
  }
}

}  // namespace

void CFormularLib::GetVolumeIndexNames(CStringArray& out) const
{
  std::shared_lock lock(m_Lock);
  SysGroupNames(m_SysFile, L"成交量型", false, out);
}

void CFormularLib::GetFeatureIndexNames(CStringArray& out) const
{
  std::shared_lock lock(m_Lock);
  SysGroupNames(m_SysFile, L"砚汀特色型", true, out);
}

bool CFormularLib::IsMaOrVol(const CFormularContent* def)
{
  if (!def) return false;
  for (const wchar_t* special : kSpecialFormulaNames)
    if (def->m_strName.CompareNoCase(special) == 0) return true;
  return false;
}

CString CFormularLib::GetSpecialTitle(const CFormularContent* def)
{
  return def && def->m_strName.CompareNoCase(L"VOL") == 0 ? CString(L"VOLUME") : CString();
}

// The library owns the copy, and the plain pointer is valid until ReleaseClone is called with the
// same id or another clone is made under it, which frees the earlier one. The lock is exclusive
// because m_Clones changes.
CFormularContent* CFormularLib::CloneFormular(long id, const CString& name)
{
  std::unique_lock lock(m_Lock);
  const T_FormularEntry* entry = LookupLocked(name, nullptr);
  if (!entry || !entry->m_pContent) return nullptr;
  auto copy = entry->m_pContent->Clone();
  CFormularContent* result = copy.get();
  m_Clones[id] = std::move(copy);
  return result;
}

void CFormularLib::ReleaseClone(long id)
{
  std::unique_lock lock(m_Lock);
  m_Clones.erase(id);
}

int CFormularLib::GetCloneCount() const
{
  std::shared_lock lock(m_Lock);
  return (int)m_Clones.size();
}

// ---- hot keys and notices

CHotKey CFormularLib::MakeHotKey(const CFormularContent& def)
{
  CHotKey key;
  key.m_eHotKeyType = CHotKey::EHKTIndex;
  // The key is the initials of the name, so two formulas can share one key; m_StrParam1 carries
  // the full name that tells them apart.
  key.m_StrKey = GetPinyinInitials(def.m_strName);
  key.m_StrSummary = def.m_strName;
  key.m_StrParam1 = def.m_strName;
  key.m_iParam1 = def.m_iKind;
  key.m_iParam2 = (int)def.m_dwFlag;
  return key;
}

void CFormularLib::AddFileHotKeys(const CFormularFile& file, std::vector<CHotKey>& out) const
{
  for (const auto& [name, entry] : file.GetNameMap().Entries())
    if (entry->m_pContent && IsNotReservedFormulaName(name)) out.push_back(MakeHotKey(*entry->m_pContent));
}

// Takes the same path as a change, so the caller must not hold the lock.
void CFormularLib::RebuildHotKeys()
{
  T_Pending pending;
  pending.m_bRebuildHotKeys = true;
  Deliver(std::move(pending));
}

CFormularLib::T_Pending CFormularLib::TakePending()
{
  T_Pending p = std::move(m_Pending);
  // The reset is needed: moving a struct copies its bool, so without it m_bRebuildHotKeys would
  // stay true and each later change would rebuild the hot keys again.
  m_Pending = T_Pending();
  return p;
}

// Call without the lock: it is taken here for reading the keys, and a hub that looks up a formula
// during a call needs it too. The messages come before the hub test so that they appear even with
// no hub set.
void CFormularLib::Deliver(T_Pending pending)
{
  for (const CString& text : pending.m_aDamagedFiles) ::MessageBox(nullptr, text, nullptr, MB_ICONWARNING | MB_OK);
  if (!m_pHub) return;
  for (const auto& [code, name] : pending.m_aBroadcasts) m_pHub->BroadcastFormulaChange(code, name);
  if (!pending.m_bRebuildHotKeys) return;
  std::vector<CHotKey> keys;
  {
    std::shared_lock lock(m_Lock);
    // Not the modified-system file: its names are also in the system file.
    for (const CFormularFile* f : {&m_SysFile, &m_UserFile, &m_UserCloudFile, &m_OrgCloudFile})
      AddFileHotKeys(*f, keys);
  }
  // The old index keys go first and the full new list follows; merely adding would leave keys of
  // deleted formulas behind and double the rest.
  m_pHub->RemoveHotKeysOfType(CHotKey::EHKTIndex);
  for (const CHotKey& key : keys) m_pHub->AddHotKey(key);
}

// ---- changes

bool CFormularLib::SaveFormularLocked(const CString& name, const CFormularContent* def)
{
  if (!def) return false;
  CFormularFile* file = nullptr;
  const T_FormularEntry* entry = LookupLocked(name, &file);
  if (!entry || !entry->m_pContent) return false;
  // The first save of a system formula falls through to the modified file. The next save of that
  // name finds the modified copy first and updates it here.
  if (file != &m_SysFile) {
    // Starts from the stored definition, so anything CopyFrom does not take over keeps its stored
    // value.
    CFormularContent updated(*entry->m_pContent);
    updated.CopyFrom(*def);
    updated.m_strName = name;  // filed under the name it was found by
    return file->UpdateFormular(&updated);
  }
  // The modified file has to file the copy under the same second-level group, so the names are
  // read from the system file; without them nothing is saved.
  CString group1, group2;
  if (!m_SysFile.GetGroupNames(entry->m_pContent.get(), group1, group2)) return false;
  return m_ModifyFile.AddFormular(group1, group2, def);
}

bool CFormularLib::SaveFormular(const CString& name, const CFormularContent* def)
{
  T_Pending pending;
  bool ok;
  {
    std::unique_lock lock(m_Lock);
    ok = SaveFormularLocked(name, def);
    pending = TakePending();
  }
  Deliver(std::move(pending));
  return ok;
}

// Adds to the target before deleting from the source, so a failed add leaves the formula where it
// was. The caller holds the lock exclusively.
bool CFormularLib::MoveFormularLocked(CFormularFile* from, const CString& name, CFormularFile* to)
{
  if (!from || !to) return false;
  const T_FormularEntry* entry = from->Lookup(name);
  if (!entry || !entry->m_pContent) return false;
  CString group1, group2;
  if (!from->GetGroupNamesOf(name, group1, group2)) return false;
  const auto copy = entry->m_pContent->Clone();
  const bool ok = to->AddFormular(group1, group2, copy.get());
  if (ok) from->DeleteFormular(name);
  return ok;
}

bool CFormularLib::MoveFormular(CFormularFile* from, const CString& name, CFormularFile* to)
{
  T_Pending pending;
  bool ok;
  {
    std::unique_lock lock(m_Lock);
    ok = MoveFormularLocked(from, name, to);
    pending = TakePending();
  }
  Deliver(std::move(pending));
  return ok;
}

bool CFormularLib::MoveToCloud(const CString& name, CFormularFile* target)
{
  return MoveFormular(&m_UserFile, name, target);
}

bool CFormularLib::ToUserCloud(const CString& name)
{
  {
    // This lock covers the loading alone and ends with the block, because MoveFormular takes the
    // lock itself and would deadlock if it were still held.
    std::unique_lock lock(m_Lock);
    if (!m_UserCloudFile.EnsureLoaded(m_Paths.m_strUserCloud.c_str(), WriteUserIndexTemplate)) return false;
  }
  return MoveToCloud(name, &m_UserCloudFile);
}

// Split from ToOrgCloud so that ApplyEdit can save and move under one lock.
bool CFormularLib::ToOrgCloudLocked(const CString& name)
{
  if (!m_OrgCloudFile.EnsureLoaded(m_Paths.m_strOrgCloud.c_str(), WriteOrgIndexTemplate)) return false;
  return MoveFormularLocked(&m_UserFile, name, &m_OrgCloudFile);
}

bool CFormularLib::ToOrgCloud(const CString& name)
{
  T_Pending pending;
  bool ok;
  {
    std::unique_lock lock(m_Lock);
    ok = ToOrgCloudLocked(name);
    pending = TakePending();
  }
  Deliver(std::move(pending));
  return ok;
}

bool CFormularLib::FromUserCloud(const CString& name) { return MoveFormular(&m_UserCloudFile, name, &m_UserFile); }
bool CFormularLib::FromOrgCloud(const CString& name) { return MoveFormular(&m_OrgCloudFile, name, &m_UserFile); }

// Saves, then moves the formula if the cloud flag asks for it. pStored reports the save alone:
// when the save succeeds and the move fails, *pStored is true and the result is false, so the
// caller can tell that the edit itself was kept.
bool CFormularLib::ApplyEdit(const CString& name, const CFormularContent* def, bool cloud, bool* pStored)
{
  T_Pending pending;
  bool ok = false;
  if (pStored) *pStored = false;
  {
    std::unique_lock lock(m_Lock);
    if (def && LookupLocked(name, nullptr)) {
      // Taken from both cloud files before the save; a formula already in either one is not moved
      // when cloud is set.
      const bool inCloud = m_UserCloudFile.Lookup(name) || m_OrgCloudFile.Lookup(name);
      ok = SaveFormularLocked(name, def);
      if (pStored) *pStored = ok;
      // Into the organisation file when asked and local; out of it when not asked. A formula of the user
      // cloud file stays there (this flag speaks of the organisation file only).
      if (ok && cloud && !inCloud) ok = ToOrgCloudLocked(name);
      else if (ok && !cloud && m_OrgCloudFile.Lookup(name)) ok = MoveFormularLocked(&m_OrgCloudFile, name, &m_UserFile);
    }
    pending = TakePending();
  }
  Deliver(std::move(pending));
  return ok;
}

bool CFormularLib::AddUserFormular(const CString& group2, const CFormularContent* def)
{
  T_Pending pending;
  bool ok;
  {
    std::unique_lock lock(m_Lock);
    // The first group name is empty because AddFormular picks the first-level group from the kind
    // of the definition.
    ok = def && m_UserFile.AddFormular(CString(), group2, def);
    pending = TakePending();
  }
  Deliver(std::move(pending));
  return ok;
}

bool CFormularLib::DeleteFormular(const CString& name)
{
  T_Pending pending;
  bool ok = false;
  {
    std::unique_lock lock(m_Lock);
    CFormularFile* file = nullptr;
    const T_FormularEntry* entry = LookupLocked(name, &file);
    // A formula found in the system file is refused. For an edited system formula the modified
    // copy is deleted, so the original answers again, and a second delete of that name returns
    // false.
    if (entry && file && file != &m_SysFile) ok = file->DeleteFormular(name);
    pending = TakePending();
  }
  Deliver(std::move(pending));
  return ok;
}

bool CFormularLib::RestoreFormular(const CString& name)
{
  T_Pending pending;
  bool ok;
  {
    std::unique_lock lock(m_Lock);
    // Removing the modified copy is all a restore takes, since look-ups then reach the system
    // file. A name without such a copy gives false.
    ok = m_ModifyFile.Lookup(name) && m_ModifyFile.DeleteFormular(name);
    pending = TakePending();
  }
  Deliver(std::move(pending));
  return ok;
}

void CFormularLib::ReloadFileLocked(CFormularFile& file, const std::string& path, T_Pending& pending)
{
  std::map<int, std::set<std::wstring>> before;
  // The names must be collected before Load replaces them, as the notices are built by comparing
  // old with new.
  file.GetNamesByKind(before);
  file.Load(path.c_str());
  SetLoadFlags(file, &file == &m_SysFile || &file == &m_ModifyFile ? 1 : 0, &file == &m_ModifyFile ? 1 : 0);
  bool anyRemoved = false;
  for (const auto& [kind, names] : before)
    for (const std::wstring& name : names) {
      const T_FormularEntry* entry = file.Lookup(CString(name));
      // A formula that changed kind counts as removed from its old kind: one of kind 0 that
      // returns as kind 2 is announced with EFCIndexChanged + 1. Only names held before the load
      // are announced.
      const bool removed = !entry || !entry->m_pContent || entry->m_pContent->m_iKind != kind;
      anyRemoved |= removed;
      pending.m_aBroadcasts.emplace_back(ChangeCode(kind, removed), CString(name));
    }
  if (anyRemoved) pending.m_bRebuildHotKeys = true;
}

void CFormularLib::ReloadFile(CFormularFile& file, const std::string& path)
{
  T_Pending pending;
  {
    std::unique_lock lock(m_Lock);
    ReloadFileLocked(file, path, pending);
    // Whether to rebuild was decided by the comparison above, so marks the file left while loading
    // are discarded.
    m_Pending = T_Pending();
  }
  Deliver(std::move(pending));
}

// When the reload leaves no document, the unreadable file is set aside first and the template then
// takes its path. The caller holds the lock and delivers pending.
void CFormularLib::LoadCloudLocked(CFormularFile& file, const std::string& path, FormularTemplateWriter writer,
                                   T_Pending& pending)
{
  ReloadFileLocked(file, path, pending);
  if (file.HasDocument()) return;
  KeepUnreadableFileAside(path, pending);
  file.EnsureLoaded(path.c_str(), writer);
}

void CFormularLib::KeepUnreadableFileAside(const std::string& path, T_Pending& pending)
{
  std::filesystem::path kept;
  // The message is only queued here, because the callers hold the lock; Deliver shows it. Nothing
  // is queued when no file was set aside.
  if (!path.empty() && KeepDamagedFileAside(std::filesystem::u8path(path), &kept, false))
    pending.m_aDamagedFiles.push_back(DamagedFileMessage(std::filesystem::u8path(path), kept));
}

void CFormularLib::LoadUserCloud()
{
  T_Pending pending;
  {
    std::unique_lock lock(m_Lock);
    LoadCloudLocked(m_UserCloudFile, m_Paths.m_strUserCloud, WriteUserIndexTemplate, pending);
    m_Pending = T_Pending();
  }
  Deliver(std::move(pending));
}

void CFormularLib::LoadOrgCloud()
{
  T_Pending pending;
  {
    std::unique_lock lock(m_Lock);
    LoadCloudLocked(m_OrgCloudFile, m_Paths.m_strOrgCloud, WriteOrgIndexTemplate, pending);
    m_Pending = T_Pending();
  }
  Deliver(std::move(pending));
}

// Works on the disk file alone and takes no lock; the formulas in memory stay as they are until
// LoadUserCloud or LoadOrgCloud reads the file.
bool CFormularLib::WriteCloudFile(const std::string& path, const char* bytes, int length, std::string* why)
{
  // Checked before the cast to size_t, where -1 would turn into a huge length.
  if (length < 0) {
    if (why) *why = "negative length";
    return false;
  }
  const std::string data = bytes ? std::string(bytes, (size_t)length) : std::string();
  // A download must be a formula document within the limits before it replaces the file: a damaged one
  // would not load, and the template taking its place would lose the cloud file's formulas.
  std::unique_ptr<TiXmlDocument> doc;
  EFormularDocForm form;
  std::string stored;
  if (!ParseFormularDocBytes(data, doc, form, why) || !PrepareStoredFormularText(*doc, stored, why)) return false;
  EnsureParentFolder(path);
  // In the stored form, through a temporary file renamed over the old one.
  doc->SetValue(path.c_str());
  const bool ok = WriteFormularDoc(doc.get(), doc->RootElement());
  if (!ok && why) *why = "the file could not be written";
  return ok;
}

bool CFormularLib::WriteUserCloudFile(const char* bytes, int length, std::string* why)
{
  return WriteCloudFile(m_Paths.m_strUserCloud, bytes, length, why);
}

bool CFormularLib::WriteOrgCloudFile(const char* bytes, int length, std::string* why)
{
  return WriteCloudFile(m_Paths.m_strOrgCloud, bytes, length, why);
}

// Asks the disk, not the loaded file. access returns nonzero for any failure, so a path that
// cannot be reached also counts as missing.
bool CFormularLib::IsUserCloudFileMissing() const { return ::access(m_Paths.m_strUserCloud.c_str(), F_OK) != 0; }
bool CFormularLib::IsOrgCloudFileMissing() const { return ::access(m_Paths.m_strOrgCloud.c_str(), F_OK) != 0; }
