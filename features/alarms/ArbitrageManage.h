#pragma once
// CArbitrageManage: the user's arbitrage models, kept in "Arbitrage.xml" in the user's configuration folder,
// with the index from every instrument to the models that use it and the CArbitrageNotify listeners. Keeps
// the models' alarm fields in step with the alarm centre. One per program (Instance). UI thread only.

#include <map>
#include <memory>
#include <set>

#include "features/alarms/AlarmNotify.h"
#include "features/alarms/Arbitrage.h"
#include "platform/core/Array.h"

class CAlarmCenter;
class CViewData;

class CArbitrageNotify
{
public:
  virtual void OnArbitrageAdd(const T_Arbitrage* arbitrage) = 0;
  virtual void OnArbitrageDel(const T_Arbitrage* arbitrage) = 0;
  virtual void OnArbitrageModify(const T_Arbitrage* oldArbitrage, const T_Arbitrage* newArbitrage) = 0;

protected:
  ~CArbitrageNotify() = default;
};

class CArbitrageManage : public CAlarmNotify
{
public:
  // The one manager; the first call creates it and loads the file.
  static CArbitrageManage& Instance();

  explicit CArbitrageManage(CViewData* viewData);
  virtual ~CArbitrageManage();

  // Reads the file; 1 when it was read. A read made before the hub exists resolves nothing and does not
  // count as a load. Model elements naming instruments the hub does not know are kept as they were read
  // and written back behind the models, so a contract the markets do not list yet is not lost.
  int LoadArbitrages();
  int SaveArbitrages();
  int IsLoaded() const { return m_iLoaded; }

  void AddArbitrage(const T_Arbitrage& arbitrage);
  // Both match the list's model whatever its alarm fields; the replacement keeps the list model's alarm.
  void DelArbitrage(const T_Arbitrage& arbitrage);
  void ModifyArbitrage(const T_Arbitrage& oldArbitrage, const T_Arbitrage& newArbitrage);

  void AddArbitrageNotify(CArbitrageNotify* notify);
  void RemoveArbitrageNotify(CArbitrageNotify* notify);

  CArray<T_Arbitrage>& GetArbitrageList() { return m_aArbitrages; }
  void GetAllArbitrages(CArray<T_Arbitrage>& out) const;
  void GetAllMerchs(CArray<CMerch*, CMerch*>& out) const;
  void GetArbitragesOfMerch(CMerch* merch, CArray<T_Arbitrage>& out) const;
  void GetArbitrageSetOfMerch(CMerch* merch, std::set<T_Arbitrage>& out) const;

  // CAlarmNotify: types 4 to 6 copy the alarm centre's bounds into the equal models.
  void OnAlarmChanged(void* object, int type) override;
  void OnMerchAlarm(CMerch* merch, const CString& text) override {}
  void OnArbitrageAlarm(const T_Arbitrage* arbitrage, const CString& text) override {}

  // The alarm centre whose arbitrage alarms the models follow (the hub's; not owned).
  void SetAlarmCenter(CAlarmCenter* center) { m_pAlarmCenter = center; }
  // Tests point the manager at a hub and a file of their own, and turn the damaged-file box off.
  void SetViewData(CViewData* viewData) { m_pViewData = viewData; }
  void SetFilePath(const CString& path) { m_StrFilePath = path; }
  void SetTellDamagedFile(bool tell) { m_bTellDamaged = tell; }
  // The set file, else the file the last load read, else the logged-in user's (empty before the login).
  CString GetFilePath() const;
  // The raw texts of the model elements that did not resolve at the last load.
  const std::vector<CString>& GetUnresolvedElements() const { return m_aUnresolved; }

  // The instance Instance() answers; tests put one of their own in for their length (null: the default).
  static void SetInstanceForTests(CArbitrageManage* manage);

private:
  void RebuildIndex();
  void NotifyAll(void (CArbitrageNotify::*call)(const T_Arbitrage*), const T_Arbitrage& arbitrage);
  // The model's legs, type and decimals, whatever its alarm fields: the alarm centre changes those on its own, and
  // matched with them a removal or an edit made meanwhile would do nothing after the dialog said OK (a failure
  // reported as success).
  int FindSameModel(const T_Arbitrage& arbitrage) const;
  CViewData* CurrentViewData() const;

  int m_iLoaded = 0;
  CViewData* m_pViewData = nullptr;  // not owned
  CArray<CArbitrageNotify*, CArbitrageNotify*> m_aNotifies;  // not owned
  CArray<T_Arbitrage> m_aArbitrages;
  std::set<CMerch*> m_setMerchs;
  std::map<CMerch*, std::set<T_Arbitrage>> m_mapMerchArbitrages;
  // Models the last load could not resolve (an instrument the market lists no longer), written back as read:
  // dropped, a save would delete the user's model for good (lost data).
  std::vector<CString> m_aUnresolved;
  CAlarmCenter* m_pAlarmCenter = nullptr;  // not owned
  CString m_StrFilePath;  // empty: the user's configuration folder
  CString m_StrLoadedPath;  // the user's file the last load read (or would have), where the saves go
  bool m_bTellDamaged = true;
};

// A view's registration as an arbitrage notify: added once its window exists, given back at most once (on
// destroying the window or, at the latest, with the view).
class CArbitrageNotifyRegistration
{
public:
  CArbitrageNotifyRegistration() = default;
  CArbitrageNotifyRegistration(const CArbitrageNotifyRegistration&) = delete;
  CArbitrageNotifyRegistration& operator=(const CArbitrageNotifyRegistration&) = delete;
  ~CArbitrageNotifyRegistration() { Remove(); }
  void Add(CArbitrageNotify* notify)
  {
    if (m_pNotify || !notify) return;
    CArbitrageManage::Instance().AddArbitrageNotify(notify);
    m_pNotify = notify;
  }
  void Remove()
  {
    if (!m_pNotify) return;
    CArbitrageManage::Instance().RemoveArbitrageNotify(m_pNotify);
    m_pNotify = nullptr;
  }

private:
  CArbitrageNotify* m_pNotify = nullptr;
};
