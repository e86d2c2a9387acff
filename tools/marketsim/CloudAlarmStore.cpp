/*
 * Keeps price alarms in a vector in memory, with a JSON array on disk as its copy. The constructor
 * fills the vector from the file. Add parses an XML text into a separate list first, then, under
 * the mutex, drops expired alarms, checks the user's limit, appends the list and has Save rewrite
 * the whole file. OfUser hands out copies made under the same mutex, so no caller holds a
 * reference into the vector.
 */
#include "tools/marketsim/CloudAlarmStore.h"

#include <json/json.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace marketsim {

namespace {

// The whole attribute must be a number: strtod has to stop at the terminating zero, so "12.5"
// passes while "12x" and an empty value fail.
bool CloudNumber(const TiXmlElement* e, const char* name, double& out)
{
  const char* v = e->Attribute(name);
  if (!v) return false;
  char* end = nullptr;
  out = std::strtod(v, &end);
  return end && end != v && *end == '\0';
}

}  // namespace

CCloudAlarmStore::CCloudAlarmStore(std::string path) : m_path(std::move(path))
{
  if (m_path.empty()) return;
  std::ifstream in(m_path, std::ios::binary);
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errors;
  // A file that is absent, does not parse or holds no array leaves the store empty without an
  // error.
  if (!in || !Json::parseFromStream(builder, in, &root, &errors) || !root.isArray()) return;
  for (const Json::Value& v : root) {
    if (!v.isObject()) continue;
    T_CloudAlarm a;
    a.User = v.get("user", 0).asUInt();
    a.Market = v.get("market", 0).asInt();
    a.Code = v.get("code", "").asString();
    a.ValidFlag = v.get("validFlag", 0).asUInt();
    a.MaxP = v.get("maxP", 0).asDouble();
    a.MinP = v.get("minP", 0).asDouble();
    a.MaxRR = v.get("maxRR", 0).asDouble();
    a.MinRR = v.get("minRR", 0).asDouble();
    a.AddedMs = v.get("addedMs", 0).asInt64();
    m_alarms.push_back(a);
  }
}

CCloudAlarmStore::E_Added CCloudAlarmStore::Add(uint32_t user, const std::string& text, int64_t nowMs)
{
  TiXmlDocument doc;
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = doc.Error() ? nullptr : doc.RootElement();
  const TiXmlElement* add = root ? root->FirstChildElement("AddMonitor") : nullptr;
  if (!add) return EUnreadable;
  // Alarms gather here before the lock is taken, so an unreadable M later in the text returns with
  // m_alarms untouched.
  std::vector<T_CloudAlarm> read;
  for (const TiXmlElement* m = add->FirstChildElement("M"); m; m = m->NextSiblingElement("M")) {
    T_CloudAlarm a;
    double market = 0, flag = 0;
    const char* code = m->Attribute("Code");
    if (!code || !*code || !CloudNumber(m, "Market", market) || !CloudNumber(m, "ValidFlag", flag)) return EUnreadable;
    a.User = user;
    a.Market = (int)market;
    a.Code = code;
    a.ValidFlag = (unsigned)flag;
    // A value its bit announces must be there and be a number.
    const struct { unsigned bit; const char* name; double* value; } values[] = {
        {1, "MaxP", &a.MaxP}, {2, "MinP", &a.MinP}, {64, "MaxRR", &a.MaxRR}, {128, "MinRR", &a.MinRR}};
    // With ValidFlag 65 (64 + 1) the text must carry MaxP and MaxRR; MinP and MinRR are then not
    // read and stay 0.
    for (const auto& v : values)
      if ((a.ValidFlag & v.bit) && !CloudNumber(m, v.name, *v.value)) return EUnreadable;
    a.AddedMs = nowMs;
    read.push_back(a);
  }
  if (read.empty()) return EUnreadable;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_alarms.erase(std::remove_if(m_alarms.begin(), m_alarms.end(),
                                [nowMs](const T_CloudAlarm& a) { return nowMs - a.AddedMs >= kKeepMs; }),
                 m_alarms.end());
  const size_t held = (size_t)std::count_if(m_alarms.begin(), m_alarms.end(), [user](const T_CloudAlarm& a) { return a.User == user; });
  // Counted after the expired alarms are gone: with 18 held, a text of 3 makes 21 and is refused
  // whole, while one of 2 fits.
  if (held + read.size() > kMaxPerUser) return EFull;
  m_alarms.insert(m_alarms.end(), read.begin(), read.end());
  Save();
  return EAdded;
}

std::vector<T_CloudAlarm> CCloudAlarmStore::OfUser(uint32_t user) const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<T_CloudAlarm> out;
  for (const T_CloudAlarm& a : m_alarms)
    if (a.User == user) out.push_back(a);
  return out;
}

// Add calls this with m_mutex held; locking the mutex again in here would deadlock.
void CCloudAlarmStore::Save() const
{
  if (m_path.empty()) return;
  Json::Value root(Json::arrayValue);
  for (const T_CloudAlarm& a : m_alarms) {
    Json::Value v;
    v["user"] = a.User;
    v["market"] = a.Market;
    v["code"] = a.Code;
    v["validFlag"] = a.ValidFlag;
    v["maxP"] = a.MaxP;
    v["minP"] = a.MinP;
    v["maxRR"] = a.MaxRR;
    v["minRR"] = a.MinRR;
    v["addedMs"] = (Json::Int64)a.AddedMs;
    root.append(v);
  }
  // Written beside and moved over, so a stop halfway leaves the old file.
  const std::string temporary = m_path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    Json::StreamWriterBuilder builder;
    out << Json::writeString(builder, root) << "\n";
    if (!out) return;
  }
  // A failed move is ignored: the alarms stay in memory and the next Save writes all of them
  // again.
  std::error_code ignored;
  std::filesystem::rename(temporary, m_path, ignored);
}

}  // namespace marketsim
