#include "tools/marketsim/AuthConfig.h"

#include "tools/marketsim/MarketCatalog.h"

#include <json/json.h>
#include <sodium.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const marketsim::AuthKey kDefaultKey = {0x5A, 0x3C, 0x96, 0xE1, 0x27, 0x8B, 0x4D, 0xF0};

Json::Value ItemsToJson(const std::vector<CAuthConfig::DataItem>& items)
{
  Json::Value list(Json::arrayValue);
  for (const auto& d : items)
  {
    Json::Value v;
    v["ty"] = d.Ty;
    v["ps"] = d.PS;
    v["text"] = d.Text;
    list.append(v);
  }
  return list;
}

std::vector<CAuthConfig::DataItem> ItemsFromJson(const Json::Value& list)
{
  std::vector<CAuthConfig::DataItem> items;
  for (const auto& v : list)
    items.push_back({v.get("ty", 0).asInt(), v.get("ps", 0).asInt(), v.get("text", "").asString()});
  return items;
}

}  // namespace

namespace {

std::string Base64(const std::string& bytes)
{
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(strlen(out.c_str()));
  return out;
}

// The announcements of earlier versions (addresses elsewhere): a data folder that still has them gets today's.
const char* const kEarlierAnnouncements =
    "<N Title=\"欢迎使用本地模拟行情\" Url=\"https://example.com/marketsim/welcome\" AdIndex=\"1\" />"
    "<N Title=\"沪深港及环球指数实时滚动\" Url=\"https://example.com/marketsim/indices\" AdIndex=\"2\" />"
    "<N Title=\"模拟交易: 下单、撤单与查询\" Url=\"https://example.com/marketsim/trade\" AdIndex=\"3\" />";

// The login notice of earlier versions (its link elsewhere): a data folder that still has it gets today's.
const char* const kEarlierMessageText =
    "本地模拟服务器已为您准备好沪深和香港市场的行情、资讯与模拟交易。\n使用说明: https://example.com/marketsim/help";

}  // namespace

std::string CAuthConfig::ExpandMessageText(const std::string& text, const std::string& webAddress)
{
  const std::string marker = "{web}";
  std::string out;
  size_t from = 0;
  while (from < text.size())
  {
    size_t end = text.find('\n', from);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(from, end - from);
    from = end;
    if (line.find(marker) == std::string::npos)
    {
      out += line;
      continue;
    }
    // Without the web server the line that links to it is left out.
    if (webAddress.empty())
      continue;
    for (size_t at = line.find(marker); at != std::string::npos; at = line.find(marker, at + webAddress.size()))
      line.replace(at, marker.size(), webAddress);
    out += line;
  }
  if (!out.empty() && out.back() == '\n' && (text.empty() || text.back() != '\n'))
    out.pop_back();
  return out;
}

std::string CAuthConfig::DefaultAnnouncements()
{
  // "{web}" becomes the web server's address in each reply (CAuthServer): the pages are the simulator's own.
  // The last announcement has a text and no address, so the terminal shows it as a notice.
  const std::string xml =
      "<N Title=\"欢迎使用本地模拟行情\" Url=\"http://{web}/announce/1\" AdIndex=\"1\" />"
      "<N Title=\"沪深港及环球指数实时滚动\" Url=\"http://{web}/announce/2\" AdIndex=\"2\" />"
      "<N Title=\"模拟交易: 下单、撤单与查询\" Url=\"http://{web}/announce/3\" AdIndex=\"3\" />"
      "<N Title=\"系统维护通知\" Url=\"\" AdIndex=\"4\" Content=\"本周六 22:00 至 24:00 系统维护, 期间行情暂停。详情见 "
      "http://{web}/announce/2 。\" />";
  return Base64(xml);
}

bool CAuthConfig::IsEarlierAnnouncements(const std::string& text) { return text == Base64(kEarlierAnnouncements); }

std::string CAuthConfig::ExpandWebAddress(const std::string& text, const std::string& webAddress)
{
  std::string xml(text.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(xml.data()), xml.size(), text.c_str(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return text;
  xml.resize(length);
  const std::string marker = "{web}";
  if (xml.find(marker) == std::string::npos) return text;
  for (size_t at = xml.find(marker); at != std::string::npos; at = xml.find(marker, at + webAddress.size()))
    xml.replace(at, marker.size(), webAddress);
  return Base64(xml);
}

void CAuthConfig::SetDefaults()
{
  Key = kDefaultKey;
  CompressReplies = true;
  // A welcome notice the terminal shows after its login; "{web}" becomes the web server's address in each reply
  // (CAuthServer), so its link is the simulator's own manual page.
  MessageTitle = "欢迎使用模拟行情服务";
  MessageText = "本地模拟服务器已为您准备好沪深和香港市场的行情、资讯与模拟交易。\n使用说明: http://{web}/help";
  // The breeds and markets of the synthetic market, the same the quote server describes.
  BigMarkets.clear();
  for (const T_SimBreed& b : CMarketCatalog::Breeds())
    BigMarkets.push_back({b.Id, b.Sid, b.Cn, b.En});
  Markets.clear();
  for (const T_SimMarket& m : CMarketCatalog::Markets())
    Markets.push_back({m.Breed, m.Id, m.Name, m.Sid, m.Rights});
  Servers.clear();
  Server quote;
  quote.Id = 1;
  quote.Type = "QT";
  quote.Name = "本地行情";
  quote.Listener = "quote";
  // Network type 1 (a telecom line), the type of the terminal's default authentication server: the terminal's
  // server choice names it (类型) and scores a server of the user's own type higher.
  quote.Net = 1;
  Server news = quote;
  news.Id = 2;
  news.Type = "NS";
  news.Name = "本地资讯";
  news.Listener = "news";
  Server trade = quote;
  trade.Id = 3;
  trade.Type = "TD";
  trade.Name = "本地交易";
  trade.Listener = "trade";
  trade.TradeKind = 1;
  Servers = {quote, news, trade};
  // The organisation's announcements under the id the terminal's login asks for: Base64 of UTF-8 XML, one
  // element "N" per announcement.
  OrgData = {{2002, 0, DefaultAnnouncements()}};
  Account demo;
  demo.Name = "demo";
  demo.Password = "demo123";
  demo.Id = 1001;
  demo.Group = 1;
  demo.GroupName = "演示组";
  demo.Org = 1;
  demo.OrgName = "本地模拟";
  demo.AuthId = 1;
  demo.AuthName = "演示";
  demo.Product = 1;
  demo.ProductName = "qlnx";
  Accounts = {demo};
}

bool CAuthConfig::Load(const std::string& path, std::string& error)
{
  m_path = path;
  SetDefaults();
  if (!std::filesystem::exists(path))
  {
    if (!Save())
    {
      error = "cannot write " + path;
      return false;
    }
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errs;
  if (!in || !Json::parseFromStream(builder, in, &root, &errs) || !root.isObject())
  {
    error = "cannot read " + path + ": " + errs;
    return false;
  }
  if (root.isMember("scramble_key") && !marketsim::ParseAuthKey(root["scramble_key"].asString(), Key))
  {
    error = path + ": scramble_key must be 16 hex digits";
    return false;
  }
  CompressReplies = root.get("compress_replies", true).asBool();
  MessageTitle = root["message"].get("title", "").asString();
  const std::string defaultText = MessageText;
  MessageText = root["message"].get("text", "").asString();
  if (MessageText == kEarlierMessageText)
    MessageText = defaultText;
  if (root.isMember("big_markets"))
  {
    BigMarkets.clear();
    for (const auto& v : root["big_markets"])
      BigMarkets.push_back({v.get("id", 0).asInt(), v.get("sid", 0).asInt(), v.get("cn", "").asString(),
                            v.get("en", "").asString()});
  }
  if (root.isMember("markets"))
  {
    Markets.clear();
    for (const auto& v : root["markets"])
      Markets.push_back({v.get("bm", 0).asInt(), v.get("id", 0).asInt(), v.get("name", "").asString(),
                         v.get("sid", 0).asInt(), v.get("rights", 63).asInt()});
  }
  if (root.isMember("servers"))
  {
    Servers.clear();
    for (const auto& v : root["servers"])
    {
      Server s;
      s.Id = v.get("id", 0).asInt();
      s.Type = v.get("type", "QT").asString();
      s.Name = v.get("name", "").asString();
      s.Listener = v.get("listener", "").asString();
      s.Port = v.get("port", 0).asInt();
      s.HttpPort = v.get("http_port", 0).asInt();
      s.Online = v.get("online", 0).asInt();
      s.Max = v.get("max", 1000).asInt();
      s.Net = v.get("net", 0).asInt();
      s.TradeKind = v.get("trade_kind", 0).asInt();
      Servers.push_back(s);
    }
  }
  OrgData = ItemsFromJson(root["org_data"]);
  for (DataItem& item : OrgData)
    if (IsEarlierAnnouncements(item.Text)) item.Text = DefaultAnnouncements();
  if (root.isMember("accounts"))
  {
    Accounts.clear();
    for (const auto& v : root["accounts"])
    {
      Account a;
      a.Name = v.get("name", "").asString();
      a.Password = v.get("password", "").asString();
      a.Id = v.get("id", 0).asInt();
      a.Group = v.get("group", 0).asInt();
      a.GroupName = v.get("group_name", "").asString();
      a.Org = v.get("org", 0).asInt();
      a.OrgName = v.get("org_name", "").asString();
      a.AuthId = v.get("auth_id", 0).asInt();
      a.AuthName = v.get("auth_name", "").asString();
      a.Product = v.get("product", 0).asInt();
      a.SubProduct = v.get("sub_product", 0).asInt();
      a.ProductName = v.get("product_name", "").asString();
      a.Version = v.get("version", "").asString();
      a.PacketSet = v.get("packet_set", 0).asInt();
      a.UserData = ItemsFromJson(v["user_data"]);
      a.Reply = v.get("reply", "normal").asString();
      Accounts.push_back(a);
    }
  }
  return true;
}

bool CAuthConfig::Save() const
{
  Json::Value root;
  root["scramble_key"] = marketsim::AuthKeyText(Key);
  root["compress_replies"] = CompressReplies;
  root["message"]["title"] = MessageTitle;
  root["message"]["text"] = MessageText;
  for (const auto& b : BigMarkets)
  {
    Json::Value v;
    v["id"] = b.Id;
    v["sid"] = b.Sid;
    v["cn"] = b.Cn;
    v["en"] = b.En;
    root["big_markets"].append(v);
  }
  for (const auto& m : Markets)
  {
    Json::Value v;
    v["bm"] = m.Bm;
    v["id"] = m.Id;
    v["name"] = m.Name;
    v["sid"] = m.Sid;
    v["rights"] = m.Rights;
    root["markets"].append(v);
  }
  for (const auto& s : Servers)
  {
    Json::Value v;
    v["id"] = s.Id;
    v["type"] = s.Type;
    v["name"] = s.Name;
    v["listener"] = s.Listener;
    v["port"] = s.Port;
    v["http_port"] = s.HttpPort;
    v["online"] = s.Online;
    v["max"] = s.Max;
    v["net"] = s.Net;
    v["trade_kind"] = s.TradeKind;
    root["servers"].append(v);
  }
  root["org_data"] = ItemsToJson(OrgData);
  root["accounts"] = Json::Value(Json::arrayValue);
  for (const auto& a : Accounts)
  {
    Json::Value v;
    v["name"] = a.Name;
    v["password"] = a.Password;
    v["id"] = a.Id;
    v["group"] = a.Group;
    v["group_name"] = a.GroupName;
    v["org"] = a.Org;
    v["org_name"] = a.OrgName;
    v["auth_id"] = a.AuthId;
    v["auth_name"] = a.AuthName;
    v["product"] = a.Product;
    v["sub_product"] = a.SubProduct;
    v["product_name"] = a.ProductName;
    v["version"] = a.Version;
    v["packet_set"] = a.PacketSet;
    v["user_data"] = ItemsToJson(a.UserData);
    v["reply"] = a.Reply;
    root["accounts"].append(v);
  }
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  builder["emitUTF8"] = true;
  // Written beside the file and renamed over it, so a crash never leaves half a file.
  const std::string temp = m_path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
      return false;
    out << Json::writeString(builder, root) << "\n";
    if (!out)
      return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, m_path, ec);
  return !ec;
}

CAuthConfig::Account* CAuthConfig::FindAccount(const std::string& name)
{
  for (auto& a : Accounts)
  {
    if (a.Name == name)
      return &a;
  }
  return nullptr;
}

CAuthConfig::Account* CAuthConfig::FindAccountById(int id)
{
  for (auto& a : Accounts)
  {
    if (a.Id == id)
      return &a;
  }
  return nullptr;
}
