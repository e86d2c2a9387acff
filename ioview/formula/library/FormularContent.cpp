/*
 * Holds one formula definition and moves it between memory and XML, copies it, compares it and
 * guards it with a password. FromXml fills the record from an element and ToXml writes it back,
 * passing a password that is still clear through SetPassword first. Parameters, lines and extra Y
 * values sit in fixed arrays with separate counts, and the loops stop at both the count and the
 * array size. The per-period rows are derived from the parameter defaults and are not part of the
 * XML, so EnsurePeriodParams has to bring them in line after the parameter count changes.
 */
#include "ioview/formula/library/FormularContent.h"

#include <sodium.h>
#include <tinyxml.h>

#include <string>

#include "ioview/formula/library/XmlText.h"
#include "model/GmtTime.h"

using namespace formulaxml;

namespace {

// The start of the text that libsodium produces for an argon2id hash; it tells a hashed password
// from a clear one.
constexpr const char kHashPrefix[] = "$argon2id$";

// sodium_init gives 0 the first time, 1 if already done and -1 on failure, so both 0 and 1 count
// as ready. The answer is kept for the life of the process, and a failure is not tried again.
bool SodiumReady()
{
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Goes through text because the flag word is unsigned 32-bit: 0x80000000 is written as 2147483648,
// which would not fit an int.
void SetIntAttribute(TiXmlElement* e, const char* name, long long v)
{
  e->SetAttribute(name, std::to_string(v).c_str());
}

}  // namespace

// Gives four empty statements, one per line: "ENTERLONG: ;", "EXITLONG: ;", "ENTERSHORT: ;" and
// "EXITSHORT: ;", with no line feed after the last.
const CString& GetTradingSystemDefaultText()
{
  static const CString text = [] {
    const wchar_t* names[] = {L"ENTERLONG", L"EXITLONG", L"ENTERSHORT", L"EXITSHORT"};
    CString t;
    for (int i = 0; i < 4; ++i) {
      t += names[i];
      t += L": ;";
      if (i < 3) t += L'\n';
    }
    return t;
  }();
  return text;
}

// Every parameter slot starts as shown and with colour 0xFF000000, including slots beyond the
// count, so a parameter loaded without these attributes has usable values.
CFormularContent::CFormularContent()
{
  m_lTime = CGmtTime::GetCurrentTime().GetStored32();
  for (int i = 0; i < kMaxParams; ++i) {
    m_bParamShow[i] = 1;
    m_iParamColor[i] = (int32_t)0xFF000000;
  }
}

// The flag bits are added with OR, so bits set earlier survive.
void CFormularContent::InitNew()
{
  m_bNew = 1;
  m_bOften = 1;
  m_dwFlag |= 0x2 | kFormulaFlagSubChart;
}

// The password is copied as stored, hashed or clear, and the time is the source's, not that of the
// copy.
CFormularContent& CFormularContent::CopyFrom(const CFormularContent& o)
{
  if (&o == this) return *this;
  m_bNew = o.m_bNew;
  m_lTime = o.m_lTime;
  m_iLineCount = o.m_iLineCount;
  m_iExtraYCount = o.m_iExtraYCount;
  m_iParamCount = o.m_iParamCount;
  for (int i = 0; i < kMaxParams; ++i) {
    m_strParamDesc[i] = o.m_strParamDesc[i];
    m_strParamName[i] = o.m_strParamName[i];
    m_fParamMax[i] = o.m_fParamMax[i];
    m_fParamMin[i] = o.m_fParamMin[i];
    m_fParamDefault[i] = o.m_fParamDefault[i];
    m_fParamStep[i] = o.m_fParamStep[i];
    m_bParamShow[i] = o.m_bParamShow[i];
    m_iParamColor[i] = o.m_iParamColor[i];
  }
  // Copies whole arrays rather than the counted part, so unused slots match the source too.
  for (int i = 0; i < kMaxLines; ++i) m_fLines[i] = o.m_fLines[i];
  for (int i = 0; i < kMaxExtraY; ++i) m_fExtraY[i] = o.m_fExtraY[i];
  // The rows are replaced, not appended to: appended rows would no longer be one per parameter and would
  // grow with every save (corrupted data).
  m_aPeriodParams.Copy(o.m_aPeriodParams);
  m_strName = o.m_strName;
  m_strPassword = o.m_strPassword;
  m_strDesc = o.m_strDesc;
  m_strHotKey = o.m_strHotKey;
  m_dwFlag = o.m_dwFlag;
  m_strContent = o.m_strContent;
  m_strHelp = o.m_strHelp;
  m_bProtected = o.m_bProtected;
  m_bOften = o.m_bOften;
  m_bSystem = o.m_bSystem;
  m_bModified = o.m_bModified;
  m_iKind = o.m_iKind;
  m_byIndexStockType = o.m_byIndexStockType;
  return *this;
}

// The caller owns the copy. The time set by the constructor is overwritten with the source's.
std::unique_ptr<CFormularContent> CFormularContent::Clone() const
{
  auto copy = std::make_unique<CFormularContent>();
  copy->CopyFrom(*this);
  return copy;
}

// Not const, because hashing a clear password changes the record itself.
void CFormularContent::ToXml(TiXmlElement* e)
{
  if (!e) return;
  if (HasPassword() && !IsPasswordHashed()) SetPassword(m_strPassword);
  e->SetAttribute("id", ToUtf8(m_strName).c_str());
  e->SetAttribute("desc", ToUtf8(m_strDesc).c_str());
  e->SetAttribute("password", ToUtf8(m_strPassword).c_str());
  e->SetAttribute("hotkey", ToUtf8(m_strHotKey).c_str());
  SetIntAttribute(e, "flag", (long long)m_dwFlag);
  SetIntAttribute(e, "time", m_lTime);
  SetIntAttribute(e, "often", m_bOften);
  SetIntAttribute(e, "protected", m_bProtected);
  SetIntAttribute(e, "indexStockType", m_byIndexStockType);
  e->SetAttribute("content", ToUtf8(m_strContent).c_str());
  e->SetAttribute("help", ToUtf8(m_strHelp).c_str());
  // Removes the child elements but keeps the attributes just set. Without it, saving twice into
  // the same element would leave every parameter and line there twice.
  e->Clear();
  for (int i = 0; i < m_iParamCount && i < kMaxParams; ++i) {
    TiXmlElement p("param");
    p.SetAttribute("name", ToUtf8(m_strParamName[i]).c_str());
    p.SetAttribute("desc", ToUtf8(m_strParamDesc[i]).c_str());
    p.SetAttribute("min", PrintFixed(m_fParamMin[i]).c_str());
    p.SetAttribute("max", PrintFixed(m_fParamMax[i]).c_str());
    p.SetAttribute("default", PrintFixed(m_fParamDefault[i]).c_str());
    p.SetAttribute("step", PrintFixed(m_fParamStep[i]).c_str());
    SetIntAttribute(&p, "bshow", m_bParamShow[i]);
    SetIntAttribute(&p, "userclr", m_iParamColor[i]);
    e->InsertEndChild(p);
  }
  for (int i = 0; i < m_iLineCount && i < kMaxLines; ++i) {
    TiXmlElement l("line");
    l.SetAttribute("y", PrintFixed(m_fLines[i]).c_str());
    e->InsertEndChild(l);
  }
  for (int i = 0; i < m_iExtraYCount && i < kMaxExtraY; ++i) {
    TiXmlElement y("extraY");
    y.SetAttribute("y", PrintFixed(m_fExtraY[i]).c_str());
    e->InsertEndChild(y);
  }
}

// The element's own attributes are read only when it is called "index"; the children are read
// under any name. A text, flag or time without a value keeps what the record held, whereas often,
// protected and indexStockType fall back to 0 when absent.
void CFormularContent::FromXml(const TiXmlElement* e)
{
  if (!e) return;
  if (e->ValueStr() == "index") {
    const auto text = [&](const char* name, CString& field) {
      const char* v = e->Attribute(name);
      if (HasValue(v)) field = FromUtf8(v);
    };
    text("id", m_strName);
    text("desc", m_strDesc);
    text("password", m_strPassword);
    text("hotkey", m_strHotKey);
    text("content", m_strContent);
    text("help", m_strHelp);
    if (const char* v = e->Attribute("flag"); HasValue(v)) m_dwFlag = (uint32_t)ReadInteger(v);
    if (const char* v = e->Attribute("time"); HasValue(v)) m_lTime = (int32_t)ReadInteger(v);
    const char* often = e->Attribute("often");
    m_bOften = HasValue(often) ? (int)ReadInteger(often) : 0;
    const char* prot = e->Attribute("protected");
    m_bProtected = HasValue(prot) ? (int)ReadInteger(prot) : 0;
    const char* stock = e->Attribute("indexStockType");
    m_byIndexStockType = stock ? (uint8_t)ReadInteger(stock) : 0;
  }
  // Restarting the counts makes a second load replace the first instead of adding to it. The slots
  // themselves are not cleared, so an attribute missing from a child leaves the slot's earlier
  // value.
  m_iParamCount = 0;
  m_iLineCount = 0;
  m_iExtraYCount = 0;
  for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
    const std::string& name = c->ValueStr();
    if (name == "param") {
      // Children beyond the array size are skipped, while lines and extra Y values after them are
      // still read.
      if (m_iParamCount >= kMaxParams) continue;
      const int i = m_iParamCount;
      if (const char* v = c->Attribute("name"); HasValue(v)) m_strParamName[i] = FromUtf8(v);
      if (const char* v = c->Attribute("desc"); HasValue(v)) m_strParamDesc[i] = FromUtf8(v);
      if (const char* v = c->Attribute("min"); HasValue(v)) m_fParamMin[i] = ReadFloat(v);
      if (const char* v = c->Attribute("max"); HasValue(v)) m_fParamMax[i] = ReadFloat(v);
      if (const char* v = c->Attribute("default"); HasValue(v)) m_fParamDefault[i] = ReadFloat(v);
      if (const char* v = c->Attribute("step"); HasValue(v)) m_fParamStep[i] = ReadFloat(v);
      if (const char* v = c->Attribute("bshow"); HasValue(v)) m_bParamShow[i] = ReadInteger(v) != 0 ? 1 : 0;
      if (const char* v = c->Attribute("userclr"); HasValue(v)) m_iParamColor[i] = (int32_t)ReadInteger(v);
      // Counts the parameter even if it had no attributes, so slots keep the order of the
      // elements.
      ++m_iParamCount;
    } else if (name == "line") {
      if (m_iLineCount >= kMaxLines) continue;
      if (const char* v = c->Attribute("y"); HasValue(v)) m_fLines[m_iLineCount] = ReadFloat(v);
      ++m_iLineCount;
    } else if (name == "extraY") {
      if (m_iExtraYCount >= kMaxExtraY) continue;
      if (const char* v = c->Attribute("y"); HasValue(v)) m_fExtraY[m_iExtraYCount] = ReadFloat(v);
      ++m_iExtraYCount;
    }
  }
}

// Compares what the formula computes and draws: text, flags, kind, lines and extra Y values. Name,
// description, password and parameters do not matter here; IsSameParams covers the parameters.
// Null gives false.
bool CFormularContent::IsSameFormula(const CFormularContent* o) const
{
  if (!o) return false;
  if (m_strContent.Compare(o->m_strContent) != 0 || m_dwFlag != o->m_dwFlag || m_iKind != o->m_iKind) return false;
  if (m_iLineCount != o->m_iLineCount || m_iExtraYCount != o->m_iExtraYCount) return false;
  for (int i = 0; i < m_iLineCount && i < kMaxLines; ++i)
    if (m_fLines[i] != o->m_fLines[i]) return false;
  for (int i = 0; i < m_iExtraYCount && i < kMaxExtraY; ++i)
    if (m_fExtraY[i] != o->m_fExtraY[i]) return false;
  return true;
}

// Position matters: the same parameters in another order differ. A change of step or description
// alone still counts as the same.
bool CFormularContent::IsSameParams(const CFormularContent* o) const
{
  if (!o || m_iParamCount != o->m_iParamCount) return false;
  for (int i = 0; i < m_iParamCount && i < kMaxParams; ++i)
    if (m_strParamName[i].Compare(o->m_strParamName[i]) != 0 || m_fParamMax[i] != o->m_fParamMax[i] ||
        m_fParamMin[i] != o->m_fParamMin[i] || m_fParamDefault[i] != o->m_fParamDefault[i] ||
        m_bParamShow[i] != o->m_bParamShow[i] || m_iParamColor[i] != o->m_iParamColor[i])
      return false;
  return true;
}

// Hidden parameters are left out, and no shown parameter gives an empty text rather than "()".
// Defaults 12, 26 and 9 give "(12,26,9)"; if the 26 is hidden, "(12,9)".
CString CFormularContent::GetParamDefaultsText() const
{
  CString values;
  for (int i = 0; i < m_iParamCount && i < kMaxParams; ++i) {
    if (!m_bParamShow[i]) continue;
    CString one;
    // Prints whole numbers: a default of 0.3 appears as 0.
    one.Format(L"%.0f", m_fParamDefault[i]);
    if (!values.IsEmpty()) values += L',';
    values += one;
  }
  if (values.IsEmpty()) return CString();
  return CString(L"(") + values + L")";
}

// Zero on either side means no restriction. A formula of type 2 fits kinds 0 and 2 but not 3.
bool CFormularContent::IsForMerchKind(int kind) const
{
  return kind == 0 || m_byIndexStockType == 0 || (int)m_byIndexStockType == kind;
}

// A plain substring search, so a longer name containing one of the words also gives true.
bool CFormularContent::UsesScreenRange() const
{
  for (const wchar_t* word : {L"screenum", L"SCREENUM", L"showh", L"SHOWH", L"showl", L"SHOWL"})
    if (m_strContent.Find(word) >= 0) return true;
  return false;
}

// Rows whose number already matches are kept with their values, even if a default has changed
// since; call ResetPeriodParams to discard them.
void CFormularContent::EnsurePeriodParams()
{
  if (m_aPeriodParams.GetSize() != m_iParamCount) ResetPeriodParams();
}

// Builds one row per parameter with its default in every place: defaults 5 and 10 give a row of
// fives and a row of tens.
void CFormularContent::ResetPeriodParams()
{
  m_aPeriodParams.RemoveAll();
  for (int i = 0; i < m_iParamCount && i < kMaxParams; ++i) {
    FLOAT11 row;
    for (float& v : row.values) v = m_fParamDefault[i];
    m_aPeriodParams.Add(row);
  }
}

bool CFormularContent::IsPasswordHashed() const
{
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // does not scan the rest.
  return ToUtf8(m_strPassword).rfind(kHashPrefix, 0) == 0;
}

// An empty text removes the password. On failure the result is false and the former password
// stays, since the member is assigned only after hashing has succeeded.
bool CFormularContent::SetPassword(const CString& password)
{
  if (password.IsEmpty()) {
    m_strPassword.Empty();
    return true;
  }
  if (!SodiumReady()) return false;
  const std::string clear = ToUtf8(password);
  char hash[crypto_pwhash_STRBYTES];
  // Each call draws a new random salt, so hashing the same password twice gives different texts.
  // Two hashes therefore cannot be compared directly; CheckPassword has to verify the typed text.
  if (crypto_pwhash_str(hash, clear.data(), clear.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return false;
  m_strPassword = FromUtf8(hash);
  return true;
}

// Without a stored password only an empty input is accepted. If the library cannot be initialised,
// a hashed password is refused.
bool CFormularContent::CheckPassword(const CString& typed) const
{
  if (!HasPassword()) return typed.IsEmpty();
  const std::string given = ToUtf8(typed);
  const std::string stored = ToUtf8(m_strPassword);
  if (IsPasswordHashed()) {
    if (!SodiumReady()) return false;
    // The salt and cost settings are read from the stored text, so hashes made with other limits
    // can still be verified.
    return crypto_pwhash_str_verify(stored.c_str(), given.data(), given.size()) == 0;
  }
  // A clear password of an older file: compared without an early exit on the first differing byte.
  if (given.size() != stored.size()) return false;
  // Reads the same number of bytes from both buffers, which is why the lengths must be equal by
  // now.
  return sodium_memcmp(given.data(), stored.data(), stored.size()) == 0;
}
