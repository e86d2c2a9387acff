#include "libs/passgate/UserAuthParser.h"

#include "libs/passgate/public/base64.h"
#include "libs/passgate/public/code_convert.h"
#include "libs/passgate/public/public_function.h"
#include "libs/passgate/public/xml/xmlparser.h"
#include "platform/core/CodePage.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Decimal conversion as the server's texts have always been read: leading digits, 0 for anything else.
int32_t ToInt(const std::string& text)
{
  return (int32_t)std::strtol(text.c_str(), nullptr, 10);
}

int32_t IntAttr(const TiXmlElement* e, const char* name)
{
  return ToInt(xmlparser::Attribute(e, name));
}

template <size_t N>
void TextAttr(const TiXmlElement* e, const char* name, wchar_t (&field)[N])
{
  passgate::Utf8ToWideField(xmlparser::Attribute(e, name), field, N);
}

int32_t ServerType(const std::string& text)
{
  static const struct
  {
    const char* name;
    int32_t bit;
  } kTypes[] = {{"none", auth::EST_None}, {"td", auth::EST_Trade}, {"qt", auth::EST_Quote}, {"ns", auth::EST_News}};
  std::string lower;
  for (char c : text)
    lower += (char)((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  for (const auto& t : kTypes)
  {
    if (lower == t.name)
      return t.bit;
  }
  return 0;
}

const int kDataServiceBits[] = {1, 2, 4, 8, 16, 32};

std::string ParseFailedText()
{
  return platform::WideToGbk(L"解析XML失败");
}

template <class T>
void CopyOut(const std::map<int32_t, T>& items, T** out, int* count)
{
  if (out)
    *out = nullptr;
  if (count)
    *count = 0;
  if (!out || items.empty())
    return;
  T* array = static_cast<T*>(std::malloc(items.size() * sizeof(T)));
  if (!array)
    return;
  size_t i = 0;
  for (const auto& [key, value] : items)
    std::memcpy(&array[i++], &value, sizeof(T));
  *out = array;
  if (count)
    *count = (int)items.size();
}

}  // namespace

CUserAuthParser::CUserAuthParser() : m_current(std::make_shared<Directory>())
{
  std::wmemset(m_loginName, 0, 64);
}

CUserAuthParser::~CUserAuthParser() = default;

std::shared_ptr<const CUserAuthParser::Directory> CUserAuthParser::Current() const
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_current;
}

void CUserAuthParser::Publish(std::shared_ptr<Directory> next)
{
  std::lock_guard<std::mutex> guard(m_lock);
  m_retired.push_back(std::move(m_current));
  m_current = std::move(next);
}

std::shared_ptr<CUserAuthParser::Directory> CUserAuthParser::Fresh() const
{
  return std::make_shared<Directory>();
}

void CUserAuthParser::SetLoginName(std::string_view gbkName)
{
  std::lock_guard<std::mutex> guard(m_lock);
  passgate::GbkToWideField(gbkName, m_loginName, 64);
}

bool CUserAuthParser::IsAccepted() const
{
  return Current()->Accepted;
}

int32_t CUserAuthParser::GetErrorCode() const
{
  return Current()->ErrorCode;
}

std::string CUserAuthParser::GetErrorText() const
{
  return Current()->ErrorText;
}

bool CUserAuthParser::ParseLoginReply(std::string_view text)
{
  auto d = Fresh();
  d->Accepted = true;
  xmlparser xml;
  if (!xml.ParseText(text))
  {
    d->Accepted = false;
    d->ErrorCode = 0;
    d->ErrorText = ParseFailedText();
    Publish(std::move(d));
    return false;
  }
  const TiXmlElement* root = xml.Root();
  if (const TiXmlElement* msg = xmlparser::Child(root, "Msg"))
  {
    d->MessageTitle = passgate::Utf8ToWide(xmlparser::Attribute(msg, "tt"));
    d->MessageText = passgate::Utf8ToWide(xmlparser::Text(msg));
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    std::wmemcpy(d->User.LoginName, m_loginName, 64);
  }
  if (const TiXmlElement* e = xmlparser::Child(root, "User"))
    ParseUser(e, *d);
  if (const TiXmlElement* e = xmlparser::Child(root, "UserD"))
    ParseData(e, d->UserData, d->JoinedUserData);
  if (const TiXmlElement* e = xmlparser::Child(root, "OrgD"))
    ParseData(e, d->OrgData, d->JoinedOrgData);
  if (const TiXmlElement* e = xmlparser::Child(root, "BigM"))
    ParseBigMarkets(e, *d);
  if (const TiXmlElement* e = xmlparser::Child(root, "UserR"))
    ParseMarketRights(e, *d);
  if (const TiXmlElement* e = xmlparser::Child(root, "Ser"))
    ParseServers(e, *d);
  if (const TiXmlElement* e = xmlparser::Child(root, "SerRT"))
    ParseServerRights(e, *d);
  Publish(std::move(d));
  return true;
}

bool CUserAuthParser::ParseUserDataReply(std::string_view text)
{
  auto d = std::make_shared<Directory>(*Current());
  d->OrgData.clear();
  d->JoinedOrgData.clear();
  xmlparser xml;
  if (!xml.ParseText(text))
  {
    Publish(std::move(d));
    return false;
  }
  if (const TiXmlElement* e = xmlparser::Child(xml.Root(), "OrgD"))
    ParseData(e, d->OrgData, d->JoinedOrgData);
  Publish(std::move(d));
  return true;
}

bool CUserAuthParser::ParseErrorReply(std::string_view text, bool keepDirectory)
{
  auto d = keepDirectory ? std::make_shared<Directory>(*Current()) : Fresh();
  xmlparser xml;
  bool ok = xml.ParseText(text);
  if (!ok)
  {
    d->ErrorCode = 0;
    d->ErrorText = ParseFailedText();
  }
  else if (const TiXmlElement* e = xmlparser::Child(xml.Root(), "Error"))
  {
    d->ErrorCode = IntAttr(e, "Type");
    d->ErrorText = passgate::Utf8ToGbk(xmlparser::Attribute(e, "Msg"));
  }
  else
  {
    // An error reply that says nothing: code 0 and no text.
    d->ErrorCode = 0;
    d->ErrorText.clear();
  }
  if (!keepDirectory)
    d->Accepted = false;
  Publish(std::move(d));
  return ok;
}

void CUserAuthParser::ParseUser(const TiXmlElement* e, Directory& d)
{
  auth::_UserInfo& u = d.User;
  u.Gp = IntAttr(e, "Gp");
  TextAttr(e, "GpN", u.GpN);
  TextAttr(e, "De", u.De);
  u.ID = IntAttr(e, "ID");
  u.Se = IntAttr(e, "Se");
  TextAttr(e, "AuthN", u.AuthN);
  u.AuthID = IntAttr(e, "AuthID");
  u.Ol = IntAttr(e, "Ol");
  u.Mx = IntAttr(e, "Mx");
  u.Org = IntAttr(e, "Org");
  TextAttr(e, "OrgN", u.OrgN);
  u.Pro = IntAttr(e, "Pro");
  u.SubPro = IntAttr(e, "SubPro");
  TextAttr(e, "ProN", u.ProN);
  TextAttr(e, "Ver", u.Ver);
  TextAttr(e, "upAd", u.upAd);
  u.PS = IntAttr(e, "PS");
}

void CUserAuthParser::ParseBigMarkets(const TiXmlElement* e, Directory& d)
{
  for (const TiXmlElement* m : xmlparser::Children(e, "M"))
  {
    auth::_BigMarketInfo info{};
    info.ID = IntAttr(m, "ID");
    info.SID = IntAttr(m, "SID");
    TextAttr(m, "CN", info.CN);
    TextAttr(m, "EN", info.EN);
    d.BigMarkets[info.ID] = info;
  }
}

void CUserAuthParser::ParseMarketRights(const TiXmlElement* e, Directory& d)
{
  const TiXmlElement* mr = xmlparser::Child(e, "MR");
  for (const TiXmlElement* r : xmlparser::Children(mr, "R"))
  {
    auth::_MarketInfo info{};
    info.BM = IntAttr(r, "BM");
    info.M = IntAttr(r, "M");
    TextAttr(r, "N", info.N);
    info.SID = IntAttr(r, "SID");
    info.RT = IntAttr(r, "RT");
    d.Markets[info.M] = info;
    for (int bit : kDataServiceBits)
    {
      if (!(info.RT & bit))
        continue;
      const int serviceId = (int)d.Rights.size();
      d.Rights.push_back(_ServerRight{info.BM, info.M, bit});
      d.ServiceIds.push_back(serviceId);
      d.RightKeys[_RightKey{info.M, bit}] = serviceId;
    }
  }
}

void CUserAuthParser::ParseServers(const TiXmlElement* e, Directory& d)
{
  for (const TiXmlElement* s : xmlparser::Children(e, "S"))
  {
    auth::_ServerInfo info;
    std::memset(&info, 0, sizeof(info));
    info.ID = IntAttr(s, "ID");
    info.TY = ServerType(xmlparser::Attribute(s, "TY"));
    TextAttr(s, "Na", info.Na);
    TextAttr(s, "IP", info.IP);
    info.Port = IntAttr(s, "Port");
    info.HtPt = IntAttr(s, "HtPt");
    info.OL = IntAttr(s, "OL");
    info.Max = IntAttr(s, "Max");
    info.GP = IntAttr(s, "GP");
    info.NT = IntAttr(s, "NT");
    info.TDTY = IntAttr(s, "TDTY");
    d.Servers[info.ID] = info;
  }
}

void CUserAuthParser::ParseServerRights(const TiXmlElement* e, Directory& d)
{
  for (const TiXmlElement* s : xmlparser::Children(e, "S"))
  {
    const _ServerRight right{IntAttr(s, "BM"), IntAttr(s, "M"), IntAttr(s, "RT")};
    for (const std::string& piece : passgate::Split(xmlparser::Attribute(s, "SID"), ','))
    {
      auto& markets = d.ServerRights[ToInt(piece)];
      auto it = markets.find(right.M);
      if (it == markets.end())
        markets[right.M] = right;
      else
        it->second.RT |= right.RT;
    }
  }
}

std::string CUserAuthParser::JoinDataText(const std::string& joined, const std::string& item)
{
  std::string a, b;
  passgate::Base64DecodeStrict(joined, a);
  passgate::Base64DecodeStrict(item, b);
  // Each part counts up to its first zero byte.
  std::string bytes = a.substr(0, a.find('\0'));
  bytes += b.substr(0, b.find('\0'));
  bytes += '\0';
  return passgate::Base64EncodeMime(bytes);
}

void CUserAuthParser::ParseData(const TiXmlElement* e, std::multimap<int32_t, _PrivateData>& items,
                                std::map<int32_t, std::string>& joined)
{
  for (const TiXmlElement* dt : xmlparser::Children(e, "Dt"))
  {
    const int32_t ty = IntAttr(dt, "Ty");
    _PrivateData item{IntAttr(dt, "PS"), xmlparser::Text(dt)};
    auto it = joined.find(ty);
    if (it == joined.end())
      joined[ty] = item.Text;
    else
      it->second = JoinDataText(it->second, item.Text);
    items.emplace(ty, std::move(item));
  }
}

// --- readers ---------------------------------------------------------------------------------------

void CUserAuthParser::FreeBuffer(void* buffer)
{
  std::free(buffer);
}

void CUserAuthParser::GetUserInfo(auth::_UserInfo* out)
{
  if (out)
    std::memcpy(out, &Current()->User, sizeof(*out));
}

void CUserAuthParser::GetMessage(const wchar_t** text, const wchar_t** title)
{
  const auto d = Current();
  if (text)
    *text = d->MessageText.c_str();
  if (title)
    *title = d->MessageTitle.c_str();
}

void CUserAuthParser::GetBigMarketList(auth::_BigMarketInfo** out, int* count)
{
  CopyOut(Current()->BigMarkets, out, count);
}

void CUserAuthParser::GetMarketList(auth::_MarketInfo** out, int* count)
{
  CopyOut(Current()->Markets, out, count);
}

void CUserAuthParser::GetServerList(auth::_ServerInfo** out, int* count)
{
  CopyOut(Current()->Servers, out, count);
}

const char* CUserAuthParser::LookupText(const std::multimap<int32_t, _PrivateData>& items,
                                        const std::map<int32_t, std::string>& joined, int id)
{
  const auto range = items.equal_range(id);
  if (range.first == range.second)
    return nullptr;
  if (std::next(range.first) == range.second)
    return range.first->second.Text.c_str();
  const auto it = joined.find(id);
  return it != joined.end() ? it->second.c_str() : range.first->second.Text.c_str();
}

const char* CUserAuthParser::GetUserDataText(int id)
{
  const auto d = Current();
  return LookupText(d->UserData, d->JoinedUserData, id);
}

const char* CUserAuthParser::GetOrgDataText(int id)
{
  const auto d = Current();
  return LookupText(d->OrgData, d->JoinedOrgData, id);
}

const int* CUserAuthParser::GetServiceIdList(int* count)
{
  const auto d = Current();
  if (count)
    *count = (int)d->ServiceIds.size();
  return d->ServiceIds.empty() ? nullptr : d->ServiceIds.data();
}

void CUserAuthParser::GetServiceServerList(int serviceId, auth::_ServerInfo** out, int* count)
{
  if (out)
    *out = nullptr;
  if (count)
    *count = 0;
  const auto d = Current();
  if (!out || serviceId < 0 || (size_t)serviceId >= d->Rights.size())
    return;
  const _ServerRight& right = d->Rights[(size_t)serviceId];
  std::map<int32_t, auth::_ServerInfo> chosen;
  for (const auto& [serverId, markets] : d->ServerRights)
  {
    const auto m = markets.find(right.M);
    if (m == markets.end() || !(m->second.RT & right.RT))
      continue;
    const auto s = d->Servers.find(serverId);
    if (s != d->Servers.end())
      chosen[serverId] = s->second;
  }
  CopyOut(chosen, out, count);
}

bool CUserAuthParser::HasRight(int market, int kinds, int serviceId)
{
  const auto d = Current();
  if (serviceId < 0 || (size_t)serviceId >= d->Rights.size())
    return false;
  const _ServerRight& right = d->Rights[(size_t)serviceId];
  return right.M == market && (right.RT & kinds) != 0;
}

int CUserAuthParser::GetServiceId(int market, int dataServiceBit)
{
  const auto d = Current();
  const auto it = d->RightKeys.find(_RightKey{market, dataServiceBit});
  return it == d->RightKeys.end() ? -1 : it->second;
}

int CUserAuthParser::IdList(const std::map<int32_t, std::string>& joined, int** out)
{
  if (!out)
    return 0;
  int* array = static_cast<int*>(std::malloc((joined.empty() ? 1 : joined.size()) * sizeof(int)));
  *out = array;
  if (!array)
    return 0;
  int n = 0;
  for (const auto& entry : joined)
    array[n++] = entry.first;
  return n;
}

int CUserAuthParser::GetUserDataIdList(int** out)
{
  return IdList(Current()->JoinedUserData, out);
}

int CUserAuthParser::GetOrgDataIdList(int** out)
{
  return IdList(Current()->JoinedOrgData, out);
}

int CUserAuthParser::DataList(const std::multimap<int32_t, _PrivateData>& items, int id,
                              auth::_PrivateDataEntry** out)
{
  if (!out)
    return 0;
  *out = nullptr;
  const auto range = items.equal_range(id);
  const size_t n = (size_t)std::distance(range.first, range.second);
  if (n == 0)
    return 0;
  auto* array = static_cast<auth::_PrivateDataEntry*>(std::malloc(n * sizeof(auth::_PrivateDataEntry)));
  if (!array)
    return 0;
  size_t i = 0;
  for (auto it = range.first; it != range.second; ++it)
    array[i++] = auth::_PrivateDataEntry{it->first, it->second.PS, it->second.Text.c_str()};
  *out = array;
  return (int)n;
}

int CUserAuthParser::GetUserDataList(int id, auth::_PrivateDataEntry** out)
{
  return DataList(Current()->UserData, id, out);
}

int CUserAuthParser::GetOrgDataList(int id, auth::_PrivateDataEntry** out)
{
  return DataList(Current()->OrgData, id, out);
}
