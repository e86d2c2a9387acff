#pragma once
// CAlarmCenter: watches the live prices of the instruments and arbitrage models the user set alarms on
// and tells its CAlarmNotify listeners, and the status bar as an IStatusBarAlarms. One per data hub. Runs on the UI
// thread.
//
// Instrument alarms (break prices, rise and fall percentages, the time-sharing cross, the cloud flag), the
// alarm formulas and the prompt settings live in the user's "alarms.xml"; arbitrage alarms in the models.
// While alarms are on the centre is a hub listener of the real-time prices: every evaluated price of an
// alarm instrument runs the tests in order (upper break, lower break, cross of the average, rise, fall, the
// formulas) and the first that holds is announced, at every evaluated price while it holds. The first price
// of an alarm is always evaluated; after it, prices answering a request are passed over for it.
//
// "alarms.xml" is never lost: a missing file loads as empty, a file that does not parse is kept aside
// (DamagedFile.h) and the centre starts as for a missing file; every save replaces the file whole. Codes
// and formula names are written escaped.
//
// A formula hits when the last value of its single line is exactly 1.0, as the screening centre judges.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "controls/statusbar/StatusBarAlarms.h"
#include "features/alarms/AlarmNotify.h"
#include "features/alarms/ArbitrageManage.h"
#include "hub/ViewDataListner.h"
#include "platform/core/Array.h"

class CFormularContent;
class CMerch;
class CMmiRespError;
class CMmiRespMonitor;
class CViewData;

// Orders arbitrage alarms by their models whatever the models' own alarm fields: a model and a copy of it
// with other bounds are one key.
struct CArbitrageModelLess
{
  bool operator()(const T_Arbitrage& a, const T_Arbitrage& b) const { return !a.IsSameModel(b) && a < b; }
};
typedef std::map<T_Arbitrage, T_AlarmCondition, CArbitrageModelLess> CArbitrageAlarmMap;

class CAlarmCenter : public CViewDataListner, public CArbitrageNotify, public IStatusBarAlarms
{
public:
  // How a hit is prompted.
  enum
  {
    KPromptNone = 0,
    KPromptBeep = 1,
    KPromptCustomSound = 2,
    KPromptPopUp = 3,
    KPromptStatusBar = 4,
  };
  // The real-time price request type the centre attends to.
  static constexpr int KAttendPrices = 16;

  explicit CAlarmCenter(CViewData* viewData);
  virtual ~CAlarmCenter();

  // ---- the file ----
  // 1 when the file was read; 0 when it is missing, damaged (kept aside) or the path is empty. The
  // arbitrage alarms are loaded in every case.
  int LoadAlarms();
  // 1 when written; 0 for an empty path or a failed write (the old file stays then).
  int SaveAlarms();
  // The file's text as the writer makes it.
  CString BuildAlarmsText() const;
  // The file's place; until set, the logged-in user's "alarms.xml" (none before the login), fixed when loaded.
  void SetFilePath(const CString& StrPath) { m_StrFilePath = StrPath; m_bPathSet = true; }
  CString GetFilePath() const;
  // Whether a damaged file is reported in a message box (tests turn it off).
  void SetTellDamaged(bool bTell) { m_bTellDamaged = bTell; }

  // ---- instrument alarms (none saves; the dialogs save after each edit) ----
  void AddMerchAlarm(CMerch* pMerch, const T_AlarmCondition& alarm);
  void ModifyMerchAlarm(CMerch* pMerch, const T_AlarmCondition& alarm);
  void RemoveMerchAlarm(CMerch* pMerch);
  void ClearMerchAlarms();
  bool GetMerchAlarm(CMerch* pMerch, T_AlarmCondition& out) const;
  void GetMerchAlarms(std::map<CMerch*, T_AlarmCondition>& out) const { out = m_mapMerchAlarms; }

  // ---- arbitrage alarms ----
  // False when arbitrage is null or no arbitrage alarm is held for it; else true and a copy in out.
  bool GetArbitrageAlarm(const T_Arbitrage* arbitrage, T_AlarmCondition& out) const;
  // The alarms are held under copies of their models and matched by model (IsSameModel), so no key points
  // into the manager's list. The object the change types carry is the manager's model as it stands when
  // told (a copy of it), else the centre's own copy. None saves.
  void AddArbitrageAlarm(const T_Arbitrage* arbitrage, const T_AlarmCondition& alarm);
  void ModifyArbitrageAlarm(const T_Arbitrage* arbitrage, const T_AlarmCondition& alarm);
  // Null or absent: nothing is removed and type 6 is announced without an object.
  void RemoveArbitrageAlarm(const T_Arbitrage* arbitrage);
  void GetArbitrageAlarms(CArbitrageAlarmMap& out) const { out = m_mapArbitrageAlarms; }
  // Registers the arbitrage manager as a listener and takes the alarms of its models whose alarm flag is 1.
  void LoadArbitrageAlarms();
  // The spreads of the alarm models that use any of the instruments against their bounds, each model once. A
  // spread without a value (a leg unpriced) is passed over like 0.
  void CheckArbitrageAlarm(const std::vector<CMerch*>& merchs);
  void RequestArbitrageLegs(const T_Arbitrage& arbitrage);
  void RequestArbitrageData();

  // CArbitrageNotify: a removed model takes its alarm along; an edited one keeps it under its new form.
  void OnArbitrageAdd(const T_Arbitrage*) override {}
  void OnArbitrageDel(const T_Arbitrage* arbitrage) override;
  void OnArbitrageModify(const T_Arbitrage* oldArbitrage, const T_Arbitrage* newArbitrage) override;

  // ---- alarm formulas (the library's shared definitions, kept while listed) ----
  void AddAlarmFormular(const std::shared_ptr<CFormularContent>& formula);
  void ModifyAlarmFormular(const std::shared_ptr<CFormularContent>& formula);
  void RemoveAlarmFormular(const CFormularContent* formula);
  void ClearAlarmFormulars();
  void GetAlarmFormulars(std::vector<std::shared_ptr<CFormularContent>>& out) const { out = m_aFormulars; }

  // ---- switches (each saves) ----
  void SetAlarmOn(int iOn);
  int IsAlarmOn() const { return m_iAlarmOn; }
  void SetNoPrompt(int iNoPrompt);
  int IsNoPrompt() const { return m_iNoPrompt; }
  void SetPromptType(int iType);
  int GetPromptType() const { return m_iPromptType; }

  // ---- listeners ----
  // Appends unless null or already present; removes the first occurrence.
  void AddAlarmNotify(CAlarmNotify* notify);
  void RemoveAlarmNotify(CAlarmNotify* notify);
  // OnAlarmChanged on every listener; the number of listeners told.
  int NotifyAlarmChanged(void* object, int type);

  // ---- the status bar (IStatusBarAlarms) ----
  // Each sink is a listener through an adapter the centre owns: it hears the on and off switches and the hits,
  // an instrument named as the bar names it (CUtilTool::GetMerchName kind 0), a model by its name.
  bool IsAlarmSwitchedOn() const override { return m_iAlarmOn != 0; }
  bool PromptsInStatusBar() const override;
  void AddStatusBarSink(IStatusBarAlarmSink* pSink) override;
  void RemoveStatusBarSink(IStatusBarAlarmSink* pSink) override;

  // ---- for the hub ----
  // Kind 1 the instruments of the instrument alarms, 2 those of the arbitrage alarms' models, 0 both.
  void GetAlarmMerchs(int iKind, CArray<CMerch*, CMerch*>& out) const;
  // A price evaluates the instrument's alarm at once; the models using it wait for the end of the message
  // (OnRealtimePricesApplied), so that a message carrying several legs of a model gives one spread of all
  // their new prices, not one per leg with the others' old ones.
  void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int commId) override;
  void OnRealtimePricesApplied() override;

  // ---- cloud alarms ----
  // Adding an alarm with its cloud flag sends its text to the server (a monitor request, operation 1); the
  // hub hands back every monitor answer and every error answer with the serial of the request answered. Only
  // the answers to the centre's own cloud requests are shown, each once: success, or the refusal of a 2030.
  void OnMonitorAnswer(const CMmiRespMonitor* answer, long serial);
  void OnMonitorError(const CMmiRespError* answer, long serial);
  // The serials of the cloud requests still waiting for their answer.
  const std::set<long>& GetPendingCloudSerials() const { return m_setCloudSerials; }

  // ---- steps, public for the hub's tests ----
  void CheckMerchAlarm(CMerch* pMerch);
  void UpdateMerchKLines(CMerch* pMerch);
  void RequestMerchData(CMerch* pMerch);

protected:
  void Prompt();
  void StoreLoadedFlags(const class TiXmlElement* flags);
  void RegisterWithHub(bool bOn);
  // With alarms on, the hub's push registrations rebuilt so that they take in the alarms' instruments now.
  void FollowAlarmPushes();
  // The manager the centre follows: the one it registered with, else the program's.
  CArbitrageManage* ArbitrageManage() const;
  // A copy of the manager's model equal to arbitrage (by model), else of arbitrage itself.
  T_Arbitrage ListedModel(const T_Arbitrage& arbitrage) const;
  void StoreArbitrageAlarm(const T_Arbitrage& arbitrage, const T_AlarmCondition& alarm);
  // One real-time price request for merchs (the first's key, the others in the list); none when empty.
  void SendPriceRequest(const CArray<CMerch*, CMerch*>& merchs);

  CViewData* m_pViewData = nullptr;  // not owned
  CArray<CAlarmNotify*, CAlarmNotify*> m_aNotifies;  // registration order; not owned
  class CStatusBarListener;
  std::vector<std::unique_ptr<CStatusBarListener>> m_aStatusBarListeners;  // each also in m_aNotifies
  std::map<CMerch*, T_AlarmCondition> m_mapMerchAlarms;  // instruments of the hub's model
  std::vector<std::shared_ptr<CFormularContent>> m_aFormulars;  // evaluation order
  // Copies of the models, their alarm fields those of the alarm.
  CArbitrageAlarmMap m_mapArbitrageAlarms;
  // Instruments of the current price message whose models are still to be evaluated.
  std::vector<CMerch*> m_aArbitragePending;
  CArbitrageManage* m_pArbitrageManage = nullptr;  // registered with at construction; not owned
  int m_iAlarmOn = 0;
  int m_iNoPrompt = 0;
  int m_iPromptType = KPromptPopUp;
  CString m_StrFilePath;
  bool m_bPathSet = false;
  bool m_bTellDamaged = true;
  bool m_bListening = false;
  bool m_bLoaded = false;
  void SendCloudAlarm(CMerch* pMerch, const T_AlarmCondition& alarm);
  std::set<long> m_setCloudSerials;
};
