/*
 * Gives arbitrage models and their legs their value behaviour: copying, comparing, ordering,
 * naming, and writing to and reading from XML. A model works through legs A and B, and brings in C
 * only for a butterfly. Equality and ordering take the alarm fields in, while IsSameModel looks at
 * the model alone. Reading looks the instruments up in the hub's data, so they must be known there
 * first, and a leg with a formula then registers the names that formula may use. The cached series
 * bindings belong to one object's formulas and are dropped when a model is assigned or
 * successfully read.
 */
#include "features/alarms/Arbitrage.h"

#include <tinyxml.h>

#include <charconv>
#include <cstdlib>
#include <set>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "features/alarms/AlarmNotify.h"
#include "features/alarms/ArbitrageLegParams.h"
#include "hub/ViewData.h"
#include "model/Merch.h"

namespace {

// Works in one pass over the source, so the ampersand of an entity just written is not escaped
// again. Apostrophes stay as they are because the writers here put attributes in double quotes.
CString EscapeXmlAttribute(const CString& text)
{
  CString out;
  for (int i = 0; i < text.GetLength(); ++i)
  {
    const wchar_t c = text[i];
    if (c == L'&')
      out += L"&amp;";
    else if (c == L'<')
      out += L"&lt;";
    else if (c == L'>')
      out += L"&gt;";
    else if (c == L'"')
      out += L"&quot;";
    else
      out += c;
  }
  return out;
}

// An instrument named by "id" and "code" (UTF-8) of the element; null when either is missing or unknown.
CMerch* FindXmlMerch(const TiXmlElement* element, CViewData* viewData)
{
  const char* id = element->Attribute("id");
  const char* code = element->Attribute("code");
  if (!id || !code || !viewData)
    return nullptr;
  std::wstring wide;
  if (!Utf8ToWString(code, wide))
    return nullptr;
  CMerch* merch = nullptr;
  if (!viewData->m_MerchManager.FindMerch(CString(wide), std::atoi(id), merch))
    return nullptr;
  return merch;
}

// atof in the C locale: leading blanks and a "+" are skipped, what does not parse reads as 0.
float ParseXmlFloat(const char* text)
{
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
  // first. It stops at the first character that does not fit: "12.5x" reads as 12.5.
  while (*text == ' ' || *text == '\t')
    ++text;
  if (*text == '+')
    ++text;
  double v = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), v);
  return (float)v;
}

// Turns the legs' ordering into -1, 0 or 1, so that the model's ordering can go on to the next
// field when two legs tie.
int CompareLegs(const T_ArbitrageLeg& a, const T_ArbitrageLeg& b)
{
  if (a < b)
    return -1;
  if (b < a)
    return 1;
  return 0;
}

}  // namespace

// ---- legs ----

T_ArbitrageLeg::T_ArbitrageLeg(const T_ArbitrageLeg& other)
{
  *this = other;
}

T_ArbitrageLeg& T_ArbitrageLeg::operator=(const T_ArbitrageLeg& other)
{
  if (this == &other)
    return *this;
  m_pMerch = other.m_pMerch;
  m_aOtherMerch = other.m_aOtherMerch;
  // The formula is copied by content, so each leg owns its own object and a later change to one
  // leg's formula does not reach the other.
  if (other.m_pFormula)
  {
    if (!m_pFormula)
      m_pFormula = std::make_unique<CArbitrageFormula>();
    *m_pFormula = *other.m_pFormula;
  }
  else
  {
    m_pFormula.reset();
  }
  return *this;
}

// The further instruments of the formula take no part in the comparison.
bool T_ArbitrageLeg::operator==(const T_ArbitrageLeg& other) const
{
  if (m_pMerch != other.m_pMerch)
    return false;
  if (!m_pFormula || !other.m_pFormula)
    return !m_pFormula && !other.m_pFormula;
  return m_pFormula->GetFormula().CompareNoCase(other.m_pFormula->GetFormula()) == 0;
}

bool T_ArbitrageLeg::operator<(const T_ArbitrageLeg& other) const
{
  // The market first: the same code in two markets is two instruments, and ordered as one, an instrument's index
  // would keep only one of two models differing in that leg, the other's spread never updated (a wrong figure).
  const int marketA = m_pMerch ? m_pMerch->m_iMarketId : -1;
  const int marketB = other.m_pMerch ? other.m_pMerch->m_iMarketId : -1;
  if (marketA != marketB)
    return marketA < marketB;
  const CString codeA = m_pMerch ? m_pMerch->m_StrCode : CString();
  const CString codeB = other.m_pMerch ? other.m_pMerch->m_StrCode : CString();
  const int byCode = codeA.CompareNoCase(codeB);
  if (byCode != 0)
    return byCode < 0;
  // With both formulas absent this gives false in either direction, so such legs tie, as a strict
  // ordering requires.
  if (!m_pFormula || !other.m_pFormula)
    return !m_pFormula && other.m_pFormula;
  return m_pFormula->GetFormula().CompareNoCase(other.m_pFormula->GetFormula()) < 0;
}

CString T_ArbitrageLeg::ToXml() const
{
  if (!m_pMerch)
    return CString();
  CString text;
  text.Format(L"<%s %s = \"%d\" %s = \"%s\" %s = \"%s\" >\n", L"Merch", L"id", m_pMerch->m_iMarketId, L"code",
              EscapeXmlAttribute(m_pMerch->m_StrCode), L"formular",
              EscapeXmlAttribute(m_pFormula ? m_pFormula->GetFormula() : CString()));
  for (const CMerch* other : m_aOtherMerch)
  {
    if (!other)
      continue;
    text.AppendFormat(L"\t<%s %s=\"%d\" %s=\"%s\" />\n", L"OtherMerch", L"id", other->m_iMarketId, L"code",
                      EscapeXmlAttribute(other->m_StrCode));
  }
  text += L"</Merch>\n";
  return text;
}

// On false the leg may be partly overwritten: its instrument is already replaced, and some of the
// further instruments may have been taken in.
bool T_ArbitrageLeg::FromXml(const TiXmlElement* element, CViewData* viewData)
{
  m_pMerch = FindXmlMerch(element, viewData);
  if (!m_pMerch)
    return false;
  m_aOtherMerch.clear();
  m_pFormula.reset();
  std::wstring formula;
  const char* text = element->Attribute("formular");
  if (text && *text && Utf8ToWString(text, formula))
  {
    m_pFormula = std::make_unique<CArbitrageFormula>();
    m_pFormula->SetFormula(CString(formula));
    // The tokenizer needs the display names before the formula is compiled: a name holding an
    // operator character, such as "AB-1", would otherwise be split into arithmetic.
    m_pFormula->AddParamName(CUtilTool::GetMerchName(m_pMerch, 0));
  }
  for (const TiXmlElement* child = element->FirstChildElement("OtherMerch"); child;
       child = child->NextSiblingElement("OtherMerch"))
  {
    CMerch* other = FindXmlMerch(child, viewData);
    // One unknown further instrument refuses the whole leg, since the formula may depend on it.
    if (!other)
      return false;
    m_aOtherMerch.push_back(other);
    if (m_pFormula)
      m_pFormula->AddParamName(CUtilTool::GetMerchName(other, 0));
  }
  return true;
}

// ---- models ----

T_Arbitrage::T_Arbitrage() = default;

T_Arbitrage::T_Arbitrage(const T_Arbitrage& other)
{
  *this = other;
}

// Defined here rather than in the header, which only declares T_LegParams: the unique_ptrs of the
// cache need the full type to destroy it.
T_Arbitrage::~T_Arbitrage() = default;

T_Arbitrage& T_Arbitrage::operator=(const T_Arbitrage& other)
{
  if (this == &other)
    return *this;
  m_ArbA = other.m_ArbA;
  m_ArbB = other.m_ArbB;
  m_ArbC = other.m_ArbC;
  m_eArbitrage = other.m_eArbitrage;
  m_ePrice = other.m_ePrice;
  m_iSaveDec = other.m_iSaveDec;
  m_iAlarm = other.m_iAlarm;
  m_fUp = other.m_fUp;
  m_fDown = other.m_fDown;
  // The cache is keyed by the addresses of this object's own leg formulas. The assignments above
  // may have freed or changed those, and the other model's entries would be keyed by its formulas,
  // so the cache starts empty.
  m_mapLegParams.clear();
  return *this;
}

bool T_Arbitrage::IsSameModel(const T_Arbitrage& other) const
{
  // Once the types are known to be equal, testing this side for a butterfly is enough. Leg C of a
  // two-leg model is ignored because it may hold leftovers.
  return m_eArbitrage == other.m_eArbitrage && m_ePrice == other.m_ePrice && m_iSaveDec == other.m_iSaveDec &&
         m_ArbA == other.m_ArbA && m_ArbB == other.m_ArbB && (!IsButterfly() || m_ArbC == other.m_ArbC);
}

bool T_Arbitrage::operator==(const T_Arbitrage& other) const
{
  return IsSameModel(other) && m_iAlarm == other.m_iAlarm && m_fUp == other.m_fUp && m_fDown == other.m_fDown;
}

void T_Arbitrage::CopyAlarmFrom(const T_Arbitrage& other)
{
  m_iAlarm = other.m_iAlarm;
  m_fUp = other.m_fUp;
  m_fDown = other.m_fDown;
}

// The alarm fields are compared last. CArbitrageModelLess relies on this: for models that differ
// in their own parts the order is decided before any bound is looked at, so changing a bound does
// not move a key.
bool T_Arbitrage::operator<(const T_Arbitrage& other) const
{
  if (m_eArbitrage != other.m_eArbitrage)
    return m_eArbitrage < other.m_eArbitrage;
  if (m_ePrice != other.m_ePrice)
    return m_ePrice < other.m_ePrice;
  if (m_iSaveDec != other.m_iSaveDec)
    return m_iSaveDec < other.m_iSaveDec;
  if (int c = CompareLegs(m_ArbA, other.m_ArbA))
    return c < 0;
  if (int c = CompareLegs(m_ArbB, other.m_ArbB))
    return c < 0;
  if (IsButterfly() && other.IsButterfly())
  {
    if (int c = CompareLegs(m_ArbC, other.m_ArbC))
      return c < 0;
  }
  else if (IsButterfly() != other.IsButterfly())
  {
    return !IsButterfly();
  }
  if (m_iAlarm != other.m_iAlarm)
    return m_iAlarm < other.m_iAlarm;
  if (m_fUp != other.m_fUp)
    return m_fUp < other.m_fUp;
  return m_fDown < other.m_fDown;
}

namespace {

CString LegDisplay(const T_ArbitrageLeg& leg)
{
  if (leg.m_pFormula)
    return leg.m_pFormula->GetFormula();
  return CUtilTool::GetMerchName(leg.m_pMerch, 0);
}

}  // namespace

// Legs A and C stand together on the long side. A two-leg ratio of X and Y reads "(X)/(Y)"; a
// butterfly difference with C as Z reads "(X + Z)-(Y)". A price type that is neither gives no
// separator.
CString T_Arbitrage::GetName() const
{
  if (!m_ArbA.m_pMerch || !m_ArbB.m_pMerch)
    return CString();
  CString a = LegDisplay(m_ArbA);
  if (IsButterfly() && m_ArbC.m_pMerch)
    a += L" + " + LegDisplay(m_ArbC);
  const wchar_t* separator = m_ePrice == EAPRatio ? L"/" : m_ePrice == EAPDiff ? L"-" : L"";
  return L"(" + a + L")" + separator + L"(" + LegDisplay(m_ArbB) + L")";
}

int T_Arbitrage::GetOtherMerchs(std::vector<CMerch*>& out, bool withLegs) const
{
  out.clear();
  // The set removes duplicates: with withLegs, legs A and B on one instrument give a count of 1.
  // Pointer order is steady within a run but says nothing about codes or legs.
  std::set<CMerch*> merchs;
  const T_ArbitrageLeg* legs[] = {&m_ArbA, &m_ArbB, IsButterfly() ? &m_ArbC : nullptr};
  for (const T_ArbitrageLeg* leg : legs)
  {
    if (!leg)
      continue;
    for (CMerch* other : leg->m_aOtherMerch)
      if (other)
        merchs.insert(other);
    if (withLegs && leg->m_pMerch)
      merchs.insert(leg->m_pMerch);
  }
  out.assign(merchs.begin(), merchs.end());
  return (int)out.size();
}

CString T_Arbitrage::ToXml() const
{
  // An incomplete model writes nothing, as FromXml would refuse an element lacking a leg.
  if (!m_ArbA.m_pMerch || !m_ArbB.m_pMerch || (IsButterfly() && !m_ArbC.m_pMerch))
    return CString();
  CString text;
  text.Format(L"<%s %s = \"%d\" %s = \"%d\" %s = \"%d\" %s = \"%d\" %s = \"%f\" %s = \"%f\"  >\n", L"Arbitrage",
              L"arbtype", m_eArbitrage, L"pricetype", m_ePrice, L"savedec", m_iSaveDec, L"alarm", m_iAlarm, L"up",
              m_fUp, L"down", m_fDown);
  // The leg elements carry no letter, so their order is their meaning: FromXml takes the first as
  // A, the second as B and the third as C.
  text += m_ArbA.ToXml();
  text += m_ArbB.ToXml();
  if (IsButterfly())
    text += m_ArbC.ToXml();
  text += L"</Arbitrage>\n";
  return text;
}

// Fills the object as it goes, so a false return can leave new header fields beside old or
// half-read legs. The caller should use the model only after true.
bool T_Arbitrage::FromXml(const TiXmlElement* element, CViewData* viewData)
{
  if (!viewData || !element || std::string(element->Value()) != "Arbitrage")
    return false;
  const char* arbType = element->Attribute("arbtype");
  const char* priceType = element->Attribute("pricetype");
  if (!arbType || !priceType)
    return false;
  m_eArbitrage = std::atoi(arbType);
  m_ePrice = std::atoi(priceType);
  const char* saveDec = element->Attribute("savedec");
  m_iSaveDec = saveDec ? std::atoi(saveDec) : 0;
  // A missing, unreadable or out-of-range number of decimals becomes 2; for example 0 and 5 both
  // read as 2, while 4 is kept.
  if (m_iSaveDec <= 0 || m_iSaveDec > 4)
    m_iSaveDec = 2;
  const char* alarm = element->Attribute("alarm");
  m_iAlarm = alarm ? std::atoi(alarm) : 0;
  const char* up = element->Attribute("up");
  const char* down = element->Attribute("down");
  m_fUp = up ? ParseXmlFloat(up) : 0.0f;
  m_fDown = down ? ParseXmlFloat(down) : 0.0f;
  const TiXmlElement* legA = element->FirstChildElement("Merch");
  const TiXmlElement* legB = legA ? legA->NextSiblingElement("Merch") : nullptr;
  if (!legA || !legB || !m_ArbA.FromXml(legA, viewData) || !m_ArbB.FromXml(legB, viewData))
    return false;
  if (IsButterfly())
  {
    const TiXmlElement* legC = legB->NextSiblingElement("Merch");
    if (!legC || !m_ArbC.FromXml(legC, viewData))
      return false;
  }
  // The legs have just been given new formulas, so bindings made for the earlier ones no longer
  // apply.
  m_mapLegParams.clear();
  return true;
}

int GetArbitrageMerchs(const T_Arbitrage& arbitrage, CArray<CMerch*, CMerch*>& out)
{
  out.RemoveAll();
  if (!arbitrage.m_ArbA.m_pMerch || !arbitrage.m_ArbB.m_pMerch ||
      (arbitrage.IsButterfly() && !arbitrage.m_ArbC.m_pMerch))
    return 0;
  std::vector<CMerch*> merchs;
  arbitrage.GetOtherMerchs(merchs, true);
  for (CMerch* merch : merchs)
    out.Add(merch);
  return 1;
}

CString GetArbitrageTypeName(int type)
{
  if (type == T_Arbitrage::EABTwoLeg)
    return GetLanguageText(L"IoViewKLineArbitrage_7582_0", L"两腿套利");
  // Any type other than the two known ones, EABNone included, falls through to the last text.
  if (type == T_Arbitrage::EABButterfly)
    return GetLanguageText(L"IoViewKLineArbitrage_7585_0", L"蝶式套利");
  return GetLanguageText(L"IoViewKLineArbitrage_7588_0", L"未知套利模型");
}
