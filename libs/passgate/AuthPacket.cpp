#include "libs/passgate/AuthPacket.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>

namespace passgate {

namespace {

void PutU16BE(std::string& out, uint16_t v)
{
  out.push_back((char)(v >> 8));
  out.push_back((char)v);
}

void PutU32BE(std::string& out, uint32_t v)
{
  out.push_back((char)(v >> 24));
  out.push_back((char)(v >> 16));
  out.push_back((char)(v >> 8));
  out.push_back((char)v);
}

uint16_t GetU16BE(const uint8_t* p) { return (uint16_t)((p[0] << 8) | p[1]); }
uint32_t GetU32BE(const uint8_t* p)
{
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}

uint8_t SwapNibbles(uint8_t b) { return (uint8_t)((b << 4) | (b >> 4)); }

// Inflates a whole zlib stream whose output may be at most limit bytes; false when the stream is
// damaged, cut short or longer than that. The output grows with what the stream gives, so a stated
// length of gigabytes costs nothing unless the data really are that long.
bool InflateAtMost(std::string_view in, size_t limit, std::string& out)
{
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK)
    return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = (uInt)in.size();
  constexpr size_t kPiece = 64 * 1024;
  size_t produced = 0;
  int rc = Z_OK;
  while (rc == Z_OK)
  {
    if (zs.avail_out == 0)
    {
      const size_t room = std::min(limit - produced, kPiece);
      out.resize(produced + room);
      zs.next_out = reinterpret_cast<Bytef*>(out.data()) + produced;
      zs.avail_out = (uInt)room;
    }
    const uInt before = zs.avail_out;
    rc = inflate(&zs, Z_NO_FLUSH);
    produced += before - zs.avail_out;
  }
  inflateEnd(&zs);
  out.resize(produced);
  return rc == Z_STREAM_END;
}

const char XML_DECLARATION[] = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>";

}  // namespace

void EncodeAuthHeader(const T_AuthPacketHeader& h, std::string& out)
{
  out.push_back((char)h.Magic);
  out.push_back((char)h.Version);
  PutU32BE(out, h.BodyLength);
  PutU32BE(out, h.RawLength);
  PutU16BE(out, h.Type);
  PutU32BE(out, h.Constant);
  out.push_back((char)h.Flags);
  out.push_back((char)h.Reserved1);
  PutU32BE(out, h.Reserved2);
}

bool DecodeAuthHeader(std::string_view bytes, T_AuthPacketHeader& h)
{
  if (bytes.size() < AUTH_HEADER_SIZE)
    return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  h.Magic = p[0];
  h.Version = p[1];
  h.BodyLength = GetU32BE(p + 2);
  h.RawLength = GetU32BE(p + 6);
  h.Type = GetU16BE(p + 10);
  h.Constant = GetU32BE(p + 12);
  h.Flags = p[16];
  h.Reserved1 = p[17];
  h.Reserved2 = GetU32BE(p + 18);
  return true;
}

void ScrambleBody(uint8_t* body, size_t length, const ScrambleKey& key)
{
  for (size_t i = 0; i < length; ++i)
    body[i] = SwapNibbles((uint8_t)(body[i] ^ key[i % key.size()]));
}

void UnscrambleBody(uint8_t* body, size_t length, const ScrambleKey& key)
{
  for (size_t i = 0; i < length; ++i)
    body[i] = (uint8_t)(SwapNibbles(body[i]) ^ key[i % key.size()]);
}

std::string BuildRequestPacket(uint16_t type, std::string_view text, const ScrambleKey& key)
{
  T_AuthPacketHeader h;
  h.BodyLength = (uint32_t)text.size();
  h.RawLength = 0;
  h.Type = type;
  std::string packet;
  packet.reserve(AUTH_HEADER_SIZE + text.size());
  EncodeAuthHeader(h, packet);
  packet.append(text.data(), text.size());
  ScrambleBody(reinterpret_cast<uint8_t*>(packet.data()) + AUTH_HEADER_SIZE, text.size(), key);
  return packet;
}

std::string DecodeReplyBody(const T_AuthPacketHeader& header, std::string_view body, const ScrambleKey& key)
{
  std::string text(body);
  if (header.IsScrambled())
    UnscrambleBody(reinterpret_cast<uint8_t*>(text.data()), text.size(), key);
  std::string inflated;
  if (header.IsCompressed() && InflateAtMost(text, header.RawLength, inflated))
    text.swap(inflated);
  return text;
}

std::string EscapeXmlAttribute(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (char c : text)
  {
    switch (c)
    {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    default: out += c; break;
    }
  }
  return out;
}

std::string ServiceTypeNames(int services)
{
  static const struct
  {
    int bit;
    const char* name;
  } kNames[] = {{1, "TD"}, {2, "QT"}, {4, "NS"}};
  std::string out;
  for (const auto& n : kNames)
  {
    if (!(services & n.bit))
      continue;
    if (!out.empty())
      out += ",";
    out += n.name;
  }
  return out;
}

std::string BuildLoginRequestText(const T_LoginRequest& r)
{
  // The white space inside the element is part of the format the server has always received.
  std::string s;
  s += XML_DECLARATION;
  s += "<XMLDATA version=\"1.0\" data=\"AuthServer\">";
  s += "<Auth Na=\"" + EscapeXmlAttribute(r.User) + "\" Pa=\"" + EscapeXmlAttribute(r.Password) + "\" Pr=\"" +
       EscapeXmlAttribute(r.Product) + "\" \t\t\t SR=\"" + std::to_string(r.SR) + "\" CR=\"" + std::to_string(r.CR) +
       "\" BM=\"" + std::to_string(r.BM) + "\" UR=\"" + std::to_string(r.UR) + "\" \t\t\t UD=\"" +
       EscapeXmlAttribute(r.UD) + "\" SER=\"" + EscapeXmlAttribute(ServiceTypeNames(r.Services)) + "\" OD='" +
       EscapeXmlAttribute(r.OD) + "' Ver='" + EscapeXmlAttribute(r.Version) + "' > \t\t\t </Auth>";
  s += "</XMLDATA>";
  return s;
}

std::string BuildUserDataRequestText(uint32_t uid, uint32_t orgId, uint32_t packetSet, std::string_view orgDataId)
{
  std::string s;
  s += XML_DECLARATION;
  s += "\r\n<XMLDATA version=\"1.0\" data=\"UserAuth\">";
  s += "\r\n<GetData UID='" + std::to_string(uid) + "' OrgID='" + std::to_string(orgId) + "' PacketSet='" +
       std::to_string(packetSet) + "' OrgDataID='" + EscapeXmlAttribute(orgDataId) + "'></GetData>\r\n";
  s += "</XMLDATA>";
  return s;
}

std::string BuildPasswordRequestText(std::string_view user, std::string_view oldPassword,
                                     std::string_view newPassword)
{
  std::string s;
  s += XML_DECLARATION;
  s += "\r\n<XMLDATA version=\"1.0\" data=\"UserAuth\">";
  s += "\r\n<ChPass Na='" + EscapeXmlAttribute(user) + "' Pa='" + EscapeXmlAttribute(oldPassword) + "' NPa='" +
       EscapeXmlAttribute(newPassword) + "'></ChPass>";
  s += "</XMLDATA>";
  return s;
}

std::string BuildDisguiseText(std::string_view hostName)
{
  // "%d" in the length line goes out as it stands; servers skip the whole block up to the empty line.
  std::string s;
  s += "POST HTTP/1.1;\r\n";
  s += " Accept: */*;\r\n";
  s += " Content-Type: audio/mp3;\r\n";
  s += " Content-Length: %d;\r\n";
  s += " Accept-Language: zh-cn;\r\n";
  s += " User-Agent: MSIE 6.0;\r\n";
  s += " Host: ";
  s += hostName;
  s += ";\r\n";
  s += " Connection: Keep-Alive;\r\n";
  s += "\r\n";
  return s;
}

std::string RedactCredentials(std::string_view xml)
{
  // Matched without regard to case. "Se" is the quote-link session number of the login reply: the quote
  // servers accept a user by it, so it is a credential.
  static const char* const kSecret[] = {"Pa", "NPa", "Pwd", "Password", "Token", "Key", "Session", "Se"};
  const auto sameName = [](std::string_view a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
  };
  std::string out;
  out.reserve(xml.size());
  size_t i = 0;
  while (i < xml.size())
  {
    // An attribute: name, optional blanks, '=', optional blanks, quoted value.
    const char c = xml[i];
    if (std::isalpha((unsigned char)c) && (i == 0 || std::isspace((unsigned char)xml[i - 1])))
    {
      size_t j = i;
      while (j < xml.size() && (std::isalnum((unsigned char)xml[j]) || xml[j] == '_'))
        ++j;
      const std::string_view name = xml.substr(i, j - i);
      size_t k = j;
      while (k < xml.size() && std::isspace((unsigned char)xml[k]))
        ++k;
      bool secret = false;
      for (const char* s : kSecret)
        secret = secret || sameName(name, s);
      if (secret && k < xml.size() && xml[k] == '=')
      {
        size_t q = k + 1;
        while (q < xml.size() && std::isspace((unsigned char)xml[q]))
          ++q;
        if (q < xml.size() && (xml[q] == '"' || xml[q] == '\''))
        {
          const size_t end = xml.find(xml[q], q + 1);
          if (end != std::string_view::npos)
          {
            out.append(xml.substr(i, q + 1 - i));
            out += "***";
            out += xml[q];
            i = end + 1;
            continue;
          }
        }
      }
      out.append(xml.substr(i, j - i));
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace passgate
