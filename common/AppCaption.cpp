/*
 * Asks the registered function anew for each caption; a static string keeps the text behind the
 * returned pointer alive.
 */
#include "common/AppCaption.h"

namespace {

CString (*g_pCaptionSource)() = nullptr;

}  // namespace

void SetAppCaptionSource(CString (*source)()) { g_pCaptionSource = source; }

CString AppCaptionText() { return g_pCaptionSource ? g_pCaptionSource() : CString(); }

const wchar_t* AppMessageCaption()
{
  static CString caption;
  caption = AppCaptionText();
  return caption.IsEmpty() ? nullptr : caption.GetString();
}
