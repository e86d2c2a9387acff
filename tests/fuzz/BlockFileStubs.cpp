// The block-file fuzz target is built without the data hub, the language table, the window layer and the
// menu helpers: the hub's time and requests, the texts, the message box and the two conversions the block
// stores reach are answered here.

#include <algorithm>
#include <cstring>

#include "common/CommonUtil.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"

CGmtTime CViewData::GetServerTime() const { return CGmtTime(0); }
void CViewData::RequestViewData(CMmiCommBase*, long) {}

CLanguage* CLanguage::Instance() { return nullptr; }
CString GetLanguageText(const CString&, const CString& defaultText) { return defaultText; }

int MessageBox(HWND, LPCTSTR, LPCTSTR, UINT) { return IDOK; }

// No folders are made while fuzzing.
BOOL CreateDirectoryPath(LPCWSTR) { return FALSE; }

char* CStringToMultiByteStatic(CString text, UINT codePage)
{
  static char buffer[CSTRING_TO_MULTIBYTE_BUFFER];
  std::memset(buffer, 0, sizeof buffer);
  const std::string bytes = platform::WideToBytes(text.Str(), codePage);
  std::memcpy(buffer, bytes.data(), std::min(bytes.size(), sizeof buffer - 1));
  return buffer;
}
