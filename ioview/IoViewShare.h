#pragma once
// The helpers every view shares, above all the chart views: K-line interval kinds with their texts, flag
// bits and request mapping; date, weekday and axis texts; conversions between K-line, tick and chart-node
// records; binary searches over time-ordered arrays; request descriptions for the trace; round axis steps;
// the redraw lock; the up and down arrows.
//
// Time texts read the UTC fields of CGmtTime, the scale on which the model holds market clock readings,
// so tips, titles and axes agree and no text depends on the machine's time zone.
//
// UI thread; nothing here keeps state except the arrow pictures (made once) and the debug counter.

#include <vector>

#include "chart/NodeData.h"
#include "model/GmtTime.h"
#include "model/KLine.h"
#include "model/MerchKLineNode.h"
#include "model/Tick.h"
#include "platform/core/Array.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"

class CDC;
class CMmiReqMerchKLine;
class CMmiReqMerchTimeSales;
class CWnd;

// K-line interval kinds of a chart.
enum E_NodeTimeInterval : int
{
  ENTIMinute = 0,
  ENTIDay = 1,
  ENTIMinute5 = 2,
  ENTIMinute10 = 3,
  ENTIMinute15 = 4,
  ENTIMinute30 = 5,
  ENTIMinute60 = 6,
  ENTIMinuteUser = 7,
  ENTIDayUser = 8,
  ENTIWeek = 9,
  ENTIMonth = 10,
  ENTIQuarter = 11,
  ENTIYear = 12,
  ENTICount = 13,
};

// ---- interval kinds ----
// The kind's flag bit (kinds 3 and 4 share 0x8; outside 0..12: 0x1).
int GetTimeIntervalFlag(int iKind);
// The kind's display text (kind 7 with the minute count, kind 8 with the day count); empty outside 0..12.
CString TimeInterval2String(int iKind, int iUserMinutes, int iUserDays);
// The kind the bars are built from, the request base and the multiple; false for a kind outside 0..12,
// kind 7 without minutes or kind 8 without days.
bool GetTimeIntervalInfo(int iUserMinutes, int iUserDays, int iKind, int& iBuiltFromKind,
                         E_KLineTypeBase& eRequestBase, int& iMultiple);
// "EKTBMinute", "EKTBDay", "EKTB5Min", "EKTBHour", "EKTBMonth"; empty for others.
CString GetKLineTypeBaseName(int iRequestBase);

// ---- time texts ----
// The weekday text (日, 一 … 六, Sunday first); empty for a time before 1970.
CString GetWeekDayString(CGmtTime time);
// Date and clock texts of a bar ("-" for a time of 0 or less or a kind above 12).
void Time2String(CGmtTime time, int iKind, CString& StrDate, CString& StrClock, bool bSeconds);
// The label of a bar for axes and tips; empty for a time of 0 or less or a kind above 12. A time of 0 raises no
// message box: the charts ask while they paint, and a modal box there repaints the chart, which asks again, box
// over box without end.
CString Time2AxisString(CGmtTime time, int iKind, bool bDetailed, bool bSundayFirst);
// A shortened axis label leaving out what equals the previous label's time (0: none).
CString Time2AxisLabel(CGmtTime time, CGmtTime previous, int iKind);
// 23:59:59 of the time's own date.
void SetToDayEnd(CGmtTime& time);

// ---- records ----
void KLine2NodeData(const CKLine& kline, CNodeData& node);
void NodeData2KLine(const CNodeData& node, CKLine& kline);
void Tick2NodeData(const CTick& tick, CNodeData& node);
void KLine2Tick(const CKLine& kline, CTick& tick);
void Tick2KLine(const CTick& tick, CKLine& kline);
void NodeData2Tick(const CNodeData& node, CTick& tick);

// Binary searches over arrays ascending by time (ticks by their whole seconds): an element whose time
// equals the seconds, or -1; the nearest forms return the nearest element probed when none equals, and
// -1 only for an empty array.
int FindKLineByTime(const CArray<CKLine, const CKLine&>& aKLines, int64_t lSeconds);
int FindTickByTime(const CArray<CTick, const CTick&>& aTicks, int64_t lSeconds);
int FindNearestKLine(const CArray<CKLine, const CKLine&>& aKLines, int64_t lSeconds);
int FindNearestTick(const CArray<CTick, const CTick&>& aTicks, int64_t lSeconds);

// ---- tracing and axes ----
CString DescribeKLineRequest(const CMmiReqMerchKLine& req);
CString DescribeTimeSalesRequest(const CMmiReqMerchTimeSales& req);
// Counts calls per process and shows "name=count" as the title of a window (the main window in the
// program); returns the count.
int ShowDebugCounter(const CString& StrName, CWnd* pTitleWnd);
// Evenly spaced round values between two bounds (at most maxCount on one side of 0; below 0 the values are
// mirrored around 0, which is added between them).
std::vector<float> CalcAxisSteps(float fMin, float fMax, int iMaxCount, bool bFromMin);

// ---- redraw ----
// WM_SETREDRAW FALSE to a window for the guard's life, TRUE again at its end (no repaint).
class CRedrawLock
{
public:
  explicit CRedrawLock(CWnd* pWnd);
  ~CRedrawLock();
  CRedrawLock(const CRedrawLock&) = delete;
  CRedrawLock& operator=(const CRedrawLock&) = delete;

private:
  HWND m_hWnd = nullptr;
};

// ---- arrows ----
// Kind 1: the green arrow pointing down; any other kind: the red arrow pointing up. 12 x 24 pixels,
// drawn by the program once.
constexpr int KArrowWidth = 12;
constexpr int KArrowHeight = 24;
// Draws the arrow of a kind into a rectangle: scaled to it when fit is set, else at its size at the
// rectangle's top left.
void DrawUpDownArrow(CDC* pDC, int iKind, const CRect& rect, bool bFit);
