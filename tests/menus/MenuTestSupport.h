#pragma once
// Helpers of the menu tests: the application object, pictures drawn through a DC, and small menus
// registered as menu resources.

#include <QImage>
#include <QString>

#include <functional>
#include <initializer_list>

#include "common/MenuResources.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "tests/common/GuiTestApp.h"

namespace menutest {

// A picture of w x h filled with one colour, and a DC drawing into it.
struct Canvas
{
  Canvas(int w, int h, COLORREF fill) : image(w, h, QImage::Format_RGB32)
  {
    EnsureGuiApplication();
    image.fill(QColor(GetRValue(fill), GetGValue(fill), GetBValue(fill)));
    dc.AttachImage(&image);
  }
  COLORREF At(int x, int y) const
  {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  QImage image;
  CDC dc;
};

inline COLORREF PixelOf(const QImage& image, int x, int y)
{
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The largest channel difference of two colours.
inline int ColorDistance(COLORREF a, COLORREF b)
{
  const int r = std::abs((int)GetRValue(a) - (int)GetRValue(b));
  const int g = std::abs((int)GetGValue(a) - (int)GetGValue(b));
  const int bl = std::abs((int)GetBValue(a) - (int)GetBValue(b));
  return std::max(r, std::max(g, bl));
}

// One entry of a test menu: a command (id, text), a separator (id 0, no children) or a popup.
struct T_Entry
{
  UINT id;
  const wchar_t* text;
  std::initializer_list<T_Entry> children;
};

inline void FillMenu(CMenu& menu, std::initializer_list<T_Entry> entries)
{
  for (const T_Entry& e : entries) {
    if (e.children.size() > 0) {
      CMenu sub;
      sub.CreatePopupMenu();
      FillMenu(sub, e.children);
      menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.m_hMenu, e.text);
    } else if (e.id == 0) {
      menu.AppendMenu(MF_SEPARATOR);
    } else {
      menu.AppendMenu(MF_STRING, e.id, e.text);
    }
  }
}

// Registers a menu resource of that number built from the entries.
inline void RegisterTestMenu(UINT number, std::function<void(CMenu&)> fill)
{
  RegisterMenuResource(CString::Formatted(L"%u", number), [fill](CMenu& menu) {
    menu.CreateMenu();
    fill(menu);
  });
}

}  // namespace menutest
