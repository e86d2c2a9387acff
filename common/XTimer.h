#pragma once
// Window-less periodic timers. An object derives from CXTimerAgent, starts timers by a numeric id and an interval
// in milliseconds and receives every expiry as OnXTimer(id) on the timer thread (CXTimerQueue).
//
// Threads: SetTimer and KillTimer may be called from any thread (the UI thread, socket threads, the timer thread
// itself). OnXTimer runs on the timer thread; implementations do their own synchronisation and hand work to a
// window by posting. KillTimer, SetTimer of a running id and the destructor wait for a running expiry of that
// timer to return, unless they are called from the timer thread. A deriving class stops its timers in its own
// destructor (KillAllTimers stops every one it started, whatever its id), so that no expiry reaches it once its
// destruction has begun: the base's own stop comes only after the derived object is gone.

#include <atomic>
#include <map>

#include "common/CriticalLock.h"
#include "platform/core/WinTypes.h"

// The receiver of timer expiries.
class CXTimerListener
{
public:
  virtual ~CXTimerListener() = default;
  virtual void OnXTimer(long id) = 0;
};

// The count of live timers of one deliverable, at most kMaxTimers. The program's timers count in Program();
// a library that carries its own timers keeps a pool of its own, so that it does not share the limit.
class CXTimerPool
{
public:
  static constexpr int kMaxTimers = 50;

  CXTimerPool() = default;
  CXTimerPool(const CXTimerPool&) = delete;
  CXTimerPool& operator=(const CXTimerPool&) = delete;

  static CXTimerPool& Program();

  int GetLiveCount() const { return m_nLive.load(); }

private:
  friend class CXTimer;
  bool TryAdd();
  void Remove();

  std::atomic<int> m_nLive{0};
};

class CXTimer
{
public:
  enum { MAX_ENTRIES = CXTimerPool::kMaxTimers, WISHED_RESOLUTION_MS = 5 };

  // One callback entry: its address is the user value of the system timer, so it never moves while its timer
  // runs.
  struct T_Entry
  {
    CXTimer* m_pOwner = nullptr;
    long m_lId = 0;
    bool m_bUsed = false;
    UINT m_uHandle = 0;  // the system timer that carries this entry
  };

  // pool null: the program's pool.
  explicit CXTimer(CXTimerPool* pool = nullptr);
  virtual ~CXTimer();
  CXTimer(const CXTimer&) = delete;
  CXTimer& operator=(const CXTimer&) = delete;

  // Starts (or, for a running id, replaces) a timer; once asks for a one-shot timer. False when the pool already
  // holds its limit of live timers or the system refuses the timer.
  bool SetTimer(unsigned elapseMs, CXTimerListener* listener, long id, bool once);
  // Stops the timer of that id; nonzero only when it was running and the system confirmed the stop.
  BOOL KillTimer(long id);
  // Stops every started timer, waiting as KillTimer does.
  void KillAllTimers();

  unsigned GetResolution() const { return m_uResolution; }
  int GetRunningCount() const;

  // The resolution requested from a device whose periods lie between deviceMin and deviceMax.
  static unsigned ComputeResolution(unsigned deviceMin, unsigned deviceMax);

private:
  static void OnTimerCallback(UINT handle, DWORD_PTR user);

  std::atomic<CXTimerListener*> m_pListener{nullptr};
  unsigned m_uResolution = 0;
  T_Entry m_aEntries[MAX_ENTRIES];
  std::map<int, unsigned> m_mapTimers;  // id -> system handle: the started, not yet killed timers
  CXTimerPool* m_pPool;
  mutable CCriticalLock m_lock;  // guards the entries and the map against concurrent SetTimer/KillTimer
};

// Base of every object with window-less timers: it names itself the listener of its timer object.
class CXTimerAgent : public CXTimerListener
{
public:
  explicit CXTimerAgent(CXTimerPool* pool = nullptr) : m_timer(pool) {}
  ~CXTimerAgent() override = default;

  bool SetTimer(int id, int elapseMs) { return m_timer.SetTimer((unsigned)elapseMs, this, id, false); }
  BOOL KillTimer(int id) { return m_timer.KillTimer(id); }
  void KillAllTimers() { m_timer.KillAllTimers(); }
  int GetRunningTimerCount() const { return m_timer.GetRunningCount(); }

protected:
  CXTimer m_timer;
};
