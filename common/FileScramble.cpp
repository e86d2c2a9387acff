#include "common/FileScramble.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/detail/FsPath.h"
#include "platform/core/ReplaceFile.h"

namespace {

const BYTE kKey = 0xA7;
const char kMarker[scramble_detail::kMarkerSize + 1] = "QLX#SCR";

BYTE SwapHalves(BYTE x)
{
  return (BYTE)((x << 4) | (x >> 4));
}

BYTE ScrambleByte(BYTE x)
{
  return SwapHalves((BYTE)(x ^ kKey));
}

BYTE UnscrambleByte(BYTE x)
{
  return (BYTE)(SwapHalves(x) ^ kKey);
}

bool ReadBytes(const std::filesystem::path& path, std::string& bytes)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

namespace scramble_detail {

std::string Scramble(const std::string& plain)
{
  std::string out = plain + kMarker;
  for (char& c : out)
    c = (char)ScrambleByte((BYTE)c);
  return out;
}

bool Unscramble(const std::string& data, std::string& plain)
{
  if (data.size() < kMarkerSize)
    return false;
  for (size_t i = 0; i < kMarkerSize; ++i) {
    if (UnscrambleByte((BYTE)data[data.size() - kMarkerSize + i]) != (BYTE)kMarker[i])
      return false;
  }
  plain.resize(data.size() - kMarkerSize);
  for (size_t i = 0; i < plain.size(); ++i)
    plain[i] = (char)UnscrambleByte((BYTE)data[i]);
  return true;
}

}  // namespace scramble_detail

int ScrambleFile(const CString& path, int mode)
{
  if (mode != 1 || path.IsEmpty())
    return 0;
  std::filesystem::path file = common_detail::ToFsPath(path);
  std::string data, plain;
  if (!ReadBytes(file, data))
    return 0;
  if (scramble_detail::Unscramble(data, plain))
    return 1;  // already scrambled
  return platform::ReplaceFileContents(file, scramble_detail::Scramble(data)) ? 1 : 0;
}

int UnscrambleFile(const CString& path, int mode)
{
  if (mode != 1 || path.IsEmpty())
    return 0;
  std::filesystem::path file = common_detail::ToFsPath(path);
  std::string data, plain;
  if (!ReadBytes(file, data) || !scramble_detail::Unscramble(data, plain))
    return 0;
  return platform::ReplaceFileContents(file, plain) ? 1 : 0;
}

// The readers of the saved accounts unscramble in memory: unscrambling the file in place would leave the saved
// passwords plain on disk until the reader scrambles it again (a secret stored in the clear).
bool ReadScrambledFile(const CString& path, std::string& plain)
{
  std::string data;
  if (path.IsEmpty() || !ReadBytes(common_detail::ToFsPath(path), data))
    return false;
  if (!scramble_detail::Unscramble(data, plain))
    plain = data;  // a plain file (left so by an older program): read as it is
  return true;
}

bool WriteScrambledFile(const CString& path, const std::string& plain)
{
  return !path.IsEmpty() && platform::ReplaceFileContents(common_detail::ToFsPath(path), scramble_detail::Scramble(plain));
}

bool LoadScrambledXml(TiXmlDocument& doc, const CString& path)
{
  std::string plain;
  if (!ReadScrambledFile(path, plain))
    return false;
  doc.Clear();
  doc.Parse(plain.c_str(), nullptr, TIXML_ENCODING_UTF8);
  return !doc.Error();
}

bool SaveScrambledXml(const TiXmlDocument& doc, const CString& path)
{
  TiXmlPrinter printer;
  doc.Accept(&printer);
  return WriteScrambledFile(path, printer.Str());
}
