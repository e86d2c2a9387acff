#pragma once
// CMerchKLineNode: the K-line cache of one merchandise and one K-line kind, and the layout in which a
// K-line answer carries its bars. Runs on the UI thread (answers are built on the link library's
// threads and handed over whole).

#include "model/KLine.h"
#include "model/OpenCloseTime.h"
#include "model/RealtimePrice.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

// The K-line kinds the servers deliver.
enum E_KLineTypeBase
{
  EKTBMinute = 0,    // one-minute bars
  EKTBDay = 1,
  EKTBMinute5 = 2,
  EKTBHour = 3,      // sixty-minute bars
  EKTBMonth = 4,
  EKTBCount = 5,     // no kind (a new node)
};

typedef CArray<CKLine, const CKLine&> CKLineArray;

class CMerchKLineNode
{
public:
  // Bars kept per cache after a quote update.
  static constexpr int kMaxKLines = 10000;

  CMerchKLineNode() { m_aKLines.SetSize(0, 100); }
  CMerchKLineNode(const CMerchKLineNode&) = default;
  CMerchKLineNode& operator=(const CMerchKLineNode&) = default;
  virtual ~CMerchKLineNode() = default;

  // Merges an answer's bars; the answer is authoritative for the time range it covers. False when the
  // answer is of another kind (nothing changes) or has no bars, or the ranges cannot be matched.
  bool MergeKLines(const CMerchKLineNode& answer);
  // Extends the bar of the current minute, day or month with a real-time quote. True when a bar changed
  // (or, for month bars, when a quote of status 0 was passed over). The latest trade's volume is added
  // once: quotes that repeat it without a new trade change prices only.
  bool UpdateByRealtimePrice(int timeInit, const COpenCloseTimeArray& sessions, const CRealtimePrice& quote);

  int m_iMarketId = -1;
  CString m_StrCode;
  E_KLineTypeBase m_eKLineTypeBase = EKTBCount;
  CKLineArray m_aKLines;  // ascending by time, no two bars with the same time
  int m_iRespFlag = 0;    // copied from every merged answer; carried for the views

private:
  // The volume of the quote's trade when the quote carries a new one, else 0; remembers the quote's
  // total volume for the next call.
  float TakeTradeVolume(const CRealtimePrice& quote);

  // Total volume of the last quote applied to the minute or month bars; -1 before the first. Not part
  // of a K-line answer.
  float m_fLastVolumeTotal = -1;
};
