/*
 * Stores a merchandise's day bars as a checked binary file and reads them back. Save encodes the
 * whole series in memory, writes it to a temporary file and renames that into place; Load reads
 * the whole file and lets Decode accept or refuse it. Encode and Decode share one byte layout and
 * must change together. Failures are not reported beyond Load's false, which leaves the caller to
 * build the series itself.
 */
#include "tools/marketsim/DayBarStore.h"

#include <zlib.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace marketsim {

namespace {

constexpr char kMagic[8] = {'S', 'I', 'M', 'D', 'A', 'Y', 'B', 'R'};
constexpr size_t kHeaderSize = 32;
constexpr size_t kBarSize = 40;

// Lowest byte first whatever the host's byte order: 0x0102 in 4 bytes becomes 02 01 00 00.
void PutBytes(std::string& out, uint64_t value, size_t size)
{
  for (size_t i = 0; i < size; ++i)
    out += (char)(uint8_t)(value >> (8 * i));
}

// The caller must have checked that at + size lies within the string. The cast to uint8_t keeps a
// byte of 0x80 or more from being sign-extended over the higher bits.
uint64_t GetBytes(const std::string& in, size_t at, size_t size)
{
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i)
    value |= (uint64_t)(uint8_t)in[at + i] << (8 * i);
  return value;
}

// Copying the bits keeps the float exact, so a stored bar reads back bit for bit.
uint32_t BitsOf(float f)
{
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float FloatOf(uint32_t bits)
{
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

uint32_t Crc32Of(const std::string& bytes, size_t from)
{
  return (uint32_t)crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data() + from),
                         (uInt)(bytes.size() - from));
}

}  // namespace

CDayBarStore::CDayBarStore(std::string folder) : m_folder(std::move(folder))
{
  if (!m_folder.empty())
  {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
  }
}

std::string CDayBarStore::PathOf(const T_SimMerch& merch) const
{
  // Codes are letters and digits; anything else is kept out of the file name.
  std::string code = merch.Code;
  // The cast matters: isalnum is undefined for a negative char, as a byte of UTF-8 text can be. A
  // code "A.1" gives "A_1".
  for (char& c : code)
    if (!std::isalnum((unsigned char)c))
      c = '_';
  return (std::filesystem::path(m_folder) / (std::to_string(merch.MarketId) + "-" + code + ".bin")).string();
}

std::string CDayBarStore::Encode(uint64_t key, int64_t fromDay, const std::vector<T_SimBar>& bars)
{
  std::string out(kMagic, sizeof kMagic);
  out.reserve(kHeaderSize + kBarSize * bars.size());
  PutBytes(out, key, 8);
  PutBytes(out, (uint64_t)fromDay, 8);
  PutBytes(out, (uint64_t)bars.size(), 4);
  PutBytes(out, 0, 4);  // the CRC-32, once the bars are in
  for (const T_SimBar& b : bars)
  {
    PutBytes(out, (uint64_t)b.Time, 8);
    for (float f : {b.Open, b.High, b.Low, b.Close, b.Volume, b.Amount, b.Hold, b.Avg})
      PutBytes(out, BitsOf(f), 4);
  }
  const uint32_t crc = Crc32Of(out, kHeaderSize);
  // Overwrites the four zero bytes put at offset 28 above; the sum starts at offset 32, so filling
  // it in does not change it.
  for (size_t i = 0; i < 4; ++i)
    out[28 + i] = (char)(uint8_t)(crc >> (8 * i));
  return out;
}

bool CDayBarStore::Decode(const std::string& bytes, uint64_t key, int64_t& fromDay, std::vector<T_SimBar>& bars)
{
  // The size test comes first so that the header reads after it stay in range.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 || GetBytes(bytes, 8, 8) != key)
    return false;
  const uint64_t count = GetBytes(bytes, 24, 4);
  // The count must match the real size before bars is resized, so a damaged count cannot ask for a
  // huge allocation. Two bars need 32 + 2 * 40 = 112 bytes. On every refusal fromDay and bars are
  // left as they were.
  if (bytes.size() != kHeaderSize + kBarSize * count || GetBytes(bytes, 28, 4) != Crc32Of(bytes, kHeaderSize))
    return false;
  fromDay = (int64_t)GetBytes(bytes, 16, 8);
  bars.resize((size_t)count);
  for (size_t i = 0; i < bars.size(); ++i)
  {
    const size_t at = kHeaderSize + kBarSize * i;
    T_SimBar& b = bars[i];
    b.Time = (int64_t)GetBytes(bytes, at, 8);
    float* fields[] = {&b.Open, &b.High, &b.Low, &b.Close, &b.Volume, &b.Amount, &b.Hold, &b.Avg};
    for (size_t f = 0; f < std::size(fields); ++f)
      *fields[f] = FloatOf((uint32_t)GetBytes(bytes, at + 8 + 4 * f, 4));
  }
  return true;
}

bool CDayBarStore::Load(const T_SimMerch& merch, uint64_t key, int64_t& fromDay, std::vector<T_SimBar>& bars) const
{
  if (m_folder.empty())
    return false;
  std::ifstream in(PathOf(merch), std::ios::binary);
  if (!in)
    return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(bytes, key, fromDay, bars);
}

void CDayBarStore::Save(const T_SimMerch& merch, uint64_t key, int64_t fromDay, const std::vector<T_SimBar>& bars) const
{
  if (m_folder.empty())
    return;
  const std::string path = PathOf(merch);
  const std::string bytes = Encode(key, fromDay, bars);
  {
    // The block closes the stream, so that all bytes are written out before the size is compared
    // below.
    std::ofstream out(path + ".tmp", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
  }
  std::error_code ec;
  // A file that could not be written whole (a full disk) is left out: the series is built again next time.
  if (std::filesystem::file_size(path + ".tmp", ec) != bytes.size() || ec)
    std::filesystem::remove(path + ".tmp", ec);
  else
    std::filesystem::rename(path + ".tmp", path, ec);
}

}  // namespace marketsim
