#pragma once
// CUserDataStore: what users and organisations upload to the quote servers (messages 48 and 70) and fetch
// back (72 and 74), kept for all quote servers in one place. With a folder each record lives in its own file,
// "<folder>/user-<id>-<type>.bin" or "org-<id>-<type>.bin", so it survives a restart; without one it is kept
// in memory only. The demo account's organisation (1, "本地模拟") starts with a small formula package of
// type 5 so that a fresh terminal can download something; the simulator's set-up seeds the demo account's
// own stock list (type 1) from the catalogue the same way.
//
// Thread-safe (the servers answer on the simulator's I/O thread; tests may read from theirs).

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace marketsim {

class CUserDataStore
{
public:
  enum E_Owner { User, Org };

  // An empty folder keeps everything in memory.
  explicit CUserDataStore(std::string folder = std::string());

  std::string Get(E_Owner owner, uint32_t id, uint32_t type) const;
  void Put(E_Owner owner, uint32_t id, uint32_t type, const std::string& data);

  // The organisation formula package the store starts with: the Base64 text of a formula document and a
  // zero byte, as the terminal uploads it.
  static std::string SeedOrgFormulaPackage();
  // Bytes as the terminal uploads them: their Base64 text and one zero byte.
  static std::string Package(const std::string& bytes);
  // The demo account (user 1001) and the type of its server watch list (the 55-byte stock records).
  static constexpr uint32_t kDemoUserId = 1001;
  static constexpr uint32_t kStockListType = 1;
  static constexpr uint32_t kSeedOrgId = 1;
  static constexpr uint32_t kFormulaType = 5;

private:
  std::string PathOf(E_Owner owner, uint32_t id, uint32_t type) const;

  std::string m_folder;
  mutable std::mutex m_mutex;
  std::map<std::pair<int, std::pair<uint32_t, uint32_t>>, std::string> m_memory;  // (owner, (id, type))
};

}  // namespace marketsim
