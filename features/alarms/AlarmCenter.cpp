/*
 * Holds alarm conditions for merchandise and arbitrage models and a list of alarm formulas, tests
 * them as prices arrive and tells the registered listeners of a hit. A price update tests the
 * merchandise's own alarm at once and notes the merchandise for the arbitrage test, which runs in
 * OnRealtimePricesApplied. Merchandise alarms, formula names and the switches are kept in an XML
 * file, while arbitrage alarms are rebuilt from the bounds in the manager's models. Edits change
 * the maps first and then go out through NotifyAlarmChanged, which also reaches the arbitrage
 * manager once LoadAlarms has added it as a listener. The switch setters and the destructor save
 * the file; the edits of single alarms do not.
 */
#include "features/alarms/AlarmCenter.h"
#include "features/alarms/CloudAlarm.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "common/AppAccount.h"
#include "common/CommonUtil.h"
#include "common/DamagedFile.h"
#include "common/PathTable.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "hub/ViewData.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "libs/quotehub/AbsDataManager.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/GmtTime.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"
#include "platform/gui/Beep.h"
#include "platform/gui/MessageBox.h"

namespace {

// Report types whose rise and fall are measured against the previous settlement price.
bool AlarmUsesSettlement(const CMerch* merch)
{
  // Without a merchandise or a market the answer is false, and CheckMerchAlarm then measures from
  // the previous close.
  if (!merch || !merch->m_pMarket) return false;
  switch (merch->m_pMarket->m_iMarketKind) {
    case 0:
    case 2:
    case 5:
    case 8:
    case 10:
    case 11:
      return true;
    default:
      return false;
  }
}

std::filesystem::path AlarmPathOf(const CString& path) { return std::filesystem::path(platform::WideToUtf8(path.Str())); }

// A missing attribute reads as 0, which the checks take as a condition that is not set.
float AlarmFloat(const TiXmlElement* e, const char* name)
{
  const char* v = e->Attribute(name);
  return v ? (float)std::atof(v) : 0.0f;
}

// The fallback serves only a missing attribute; text without a number gives 0. StoreLoadedFlags
// passes the current values, so a flag the file leaves out stays as it was.
int AlarmInt(const TiXmlElement* e, const char* name, int fallback)
{
  const char* v = e->Attribute(name);
  return v ? std::atoi(v) : fallback;
}

// TinyXML hands out the attribute as narrow UTF-8, while codes and formula names are looked up as
// wide text. A missing attribute gives an empty string.
CString AlarmText(const TiXmlElement* e, const char* name)
{
  std::wstring text;
  const char* v = e->Attribute(name);
  if (v) Utf8ToWString(v, text);
  return CString(text.c_str());
}

}  // namespace

CAlarmCenter::CAlarmCenter(CViewData* viewData) : m_pViewData(viewData)
{
  // The arbitrage models' edits are followed from the start; the hub's prices only while alarms are on.
  if (m_pViewData) {
    // Without view data no manager is held: LoadArbitrageAlarms and CheckArbitrageAlarm then
    // return at once, and ListedModel gives back the model it was handed.
    m_pArbitrageManage = &CArbitrageManage::Instance();
    m_pArbitrageManage->AddArbitrageNotify(this);
  }
}

CAlarmCenter::~CAlarmCenter()
{
  // A centre that never loaded its file does not write over it.
  if (m_bLoaded) SaveAlarms();
  // The hub and the manager were handed this pointer, so both must be left before the object is
  // gone. The call does nothing if the centre is not listening.
  RegisterWithHub(false);
  if (m_pArbitrageManage) {
    RemoveAlarmNotify(m_pArbitrageManage);
    m_pArbitrageManage->RemoveArbitrageNotify(this);
  }
}

namespace {

// The logged-in user's "alarms.xml"; empty before the login, when the per-user folder would be no user's.
CString UserAlarmFilePath() { return GetLoggedInAccountName().IsEmpty() ? CString() : GetAlarmFilePath(); }

}  // namespace

// Once loaded, the file is the one read, whoever is logged in when it is saved: the exit's save comes when the
// document is going and its account may be gone.
CString CAlarmCenter::GetFilePath() const { return m_bPathSet || m_bLoaded ? m_StrFilePath : UserAlarmFilePath(); }

// ---------------------------------------------------------------- the file

CString CAlarmCenter::BuildAlarmsText() const
{
  // Arbitrage alarms are not written here, since LoadArbitrageAlarms takes them from the models.
  // Bounds keep two decimals: 3.456 is written as 3.46 and has that value after the next load.
  // Only codes and names need escaping, as the other values are numbers.
  CString text;
  text += L"<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n";
  text += L"<XMLDATA version=\"1.0.1.0\" app = \"" + CString(platform::Utf8ToWide(GetXmlAppName()).c_str()) + L"\" data = \"alarm\" >\n";
  text += CString::Formatted(L"<flags alarm = \"%d\" prompt = \"%d\" promptype = \"%d\"/>\n", m_iAlarmOn, m_iNoPrompt, m_iPromptType);
  text += L"<fixconditions>\n";
  for (const auto& [merch, alarm] : m_mapMerchAlarms) {
    if (!merch) continue;
    // The C locale's point, whatever the process's.
    text += CString::Formatted(L"<merch code = \"%s\" id = \"%d\" up = \"%.2f\" down = \"%.2f\" trend = \"%.2f\" change = \"%.2f\" "
                               L"etf = \"%.2f\" online = \"%d\"/>\n",
                               EscapeXmlText(merch->m_StrCode).GetString(), merch->m_iMarketId, (double)alarm.m_fUp,
                               (double)alarm.m_fDown, (double)alarm.m_fTrend, (double)alarm.m_fChange, (double)alarm.m_fEtf,
                               alarm.m_iOnline);
  }
  text += L"</fixconditions>\n";
  text += L"<changeconditions>\n";
  for (const auto& formula : m_aFormulars)
    if (formula) text += L"<formulars name = \"" + EscapeXmlText(formula->m_strName) + L"\"/>\n";
  text += L"</changeconditions>\n";
  text += L"</XMLDATA>";
  return text;
}

int CAlarmCenter::SaveAlarms()
{
  const CString path = GetFilePath();
  // Before the login there is no file to write, and the result is 0, the same as for a failed
  // write.
  if (path.IsEmpty()) return 0;
  const std::filesystem::path target = AlarmPathOf(path);
  // An error in creating the folder is not looked at here; it shows in the result of the
  // replacement below.
  std::error_code ignored;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
  return platform::ReplaceFileContents(target, platform::WideToUtf8(BuildAlarmsText().Str())) ? 1 : 0;
}

void CAlarmCenter::StoreLoadedFlags(const TiXmlElement* flags)
{
  m_iAlarmOn = AlarmInt(flags, "alarm", m_iAlarmOn);
  m_iNoPrompt = AlarmInt(flags, "prompt", m_iNoPrompt);
  m_iPromptType = AlarmInt(flags, "promptype", m_iPromptType);
}

int CAlarmCenter::LoadAlarms()
{
  // Settled before m_bLoaded is set, because from then on GetFilePath returns m_StrFilePath and no
  // longer works the path out. A path that was set explicitly is kept.
  if (!m_bPathSet) m_StrFilePath = UserAlarmFilePath();
  m_bLoaded = true;
  m_iAlarmOn = 0;
  m_iNoPrompt = 0;
  // Emptied before the file is read, so a second load replaces the lists and does not merge into
  // them.
  m_mapMerchAlarms.clear();
  m_aFormulars.clear();
  const CString path = GetFilePath();
  int read = 0;
  if (!path.IsEmpty()) {
    const std::filesystem::path file = AlarmPathOf(path);
    std::error_code missing;
    TiXmlDocument doc;
    // A file that does not exist leaves read at 0 without being treated as damaged.
    if (std::filesystem::exists(file, missing)) {
      if (!LoadXmlFileW(doc, path.GetString()) || !doc.RootElement())
        KeepDamagedFileAside(file, nullptr, m_bTellDamaged);  // never written over; the centre starts empty
      else
        read = 1;
    }
    // The root is touched only when read is 1, which is set after the document parsed and has a
    // root element.
    for (const TiXmlElement* e = read ? doc.RootElement()->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
      const std::string name = e->Value() ? e->Value() : "";
      if (name == "flags") {
        StoreLoadedFlags(e);
      } else if (name == "fixconditions") {
        for (const TiXmlElement* m = e->FirstChildElement(); m; m = m->NextSiblingElement()) {
          CMerch* merch = nullptr;
          // Merchandise that is not found is skipped. The map's key is the pointer, so there is
          // nothing to store the condition under, and the next save writes only what the map
          // holds.
          if (!m_pViewData || !m_pViewData->m_MerchManager.FindMerch(AlarmText(m, "code"), AlarmInt(m, "id", 0), merch) || !merch)
            continue;
          T_AlarmCondition alarm;
          alarm.m_fUp = AlarmFloat(m, "up");
          alarm.m_fDown = AlarmFloat(m, "down");
          alarm.m_fTrend = AlarmFloat(m, "trend");
          alarm.m_fChange = AlarmFloat(m, "change");
          alarm.m_fEtf = AlarmFloat(m, "etf");
          // Brought to 0 or 1, because AddMerchAlarm compares with exactly 1. Loading an online
          // alarm does not send it to the cloud again.
          alarm.m_iOnline = AlarmInt(m, "online", 0) != 0 ? 1 : 0;
          m_mapMerchAlarms[merch] = alarm;
        }
      } else if (name == "changeconditions") {
        CFormularLib* lib = CFormularLib::Instance();
        for (const TiXmlElement* f = e->FirstChildElement(); f && lib; f = f->NextSiblingElement()) {
          if (!f->Attribute("name")) continue;
          // Only the name is in the file; the definition comes from the library, and a name it
          // does not find is left out.
          if (auto formula = lib->FindFormular(AlarmText(f, "name"))) m_aFormulars.push_back(formula);
        }
      }
    }
  }
  if (m_iAlarmOn == 1) RegisterWithHub(true);
  // Null asks for all merchandise in the map, so this has to follow the reading above. It also
  // fills the day bars the formulas run on.
  RequestMerchData(nullptr);
  // A missing or damaged file loses none of the alarms the models keep.
  LoadArbitrageAlarms();
  return read;
}

// ---------------------------------------------------------------- edits

void CAlarmCenter::AddMerchAlarm(CMerch* pMerch, const T_AlarmCondition& alarm)
{
  if (!pMerch) return;
  // Replaces an earlier alarm on the same merchandise as a whole, with its m_iSeen and day bars.
  // It must precede RequestMerchData, which stores the bars in the map's entry and skips
  // merchandise that has none.
  m_mapMerchAlarms[pMerch] = alarm;
  RequestMerchData(pMerch);
  NotifyAlarmChanged(pMerch, EACMerchAdd);
  if (alarm.m_iOnline == 1) SendCloudAlarm(pMerch, alarm);
  // Its prices are pushed from now on, not from the hub's next 20-second rebuild.
  if (m_iAlarmOn && m_pViewData) m_pViewData->RebuildPushRegistrations();
}

void CAlarmCenter::ModifyMerchAlarm(CMerch* pMerch, const T_AlarmCondition& alarm)
{
  if (!pMerch) return;
  // The new condition brings its own day bars. If it has none, UpdateMerchKLines copies the cached
  // ones at the next evaluated price. Nothing is requested and no cloud alarm is sent, unlike in
  // AddMerchAlarm.
  m_mapMerchAlarms[pMerch] = alarm;
  NotifyAlarmChanged(pMerch, EACMerchModify);
}

void CAlarmCenter::RemoveMerchAlarm(CMerch* pMerch)
{
  if (!pMerch) return;
  // Listeners are told even when there was no alarm to erase.
  m_mapMerchAlarms.erase(pMerch);
  NotifyAlarmChanged(pMerch, EACMerchDel);
}

void CAlarmCenter::ClearMerchAlarms()
{
  m_mapMerchAlarms.clear();
  NotifyAlarmChanged(nullptr, EACMerchClear);
}

// out is written only when the result is true; otherwise it keeps what the caller put there.
// GetArbitrageAlarm follows the same rule.
bool CAlarmCenter::GetMerchAlarm(CMerch* pMerch, T_AlarmCondition& out) const
{
  if (!pMerch) return false;
  auto it = m_mapMerchAlarms.find(pMerch);
  if (it == m_mapMerchAlarms.end()) return false;
  out = it->second;
  return true;
}

bool CAlarmCenter::GetArbitrageAlarm(const T_Arbitrage* arbitrage, T_AlarmCondition& out) const
{
  if (arbitrage == nullptr) return false;
  auto it = m_mapArbitrageAlarms.find(*arbitrage);
  if (it == m_mapArbitrageAlarms.end()) return false;
  out = it->second;
  return true;
}

void CAlarmCenter::AddAlarmFormular(const std::shared_ptr<CFormularContent>& formula)
{
  // A formula is listed once, compared by address, and adding it again tells nobody.
  if (!formula) return;
  for (const auto& listed : m_aFormulars)
    if (listed.get() == formula.get()) return;
  m_aFormulars.push_back(formula);
  NotifyAlarmChanged(formula.get(), EACFormularAdd);
  // Tests at once instead of waiting for the next price. CheckMerchAlarm looks at the price
  // conditions first, so merchandise already past a bound prompts for that bound here, not for the
  // formula.
  for (auto& entry : m_mapMerchAlarms) CheckMerchAlarm(entry.first);
}

void CAlarmCenter::ModifyAlarmFormular(const std::shared_ptr<CFormularContent>& formula)
{
  if (!formula) return;
  // A formula whose parameters were changed comes back as the library's new definition of the same name.
  for (size_t i = 0; i < m_aFormulars.size(); ++i)
    if (m_aFormulars[i].get() == formula.get() || (m_aFormulars[i] && m_aFormulars[i]->m_strName == formula->m_strName)) {
      // The changed formula moves to the end and is tested last: changing A in A, B, C gives B, C,
      // A. Without a match the list stays as it is, though the listeners are still told.
      m_aFormulars.erase(m_aFormulars.begin() + (long)i);
      m_aFormulars.push_back(formula);
      break;
    }
  NotifyAlarmChanged(formula.get(), EACFormularModify);
  for (auto& entry : m_mapMerchAlarms) CheckMerchAlarm(entry.first);
}

void CAlarmCenter::RemoveAlarmFormular(const CFormularContent* formula)
{
  if (!formula) return;
  // Matched by address alone, unlike in ModifyAlarmFormular: another definition of the same name
  // stays listed.
  for (size_t i = 0; i < m_aFormulars.size(); ++i)
    if (m_aFormulars[i].get() == formula) {
      m_aFormulars.erase(m_aFormulars.begin() + (long)i);
      break;
    }
  NotifyAlarmChanged(const_cast<CFormularContent*>(formula), EACFormularDel);
}

void CAlarmCenter::ClearAlarmFormulars()
{
  m_aFormulars.clear();
  NotifyAlarmChanged(nullptr, EACFormularClear);
}

// ---------------------------------------------------------------- switches

void CAlarmCenter::RegisterWithHub(bool bOn)
{
  // m_bListening keeps the calls paired: the centre is added once however often it is switched on,
  // and removed only if it was added.
  if (!m_pViewData || bOn == m_bListening) return;
  if (bOn) {
    // Set before the centre is added, so the value is in place by the time the hub can look at it.
    m_iAttendType = KAttendPrices;
    m_pViewData->AddViewDataListner(this);
  } else {
    m_pViewData->RemoveViewDataListner(this);
  }
  m_bListening = bOn;
}

void CAlarmCenter::SetAlarmOn(int iOn)
{
  // An unchanged value ends here, without a notification or a save.
  if (iOn == m_iAlarmOn) return;
  m_iAlarmOn = iOn;
  NotifyAlarmChanged(nullptr, iOn ? EACAlarmOn : EACAlarmOff);
  // The rebuild after this is called directly and not through FollowAlarmPushes, which does
  // nothing once alarms are off; switching off has to reach the registrations too.
  RegisterWithHub(iOn != 0);
  // The alarm merchandise's pushes follow the switch at once.
  if (m_pViewData) m_pViewData->RebuildPushRegistrations();
  SaveAlarms();
}

void CAlarmCenter::FollowAlarmPushes()
{
  // The hub registers the alarms' instruments for pushes only while alarms are on; without this a new
  // alarm would wait for the hub's next periodic rebuild of its registrations.
  if (m_pViewData && m_iAlarmOn) m_pViewData->RebuildPushRegistrations();
}

void CAlarmCenter::SetNoPrompt(int iNoPrompt)
{
  // There is no test for an unchanged value, so each call tells the listeners and saves.
  m_iNoPrompt = iNoPrompt;
  NotifyAlarmChanged(nullptr, iNoPrompt ? EACNoPromptSet : EACNoPromptClear);
  SaveAlarms();
}

void CAlarmCenter::SetPromptType(int iType)
{
  // Listeners are not told of the new type; Prompt and PromptsInStatusBar read it when they are
  // called.
  m_iPromptType = iType;
  SaveAlarms();
}

// ---------------------------------------------------------------- listeners

void CAlarmCenter::AddAlarmNotify(CAlarmNotify* notify)
{
  // Null and repeated listeners are refused, so each is told once per event and one removal is
  // enough. LoadArbitrageAlarms relies on this, as it adds the manager on every load.
  if (notify == nullptr) return;
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
    if (m_aNotifies[i] == notify) return;
  m_aNotifies.Add(notify);
}

void CAlarmCenter::RemoveAlarmNotify(CAlarmNotify* notify)
{
  if (notify == nullptr) return;
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i) {
    if (m_aNotifies[i] == notify) {
      m_aNotifies.RemoveAt(i);
      return;
    }
  }
}

// Adapts a status bar sink to the listener interface. Of the changes it passes on only the alarm
// switch; hits on merchandise and on models both arrive as a name and a text. It forwards hits
// whatever the prompt type is.
class CAlarmCenter::CStatusBarListener : public CAlarmNotify
{
public:
  // The pointer is used without a test in the methods below, which AddStatusBarSink allows for by
  // refusing null.
  explicit CStatusBarListener(IStatusBarAlarmSink* pSink) : m_pSink(pSink) {}
  IStatusBarAlarmSink* Sink() const { return m_pSink; }
  void OnAlarmChanged(void*, int type) override
  {
    if (type == EACAlarmOn || type == EACAlarmOff) m_pSink->OnAlarmSwitched();
  }
  void OnMerchAlarm(CMerch* merch, const CString& text) override
  {
    if (merch) m_pSink->OnAlarmHit(CUtilTool::GetMerchName(merch, 0), text);
  }
  void OnArbitrageAlarm(const T_Arbitrage* arbitrage, const CString& text) override
  {
    if (arbitrage) m_pSink->OnAlarmHit(arbitrage->GetName(), text);
  }

private:
  IStatusBarAlarmSink* m_pSink;  // not owned
};

bool CAlarmCenter::PromptsInStatusBar() const
{
  return m_iAlarmOn != 0 && m_iNoPrompt == 0 && m_iPromptType == KPromptStatusBar;
}

void CAlarmCenter::AddStatusBarSink(IStatusBarAlarmSink* pSink)
{
  if (!pSink) return;
  for (const auto& listener : m_aStatusBarListeners)
    if (listener->Sink() == pSink) return;
  // Each adapter is allocated on its own because m_aNotifies keeps its raw address, which must not
  // change when this vector grows.
  m_aStatusBarListeners.push_back(std::make_unique<CStatusBarListener>(pSink));
  AddAlarmNotify(m_aStatusBarListeners.back().get());
}

void CAlarmCenter::RemoveStatusBarSink(IStatusBarAlarmSink* pSink)
{
  for (auto it = m_aStatusBarListeners.begin(); it != m_aStatusBarListeners.end(); ++it)
    if ((*it)->Sink() == pSink) {
      // Has to come before the erase, which destroys the adapter; m_aNotifies would otherwise keep
      // a pointer to a deleted object.
      RemoveAlarmNotify(it->get());
      m_aStatusBarListeners.erase(it);
      return;
    }
}

// What object points at depends on type: a CMerch, a CFormularContent or a T_Arbitrage. It is null
// for the switches and the clearing of a list, and may be null for EACArbitrageDel, so a listener
// must look at type before it casts. The result is the number of listeners told.
int CAlarmCenter::NotifyAlarmChanged(void* object, int type)
{
  int told = 0;
  // A copy: a listener may leave while it is told.
  const CArray<CAlarmNotify*, CAlarmNotify*> listeners = m_aNotifies;
  for (INT_PTR i = 0; i < listeners.GetSize(); ++i)
    if (listeners[i]) {
      listeners[i]->OnAlarmChanged(object, type);
      ++told;
    }
  return told;
}

// ---------------------------------------------------------------- prices

void CAlarmCenter::GetAlarmMerchs(int iKind, CArray<CMerch*, CMerch*>& out) const
{
  // Kind 1 gives the merchandise with alarms of their own, 2 the merchandise of the arbitrage
  // alarms and 0 both. Other values leave out empty.
  out.RemoveAll();
  if (iKind == 0 || iKind == 1)
    for (const auto& entry : m_mapMerchAlarms)
      if (entry.first) out.Add(entry.first);
  if (iKind == 0 || iKind == 2) {
    // Starts with what the first part added, so nothing is listed twice: with an alarm on A and a
    // model that reports A and B, kind 0 gives A, B.
    std::set<CMerch*> listed(out.GetData(), out.GetData() + out.GetSize());
    std::vector<CMerch*> merchs;
    for (const auto& entry : m_mapArbitrageAlarms) {
      entry.first.GetOtherMerchs(merchs, true);
      for (CMerch* merch : merchs)
        if (merch && listed.insert(merch).second) out.Add(merch);
    }
  }
}

// Asks for current prices and then loads the stored day bars into each alarm. Null stands for all
// merchandise with an alarm of its own.
void CAlarmCenter::RequestMerchData(CMerch* pMerch)
{
  if (!m_pViewData) return;
  CArray<CMerch*, CMerch*> merchs;
  if (pMerch)
    merchs.Add(pMerch);
  else
    GetAlarmMerchs(1, merchs);
  if (merchs.GetSize() == 0) return;
  SendPriceRequest(merchs);
  FollowAlarmPushes();
  CAbsOfflineDataManager* offline = m_pViewData->GetOfflineDataManager();
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    auto it = m_mapMerchAlarms.find(merchs[i]);
    // Bars are kept inside the alarm, so merchandise without one has no place for them.
    if (it == m_mapMerchAlarms.end() || !offline) continue;
    CArray<CKLine, CKLine> bars;
    offline->ReadOfflineKLines((long)merchs[i]->m_iMarketId, merchs[i]->m_StrCode, CAbsOfflineDataManager::EKTBDay,
                               CAbsOfflineDataManager::EOKTOfflineData, bars);
    // Emptied first, so a repeated request does not double the series. If the read gave no bars
    // the array stays empty, and UpdateMerchKLines fills it from the cache.
    it->second.m_aKLines.RemoveAll();
    for (INT_PTR b = 0; b < bars.GetSize(); ++b) it->second.m_aKLines.Add(bars[b]);
  }
}

void CAlarmCenter::OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int)
{
  if (!m_pViewData || !price) return;
  CMerch* merch = nullptr;
  if (!m_pViewData->m_MerchManager.FindMerch(price->m_StrCode, price->m_iMarketId, merch) || !merch) return;
  auto it = m_mapMerchAlarms.find(merch);
  if (it != m_mapMerchAlarms.end()) {
    // An answer to a request is passed over once the alarm has seen a price; pushes are evaluated.
    if (serial > 0 && it->second.m_iSeen == 1) return;
    it->second.m_iSeen = 1;
    // Before the check, so that the formulas see the latest cached day bar.
    UpdateMerchKLines(merch);
    CheckMerchAlarm(merch);
  }
  // The merchandise is only noted here, and only once. When A and B of the same model both arrive
  // before OnRealtimePricesApplied, the model is tested once, not twice.
  if (m_iAlarmOn == 0 || m_mapArbitrageAlarms.empty()) return;
  if (std::find(m_aArbitragePending.begin(), m_aArbitragePending.end(), merch) == m_aArbitragePending.end())
    m_aArbitragePending.push_back(merch);
}

void CAlarmCenter::OnRealtimePricesApplied()
{
  if (m_aArbitragePending.empty()) return;
  std::vector<CMerch*> merchs;
  // Swapped out before the check, so merchandise noted while the listeners run goes into a new
  // list and not into the one being walked.
  merchs.swap(m_aArbitragePending);
  CheckArbitrageAlarm(merchs);
}

void CAlarmCenter::UpdateMerchKLines(CMerch* pMerch)
{
  auto it = m_mapMerchAlarms.find(pMerch);
  if (!pMerch || it == m_mapMerchAlarms.end()) return;
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_aKLines.GetSize() == 0) return;
  CArray<CKLine>& kept = it->second.m_aKLines;
  const CKLine& last = node->m_aKLines[node->m_aKLines.GetSize() - 1];
  // With nothing kept yet the whole cached series is taken, its last bar included, and there is
  // nothing to merge.
  if (kept.GetSize() == 0) {
    for (INT_PTR i = 0; i < node->m_aKLines.GetSize(); ++i) kept.Add(node->m_aKLines[i]);
    return;
  }
  // Copies, because TruncateToDay changes its argument. Compared by day, a cached Tuesday bar
  // after a kept Monday bar is appended, and a second Tuesday bar replaces the first with its
  // newer values. A cached bar older than the kept one is ignored.
  CGmtTime cacheDay = last.m_TimeCurrent;
  CGmtTime keptDay = kept[kept.GetSize() - 1].m_TimeCurrent;
  TruncateToDay(cacheDay);
  TruncateToDay(keptDay);
  if (keptDay < cacheDay)
    kept.Add(last);
  else if (keptDay == cacheDay)
    kept[kept.GetSize() - 1] = last;
}

void CAlarmCenter::Prompt()
{
  // Governs the sound alone: the callers tell the listeners of a hit even when this returns early.
  // The status bar type makes no sound here, as its text travels through the listeners.
  if (m_iAlarmOn != 1 || m_iNoPrompt != 0) return;
  if (m_iPromptType == KPromptBeep)
    MessageBeep(MB_ICONWARNING);
  else if (m_iPromptType == KPromptCustomSound)
    PlaySoundFile(GetCustomAlarmSoundPath());
}

// Reports the first condition that holds, in the order upper bound, lower bound, average, rise,
// fall, and turns to the formulas only if none of these does. Earlier hits are not remembered, so
// a condition that stays true prompts again at each evaluated price.
void CAlarmCenter::CheckMerchAlarm(CMerch* pMerch)
{
  if (m_iAlarmOn == 0 || !pMerch || !pMerch->m_pRealtimePrice) return;
  auto it = m_mapMerchAlarms.find(pMerch);
  if (it == m_mapMerchAlarms.end()) return;
  const T_AlarmCondition& alarm = it->second;
  const CRealtimePrice& price = *pMerch->m_pRealtimePrice;
  const float latest = price.m_fPriceNew;
  const float average = price.m_fPriceAvg;
  const float reference = AlarmUsesSettlement(pMerch) ? price.m_fPricePrevBalance : price.m_fPricePrevClose;
  CString text;
  // A latest price of 0 is not compared, since it would meet any positive lower bound. The
  // formulas below are still tried, as they work on the bars.
  if (latest != 0) {
    // Bounds are met on equality, while rise and fall must be exceeded. Both are percentages: from
    // a reference of 50, a latest price of 52 is a rise of 0.04, so m_fChange = 3 (0.03) hits and
    // 5 (0.05) does not. The reference is tested for 0 before each division.
    if (alarm.m_fUp != 0 && latest >= alarm.m_fUp)
      text = L"价位上破";
    else if (alarm.m_fDown != 0 && latest <= alarm.m_fDown)
      text = L"价位下破";
    else if (alarm.m_fTrend == 1 && std::fabs(latest - average) <= 0.003f)
      text = L"分时交叉";
    else if (alarm.m_fChange != 0 && reference != 0 && (latest - reference) / reference > alarm.m_fChange / 100.0f)
      text = L"涨幅";
    else if (alarm.m_fEtf != 0 && reference != 0 && (reference - latest) / reference > alarm.m_fEtf / 100.0f)
      text = L"跌幅";
  }
  if (text.IsEmpty()) {
    // A copy of the list: a listener may edit it while told.
    const std::vector<std::shared_ptr<CFormularContent>> formulas = m_aFormulars;
    const CArray<CKLine> bars = alarm.m_aKLines;
    for (const auto& formula : formulas) {
      if (!formula || bars.GetSize() == 0) continue;
      const auto result = ComputeFormula(formula.get(), &bars, nullptr);
      // Only a formula with exactly one output line can serve as an alarm; one that fails to
      // compute or draws several lines is passed over.
      if (!result || result->lineCount != 1 || result->lines.size() != 1) continue;
      const T_IndexOut& line = result->lines[0];
      if (line.count <= 0 || !line.values) continue;
      // Only the last value counts, and it must be exactly 1: a line ending 0, 1 hits, one ending
      // 1, 0 does not. The first formula that hits gives the text and ends the search.
      if (line.values.get()[line.count - 1] == 1.0f) {
        text = formula->m_strName;
        break;
      }
    }
  }
  if (text.IsEmpty()) return;
  Prompt();
  const CArray<CAlarmNotify*, CAlarmNotify*> listeners = m_aNotifies;
  for (INT_PTR i = 0; i < listeners.GetSize(); ++i)
    if (listeners[i]) listeners[i]->OnMerchAlarm(pMerch, text);
}

// ---------------------------------------------------------------- arbitrage alarms

void CAlarmCenter::SendPriceRequest(const CArray<CMerch*, CMerch*>& merchs)
{
  if (!m_pViewData || merchs.GetSize() == 0) return;
  CMmiReqRealtimePrice req;
  // The first merchandise goes into the request's own fields and the rest into m_aMerchMore: three
  // of them make one plus two. An empty list has no first one and was turned away above.
  req.m_iMarketId = merchs[0]->m_iMarketId;
  req.m_StrCode = merchs[0]->m_StrCode;
  for (INT_PTR i = 1; i < merchs.GetSize(); ++i) req.m_aMerchMore.Add(CMerchKey(merchs[i]->m_iMarketId, merchs[i]->m_StrCode));
  m_pViewData->RequestViewData(&req, -1);
}

CArbitrageManage* CAlarmCenter::ArbitrageManage() const { return m_pArbitrageManage; }

// Gives the model as the manager holds it now, with its present bounds, or the argument itself if
// it is not listed. It is returned by value because the callers pass it to listeners, and the
// manager's list may change while they are told.
T_Arbitrage CAlarmCenter::ListedModel(const T_Arbitrage& arbitrage) const
{
  if (CArbitrageManage* manage = ArbitrageManage()) {
    const CArray<T_Arbitrage>& list = manage->GetArbitrageList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
      if (list[i].IsSameModel(arbitrage)) return list[i];
  }
  return arbitrage;
}

void CAlarmCenter::StoreArbitrageAlarm(const T_Arbitrage& arbitrage, const T_AlarmCondition& alarm)
{
  // The key carries the bounds as the manager writes them into its models.
  T_Arbitrage key(arbitrage);
  key.m_iAlarm = 1;
  key.m_fUp = alarm.m_fUp;
  key.m_fDown = alarm.m_fDown;
  // emplace leaves an existing entry untouched, and assigning through the map would keep the old
  // key with its old bounds. Erasing first replaces key and condition together.
  m_mapArbitrageAlarms.erase(key);
  m_mapArbitrageAlarms.emplace(std::move(key), alarm);
}

void CAlarmCenter::AddArbitrageAlarm(const T_Arbitrage* arbitrage, const T_AlarmCondition& alarm)
{
  if (!arbitrage) return;
  // The manager finds its model by the model as it stands before the new bounds reach it.
  T_Arbitrage told = ListedModel(*arbitrage);
  // Stored before the listeners are told: told still carries the old bounds, and a listener gets
  // the new ones from GetArbitrageAlarm.
  StoreArbitrageAlarm(*arbitrage, alarm);
  RequestArbitrageLegs(*arbitrage);
  NotifyAlarmChanged(&told, EACArbitrageAdd);
}

void CAlarmCenter::ModifyArbitrageAlarm(const T_Arbitrage* arbitrage, const T_AlarmCondition& alarm)
{
  if (!arbitrage) return;
  T_Arbitrage told = ListedModel(*arbitrage);
  StoreArbitrageAlarm(*arbitrage, alarm);
  NotifyAlarmChanged(&told, EACArbitrageModify);
}

void CAlarmCenter::RemoveArbitrageAlarm(const T_Arbitrage* arbitrage)
{
  // Null tells the listeners of a removal without touching the map; OnArbitrageDel uses it for a
  // model that has no alarm.
  if (!arbitrage) {
    NotifyAlarmChanged(nullptr, EACArbitrageDel);
    return;
  }
  T_Arbitrage told = ListedModel(*arbitrage);
  m_mapArbitrageAlarms.erase(*arbitrage);
  NotifyAlarmChanged(&told, EACArbitrageDel);
}

void CAlarmCenter::LoadArbitrageAlarms()
{
  CArbitrageManage* manage = ArbitrageManage();
  if (!manage) return;
  AddAlarmNotify(manage);
  m_mapArbitrageAlarms.clear();
  const CArray<T_Arbitrage>& list = manage->GetArbitrageList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    // Only models marked with an alarm get an entry. They carry just the two bounds, so the other
    // conditions keep their defaults.
    if (list[i].m_iAlarm != 1) continue;
    T_AlarmCondition alarm;
    alarm.m_fUp = list[i].m_fUp;
    alarm.m_fDown = list[i].m_fDown;
    StoreArbitrageAlarm(list[i], alarm);
  }
  RequestArbitrageData();
}

void CAlarmCenter::RequestArbitrageLegs(const T_Arbitrage& arbitrage)
{
  CArray<CMerch*, CMerch*> legs;
  for (CMerch* merch : {arbitrage.m_ArbA.m_pMerch, arbitrage.m_ArbB.m_pMerch, arbitrage.m_ArbC.m_pMerch})
    if (merch) legs.Add(merch);
  // Null legs were left out above; if none remains, the call returns without sending.
  SendPriceRequest(legs);
  FollowAlarmPushes();
}

void CAlarmCenter::RequestArbitrageData()
{
  CArray<CMerch*, CMerch*> merchs;
  GetAlarmMerchs(2, merchs);
  SendPriceRequest(merchs);
  if (merchs.GetSize() > 0) FollowAlarmPushes();
}

// Collects the models the given merchandise belong to, then compares each one's spread with its
// bounds.
void CAlarmCenter::CheckArbitrageAlarm(const std::vector<CMerch*>& merchs)
{
  CArbitrageManage* manage = ArbitrageManage();
  if (m_iAlarmOn == 0 || !manage || m_mapArbitrageAlarms.empty()) return;
  // Copies: a listener may edit the models or the alarms while told.
  std::vector<T_Arbitrage> models;
  for (CMerch* merch : merchs) {
    if (!merch) continue;
    CArray<T_Arbitrage> own;
    // A model can be found through several of its legs, so models takes it only if it is not there
    // yet and it prompts once per call.
    manage->GetArbitragesOfMerch(merch, own);
    for (INT_PTR i = 0; i < own.GetSize(); ++i)
      if (std::find(models.begin(), models.end(), own[i]) == models.end()) models.push_back(own[i]);
  }
  for (const T_Arbitrage& model : models) {
    // Looked up anew for each model, so an alarm that a listener removed during an earlier turn is
    // skipped.
    auto it = m_mapArbitrageAlarms.find(model);
    if (it == m_mapArbitrageAlarms.end()) continue;
    const T_AlarmCondition alarm = it->second;
    const float value = model.GetSpreadPrice(3);
    // Neither value is compared with the bounds; 0 would otherwise meet a lower bound of 5.
    if (value == 0 || value == kArbitrageNoValue) continue;
    CString text;
    if (alarm.m_fUp != 0 && value >= alarm.m_fUp)
      text = L"价位上破";
    else if (alarm.m_fDown != 0 && value <= alarm.m_fDown)
      text = L"价位下破";
    if (text.IsEmpty()) continue;
    Prompt();
    const CArray<CAlarmNotify*, CAlarmNotify*> listeners = m_aNotifies;
    for (INT_PTR l = 0; l < listeners.GetSize(); ++l)
      if (listeners[l]) listeners[l]->OnArbitrageAlarm(&model, text);
  }
}

void CAlarmCenter::OnArbitrageDel(const T_Arbitrage* arbitrage)
{
  auto it = arbitrage ? m_mapArbitrageAlarms.find(*arbitrage) : m_mapArbitrageAlarms.end();
  if (it == m_mapArbitrageAlarms.end()) {
    RemoveArbitrageAlarm(nullptr);
    return;
  }
  // A copy, because the removal erases the entry that it->first lives in, and then still needs the
  // model to tell the listeners.
  const T_Arbitrage held(it->first);
  RemoveArbitrageAlarm(&held);
}

void CAlarmCenter::OnArbitrageModify(const T_Arbitrage* oldArbitrage, const T_Arbitrage* newArbitrage)
{
  if (!newArbitrage) return;
  // The alarm may be stored under the old form of the model or already under the new one. If it is
  // under neither, the model has no alarm and nobody is told.
  auto it = oldArbitrage ? m_mapArbitrageAlarms.find(*oldArbitrage) : m_mapArbitrageAlarms.end();
  if (it == m_mapArbitrageAlarms.end()) it = m_mapArbitrageAlarms.find(*newArbitrage);
  if (it == m_mapArbitrageAlarms.end()) return;
  // The alarm follows its model into the new form, bounds unchanged.
  const T_AlarmCondition alarm = it->second;
  m_mapArbitrageAlarms.erase(it);
  StoreArbitrageAlarm(*newArbitrage, alarm);
  T_Arbitrage told = ListedModel(*newArbitrage);
  NotifyAlarmChanged(&told, EACArbitrageModify);
  // The new form may have other legs, whose prices have not been asked for yet.
  RequestArbitrageLegs(*newArbitrage);
}

// ---------------------------------------------------------------- cloud alarms

void CAlarmCenter::SendCloudAlarm(CMerch* pMerch, const T_AlarmCondition& alarm)
{
  std::string text;
  // A text that cannot be built is not sent; the local alarm stays.
  if (!m_pViewData || !BuildCloudAlarmText(m_pViewData, pMerch, alarm, text)) return;
  CMmiReqMonitor req;
  req.m_uiDataType = 1;
  // The length counts the terminating null, and the same number of bytes is copied below: a text
  // of 10 bytes goes out as 11.
  req.m_uiDataLen = (uint32_t)text.size() + 1;
  req.m_pData.Assign(reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1);
  // Sent by the data manager itself, which reports the serial the answer will carry.
  CAbsDataManager* manager = m_pViewData->GetDataManager();
  if (!manager) return;
  CArray<CMmiReqNode*> nodes;  // the nodes stay the manager's
  // The serial is kept only when the request made exactly one node. Otherwise nothing is
  // remembered, and neither the success nor the failure message appears for it.
  if (manager->RequestData(&req, nodes, CAbsDataManager::ERMRoute, -1) > 0 && nodes.GetSize() == 1 && nodes[0])
    m_setCloudSerials.insert(nodes[0]->m_lSerial);
  nodes.RemoveAll();
}

void CAlarmCenter::OnMonitorAnswer(const CMmiRespMonitor* answer, long serial)
{
  // The erase both asks and forgets: a serial the centre did not send removes nothing and is
  // ignored, and a second answer to the same request shows no second message.
  if (!answer || m_setCloudSerials.erase(serial) == 0) return;
  if (answer->m_uiDataType == 1) MessageBox(nullptr, L"云预警添加成功.", nullptr, MB_ICONINFORMATION);
}

void CAlarmCenter::OnMonitorError(const CMmiRespError* answer, long serial)
{
  // The link names the failed request's type only when it knows it; the serial is the centre's own.
  if (!answer || (answer->m_eReqType != ECTReqMonitor && answer->m_eReqType != ECTCount)) return;
  // Comes after the type test, so an error of another request type does not use up a serial that
  // still waits for its answer.
  if (m_setCloudSerials.erase(serial) == 0) return;
  MessageBox(nullptr, L"云预警添加失败！", L"错误", MB_ICONERROR);
}
