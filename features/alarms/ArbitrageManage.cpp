/*
 * Keeps the list of arbitrage models, loads it from an XML file and writes the whole file back
 * after changes. An add, delete or modify that takes effect runs in a fixed order: change the
 * list, rebuild the instrument index, call the observers, save. Changes reported by the alarm
 * centre are copied into the list's alarm fields and saved, without a call to the observers.
 * Lookups by instrument are answered from the index, which holds copies of the models and so must
 * be rebuilt after each change to the list.
 */
#include "features/alarms/ArbitrageManage.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/AppAccount.h"
#include "common/DamagedFile.h"
#include "common/PathTable.h"
#include "common/Utf8TextFile.h"
#include "common/XmlText.h"
#include "features/alarms/AlarmCenter.h"
#include "ioview/IoViewBase.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

namespace {

// Null while the ordinary instance is in use; not owned here, so whoever sets it must keep the
// object alive and reset the pointer.
CArbitrageManage* g_pArbitrageManageOverride = nullptr;

}  // namespace

CArbitrageManage& CArbitrageManage::Instance()
{
  // Checked ahead of the static below, so a test that sets its instance first never triggers the
  // load from disk.
  if (g_pArbitrageManageOverride)
    return *g_pArbitrageManageOverride;
  // Lives to the end of the program.
  static CArbitrageManage* instance = [] {
    auto* made = new CArbitrageManage(CIoViewBase::GetDocumentViewData());
    made->LoadArbitrages();
    return made;
  }();
  return *instance;
}

void CArbitrageManage::SetInstanceForTests(CArbitrageManage* manage)
{
  g_pArbitrageManageOverride = manage;
}

CArbitrageManage::CArbitrageManage(CViewData* viewData) : m_pViewData(viewData) {}

CArbitrageManage::~CArbitrageManage()
{
  // Unregisters so that the alarm centre is not left with a pointer to a destroyed observer.
  if (m_pAlarmCenter)
    m_pAlarmCenter->RemoveAlarmNotify(this);
}

CViewData* CArbitrageManage::CurrentViewData() const
{
  // Asked afresh on each call; the hub given to the constructor or kept by the last load serves
  // only when the document has none.
  CViewData* documentHub = CIoViewBase::GetDocumentViewData();
  return documentHub ? documentHub : m_pViewData;
}

CString CArbitrageManage::GetFilePath() const
{
  // An explicitly set path wins, then the path of the last load, then the logged-in user's folder.
  // Empty means there is nowhere to read or write.
  if (!m_StrFilePath.IsEmpty()) return m_StrFilePath;
  if (!m_StrLoadedPath.IsEmpty()) return m_StrLoadedPath;
  // Before the login the per-user folder would be no user's.
  return GetLoggedInAccountName().IsEmpty() ? CString() : GetUserConfigPath() + L"Arbitrage.xml";
}

// Returns 1 only when the list was replaced. With no path, no readable file, damaged XML, no root
// element or no hub it returns 0 and the models in memory stay. Observers are not told of a load.
int CArbitrageManage::LoadArbitrages()
{
  m_pViewData = CurrentViewData();
  // The models are saved where they were read, whoever is logged in at the save.
  m_StrLoadedPath.Empty();
  // Works only because the member was emptied just before: GetFilePath would otherwise return the
  // previous load's path, and a reload after a change of user would read the former user's file.
  m_StrLoadedPath = GetFilePath();
  if (m_StrLoadedPath.IsEmpty()) return 0;
  const std::filesystem::path path(platform::NativePath(GetFilePath().GetString()));
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return 0;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  TiXmlDocument doc;
  ParseXmlText(doc, bytes, TIXML_ENCODING_UTF8);
  if (doc.Error())
  {
    KeepDamagedFileAside(path, nullptr, m_bTellDamaged);
    return 0;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root)
    return 0;
  // Without the hub nothing resolves: such a read keeps the list and leaves the load to a later call.
  if (!m_pViewData)
    return 0;
  // Cleared only after the checks above have passed, so a failed read cannot wipe the list.
  m_aArbitrages.RemoveAll();
  m_aUnresolved.clear();
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
  {
    T_Arbitrage arbitrage;
    if (arbitrage.FromXml(e, m_pViewData))
    {
      m_aArbitrages.Add(arbitrage);
      continue;
    }
    // An element that FromXml refuses is turned back into text and written out again by
    // SaveArbitrages, so a model that cannot be resolved now is not lost at the next save.
    TiXmlPrinter printer;
    printer.SetIndent("");
    e->Accept(&printer);
    std::wstring text;
    if (Utf8ToWString(printer.CStr(), text))
      m_aUnresolved.push_back(CString(text));
  }
  m_iLoaded = 1;
  RebuildIndex();
  return 1;
}

int CArbitrageManage::SaveArbitrages()
{
  CString text;
  text.Format(L"<?xml version =\"%s\" encoding=\"utf-8\" standalone=\"yes\"?> \n", L"1.0");
  text += L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"Arbitrage\">\n";
  for (INT_PTR i = 0; i < m_aArbitrages.GetSize(); ++i)
    text += m_aArbitrages[i].ToXml();
  for (const CString& kept : m_aUnresolved)
    text += kept;
  text += L"</";
  text += L"XMLDATA";
  text += L">";
  const CString path = GetFilePath();
  if (path.IsEmpty()) return 0;
  std::error_code ec;
  const std::filesystem::path native(platform::NativePath(path.GetString()));
  // The error_code overload keeps a folder that cannot be created from throwing.
  if (native.has_parent_path())
    std::filesystem::create_directories(native.parent_path(), ec);
  WriteUtf8TextFile(path, text);
  return 1;
}

// Maps each instrument to the models that use it, through a leg or through a formula's other
// instruments. The sets absorb repeats: a model with the same instrument in legs A and B gets one
// entry under it.
void CArbitrageManage::RebuildIndex()
{
  m_setMerchs.clear();
  m_mapMerchArbitrages.clear();
  std::vector<CMerch*> others;
  for (INT_PTR i = 0; i < m_aArbitrages.GetSize(); ++i)
  {
    const T_Arbitrage& a = m_aArbitrages[i];
    auto put = [&](CMerch* merch) {
      if (!merch)
        return;
      m_setMerchs.insert(merch);
      m_mapMerchArbitrages[merch].insert(a);
    };
    put(a.m_ArbA.m_pMerch);
    put(a.m_ArbB.m_pMerch);
    put(a.m_ArbC.m_pMerch);
    a.GetOtherMerchs(others, false);
    for (CMerch* other : others)
      put(other);
  }
}

// Index of the first match by IsSameModel, or -1. Delete and modify search this way, while adding
// and alarm changes compare with operator==.
int CArbitrageManage::FindSameModel(const T_Arbitrage& arbitrage) const
{
  for (INT_PTR i = 0; i < m_aArbitrages.GetSize(); ++i)
    if (m_aArbitrages[i].IsSameModel(arbitrage))
      return (int)i;
  return -1;
}

void CArbitrageManage::NotifyAll(void (CArbitrageNotify::*call)(const T_Arbitrage*), const T_Arbitrage& arbitrage)
{
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
    if (m_aNotifies[i])
      (m_aNotifies[i]->*call)(&arbitrage);
}

void CArbitrageManage::AddArbitrage(const T_Arbitrage& arbitrage)
{
  // An equal model already in the list ends the call with no notice and no save.
  for (INT_PTR i = 0; i < m_aArbitrages.GetSize(); ++i)
    if (m_aArbitrages[i] == arbitrage)
      return;
  m_aArbitrages.Add(arbitrage);
  RebuildIndex();
  // Called after the rebuild, so an observer that queries the manager already finds the new model.
  NotifyAll(&CArbitrageNotify::OnArbitrageAdd, arbitrage);
  SaveArbitrages();
}

void CArbitrageManage::DelArbitrage(const T_Arbitrage& arbitrage)
{
  const int at = FindSameModel(arbitrage);
  if (at < 0)
    return;
  m_aArbitrages.RemoveAt(at);
  RebuildIndex();
  NotifyAll(&CArbitrageNotify::OnArbitrageDel, arbitrage);
  SaveArbitrages();
}

void CArbitrageManage::ModifyArbitrage(const T_Arbitrage& oldArbitrage, const T_Arbitrage& newArbitrage)
{
  const int at = FindSameModel(oldArbitrage);
  if (at < 0)
    return;
  // The alarm may have changed since the caller copied the model: the list's alarm fields stay.
  T_Arbitrage replaced(newArbitrage);
  replaced.CopyAlarmFrom(m_aArbitrages[at]);
  m_aArbitrages[at] = replaced;
  RebuildIndex();
  // A loop of its own, because NotifyAll passes one model and this call needs two. Observers
  // receive the merged model with the list's alarm fields, not the caller's version.
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
    if (m_aNotifies[i])
      m_aNotifies[i]->OnArbitrageModify(&oldArbitrage, &replaced);
  SaveArbitrages();
}

void CArbitrageManage::AddArbitrageNotify(CArbitrageNotify* notify)
{
  if (!notify)
    return;
  // A second registration is ignored, so an observer is called once per event and one removal is
  // enough.
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
    if (m_aNotifies[i] == notify)
      return;
  m_aNotifies.Add(notify);
}

void CArbitrageManage::RemoveArbitrageNotify(CArbitrageNotify* notify)
{
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
  {
    if (m_aNotifies[i] == notify)
    {
      m_aNotifies.RemoveAt(i);
      return;
    }
  }
}

void CArbitrageManage::GetAllArbitrages(CArray<T_Arbitrage>& out) const
{
  out.Copy(m_aArbitrages);
}

void CArbitrageManage::GetAllMerchs(CArray<CMerch*, CMerch*>& out) const
{
  // The order follows the set of pointers, not the order of the models; the instruments are not
  // owned by the caller's array.
  out.RemoveAll();
  for (CMerch* merch : m_setMerchs)
    out.Add(merch);
}

void CArbitrageManage::GetArbitragesOfMerch(CMerch* merch, CArray<T_Arbitrage>& out) const
{
  out.RemoveAll();
  auto it = m_mapMerchArbitrages.find(merch);
  if (!merch || it == m_mapMerchArbitrages.end())
    return;
  for (const T_Arbitrage& a : it->second)
    out.Add(a);
}

void CArbitrageManage::GetArbitrageSetOfMerch(CMerch* merch, std::set<T_Arbitrage>& out) const
{
  out.clear();
  auto it = m_mapMerchArbitrages.find(merch);
  if (merch && it != m_mapMerchArbitrages.end())
    out = it->second;
}

void CArbitrageManage::OnAlarmChanged(void* object, int type)
{
  if (!object || !m_pAlarmCenter)
    return;
  if (type != EACArbitrageAdd && type != EACArbitrageModify && type != EACArbitrageDel)
    return;
  const T_Arbitrage* changed = static_cast<const T_Arbitrage*>(object);
  T_AlarmCondition alarm;
  m_pAlarmCenter->GetArbitrageAlarm(changed, alarm);
  // Copied first: the object may be an element of the list itself.
  const T_Arbitrage model(*changed);
  for (INT_PTR i = 0; i < m_aArbitrages.GetSize(); ++i)
  {
    T_Arbitrage& a = m_aArbitrages[i];
    // No break after a match: each equal entry takes the new alarm state.
    if (!(a == model))
      continue;
    if (type == EACArbitrageDel)
    {
      a.m_iAlarm = 0;
      a.m_fUp = a.m_fDown = 0;
    }
    else
    {
      a.m_iAlarm = 1;
      a.m_fUp = alarm.m_fUp;
      a.m_fDown = alarm.m_fDown;
    }
  }
  // With an empty list nothing is written, so an alarm event arriving before any model is loaded
  // leaves the file as it is.
  if (m_aArbitrages.GetSize() > 0)
  {
    // The index holds copies, which would otherwise keep the old alarm switch and limits.
    RebuildIndex();
    SaveArbitrages();
  }
}
