/*
 * Keeps what the data manager sends out, so that a test can compare it afterwards: notices become
 * text lines in one list, and store calls become records in vectors. The notice overrides all go
 * through Add, which updates the list and the response counter under one mutex and wakes the
 * waiting calls. The store locks its own mutex for writes only; its reads and its public vectors
 * are used without it, so a test looks at them when no other thread is writing.
 */
#pragma once
// Shared pieces of the market-data manager's tests: a notify object that records every notice, and an
// offline store that records what it is given.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "libs/quotehub/DataManagerNotify.h"
#include "libs/storehub/AbsOfflineDataManager.h"

namespace quotetest {

// Every notice as one line ("response", "connected 3", "timeout 2 1", ...), in arrival order.
class CRecordingNotify : public CDataManagerNotify
{
public:
  void OnDataServerReconnected(long lServiceId) override { Add("service-up " + std::to_string(lServiceId)); }
  void OnDataServiceDisconnected(long lServiceId) override { Add("service-down " + std::to_string(lServiceId)); }
  void OnDataServiceNotice(long lId) override { Add("notice " + std::to_string(lId)); }
  void OnDataResponse() override { Add("response"); }
  void OnDataServerConnected(long lCommId) override { Add("connected " + std::to_string(lCommId)); }
  void OnDataServerDisconnected(long lCommId) override { Add("disconnected " + std::to_string(lCommId)); }
  void OnServerTime(const CGmtTime& TimeServer) override { Add("time " + std::to_string(TimeServer.GetTime())); }
  // The kind stays a bare number: connection 9 with kind 2 gives "timeout 9 2".
  void OnCommTimeout(long lCommId, int iKind) override
  {
    Add("timeout " + std::to_string(lCommId) + " " + std::to_string(iKind));
  }

  std::vector<std::string> Lines()
  {
    // The copy is made under the lock, so the caller can compare it while further notices arrive.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_aLines;
  }
  // Waits until some line equals line, or the limit passed (a guard against a hang, not a timing).
  bool WaitForLine(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(20))
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is tested before sleeping, so a line recorded earlier counts at once, unless
    // Clear has removed it. When the limit passes, the result is the predicate's last value.
    return m_cv.wait_for(lock, limit,
                         [&] { return std::find(m_aLines.begin(), m_aLines.end(), line) != m_aLines.end(); });
  }
  bool WaitForResponses(int count, std::chrono::seconds limit = std::chrono::seconds(20))
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is cumulative: after three responses and a Clear, waiting for 3 returns at once,
    // and waiting for one more response means passing 4.
    return m_cv.wait_for(lock, limit, [&] { return m_iResponses.load() >= count; });
  }
  void Clear()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aLines.clear();
  }
  // Called with every line, under the recorder's lock (tests check invariants there).
  std::function<void(const std::string&)> m_OnLine;
  // Counts since construction, as Clear leaves it alone. Being atomic, it can be read without the
  // lock.
  std::atomic<int> m_iResponses{0};

private:
  void Add(std::string line)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The mutex is not recursive, so a callback that calls Lines or Clear would deadlock. Set the
    // callback before other threads deliver notices, because assigning it takes no lock.
    if (m_OnLine)
      m_OnLine(line);
    if (line == "response")
      ++m_iResponses;
    // Moved last, since the callback and the comparison above still need the text.
    m_aLines.push_back(std::move(line));
    // Waiters may wait for different lines or counts, so all of them are woken to test their own
    // condition.
    m_cv.notify_all();
  }
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<std::string> m_aLines;
};

// Records the writes; reads answer empty.
class CRecordingStore : public CAbsOfflineDataManager
{
public:
  // One record shape for bar writes, tick writes and bar reads. It keeps the number of items, not
  // the items themselves.
  struct T_KLineWrite
  {
    long iMarketId;
    CString StrCode;
    E_KLineTypeBase eType;
    E_OffKLineType eOffType;
    int iCount;
  };

  unsigned long GetOfflineKLinesSnapshot(long, const CString&, E_KLineTypeBase, E_OffKLineType, CGmtTime&, CGmtTime&,
                                         long& lCount) override
  {
    lCount = 0;
    return 0;
  }
  void WriteOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType, E_OffKLineType eOffType,
                          const CArray<CKLine, CKLine>& aKLines) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aKLineWrites.push_back({iMarketId, StrCode, eType, eOffType, (int)aKLines.GetSize()});
  }
  // Reads answer from m_aStoredKLines (ascending): the -count bars ending at or before the time, or those of a range.
  void ReadOfflineKLines(long, const CString&, E_KLineTypeBase eType, E_OffKLineType eOffType, const CGmtTime& TimeFrom,
                         long lCount, CArray<CKLine, CKLine>& aKLines) override
  {
    // The market and code are not recorded for reads. The count keeps its sign, so a request for
    // two bars back shows as -2.
    m_aKLineReads.push_back({0, CString(), eType, eOffType, (int)lCount});
    aKLines.RemoveAll();
    std::vector<CKLine> upTo;
    for (INT_PTR i = 0; i < m_aStoredKLines.GetSize(); ++i)
      if (m_aStoredKLines[i].m_TimeCurrent <= TimeFrom)
        upTo.push_back(m_aStoredKLines[i]);
    // With bars of 2 to 6 January, a time of the 5th and a count of -2, upTo holds four bars and
    // the last two, the 4th and 5th, are returned. The minimum keeps the start index from wrapping
    // below zero when fewer bars exist than asked for; a zero or positive count returns nothing.
    const size_t take = lCount < 0 ? std::min(upTo.size(), (size_t)-lCount) : 0;
    for (size_t i = upTo.size() - take; i < upTo.size(); ++i)
      aKLines.Add(upTo[i]);
  }
  void ReadOfflineKLines(long, const CString&, E_KLineTypeBase eType, E_OffKLineType eOffType, const CGmtTime& TimeFrom,
                         const CGmtTime& TimeTo, CArray<CKLine, CKLine>& aKLines) override
  {
    // Both ends of the range are included: from the 3rd to the 4th gives two daily bars.
    m_aKLineReads.push_back({0, CString(), eType, eOffType, 0});
    aKLines.RemoveAll();
    for (INT_PTR i = 0; i < m_aStoredKLines.GetSize(); ++i)
      if (m_aStoredKLines[i].m_TimeCurrent >= TimeFrom && m_aStoredKLines[i].m_TimeCurrent <= TimeTo)
        aKLines.Add(m_aStoredKLines[i]);
  }
  void ReadOfflineKLines(long, const CString&, E_KLineTypeBase, E_OffKLineType, CArray<CKLine, CKLine>&) override {}
  void RemoveOfflineKLines(long, const CString&, E_KLineTypeBase, E_OffKLineType) override {}
  unsigned long GetOfflineTicksSnapshot(long, const CString&, CGmtTime&, CGmtTime&, long& lCount) override
  {
    lCount = 0;
    return 0;
  }
  void WriteOfflineTicks(long iMarketId, const CString& StrCode, const CArray<CTick, CTick>& aTicks) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Ticks have no bar type, so the two enum fields only hold fillers here.
    m_aTickWrites.push_back({iMarketId, StrCode, EKTBCount, EOKTCount, (int)aTicks.GetSize()});
  }
  void ReadOfflineTicks(long, const CString&, const CGmtTime&, long, CArray<CTick, CTick>&) override {}
  void ReadOfflineTicks(long, const CString&, const CGmtTime&, const CGmtTime&, CArray<CTick, CTick>&) override {}
  void ReadOfflineTicks(long, const CString&, CArray<CTick, CTick>&) override {}
  unsigned long GetOffLineRealtimePriceSnapshot(long, const CString&, CGmtTime&) override { return 1; }
  void WriteOfflineRealtimePrice(const CRealtimePrice& RealtimePrice) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aPriceCodes.push_back(RealtimePrice.m_StrCode);
  }
  void ReadOfflineRealtimePrice(long, const CString&, CRealtimePrice&) override {}
  unsigned long GetPublishFilePath(E_PublicFileType, long, const CString&, CString&) override { return 0; }

  std::mutex m_mutex;
  std::vector<T_KLineWrite> m_aKLineWrites;
  std::vector<T_KLineWrite> m_aTickWrites;
  std::vector<T_KLineWrite> m_aKLineReads;  // the count read back in iCount (0 for a range)
  // Filled by the test in time order; the count read takes the tail without sorting.
  CArray<CKLine, CKLine> m_aStoredKLines;
  std::vector<CString> m_aPriceCodes;
};

}  // namespace quotetest
