#include "ioview/formula/library/FormularContent.h"

#include "model/GmtTime.h"

CFormularContent::CFormularContent()
{
  m_lTime = CGmtTime::GetCurrentTime().GetStored32();
  for (int i = 0; i < kMaxParams; ++i) {
    m_bParamShow[i] = 1;
    m_iParamColor[i] = (int32_t)0xFF000000;
  }
}
