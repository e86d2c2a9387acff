/*
 * Keeps one byte string per owner, id and type, either as files in a folder or in a map when the
 * folder name is empty. Get and Put choose between the two under the same mutex, while PathOf
 * takes no lock and is called with it held. The constructor goes through Get and Put itself, so
 * the folder has to exist before the first record is looked up.
 */
#include "tools/marketsim/UserDataStore.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace marketsim {

namespace {

// Three bytes become four characters, and a shorter tail is padded with '='. "Man" gives "TWFu",
// "Ma" gives "TWE=", "M" gives "TQ==", and empty input gives empty text.
std::string Base64(const std::string& bytes)
{
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap around for inputs under two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The uint8_t casts keep bytes of 0x80 and above from being sign-extended over their
    // neighbours.
    const uint32_t v = (uint8_t)bytes[i] << 16 | (uint8_t)bytes[i + 1] << 8 | (uint8_t)bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const uint32_t v = (uint8_t)bytes[i] << 16 | (two ? (uint8_t)bytes[i + 1] << 8 : 0);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += two ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

CUserDataStore::CUserDataStore(std::string folder) : m_folder(std::move(folder))
{
  if (!m_folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
  }
  // Seeds only when nothing is stored, so an uploaded package survives a restart. An empty record
  // counts as none.
  if (Get(Org, kSeedOrgId, kFormulaType).empty()) Put(Org, kSeedOrgId, kFormulaType, SeedOrgFormulaPackage());
}

std::string CUserDataStore::PathOf(E_Owner owner, uint32_t id, uint32_t type) const
{
  return (std::filesystem::path(m_folder) /
          ((owner == User ? "user-" : "org-") + std::to_string(id) + "-" + std::to_string(type) + ".bin"))
      .string();
}

std::string CUserDataStore::Get(E_Owner owner, uint32_t id, uint32_t type) const
{
  std::lock_guard lock(m_mutex);
  if (m_folder.empty()) {
    const auto it = m_memory.find({owner, {id, type}});
    return it == m_memory.end() ? std::string() : it->second;
  }
  // A file that can't be opened reads as an empty string, the same answer the map gives for an
  // unknown key.
  std::ifstream in(PathOf(owner, id, type), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CUserDataStore::Put(E_Owner owner, uint32_t id, uint32_t type, const std::string& data)
{
  std::lock_guard lock(m_mutex);
  if (m_folder.empty()) {
    m_memory[{owner, {id, type}}] = data;
    return;
  }
  // Written beside and renamed over, so a reader never sees half a record.
  const std::string path = PathOf(owner, id, type);
  {
    // The inner block closes and flushes the stream before the rename.
    std::ofstream out(path + ".tmp", std::ios::binary | std::ios::trunc);
    out.write(data.data(), (std::streamsize)data.size());
  }
  std::error_code ec;
  std::filesystem::rename(path + ".tmp", path, ec);
}

std::string CUserDataStore::SeedOrgFormulaPackage()
{
  // A technical indicator and a condition-screening formula in the organisation template's groups.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
      "<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"index\">\r\n"
      "<group1 name=\"机构技术公式\" type=\"0\"><group2 name=\"自编\">"
      "<index id=\"JGQS\" desc=\"机构趋势通道\" flag=\"1048578\" often=\"1\" "
      "content=\"MID:MA(CLOSE,N);UPPER:MID*1.05;LOWER:MID*0.95;\">"
      "<param name=\"n\" desc=\"周期\" min=\"2\" max=\"250\" default=\"20\" step=\"0\" bshow=\"1\" userclr=\"-16777216\" />"
      "</index></group2></group1>\r\n"
      "<group1 name=\"机构条件选股公式\" type=\"2\"><group2 name=\"自编\">"
      "<index id=\"JGXG\" desc=\"放量上涨\" flag=\"2\" content=\"CLOSE&gt;REF(CLOSE,1) AND VOL&gt;MA(VOL,5)*2;\" />"
      "</group2></group1>\r\n"
      "</XMLDATA>\r\n";
  return Package(xml);
}

// The zero byte counts in the string's size: "M" becomes five bytes, "TQ==" and the zero.
std::string CUserDataStore::Package(const std::string& bytes)
{
  std::string package = Base64(bytes);
  package.push_back('\0');
  return package;
}

}  // namespace marketsim
