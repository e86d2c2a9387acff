#pragma once
// CIndexParamData: the parameter values one chart view keeps for one shown indicator, with its small XML
// form inside the view's page file. Owned by its view; UI thread.

#include <cstdint>

#include "ioview/formula/library/FormularContent.h"
#include "platform/core/String.h"

class TiXmlElement;

class CIndexParamData
{
public:
  CIndexParamData();

  // Parameters 0..count-1 from the definition (the caller sets count first).
  void TakeFrom(const CFormularContent& def);
  // Parameters 0..count-1 into the definition; its parameter count and steps stay. Returns count.
  int ApplyTo(CFormularContent& def) const;
  void FromXml(const TiXmlElement* element);
  // One '<param name="" desc="" min="" max="" default="" bshow="" userclr="" />' per parameter, escaped.
  CString ToXmlText() const;

  CString m_strId;
  int m_iCount = 0;
  CString m_strName[CFormularContent::kMaxParams];
  CString m_strDesc[CFormularContent::kMaxParams];
  float m_fMax[CFormularContent::kMaxParams] = {};
  float m_fMin[CFormularContent::kMaxParams] = {};
  float m_fValue[CFormularContent::kMaxParams] = {};
  uint8_t m_bShow[CFormularContent::kMaxParams];
  int32_t m_iColor[CFormularContent::kMaxParams];
};
