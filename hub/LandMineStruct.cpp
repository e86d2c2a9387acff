#include "hub/LandMineStruct.h"

#include <climits>
#include <map>

#include "common/Language.h"

namespace {

constexpr wchar_t kSep = 0x0001;

// Reads the items of a news table text one by one.
class CTableReader
{
public:
  explicit CTableReader(const CString& StrText) : m_s(StrText.Str()) {}

  bool AtEnd() const { return m_pos >= m_s.size(); }
  CString Rest() const { return CString(m_s.substr(m_pos < m_s.size() ? m_pos : m_s.size())); }
  // The next item up to its U+0001; false (position unchanged) without a separator.
  bool Next(CString& StrItem)
  {
    size_t end = m_s.find(kSep, m_pos);
    if (end == std::wstring::npos)
      return false;
    StrItem = CString(m_s.substr(m_pos, end - m_pos));
    m_pos = end + 1;
    return true;
  }

private:
  const std::wstring& m_s;
  size_t m_pos = 0;
};

// Header counts S, R, C. On failure iFailKind: 1 no separator, 2 not all digits (StrBad the text).
struct T_Header
{
  int iSpecials = 0, iRows = 0, iCols = 0;
};

bool ReadHeader(CTableReader& Reader, T_Header& Header, int& iFailKind, CString& StrBad)
{
  int* aCounts[] = {&Header.iSpecials, &Header.iRows, &Header.iCols};
  for (int* pCount : aCounts)
  {
    if (Reader.AtEnd())
      break;
    StrBad = Reader.Rest();
    CString StrItem;
    if (!Reader.Next(StrItem))
    {
      iFailKind = 1;
      return false;
    }
    const int iValue = ParseDigits(StrItem);
    if (iValue == -1)
    {
      iFailKind = 2;
      StrBad = StrItem;
      return false;
    }
    *pCount = iValue;
  }
  return true;
}

bool Skip(CTableReader& Reader, int iCount)
{
  CString StrItem;
  for (int i = 0; i < iCount; i++)
    if (!Reader.Next(StrItem))
      return false;
  return true;
}

CString LangText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
  return CLanguage::Instance()->GetText(pszKey, pszDefault);
}

template <typename... Args>
CString LangFormat(const wchar_t* pszKey, const wchar_t* pszDefault, const Args&... args)
{
  CString StrFormat = LangText(pszKey, pszDefault);
  CString StrOut;
  StrOut.Format(StrFormat, args...);
  return StrOut;
}

}  // namespace

int ParseDigits(const CString& StrText)
{
  long long value = 0;
  for (wchar_t ch : StrText.Str())
  {
    if (ch < L'0' || ch > L'9')
      return -1;
    if (value < INT_MAX)
      value = value * 10 + (ch - L'0');
  }
  return value > INT_MAX ? INT_MAX : (int)value;
}

int ParseNewsContent(const CString& StrText, CString& StrKey, CString& StrContent)
{
  if (StrText.IsEmpty())
    return 0;
  CTableReader Reader(StrText);
  T_Header Header;
  int iFail = 0;
  CString StrBad;
  if (!ReadHeader(Reader, Header, iFail, StrBad) || !Skip(Reader, Header.iSpecials + Header.iCols))
    return 0;
  CString StrItem;
  for (int i = 0; i < Header.iSpecials; i++)
  {
    if (!Reader.Next(StrItem))
      return 0;
    StrKey = StrItem;
  }
  for (int r = 0; r < Header.iRows; r++)
    for (int c = 0; c < Header.iCols; c++)
    {
      if (!Reader.Next(StrItem))
        return 0;
      if (c == 4)
        StrContent = StrItem;
    }
  return 1;
}

int ParseNewsInfoList(const CString& StrText, CArray<T_NewsInfo, T_NewsInfo&>& aList, bool bArticle)
{
  aList.RemoveAll();
  if (StrText.IsEmpty())
    return 0;
  CTableReader Reader(StrText);
  T_Header Header;
  int iFail = 0;
  CString StrBad;
  if (!ReadHeader(Reader, Header, iFail, StrBad) || !Skip(Reader, Header.iSpecials))
    return 0;
  std::map<std::wstring, int> mapColumns;
  CString StrItem;
  for (int c = 0; c < Header.iCols; c++)
  {
    if (!Reader.Next(StrItem))
      return 0;
    mapColumns[StrItem.Str()] = c;
  }
  if (!Skip(Reader, Header.iSpecials))
    return 0;
  auto Column = [&](const wchar_t* pszName) {
    auto it = mapColumns.find(pszName);
    return it == mapColumns.end() ? -1 : it->second;
  };
  const int iIndexCol = Column(L"InfoIndex"), iTitleCol = Column(L"Title"), iContentCol = Column(L"Content"),
            iTimeCol = Column(L"UpdateTime");
  std::vector<CString> aRow((size_t)Header.iCols);
  for (int r = 0; r < Header.iRows; r++)
  {
    for (int c = 0; c < Header.iCols; c++)
      if (!Reader.Next(aRow[(size_t)c]))
        return 0;
    T_NewsInfo Info;
    if (iIndexCol >= 0)
      Info.m_iIndexID = ParseDigits(aRow[(size_t)iIndexCol]);
    // An article answer may name its title beside its text: the text is the article, else the pop-up would
    // show the title in place of the article.
    const int iTextCol = bArticle && iContentCol >= 0 ? iContentCol : iTitleCol >= 0 ? iTitleCol : iContentCol;
    if (iTextCol >= 0)
      Info.m_StrContent = aRow[(size_t)iTextCol];
    if (iTimeCol >= 0)
      Info.m_StrTimeUpdate = aRow[(size_t)iTimeCol];
    aList.Add(Info);
  }
  return 1;
}

bool IsLandMineSpecialField(const CString& StrName)
{
  static const wchar_t* const kNames[] = {L"InfoIndex", L"BeginPos", L"TotalCount", L"Market", L"Code"};
  for (const wchar_t* psz : kNames)
    if (StrName.Str() == psz)
      return true;
  return false;
}

bool IsLandMineField(const CString& StrName)
{
  static const wchar_t* const kNames[] = {L"InfoIndex", L"DataType",   L"InfoType", L"ChildDataType", L"Content",
                                          L"UpdateTime", L"CRC32",     L"Author",   L"Category",      L"ConLen"};
  for (const wchar_t* psz : kNames)
    if (StrName.Str() == psz)
      return true;
  return false;
}

namespace {

template <typename Record>
int SetLandMineField(const CString& StrName, const CString& StrValue, Record& Out)
{
  const std::wstring& name = StrName.Str();
  if (name == L"InfoIndex")
  {
    const int iValue = ParseDigits(StrValue);
    if (iValue == -1)
      return 0;
    Out.m_iInfoIndex = iValue;
    return 1;
  }
  if (name == L"ConLen")
  {
    Out.m_iConLen = ParseDigits(StrValue);
    return 1;
  }
  if (name == L"Content")
    Out.m_StrContent = StrValue;
  else if (name == L"CRC32")
    Out.m_StrCrc32 = StrValue;
  else if (name == L"UpdateTime")
    Out.m_StrUpdateTime = StrValue;
  else
    return 0;
  return 1;
}

}  // namespace

int SetLandMineTitleField(const CString& StrName, const CString& StrValue, T_LandMineTitle& Title)
{
  return SetLandMineField(StrName, StrValue, Title);
}

int SetLandMineContentField(const CString& StrName, const CString& StrValue, T_LandMineContent& Content)
{
  return SetLandMineField(StrName, StrValue, Content);
}

int ParseLandMine(const CString& StrText, int& iMarketId, CString& StrCode, std::vector<T_LandMineTitle>& aTitles,
                  T_LandMineContent& Content, CString& StrError)
{
  aTitles.clear();
  Content = T_LandMineContent();
  iMarketId = -1;
  StrCode.Empty();
  StrError.Empty();
  if (StrText.IsEmpty())
  {
    StrError = LangText(L"LandMineStruct_249_0", L"传入字符串长度错误");
    return 0;
  }
  CTableReader Reader(StrText);
  T_Header Header;
  int iFail = 0;
  CString StrBad;
  if (!ReadHeader(Reader, Header, iFail, StrBad))
  {
    StrError = iFail == 1 ? LangFormat(L"LandMineStruct_279_0", L"在当前字符串 %s 中找不到分隔符", StrBad)
                          : LangFormat(L"LandMineStruct_293_0", L"字符串 %s 应该是纯数字字符串", StrBad);
    return 0;
  }

  std::vector<CString> aSpecialNames, aColumnNames;
  CString StrItem;
  for (int i = 0; i < Header.iSpecials; i++)
  {
    CString StrRest = Reader.Rest();
    if (!Reader.Next(StrItem))
    {
      StrError = LangFormat(L"LandMineStruct_327_0", L"解析特殊字段名: 在当前字符串 %s 中找不到分隔符", StrRest);
      return 0;
    }
    if (!IsLandMineSpecialField(StrItem))
    {
      StrError = LangFormat(L"LandMineStruct_340_0", L"非法的特殊字段名: %s", StrItem);
      return 0;
    }
    aSpecialNames.push_back(StrItem);
  }
  for (int i = 0; i < Header.iCols; i++)
  {
    CString StrRest = Reader.Rest();
    if (!Reader.Next(StrItem))
    {
      StrError = LangFormat(L"LandMineStruct_360_0", L"解析普通字段名: 在当前字符串 %s 中找不到分隔符", StrRest);
      return 0;
    }
    if (!IsLandMineField(StrItem))
    {
      StrError = LangFormat(L"LandMineStruct_373_0", L"非法的普通字段名: %s", StrItem);
      return 0;
    }
    aColumnNames.push_back(StrItem);
  }

  int iKind = -1;
  for (int i = 0; i < Header.iSpecials; i++)
  {
    CString StrRest = Reader.Rest();
    if (!Reader.Next(StrItem))
    {
      StrError = LangFormat(L"LandMineStruct_393_0", L"解析特殊字段值: 在当前字符串 %s 中找不到分隔符", StrRest);
      return 0;
    }
    const std::wstring& name = aSpecialNames[(size_t)i].Str();
    if (name == L"InfoIndex")
    {
      iKind = ParseDigits(StrItem);
      if (iKind == -1)
      {
        StrError = LangText(L"LandMineStruct_417_0", L"特殊字段InfoIndex 解析错误");
        return 0;
      }
    }
    else if (name == L"Market")
    {
      const int iValue = ParseDigits(StrItem);
      if (iValue == -1)
      {
        StrError = LangText(L"LandMineStruct_433_0", L"市场号解析错误");
        return 0;
      }
      iMarketId = iValue;
    }
    else if (name == L"Code")
    {
      StrCode = StrItem;
    }
  }

  const bool bList = iKind == 5;
  for (int r = 0; r < Header.iRows; r++)
  {
    T_LandMineTitle Title;
    for (int c = 0; c < Header.iCols; c++)
    {
      CString StrRest = Reader.Rest();
      if (!Reader.Next(StrItem))
      {
        StrError = bList ? LangFormat(L"LandMineStruct_473_0",
                                      L"解析普通字段值: 在当前字符串 %s 中找不到分隔符, 表格第 %d 行, %d 列", StrRest, r, c)
                         : LangFormat(L"LandMineStruct_526_0",
                                      L"解析普通字段值: 在当前字符串 %s 中找不到分隔符, 表格第 %d 行, %d 列", StrRest, r, c);
        return 0;
      }
      if (bList)
        SetLandMineTitleField(aColumnNames[(size_t)c], StrItem, Title);
      else
        SetLandMineContentField(aColumnNames[(size_t)c], StrItem, Content);
    }
    if (bList)
      aTitles.push_back(Title);
  }
  return 1;
}
