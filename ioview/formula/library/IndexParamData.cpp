/*
 * Carries a view's parameter values between three forms: the arrays here, a CFormularContent and
 * the XML text of "param" elements. TakeFrom and ApplyTo copy only the first m_iCount slots, so
 * the count must be set beforehand, by the caller or by FromXml.
 */
#include "ioview/formula/library/IndexParamData.h"

#include <tinyxml.h>

#include <string>

#include "ioview/formula/library/XmlText.h"

using namespace formulaxml;

namespace {

constexpr int kMax = CFormularContent::kMaxParams;

// Works byte by byte on UTF-8: the four characters replaced are ASCII and cannot occur inside a
// multi-byte character.
std::string Escaped(const CString& text)
{
  std::string out;
  for (char c : ToUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

CIndexParamData::CIndexParamData()
{
  // The class gives these two arrays no initialiser, so every slot is set here, used or not.
  for (int i = 0; i < kMax; ++i) {
    m_bShow[i] = 1;
    m_iColor[i] = (int32_t)0xFF000000;
  }
}

void CIndexParamData::TakeFrom(const CFormularContent& d)
{
  // m_iCount is a public field, so the second test keeps a larger count from running past the
  // arrays.
  for (int i = 0; i < m_iCount && i < kMax; ++i) {
    m_strName[i] = d.m_strParamName[i];
    m_strDesc[i] = d.m_strParamDesc[i];
    m_fMax[i] = d.m_fParamMax[i];
    m_fMin[i] = d.m_fParamMin[i];
    m_fValue[i] = d.m_fParamDefault[i];
    m_bShow[i] = d.m_bParamShow[i];
    m_iColor[i] = d.m_iParamColor[i];
  }
}

int CIndexParamData::ApplyTo(CFormularContent& d) const
{
  for (int i = 0; i < m_iCount && i < kMax; ++i) {
    d.m_strParamName[i] = m_strName[i];
    d.m_strParamDesc[i] = m_strDesc[i];
    d.m_fParamMax[i] = m_fMax[i];
    d.m_fParamMin[i] = m_fMin[i];
    d.m_fParamDefault[i] = m_fValue[i];
    d.m_bParamShow[i] = m_bShow[i];
    d.m_iParamColor[i] = m_iColor[i];
  }
  return m_iCount;
}

void CIndexParamData::FromXml(const TiXmlElement* e)
{
  if (!e) return;
  // The id is read from an "index" element only; with another tag m_strId stays as it was, while
  // the parameters are still read.
  if (e->ValueStr() == "index") m_strId = FromUtf8(e->Attribute("id"));
  m_iCount = 0;
  for (const TiXmlElement* c = e->FirstChildElement("param"); c && m_iCount < kMax;
       c = c->NextSiblingElement("param")) {
    const int i = m_iCount;
    m_strName[i] = FromUtf8(c->Attribute("name"));
    if (const char* v = c->Attribute("desc")) m_strDesc[i] = FromUtf8(v);
    m_fMin[i] = ReadFloat(c->Attribute("min"));
    m_fMax[i] = ReadFloat(c->Attribute("max"));
    m_fValue[i] = ReadFloat(c->Attribute("default"));
    // A missing attribute reads as 0, so a parameter without "bshow" gets 0 and not the
    // constructor's 1.
    m_bShow[i] = ReadInteger(c->Attribute("bshow")) != 0 ? 1 : 0;
    // Read as 64 bits and then cut to 32, so 4278190080 and -16777216 both give the constructor's
    // default 0xFF000000; ToXmlText writes the signed form.
    m_iColor[i] = (int32_t)ReadInteger(c->Attribute("userclr"));
    ++m_iCount;
  }
}

CString CIndexParamData::ToXmlText() const
{
  std::string out;
  for (int i = 0; i < m_iCount && i < kMax; ++i) {
    out += "<param name=\"" + Escaped(m_strName[i]) + "\" desc=\"" + Escaped(m_strDesc[i]) + "\" min=\"" +
           PrintGeneral(m_fMin[i]) + "\" max=\"" + PrintGeneral(m_fMax[i]) + "\" default=\"" +
           PrintGeneral(m_fValue[i]) + "\" bshow=\"" + std::to_string(m_bShow[i]) + "\" userclr=\"" +
           std::to_string(m_iColor[i]) + "\" />";
  }
  return FromUtf8(out.c_str());
}
