#pragma once
// CDlgKLineInteval "区间统计": the figures of a range of K-line bars: first and last time, count, open, high, low,
// close, volume, amount, volume-weighted average price, change, amplitude and turnover. For day-based and longer
// periods two date pickers move the range: the bars are rebuilt from the merchandise's cached bars with the
// period's combiner and the owner shows and marks the new range. "阶段排行" and "板块排行" lead on to the period
// and block rankings through the main frame. Closing the dialog clears the owner's range marks.
//
// Units: K-line volumes count units of the market's volume scale (lots of 100 shares on the mainland markets,
// shares or contracts elsewhere; KLineVolumeScale), amounts are money and circulating shares count shares. The
// weighted average is amount / (volume x scale) and the turnover volume x scale / circulating shares x 100 %.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "model/GmtTime.h"
#include "model/KLine.h"
#include "platform/core/Array.h"
#include "platform/core/Time.h"
#include "platform/gui/Button.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CMerch;

// What the dialog asks of the chart whose range it shows.
class IKLineIntervalOwner
{
public:
  // Widens the chart's window until both bars show and marks them.
  virtual void ShowTimeRange(CGmtTime first, CGmtTime last) = 0;
  // Both range marks off, then a redraw.
  virtual void ClearIntervalMarks() = 0;

protected:
  ~IKLineIntervalOwner() = default;
};

// Shares (or contracts) per unit of K-line volume for a merchandise's market; 1 when unknown.
int KLineVolumeScale(const CMerch* pMerch);

class CDlgKLineInteval : public CDialogEx
{
public:
  enum
  {
    IDD = 525,
    IDC_PHASE_SORT = 1129,
    IDC_END_TEXT = 1212,
    IDC_OPEN = 1213,
    IDC_HIGH = 1214,
    IDC_LOW = 1215,
    IDC_CLOSE = 1216,
    IDC_VOLUME = 1217,
    IDC_AMOUNT = 1218,
    IDC_AVERAGE = 1219,
    IDC_CHANGE = 1220,
    IDC_AMPLITUDE = 1221,
    IDC_TURNOVER = 1222,
    IDC_BLOCK_SORT = 1312,
    IDC_START_PICKER = 1348,
    IDC_END_PICKER = 1350,
    IDC_START_TEXT = 1378,
    IDC_COUNT = 1379,
  };
  enum
  {
    KFieldFirst,
    KFieldLast,
    KFieldOpen,
    KFieldHigh,
    KFieldLow,
    KFieldClose,
    KFieldVolume,
    KFieldAmount,
    KFieldAverage,
    KFieldChange,
    KFieldAmplitude,
    KFieldTurnover,
    KFieldCount,
    KFields
  };

  explicit CDlgKLineInteval(CWnd* pParent = nullptr);
  ~CDlgKLineInteval() override;

  void SetData(IKLineIntervalOwner* pOwner, CMerch* pMerch, int iInterval, int iUserPeriod, float fCircShares,
               float fPrevClose, const CArray<CKLine>& aBars);

  BOOL OnInitDialog() override;
  void OnDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The figures from the bars held (nothing filled without bars).
  void Compute();
  // A picker moved (start or end): the range is rebuilt from the cached bars.
  void OnDateChanged(bool bStart);
  static bool IsIntradayInterval(int iInterval) { return iInterval == 0 || (iInterval >= 2 && iInterval <= 7); }

  const CString& GetField(int i) const { return m_aTexts[i]; }
  const CArray<CKLine>& GetBars() const { return m_aBars; }
  float GetPrevClose() const { return m_fPrevClose; }

  CDateTimeCtrl m_StartPicker;
  CDateTimeCtrl m_EndPicker;
  CEdit m_aEdits[KFields];

private:
  void ShowTexts();
  static CTime BarDateToPicker(CGmtTime t);
  static CGmtTime PickerToBarDate(const CTime& t);

  IKLineIntervalOwner* m_pOwner = nullptr;
  CMerch* m_pMerch = nullptr;
  int m_iInterval = 13;
  int m_iUserPeriod = 1;
  float m_fCircShares = 0.0f;
  float m_fPrevClose = 0.0f;
  float m_fAverage = 0.0f;
  CArray<CKLine> m_aBars;
  CString m_aTexts[KFields];
  CTime m_StartDate;
  CTime m_EndDate;

  CStatic m_aLabels[KFields];
  CButton m_PhaseSort;
  CButton m_BlockSort;
  CButton m_Close;
};
