#pragma once
// CCloudAlarmStore: the cloud alarms terminals register on the monitor channel (kind 1, the AddMonitor
// text). An alarm belongs to the user of the session that sent it, whatever UserID and UserName the text
// names; a user keeps at most 20, each for 15 days (market clock). With a file (cloud_alarms.json in the
// data folder) the alarms survive a restart.
//
// Thread-safe: the quote servers add on the simulator's I/O thread, tests read from theirs.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace marketsim {

struct T_CloudAlarm
{
  uint32_t User = 0;
  int Market = 0;
  std::string Code;
  unsigned ValidFlag = 0;
  double MaxP = 0, MinP = 0, MaxRR = 0, MinRR = 0;
  int64_t AddedMs = 0;
};

class CCloudAlarmStore
{
public:
  static constexpr size_t kMaxPerUser = 20;
  static constexpr int64_t kKeepMs = 15LL * 24 * 3600 * 1000;

  enum E_Added { EAdded, EUnreadable, EFull };

  // An empty path keeps the alarms in memory only.
  explicit CCloudAlarmStore(std::string path = std::string());

  // Reads the text's alarms (M elements of AddMonitor) for user at nowMs; expired alarms go first. Nothing
  // is kept unless every alarm of the text reads and all fit.
  E_Added Add(uint32_t user, const std::string& text, int64_t nowMs);
  std::vector<T_CloudAlarm> OfUser(uint32_t user) const;

private:
  void Save() const;

  std::string m_path;
  mutable std::mutex m_mutex;
  std::vector<T_CloudAlarm> m_alarms;
};

}  // namespace marketsim
