#pragma once
// Pinyin initials of Chinese names, the hot keys of the keyboard wizard: 工商银行 -> gsyx. Works on the GBK bytes
// of the name: GB2312 level-1 characters by their pinyin-ordered zones, level-2 characters through a table,
// full-width digits and capitals become ASCII, everything else passes through. UI thread only (it uses the
// shared conversion buffer of CStringToMultiByteStatic).

#include "platform/core/String.h"

CString GetPinyinInitials(CString name);

namespace pinyin_detail {
// Initial of each level-2 character, index (lead - 0xD8) * 94 + (trail - 0xA1); "[" for radical forms.
extern const char g_szLevel2Initials[3009];
}  // namespace pinyin_detail
