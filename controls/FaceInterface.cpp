/*
 * Holds one pointer to the store's face, not owned here, and turns that face's font records into
 * fonts for drawing.
 */
#include "controls/FaceInterface.h"

#include <cwchar>

namespace {

IControlFace* g_storeFace = nullptr;

}  // namespace

IControlFace* GetStoreFace() { return g_storeFace; }

void SetStoreFace(IControlFace* pFace) { g_storeFace = pFace; }

LOGFONT FaceFontFromRecord(const LOGFONT& record)
{
  LOGFONT lf;
  lf.lfHeight = record.lfHeight;
  lf.lfWeight = record.lfWeight;
  wcsncpy(lf.lfFaceName, record.lfFaceName, LF_FACESIZE - 1);
  lf.lfCharSet = wcscmp(record.lfFaceName, L"System") == 0 ? ANSI_CHARSET : DEFAULT_CHARSET;
  lf.lfQuality = ANTIALIASED_QUALITY;
  return lf;
}

BOOL CreateStoreFaceFont(int iSysFontIndex, CFont& font)
{
  IControlFace* store = GetStoreFace();
  if (!store) return FALSE;
  // The old font goes only once a store is found, so a FALSE for lack of a store leaves font as it
  // was.
  if (font.GetSafeHandle()) font.DeleteObject();
  const LOGFONT lf = FaceFontFromRecord(store->GetFaceFont(iSysFontIndex));
  return font.CreateFontIndirect(&lf);
}
