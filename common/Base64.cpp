/*
 * Converts bytes to Base64 and back, and encodes the printed XML of an element's children with the
 * same encoder. Both directions work in groups of three bytes and four characters and treat the
 * last group apart, since padding is handled only there. The wrappers add the code type test.
 */
#include "common/Base64.h"

#include <cstring>
#include <string>

#include <tinyxml.h>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet decode as 0; the decoder reports no error for them.
int Value(char c)
{
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

bool IsBlank(char c)
{
  return c == ' ' || c == '\r' || c == '\n';
}

}  // namespace

int Base64Encode(char* out, int& outLen, const BYTE* in, int inLen)
{
  if (inLen <= 0)
    return 0;
  // Four input bytes give 8 characters and need a capacity of 9. The size is checked before
  // anything is written.
  int needed = 4 * ((inLen + 2) / 3);
  if (outLen < needed + 1) {
    outLen = needed + 1;
    return BASE64_ERR_BUFFER_TOO_SMALL;
  }
  char* o = out;
  int i = 0;
  for (; i + 3 <= inLen; i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes: "Man" is 0x4D616E and becomes "TWFu".
    unsigned v = ((unsigned)in[i] << 16) | ((unsigned)in[i + 1] << 8) | in[i + 2];
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  int rest = inLen - i;
  // One byte left over gives two characters and two pads ("M" is "TQ=="), two bytes give three and
  // one ("Ma" is "TWE=").
  if (rest == 1) {
    unsigned v = (unsigned)in[i] << 16;
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = '=';
    *o++ = '=';
  } else if (rest == 2) {
    unsigned v = ((unsigned)in[i] << 16) | ((unsigned)in[i + 1] << 8);
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = '=';
  }
  *o = '\0';
  outLen = needed;
  return 0;
}

bool Base64EncodeTo(const BYTE* in, int inLen, char* out, int& outLen, int codeType)
{
  if (codeType != 0)
    return false;
  return Base64Encode(out, outLen, in, inLen) != BASE64_ERR_BUFFER_TOO_SMALL;
}

int Base64Decode(BYTE* out, const char* in, int inLen)
{
  int n = in ? (int)std::strlen(in) : 0;
  // strlen runs even when a length is given, so the input must be terminated.
  if (inLen != 0 && inLen < n)
    n = inLen;
  while (n > 0 && IsBlank(in[n - 1]))
    --n;
  int count = 0;
  int pos = 0;
  // Stops with at most four characters left, so a full last group is kept for the padding tests
  // below.
  while (n - pos > 4) {
    if (IsBlank(in[pos])) {
      ++pos;
      continue;
    }
    unsigned v = ((unsigned)Value(in[pos]) << 18) | ((unsigned)Value(in[pos + 1]) << 12) |
                 ((unsigned)Value(in[pos + 2]) << 6) | (unsigned)Value(in[pos + 3]);
    out[count++] = (BYTE)(v >> 16);
    out[count++] = (BYTE)(v >> 8);
    out[count++] = (BYTE)v;
    pos += 4;
  }
  while (pos < n && IsBlank(in[pos]))
    ++pos;
  // The last group; characters missing from a short group count as padding.
  char g[4] = {'=', '=', '=', '='};
  int rest = n - pos;
  for (int k = 0; k < rest && k < 4; ++k)
    g[k] = in[pos + k];
  // A single leftover character holds only 6 bits and yields no byte. For "TQ==" the values 19 and
  // 16 give 77, "M", and the pad in g[2] stops both further bytes.
  if (rest >= 2) {
    out[count++] = (BYTE)((Value(g[0]) << 2) | (Value(g[1]) >> 4));
    if (g[1] != '=' && g[2] != '=')
      out[count++] = (BYTE)(((Value(g[1]) & 15) << 4) | (Value(g[2]) >> 2));
    if (g[2] != '=' && g[3] != '=')
      out[count++] = (BYTE)(((Value(g[2]) & 3) << 6) | Value(g[3]));
  }
  out[count] = 0;
  return count;
}

bool Base64DecodeTo(const char* in, int inLen, BYTE* out, int& outLen, int codeType)
{
  if (codeType != 0)
    return false;
  outLen = Base64Decode(out, in, inLen);
  return true;
}

char* EncodeChildrenBase64(const TiXmlElement* node, int codeType)
{
  if (!node || codeType != 0)
    return nullptr;
  std::string result;
  bool any = false;
  for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
    TiXmlPrinter printer;
    child->Accept(&printer);
    const std::string& xml = printer.Str();
    // The encoder's own size formula plus the NUL, so it cannot report a short buffer.
    int capacity = 4 * (((int)xml.size() + 2) / 3) + 1;
    std::string encoded((size_t)capacity, '\0');
    int len = capacity;
    // For empty input the encoder returns 0 and leaves len at the capacity, so empty XML must not
    // be appended.
    if (Base64Encode(encoded.data(), len, (const BYTE*)xml.data(), (int)xml.size()) == 0 && !xml.empty())
      result.append(encoded.data(), (size_t)len);
    any = true;
  }
  if (!any || result.empty())
    return nullptr;
  char* text = new char[result.size() + 1];
  std::memcpy(text, result.c_str(), result.size() + 1);
  return text;
}
