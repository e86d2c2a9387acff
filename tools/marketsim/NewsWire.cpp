/*
 * Turns news tables and packets into bytes and back. For input, NewsRequestLength tells from the
 * bytes gathered so far whether a packet is complete, ParseNewsRequest cuts out its header fields
 * and raw body, and T_NewsTable::Decode splits a body into fields. For output, Encode makes the
 * body and MakeNewsPacket deflates, scrambles and frames it. No state is kept between calls.
 */
#include "tools/marketsim/NewsWire.h"

#include "libs/feedhub/NewsWireTypes.h"
#include "platform/core/ByteIO.h"
#include "platform/core/CodePage.h"

#include <zlib.h>

namespace marketsim {

namespace {

std::string Utf16(std::string_view utf8)
{
  return platform::WideToUtf16Le(platform::Utf8ToWide(utf8));
}

bool IsDigits(const std::string& text)
{
  if (text.empty())
    return false;
  for (char c : text)
  {
    if (c < '0' || c > '9')
      return false;
  }
  return true;
}

}  // namespace

std::string T_NewsTable::Encode() const
{
  std::string out;
  auto field = [&out](std::string_view text) {
    out += Utf16(text);
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end.
    out += std::string("\x01\x00", 2);
  };
  // The counts come first so that a reader can cut up the flat list: one head pair, two columns
  // and one row give 1, 1, 2, the head name, two column names, the head value, two cells.
  field(std::to_string(Head.size()));
  field(std::to_string(Rows.size()));
  field(std::to_string(Columns.size()));
  for (const auto& h : Head)
    field(h.first);
  for (const auto& c : Columns)
    field(c);
  for (const auto& h : Head)
    field(h.second);
  for (const auto& row : Rows)
  {
    // A short row is filled with empty cells and a long one cut, since the reader finds cells by
    // counting.
    for (size_t i = 0; i < Columns.size(); ++i)
      field(i < row.size() ? row[i] : std::string());
  }
  out += std::string(4, '\0');
  return out;
}

bool T_NewsTable::Decode(std::string_view body)
{
  // Cleared before any check, so a false result leaves an empty table.
  Head.clear();
  Columns.clear();
  Rows.clear();
  // Split the UTF-16 text at U+0001.
  std::vector<std::string> fields;
  std::wstring current;
  bool ended = false;
  for (size_t i = 0; i + 1 < body.size(); i += 2)
  {
    const wchar_t unit = (wchar_t)((unsigned char)body[i] | ((unsigned char)body[i + 1] << 8));
    if (unit == 0)
    {
      ended = true;
      break;
    }
    if (unit == newswire::kFieldEnd)
    {
      fields.push_back(platform::WideToUtf8(current));
      current.clear();
    }
    else
      current += unit;
  }
  (void)ended;
  if (fields.size() < 3 || !IsDigits(fields[0]) || !IsDigits(fields[1]) || !IsDigits(fields[2]))
    return false;
  const size_t h = std::stoul(fields[0]), r = std::stoul(fields[1]), c = std::stoul(fields[2]);
  // Checked before any indexing below: with h 1, r 1, c 2 at least 3 + 2 + 2 + 2 = 9 fields must
  // be there. Further fields are ignored.
  if (h > 64 || c > 64 || r > 10000 || fields.size() < 3 + 2 * h + c + r * c)
    return false;
  size_t pos = 3;
  std::vector<std::string> names(fields.begin() + 3, fields.begin() + 3 + (long)h);
  pos += h;
  Columns.assign(fields.begin() + (long)pos, fields.begin() + (long)(pos + c));
  pos += c;
  for (size_t i = 0; i < h; ++i)
    Head.push_back({names[i], fields[pos + i]});
  pos += h;
  for (size_t i = 0; i < r; ++i, pos += c)
    Rows.emplace_back(fields.begin() + (long)pos, fields.begin() + (long)(pos + c));
  return true;
}

std::string T_NewsTable::Value(const std::string& name) const
{
  for (const auto& h : Head)
  {
    if (h.first == name)
      return h.second;
  }
  // Head values win; columns are searched only when a single row makes the cell unambiguous. Has
  // looks at the head alone.
  if (Rows.size() == 1)
  {
    for (size_t i = 0; i < Columns.size() && i < Rows[0].size(); ++i)
    {
      if (Columns[i] == name)
        return Rows[0][i];
    }
  }
  return std::string();
}

bool T_NewsTable::Has(const std::string& name) const
{
  for (const auto& h : Head)
  {
    if (h.first == name)
      return true;
  }
  return false;
}

long NewsRequestLength(std::string_view bytes)
{
  if (bytes.size() < (size_t)newswire::kHeaderSize)
    return 0;
  platform::ByteReader in(bytes);
  const uint8_t mark = in.ReadU8();
  in.Skip(1);
  const uint32_t length = in.ReadU32();
  // A bad header is refused at once, without waiting for its body.
  if (mark != newswire::kMark || length > newswire::kMaxBody)
    return -1;
  const size_t total = (size_t)newswire::kHeaderSize + length;
  return bytes.size() < total ? 0 : (long)total;
}

bool ParseNewsRequest(std::string_view packet, T_NewsRequest& request)
{
  const long total = NewsRequestLength(packet);
  if (total <= 0)
    return false;
  platform::ByteReader in(packet);
  in.Skip(10);
  request.WireType = in.ReadU16();
  request.Serial = in.ReadU32();
  request.Flags = in.ReadU8();
  // A view into packet, so the request must not outlive those bytes. The body is still as sent;
  // Flags tells how it is coded.
  request.Body = packet.substr(newswire::kHeaderSize, (size_t)total - newswire::kHeaderSize);
  return in.Ok();
}

std::string MakeNewsPacket(uint16_t wireType, uint32_t serial, std::string_view body, const T_NewsPacketOptions& options)
{
  std::string payload(body);
  uint8_t kind = newswire::kKindPlain;
  if (options.CompressFrom > 0 && body.size() >= options.CompressFrom)
  {
    uLongf size = compressBound((uLong)body.size());
    std::string deflated(size, '\0');
    // compress2 runs first and sets size to the real length, which the two later tests use. The
    // body stays plain when deflating gains nothing or shrinks it beyond kMaxInflateRatio.
    if (compress2((Bytef*)deflated.data(), &size, (const Bytef*)body.data(), (uLong)body.size(), Z_DEFAULT_COMPRESSION) ==
          Z_OK &&
        (uint64_t)body.size() <= (uint64_t)size * newswire::kMaxInflateRatio && size < body.size())
    {
      deflated.resize(size);
      payload = std::move(deflated);
      kind = newswire::kKindZlib;
    }
  }
  uint8_t flags = kind;
  if (options.Scramble && !payload.empty())
  {
    for (size_t i = 0; i < payload.size(); ++i)
    {
      // Byte 0x41 with key byte 0x0F gives 0x4E, sent as 0xE4. Undoing it takes the reverse order:
      // swap, then XOR.
      const uint8_t b = (uint8_t)payload[i] ^ options.Key[i % 8];
      payload[i] = (char)(uint8_t)((b << 4) | (b >> 4));
    }
    flags |= newswire::kScrambled << 4;
  }
  std::string packet;
  platform::ByteWriter out(packet);
  // The first length counts the payload as sent, the second the body before deflating.
  out.U8(newswire::kMark)
    .U8(newswire::kVersion)
    .U32((uint32_t)payload.size())
    .U32((uint32_t)body.size())
    .U16(wireType)
    .U32(serial)
    .U8(flags)
    .U8(0)
    .U32(0)
    .Bytes(payload);
  return packet;
}

bool ParseNewsKey(std::string_view hex, NewsKey& key)
{
  if (hex.size() != 16)
    return false;
  NewsKey parsed{};
  for (size_t i = 0; i < 16; ++i)
  {
    const char c = hex[i];
    const int v = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1));
    if (v < 0)
      return false;
    parsed[i / 2] = (uint8_t)(parsed[i / 2] << 4 | v);
  }
  // Written only after all 16 digits passed, so a failure leaves the caller's key as it was.
  key = parsed;
  return true;
}

std::string NewsKeyText(const NewsKey& key)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t b : key)
  {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

}  // namespace marketsim
