#pragma once
// CIoViewReportSelect: the quote report showing the quote server's stock screening ("条件选股"). It is a
// CIoViewReport in every other respect (columns, sorting, paging, cells, page element) and shows one tab, the
// screening block of kind 3, whose rows it fills itself.
//
// What is screened is kept by the stock-select manager (CStockSelectManager; the feature bar's menus 264 and
// 267 and the frame's screening tools change it). Its current kind is the mode:
// - mode 0, condition screening: the type bits of kind 0 give one flag value (the OR of each set type's
//   value); the report asks for the merchandise meeting it (plug-in 1014) and registers for its pushes
//   (1034); the rows are the answer's merchandise. A registration for other flags is cancelled (1042) when
//   the flags change, when the mode becomes 1 and when the report goes, so the server stops pushing results
//   nobody shows.
// - mode 1, ranked screening: the sort flags 1, 2 and 4 of kind 1 choose the sort kinds 125, 126 and 127;
//   the report asks for the first 15 of each over all merchandise (1004) and shows the rising merchandise
//   present in every list, at most four of each list.
// Every request cycle forgets the answers of the one before, so a late answer of an earlier cycle is dropped.
// The screening is asked for again at every manager change, every two minutes (timer 7842) and on every
// reconnect.
//
// The report has no record of its own: its page element is "IoViewReportSelect" (the table of views without a
// record), so a page holding it comes back as a screening report.
//
// Runs on the UI thread.

#include <map>
#include <vector>

#include "features/screening/StockSelectManager.h"
#include "ioview/report/IoViewReport.h"
#include "model/MmiCommPlugIn.h"


constexpr UINT_PTR KTimerIdSelectRefresh = 7842;
constexpr UINT KTimerPeriodSelectRefresh = 120000;
constexpr int KSelectSortCount = 15;  // the length of each mode-1 list asked for
constexpr int KSelectSortKeep = 4;    // the rising merchandise kept of each list

class CIoViewReportSelect : public CIoViewReport, public CStockSelectTypeChanged
{
  DECLARE_DYNCREATE(CIoViewReportSelect)

public:
  CIoViewReportSelect();
  ~CIoViewReportSelect() override;

  // The request flags of a set of kind-0 type bits (every type whose bit is set ORs its value in).
  static int GetChooseFlags(int iTypeBits);
  // The sort kinds of a set of kind-1 sort flags (1, 2, 4 → 125, 126, 127).
  static std::vector<int> GetSortKinds(int iSortFlags);
  // The manager's state: the mode, the type bits of mode 0, the sort flags of mode 1.
  int GetSelectMode() const;
  int GetSelectType() const;
  int GetSortFlags() const;

  void ShowSelectTab();
  BOOL IsSelectTabCurrent() const;
  void SetSelectRows(const CArray<CMerch*, CMerch*>& aMerchs);
  void SetChooseResult(int iFlags, const CArray<CMerch*, CMerch*>& aMerchs);
  // A screening answer or push (plug-in 1015 or 1035).
  void OnChooseAnswer(const CMmiRespChooseStock& answer);
  // A ranking answer (plug-in 1005).
  void OnSortAnswer(const CMmiRespMerchSort& answer);
  void RecalcSortList(int iKind);
  // Attends the list (price kind 8, with the finance file 9) and asks what is wanted for it.
  void AttendAndRequest(const CArray<CMerch*, CMerch*>& aMerchs, BOOL bRequestPrices, BOOL bPublicFile,
                        BOOL bIndexData);

  // The state of the present request cycle (tests and tracing).
  const std::vector<int>& GetRequestedFlags() const { return m_aRequestedFlags; }
  const std::vector<int>& GetRequestedSortKinds() const { return m_aRequestedSorts; }
  const std::map<int, std::vector<CMerch*>>& GetSortResults() const { return m_mapSortResults; }
  const CMmiReqChooseStock& GetChooseRequest() const { return m_reqChoose; }
  // Screening answers and pushes taken since creation.
  int GetChooseAnswerCount() const { return m_iChooseAnswers; }

  // ---- the view contract ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void RequestViewData() override;
  void ForceRequestViewData() override;
  void OnIoViewActive() override;
  BOOL ReadExtraXml(TiXmlElement* pElement) override;
  CString GetExtraXml() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  bool IsPluginPushAttended() override { return true; }
  void OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer) override;
  void UpdateAttendMerchs() override;
  void OnSelectTypeChanged() override;
  void OnDestroy() override;

  // The flag value whose pushes are registered with the server, -1 for none.
  int GetRegisteredPushFlags() const { return m_iPushFlags; }

private:
  // The rows: the merchandise of the first list present in every list, in its order.
  void ShowIntersection(const std::vector<const std::vector<CMerch*>*>& aLists);
  bool IsResultComplete() const;
  // Cancels the registered screening push, if any.
  void CancelChoosePush();

  int m_bActivating = 0;
  int m_iChooseAnswers = 0;
  int m_iPushFlags = -1;
  CMmiReqChooseStock m_reqChoose;
  CMmiReqPushPlugInChooseStock m_reqPushChoose;
  std::vector<int> m_aRequestedSorts;                 // mode 1: the kinds asked for
  std::map<int, std::vector<CMerch*>> m_mapSortResults;  // mode 1: kind + 1000 -> list
  std::vector<int> m_aRequestedFlags;                 // mode 0: the flag values asked for
  std::map<int, std::vector<CMerch*>> m_mapChooseResults;  // mode 0: flag value -> list
};
