#include "libs/passgate/public/base64.h"

#include "common/Base64.h"

#include <vector>

namespace passgate {

std::string Base64EncodeText(std::string_view bytes)
{
  if (bytes.empty())
    return std::string();
  int len = (int)((bytes.size() + 2) / 3 * 4 + 1);
  std::vector<char> out((size_t)len);
  if (Base64Encode(out.data(), len, reinterpret_cast<const BYTE*>(bytes.data()), (int)bytes.size()) != 0)
    return std::string();
  return std::string(out.data(), (size_t)len);
}

std::string Base64EncodeMime(std::string_view bytes)
{
  const std::string flat = Base64EncodeText(bytes);
  std::string out;
  out.reserve(flat.size() + flat.size() / 76 * 2);
  for (size_t i = 0; i < flat.size(); i += 76)
  {
    if (i > 0)
      out += "\r\n";
    out.append(flat, i, 76);
  }
  return out;
}

namespace {

int Value(char c)
{
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

}  // namespace

bool Base64DecodeStrict(std::string_view text, std::string& out)
{
  out.clear();
  std::string chars;
  chars.reserve(text.size());
  for (char c : text)
  {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
      chars += c;
  }
  if (chars.size() % 4 != 0)
    return false;
  for (size_t i = 0; i < chars.size(); i += 4)
  {
    const bool last = i + 4 == chars.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k)
    {
      const char c = chars[i + k];
      if (c == '=' && last && k >= 2)
      {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0)
        return out.clear(), false;
      v[k] = Value(c);
      if (v[k] < 0)
        return out.clear(), false;
    }
    const unsigned n = ((unsigned)v[0] << 18) | ((unsigned)v[1] << 12) | ((unsigned)v[2] << 6) | (unsigned)v[3];
    out += (char)(n >> 16);
    if (pad < 2)
      out += (char)(n >> 8);
    if (pad < 1)
      out += (char)n;
  }
  return true;
}

}  // namespace passgate
