#include "hub/MarketInfoFile.h"

#include "common/XmlEnvelope.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"

namespace {

// "%d,%d," per entry, without the trailing comma after the last.
template <typename Array, typename Fn>
CString JoinNumbers(const Array& a, Fn&& numbersOf)
{
  CString StrOut;
  for (int i = 0; i < (int)a.GetSize(); i++)
  {
    if (i > 0)
      StrOut += L',';
    StrOut += numbersOf(a[i]);
  }
  return StrOut;
}

CString BuildMarketElement(const CMarket& Market)
{
  CString StrSessions = JoinNumbers(Market.m_aOpenCloseTimes, [](const T_OpenCloseTime& t) {
    CString s;
    s.Format(L"%d,%d", t.m_iOpen, t.m_iClose);
    return s;
  });
  // The model keeps the market's active days as the recent trading dates; they go out as stored seconds.
  CString StrActiveDays = JoinNumbers(Market.m_aRecentTradingDays, [](const CGmtTime& t) {
    CString s;
    s.Format(L"%d", (int)t.GetStored32());
    return s;
  });

  CString StrMarket;
  StrMarket.Str().reserve(Market.m_aMerchs.size() * 200 + 200);
  CString StrTag;
  StrTag.Format(L"<%s %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%s\" %s=\"%s\">",
                L"market", L"id", Market.m_iMarketId, L"showid", Market.m_iShowId, L"timezone", Market.m_iTimeZone,
                L"namecn", CMarketInfoFile::EscapeXml(Market.m_StrName), L"nameen",
                CMarketInfoFile::EscapeXml(Market.m_StrEnName), L"reportype", Market.m_iMarketKind, L"volscale",
                Market.m_iVolScale, L"iniPerDay", Market.m_iTimeInit, L"octimes", StrSessions, L"ActiveDay",
                StrActiveDays);
  StrMarket += StrTag;
  for (const auto& pMerch : Market.m_aMerchs)
  {
    // The list has never carried a merchandise whose Chinese name holds an ampersand.
    if (pMerch->m_StrName.Find(L'&') >= 0)
      continue;
    CString StrMerch;
    StrMerch.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\"/>", L"merch", L"code",
                    CMarketInfoFile::EscapeXml(pMerch->m_StrCode), L"namecn",
                    CMarketInfoFile::EscapeXml(pMerch->m_StrName), L"nameen",
                    CMarketInfoFile::EscapeXml(pMerch->m_StrEnName), L"savedec", pMerch->m_iSaveDec);
    StrMarket += StrMerch;
  }
  StrMarket += L"</market>";
  return StrMarket;
}

}  // namespace

CString CMarketInfoFile::EscapeXml(const CString& StrText)
{
  return EscapeXmlText(StrText);
}

CString CMarketInfoFile::BuildText(const CMerchManager& Model)
{
  CString StrText;
  StrText.Str().reserve(1024 * 1024);
  StrText += L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n";
  StrText += L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"MarketInfo\">\n";
  for (const auto& pBreed : Model.m_aBreeds)
  {
    CString StrBreed;
    StrBreed.Str().reserve(512 * 1024);
    StrBreed.Format(L"<%s %s=\"%d\" %s=\"%d\" %s=\"%s\" %s=\"%s\">", L"breed", L"id", pBreed->m_iBreedId, L"showid",
                    pBreed->m_iShowId, L"namecn", EscapeXml(pBreed->m_StrName), L"nameen",
                    EscapeXml(pBreed->m_StrEnName));
    for (const auto& pMarket : pBreed->m_aMarkets)
      StrBreed += BuildMarketElement(*pMarket);
    StrBreed += L"</breed>";
    StrText += StrBreed;
  }
  StrText += L"</XMLDATA>";
  return StrText;
}

void CMarketInfoFile::Save(const CString& StrPath, const CMerchManager& Model)
{
  if (StrPath.IsEmpty())
    return;
  std::string bytes = platform::WideToUtf8(BuildText(Model).Str());
  if (bytes.empty())
    return;
  // The file keeps the line ends of a text-mode write.
  std::string crlf;
  crlf.reserve(bytes.size() + 4);
  for (char c : bytes)
  {
    if (c == '\n')
      crlf += '\r';
    crlf += c;
  }
  // Replaced whole: a program stopped during the save leaves the earlier file for the next start.
  platform::ReplaceFileContents(platform::NativePath(StrPath.GetString()), crlf);
}
