/*
 * Turns a market id, a code and a file kind into the relative path of a stored file, and creates
 * the folders such a path needs. The builders check their key first and then share one routine for
 * the layout, so a rejected key ends as an empty path or a 0 and never as a partial name. Nothing
 * here opens a file.
 */
#include "libs/storehub/detail/OfflineFilePaths.h"

#include "platform/core/FileSystem.h"

namespace storehub {

namespace {

const wchar_t* const kClassFolders[] = {L"vipdata", L"indexdata", L"offlinedata"};
const wchar_t* const kPeriodSuffixes[] = {L"min", L"day", L"5min", L"Hour", L"mon"};

// Expects a checked key. Market 1, code 600000, folder vipdata and suffix day give
// "./vipdata/1/600000/1_600000.day".
CString BuildPath(const wchar_t* folder, long marketId, const CString& code, const wchar_t* suffix)
{
  CString market;
  market.Format(L"%ld", marketId);
  return CString(L"./") + folder + L"/" + market + L"/" + code + L"/" + market + L"_" + code + L"." + suffix;
}

// Emptiness is tested apart because IsStorableCode accepts an empty code.
bool IsPathKey(long marketId, const CString& code) { return marketId >= 0 && !code.IsEmpty() && IsStorableCode(code); }

}  // namespace

bool IsStorableCode(const CString& code)
{
  const wchar_t* p = code.GetString();
  const int n = code.GetLength();
  for (int i = 0; i < n; ++i) {
    const wchar_t c = p[i];
    if (c == L'\0' || c == L'/' || c == L'\\') return false;
    // One dot is allowed: "A.B" passes, "A..B" does not.
    if (c == L'.' && i + 1 < n && p[i + 1] == L'.') return false;
  }
  return true;
}

CString MakeKLineFilePath(long marketId, const CString& code, int period, int fileClass)
{
  if (!IsPathKey(marketId, code) || period < 0 || period > 4) return CString();
  const wchar_t* folder = fileClass >= 0 && fileClass <= 2 ? kClassFolders[fileClass] : L"";
  return BuildPath(folder, marketId, code, kPeriodSuffixes[period]);
}

CString MakeTickFilePath(long marketId, const CString& code)
{
  return IsPathKey(marketId, code) ? BuildPath(L"vipdata", marketId, code, L"tik") : CString();
}

CString MakePriceFilePath(long marketId, const CString& code)
{
  return IsPathKey(marketId, code) ? BuildPath(L"offlinedata", marketId, code, L"rtp") : CString();
}

unsigned long MakePublishFilePath(int kind, long marketId, const CString& code, CString& path)
{
  if (kind != 0 && kind != 1) return 0;
  if (!IsStorableCode(code)) return 0;
  // A negative market or empty code still returns 1 with path untouched, so a caller must look at
  // path too.
  if (marketId >= 0 && !code.IsEmpty())
    path = kind == 0 ? BuildPath(L"public", marketId, code, L"wgt") : BuildPath(L"offlinedata", marketId, code, L"fnc");
  return 1;
}

unsigned long CreatePathDirectories(const CString& path)
{
  // The scan starts at 1, so a separator in first place does not count as a folder.
  int last = -1;
  for (int i = 1; i < path.GetLength(); ++i)
    if (path[i] == L'/' || path[i] == L'\\') last = i;
  if (last < 0) return 1;
  // The folder part with its trailing separator: the file name is not created.
  return platform::CreateDirectoryTree(path.Left(last + 1)) ? 1 : 0;
}

}  // namespace storehub
