#pragma once
// The page element of the information views, written through TinyXML so that every value (a typed page code,
// a merchandise code, a page location) is escaped: "<IoView IoViewType=\"<type>\" <attributes...>>\n</IoView>\n".
// `trusted` is attribute text the view base writes itself (colours and fonts); it is read back through
// TinyXML and written again with the element. No state; any thread.

#include <initializer_list>
#include <utility>

#include "platform/core/String.h"

CString PrintIoViewElement(const CString& StrType, const CString& StrTrusted,
                           std::initializer_list<std::pair<const char*, CString>> attributes);
