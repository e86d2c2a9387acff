#pragma once
// What the information views' tests share: a news link that records the requests it is handed, answers built
// as the news server sends them, and pixel look-ups in a rendered rich edit.

#include <QImage>
#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

#include "controls/AutoRichEditCtrl.h"
#include "libs/feedhub/NewsManager.h"
#include "model/MmiNews.h"
#include "platform/core/CodePage.h"
#include "platform/core/String.h"

// Failure messages name CString values as UTF-8.
inline std::ostream& operator<<(std::ostream& os, const CString& s) { return os << platform::WideToUtf8(s.Str()); }

inline void PrintTo(const CRect& r, std::ostream* os)
{
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace infotest {

class CRecordingNews : public CNewsManager
{
public:
  CRecordingNews() : CNewsManager(nullptr) {}
  struct T_Request
  {
    int type = -1;
    CString code;
    int market = -1;
    int infoIndex = -1;
    int count = -1;
  };
  unsigned long RequestNews(CMmiNewsBase* msg, long) override
  {
    T_Request r;
    r.type = msg->m_eNewsType;
    if (auto* page = dynamic_cast<CMmiNewsReqCodeIndex*>(msg)) r.code = page->m_StrCode;
    if (auto* f10 = dynamic_cast<CMmiNewsReqF10*>(msg)) {
      r.code = f10->m_StrCode;
      r.market = f10->m_iMarketId;
      r.infoIndex = f10->m_iInfoIndex;
      r.count = f10->m_iCount;
    }
    requests.push_back(r);
    return 1;
  }
  int Count(int type) const
  {
    int n = 0;
    for (const T_Request& r : requests) n += r.type == type;
    return n;
  }
  std::vector<T_Request> requests;
};

// Items of a news text table, each ended by U+0001.
inline CString Items(std::initializer_list<std::wstring> items)
{
  std::wstring out;
  for (const std::wstring& item : items) out += item + L'\x01';
  return CString(out.c_str());
}

// A code-index answer of the news server: the page under its code.
inline CString CodeIndexAnswer(const std::wstring& code, const std::wstring& page)
{
  return Items({L"5", L"1", L"5", L"InfoIndex", L"BeginPos", L"TotalCount", L"Market", L"Code", L"InfoIndex",
                L"InfoType", L"DataType", L"ChildDataType", L"Content", L"11", L"0", L"1", L"2000", code, L"11",
                L"3", L"1", L"0", page});
}

// The rich edit's position of a text index: a character of code 0x80 or above counts two.
inline long RichPosition(const std::wstring& text, size_t index)
{
  long pos = 0;
  for (size_t i = 0; i < index && i < text.size(); ++i) pos += text[i] >= 0x80 ? 2 : 1;
  return pos;
}

// Pixels of a picture within a box whose colour is near the given one.
inline int CountNear(const QImage& image, const QRect& box, QColor colour, int tolerance = 60)
{
  int n = 0;
  const QRect r = box.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) <=
          tolerance)
        ++n;
    }
  return n;
}

// The box of a run of characters of one line in the edit's client area, from the edit's own positions.
inline QRect CharsBox(CRichEditCtrl& edit, const std::wstring& text, size_t first, size_t count)
{
  const CPoint a = edit.GetCharPos(RichPosition(text, first));
  const CPoint b = edit.GetCharPos(RichPosition(text, first + count));
  const int height = edit.GetWidget() ? edit.GetWidget()->fontMetrics().height() : 14;
  return QRect(a.x, a.y, std::max(1, (int)(b.x - a.x)), height);
}

}  // namespace infotest
