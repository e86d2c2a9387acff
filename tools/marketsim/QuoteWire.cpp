/*
 * Turns received request bytes into header fields and a body, and builds answer and push packets
 * with the records inside them. A reader calls QuoteRequestLength on its buffer until a whole
 * packet is there, then ParseQuoteRequest on that packet. On the way out the record writers append
 * to a ByteWriter, their texts passing through the packet's code page, and MakeQuotePacket puts
 * the header before the finished body and may deflate it. ChangedPriceFields gives a mask that
 * WritePriceRecord accepts. The functions share no state.
 */
#include "tools/marketsim/QuoteWire.h"

#include "libs/linkhub/WireTypes.h"
#include "platform/core/CodePage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace marketsim {

long QuoteRequestLength(std::string_view bytes)
{
  // The whole header is awaited although mark and length end at byte 8, so a wrong mark is
  // reported only once 28 bytes are there.
  if (bytes.size() < (size_t)linkwire::kHeaderSize)
    return 0;
  platform::ByteReader in(bytes);
  const uint16_t mark = in.ReadU16();
  in.Skip(2);
  const uint32_t len = in.ReadU32();
  // An oversized length is refused at once; otherwise the caller would go on collecting bytes for
  // a packet that may never be complete.
  if (mark != linkwire::kMark || len > linkwire::kMaxLen || len < linkwire::kMinLen)
    return -1;
  // The length field leaves out the first 12 bytes: a packet with an empty body has len 16 and
  // total 28.
  const size_t total = (size_t)len + linkwire::kTlvHeaderSize;
  return bytes.size() < total ? 0 : (long)total;
}

bool ParseQuoteRequest(std::string_view packet, T_QuoteRequest& request)
{
  const long total = QuoteRequestLength(packet);
  // An incomplete packet (0) and a bad one (-1) are both refused here; a caller that must tell
  // them apart asks QuoteRequestLength itself.
  if (total <= 0)
    return false;
  platform::ByteReader in(packet.substr(0, (size_t)total));
  in.Skip(2);
  request.Compression = in.ReadU8();
  // Version and both lengths are passed over. The reader only moves forward, so reads and skips
  // must add up to the header layout.
  in.Skip(1 + 4 + 4);
  request.WireType = in.ReadU16();
  request.Serial = in.ReadU32();
  in.Skip(4 + 1);
  request.CodePage = in.ReadU8();
  in.Skip(4);
  // Body is a view into the caller's bytes, not a copy, so those must outlive the request. The
  // subtraction relies on kMinLen keeping total at or above the header size.
  request.Body = packet.substr(linkwire::kHeaderSize, (size_t)total - linkwire::kHeaderSize);
  return in.Ok();
}

std::string MakeQuotePacket(uint16_t wireType, uint32_t serial, std::string_view body,
                            const T_QuotePacketOptions& options)
{
  // Owns the deflated bytes that the view below points at, so it must live until they are written.
  std::string payload;
  uint8_t compression = linkwire::kCompressNone;
  if (options.CompressFrom > 0 && body.size() >= options.CompressFrom)
  {
    // The worst-case size, so that compress2 cannot run out of room even when the body does not
    // shrink.
    uLongf size = compressBound((uLong)body.size());
    std::string deflated(size, '\0');
    // The quickest level: on loopback the bytes saved by a higher one cost more time than they save (a whole
    // history of day bars takes a third of the time to deflate at 1 that it takes at 6, for a tenth more bytes).
    if (compress2((Bytef*)deflated.data(), &size, (const Bytef*)body.data(), (uLong)body.size(), Z_BEST_SPEED) ==
          Z_OK &&
        (uint64_t)body.size() <= (uint64_t)size * linkwire::kMaxInflateRatio && size < body.size())
    {
      deflated.resize(size);
      payload = std::move(deflated);
      compression = linkwire::kCompressZlib;
    }
  }
  // If deflating failed, saved nothing or went beyond the allowed ratio, compression is still none
  // and the body goes out as it came.
  const std::string_view sent = compression == linkwire::kCompressZlib ? std::string_view(payload) : body;
  std::string packet;
  packet.reserve(linkwire::kHeaderSize + sent.size());
  platform::ByteWriter out(packet);
  // The first length is that of the bytes sent, the second that of the plain body. A body of 2000
  // bytes deflated to 500 gives 516 and 2016; sent plain, both are 2016.
  out.U16(linkwire::kMark)
    .U8(compression)
    .U8(linkwire::kVersion)
    .U32((uint32_t)(sent.size() + linkwire::kHeaderSize - linkwire::kTlvHeaderSize))
    .U32((uint32_t)(body.size() + linkwire::kHeaderSize - linkwire::kTlvHeaderSize))
    .U16(wireType)
    .U32(serial)
    .U32(options.ReplyTag)
    .U8(options.Direction)
    .U8(options.CodePage)
    .U32(0)
    .Bytes(sent);
  return packet;
}

namespace {

// Length of the longest prefix of bytes (in the code page) that ends on a character boundary and fits.
size_t FittingLength(std::string_view bytes, int codePage, size_t width)
{
  if (bytes.size() <= width)
    return bytes.size();
  // Steps over whole characters until the next would pass the width. Six three-byte UTF-8
  // characters take 18 bytes; with width 16 the walk stops after five, at 15.
  size_t end = 0;
  while (end < bytes.size())
  {
    const unsigned char c = (unsigned char)bytes[end];
    size_t len = 1;
    // The lead byte tells the length. A stray continuation byte counts as one, so the walk moves
    // on through malformed text too.
    if (codePage == 0)
      len = c < 0x80 ? 1 : (c >= 0xF0 ? 4 : (c >= 0xE0 ? 3 : (c >= 0xC0 ? 2 : 1)));
    else
      len = c < 0x80 ? 1 : 2;
    if (end + len > width)
      break;
    end += len;
  }
  return end;
}

}  // namespace

std::string EncodeText(std::string_view utf8, int codePage)
{
  if (codePage == 0)
    return std::string(utf8);
  return platform::WideToGbk(platform::Utf8ToWide(utf8));
}

std::string PackText(std::string_view utf8, int codePage, size_t width)
{
  // The width counts encoded bytes, so the text is converted first and cut afterwards.
  std::string bytes = EncodeText(utf8, codePage);
  bytes.resize(FittingLength(bytes, codePage, width));
  return bytes;
}

void WriteText(platform::ByteWriter& out, std::string_view utf8, int codePage, size_t width)
{
  out.FixedText(PackText(utf8, codePage, width), width);
}

std::string ReadText(platform::ByteReader& in, int codePage, size_t width)
{
  const std::string bytes = in.ReadFixedText(width);
  if (codePage == 0)
    return bytes;
  return platform::WideToUtf8(platform::GbkToWide(bytes));
}

void WriteMerchKey(platform::ByteWriter& out, int marketId, std::string_view code, int codePage)
{
  out.U16((uint16_t)marketId);
  WriteText(out, code, codePage, linkwire::kCodeWidth);
}

void WriteKLine(platform::ByteWriter& out, const T_SimBar& bar)
{
  // Without an average of its own the bar gets amount per unit of volume, and with no volume the
  // close, which avoids dividing by zero.
  const float avg = bar.Avg > 0 ? bar.Avg : bar.Volume > 0 ? bar.Amount / bar.Volume : bar.Close;
  out.U32((uint32_t)bar.Time)
    .F32(bar.Open)
    .F32(bar.High)
    .F32(bar.Low)
    .F32(bar.Close)
    .F32(bar.Volume)
    .F32(bar.Amount)
    .F32(bar.Hold)
    .F32(avg)
    .I16(0)
    .I16(0);
}

void WriteTick(platform::ByteWriter& out, const T_SimTick& tick, int sequence)
{
  const int64_t seconds = tick.TimeMs >= 0 ? tick.TimeMs / 1000 : 0;
  const int ms = (int)(tick.TimeMs - seconds * 1000);
  // Six low bits hold the sequence, which wraps after 63; 999 milliseconds still fit above them.
  // Time 5250 with sequence 3 gives 5 seconds and 250 * 64 + 3 = 16003.
  out.U32((uint32_t)seconds)
    .U16((uint16_t)((ms << 6) | (sequence & 0x3F)))
    .U8((uint8_t)tick.Type)
    .F32(tick.Price)
    .F32(tick.Volume)
    .F32(tick.Amount)
    .F32(tick.Hold)
    .U8((uint8_t)tick.Kind);
}

namespace {

// One optional value of the price record: its bit number (0..127 over the four words) and its bytes.
struct PriceValue
{
  int Bit;
  int Width;  // 1, 2 or 4
  // Used for width 4 only; widths 1 and 2 take Int.
  float Value;
  int Int;
};

}  // namespace

// Collects the selected values, sorts them by bit, derives presence words and length, then writes.
// New and VolTotal alone set bits 1 and 10, so the first word is 0x402 and the length 46 + 8 = 54.
void WritePriceRecord(platform::ByteWriter& out, int marketId, std::string_view code, const T_SimQuote& q,
                      uint64_t fields, bool complete, int codePage)
{
  std::vector<PriceValue> values;
  auto f = [&](uint64_t field, int bit, float value) {
    if (fields & field)
      values.push_back({bit, 4, value, 0});
  };
  if (fields & EPF_Status)
    values.push_back({0, 1, 0, 0});
  f(EPF_New, 1, q.New);
  f(EPF_Open, 2, q.Open);
  f(EPF_High, 3, q.High);
  f(EPF_Low, 4, q.Low);
  f(EPF_Avg, 5, q.Avg);
  f(EPF_Settle, 6, q.Settle);
  f(EPF_PrevClose, 7, q.PrevClose);
  f(EPF_PrevSettle, 8, q.PrevSettle);
  f(EPF_VolCur, 9, q.VolCur);
  f(EPF_VolTotal, 10, q.VolTotal);
  f(EPF_Amount, 11, q.Amount);
  f(EPF_HoldPrev, 12, q.HoldPrev);
  f(EPF_HoldCur, 13, q.HoldCur);
  f(EPF_Hold, 14, q.Hold);
  f(EPF_VolRate, 15, q.VolRate);
  f(EPF_BuyVol, 16, q.BuyVol);
  f(EPF_SellVol, 17, q.SellVol);
  // One flag selects five values, at bits 18 to 22.
  for (int i = 0; i < 5; ++i)
    f(EPF_PreDone, 18 + i, q.PreDone[i]);
  f(EPF_PE, 23, q.PE);
  f(EPF_Turnover, 24, q.Turnover);
  f(EPF_CapitalFlow, 25, q.CapitalFlow);
  f(EPF_Speed, 26, q.Speed);
  f(EPF_SellAmount, 27, q.SellAmount);
  // A negative quarter means there is none: its bit stays clear and no byte is sent.
  if ((fields & EPF_Quarter) && q.Quarter >= 0)
    values.push_back({28, 1, 0, q.Quarter});
  if (q.AuctionPrice > 0)
  {
    f(EPF_Auction, 30, q.AuctionPrice);
    f(EPF_Auction, 31, q.AuctionVolume);
  }
  f(EPF_GrossOI, 32 + 1, q.Hold);
  // With no levels nothing of the book is sent, not even the buy and sell price.
  if ((fields & EPF_Book) && q.Levels > 0)
  {
    values.push_back({32 + 2, 4, q.BuyPrice, 0});
    values.push_back({32 + 3, 4, q.SellPrice, 0});
    // Each kind of value has twelve slots. Bid prices take bits 36 to 47, volumes 48 to 59 and
    // counts 60 to 71, crossing into the third word; the asks follow from 72 to 107.
    for (int i = 0; i < q.Levels && i < 12; ++i)
    {
      values.push_back({32 + 4 + i, 4, q.Bid[i].Price, 0});
      values.push_back({32 + 16 + i, 4, q.Bid[i].Volume, 0});
      values.push_back({32 + 28 + i, 2, 0, q.Bid[i].Count});
      values.push_back({64 + 8 + i, 4, q.Ask[i].Price, 0});
      values.push_back({64 + 20 + i, 4, q.Ask[i].Volume, 0});
      values.push_back({96 + i, 2, 0, q.Ask[i].Count});
    }
  }
  // Values carry no tags, so their order must be that of the bits. The book loop adds them level
  // by level, which is not that order.
  std::sort(values.begin(), values.end(), [](const PriceValue& a, const PriceValue& b) { return a.Bit < b.Bit; });
  uint32_t words[4] = {0, 0, 0, 0};
  size_t length = 46;
  for (const PriceValue& v : values)
  {
    // Bit 72, the first ask price, becomes bit 8 of words[2].
    words[v.Bit / 32] |= 1u << (v.Bit % 32);
    length += (size_t)v.Width;
  }
  const int64_t seconds = q.TimeMs / 1000;
  out.U16((uint16_t)length).U16(46).U32((uint32_t)seconds).U16((uint16_t)(q.TimeMs - seconds * 1000)).U16((uint16_t)marketId);
  WriteText(out, code, codePage, 16);
  out.U16(complete ? 1 : 0).U32(words[0]).U32(words[1]).U32(words[2]).U32(words[3]);
  for (const PriceValue& v : values)
  {
    if (v.Width == 1)
      out.U8((uint8_t)v.Int);
    else if (v.Width == 2)
      out.U16((uint16_t)v.Int);
    else
      out.F32(v.Value);
  }
}

uint64_t ChangedPriceFields(const T_SimQuote& a, const T_SimQuote& b)
{
  uint64_t changed = 0;
  auto c = [&](uint64_t field, float x, float y) {
    if (x != y)
      changed |= field;
  };
  c(EPF_New, a.New, b.New);
  c(EPF_Open, a.Open, b.Open);
  c(EPF_High, a.High, b.High);
  c(EPF_Low, a.Low, b.Low);
  c(EPF_Avg, a.Avg, b.Avg);
  c(EPF_Settle, a.Settle, b.Settle);
  c(EPF_PrevClose, a.PrevClose, b.PrevClose);
  c(EPF_PrevSettle, a.PrevSettle, b.PrevSettle);
  c(EPF_VolCur, a.VolCur, b.VolCur);
  c(EPF_VolTotal, a.VolTotal, b.VolTotal);
  c(EPF_Amount, a.Amount, b.Amount);
  c(EPF_HoldPrev, a.HoldPrev, b.HoldPrev);
  c(EPF_HoldCur, a.HoldCur, b.HoldCur);
  c(EPF_Hold, a.Hold, b.Hold);
  // Hold feeds two values of the record, so a change must set both flags.
  c(EPF_GrossOI, a.Hold, b.Hold);
  c(EPF_VolRate, a.VolRate, b.VolRate);
  c(EPF_BuyVol, a.BuyVol, b.BuyVol);
  c(EPF_SellVol, a.SellVol, b.SellVol);
  for (int i = 0; i < 5; ++i)
    c(EPF_PreDone, a.PreDone[i], b.PreDone[i]);
  c(EPF_PE, a.PE, b.PE);
  c(EPF_Turnover, a.Turnover, b.Turnover);
  c(EPF_CapitalFlow, a.CapitalFlow, b.CapitalFlow);
  c(EPF_Speed, a.Speed, b.Speed);
  c(EPF_SellAmount, a.SellAmount, b.SellAmount);
  bool book = a.Levels != b.Levels || a.BuyPrice != b.BuyPrice || a.SellPrice != b.SellPrice;
  // Reached only with equal level counts, so a's count serves for both quotes. One difference is
  // enough, as the book is sent whole.
  for (int i = 0; !book && i < a.Levels; ++i)
    book = a.Bid[i].Price != b.Bid[i].Price || a.Bid[i].Volume != b.Bid[i].Volume || a.Bid[i].Count != b.Bid[i].Count ||
           a.Ask[i].Price != b.Ask[i].Price || a.Ask[i].Volume != b.Ask[i].Volume || a.Ask[i].Count != b.Ask[i].Count;
  if (book)
    changed |= EPF_Book;
  return changed;
}

}  // namespace marketsim
