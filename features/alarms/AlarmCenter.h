#pragma once
// CAlarmCenter: watches the live prices of the instruments and arbitrage models the user set alarms on
// and tells its CAlarmNotify listeners. One per data hub. Runs on the UI thread.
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
#include <vector>

#include "features/alarms/AlarmNotify.h"
#include "hub/ViewDataListner.h"
#include "platform/core/Array.h"

class CFormularContent;
class CMerch;
class CViewData;

class CAlarmCenter : public CViewDataListner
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
  // The file's place; the user's "alarms.xml" until set.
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

  // ---- for the hub ----
  // Kind 1 the instruments of the instrument alarms, 2 those of the arbitrage alarms' models, 0 both.
  void GetAlarmMerchs(int iKind, CArray<CMerch*, CMerch*>& out) const;
  void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int commId) override;

  // ---- steps, public for the hub's tests ----
  void CheckMerchAlarm(CMerch* pMerch);
  void UpdateMerchKLines(CMerch* pMerch);
  void RequestMerchData(CMerch* pMerch);

protected:
  void Prompt();
  void StoreLoadedFlags(const class TiXmlElement* flags);
  void RegisterWithHub(bool bOn);

  CViewData* m_pViewData = nullptr;  // not owned
  CArray<CAlarmNotify*, CAlarmNotify*> m_aNotifies;  // registration order; not owned
  std::map<CMerch*, T_AlarmCondition> m_mapMerchAlarms;  // instruments of the hub's model
  std::vector<std::shared_ptr<CFormularContent>> m_aFormulars;  // evaluation order
  // Keys point into the arbitrage manager's model list.
  std::map<const T_Arbitrage*, T_AlarmCondition> m_mapArbitrageAlarms;
  int m_iAlarmOn = 0;
  int m_iNoPrompt = 0;
  int m_iPromptType = KPromptPopUp;
  CString m_StrFilePath;
  bool m_bPathSet = false;
  bool m_bTellDamaged = true;
  bool m_bListening = false;
  bool m_bLoaded = false;
};
