#pragma once
// CMerchF10Node: one F10 item of a merchandise (two texts), as the F10 answer delivers the list.

#include "platform/core/String.h"

class CMerchF10Node
{
public:
  CMerchF10Node() = default;
  CMerchF10Node(const CString& title, const CString& content) : m_StrTitle(title), m_StrContent(content) {}

  CString m_StrTitle;
  CString m_StrContent;
};
