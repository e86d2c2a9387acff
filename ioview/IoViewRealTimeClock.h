#pragma once
// CIoViewRealTimeClock: the hub's server time in large type filling the view, as the machine's local time
// or as standard time (UTC), as a time of day or as date and time. It asks for no market data; the
// merchandise it is given only goes on to the linked single-merchandise quote view.
//
// The server time is the exchanges' clock (UTC+8) read as UTC (model/GmtTime.h), so standard time is the
// server time less eight hours, and local time is that instant in the machine's zone by the C library's
// zone rules (daylight saving and half-hour zones included).
//
// UI thread.

#include "ioview/IoViewBase.h"
#include "model/GmtTime.h"

class CIoViewRealTimeClock : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewRealTimeClock)

public:
  CIoViewRealTimeClock();

  // Time modes and formats.
  enum { EModeLocal = 0, EModeStandard = 1 };
  enum { EFormatTime = 0, EFormatDateTime = 1 };

  // The text of a server time (the market's clock; the machine's clock on that scale while it is 0) in a mode
  // and format: local time is the market's, standard time Greenwich.
  static CString FormatServerTime(CGmtTime tServer, int iMode, int iFormat);
  // The font height of a text in a client area: 0 for an empty text, else the smaller of the width per
  // character × 4/3 and the height, at most 150.
  static int ClockFontHeight(const CString& StrText, int iWidth, int iHeight);

  int GetTimeMode() const { return m_iTimeMode; }
  int GetTimeFormat() const { return m_iFormat; }
  const CString& GetClockText() const { return m_StrText; }
  // Computes the text from the hub's server time (the machine's local time without a hub).
  void UpdateClockText();
  // The rectangle the text was last drawn into (client coordinates); empty before.
  const CRect& GetTextRect() const { return m_rectText; }

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void LockRedraw() override;
  void UnLockRedraw() override;

  void ForceRequestViewData() override { RequestViewData(); }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override {}
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}

  // The context menu at a screen point (menu 689).
  void ShowClockMenu(CPoint ptScreen);

private:
  void DrawClock(CDC* pDC);

  CString m_StrText;
  int m_iTimeMode = EModeLocal;
  int m_iFormat = EFormatTime;
  BOOL m_bLockRedraw = FALSE;
  CRect m_rectText;
};

constexpr UINT_PTR KTimerIdRealTimeClock = 10119;
constexpr UINT KTimerPeriodRealTimeClock = 1000;
constexpr UINT KClockCmdStandard = 47031, KClockCmdLocal = 47032, KClockCmdTime = 47034, KClockCmdDateTime = 47035;

// Menu 689, the clock's context menu; registered once per process.
void RegisterMenuResource689();
