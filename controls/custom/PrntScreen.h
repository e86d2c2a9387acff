#pragma once
// CPrntScreen: copies a rectangle of the screen into a bitmap, and prints a capture of the whole screen, of
// the program's active window or of its client area, fitted to the page. SaveBitmap writes a bitmap as a
// BMP file and BitmapToDib gives its device-independent form (header, colour table, bits).
//
// The main frame's print command takes the frame's own picture (CMainFrame::CapturePrintImage), which is
// right also where another window covers the frame or no screen can be read; this class serves other
// captures. Another program's window is never captured or moved: areas 1 and 2 name the program's active
// window.
//
// UI thread.

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Bitmap.h"

class CPrntScreen
{
public:
  // Null texts select "Unable to print screen!" and "CPrntScreen". The strings must outlive the object.
  explicit CPrntScreen(const wchar_t* pszErrorText = nullptr, const wchar_t* pszCaption = nullptr);
  virtual ~CPrntScreen();

  // A new bitmap of the screen area (cut at the screen's edges) that the caller owns; null for an empty
  // rectangle or one wholly off the screen.
  HBITMAP CopyScreenToBitmap(const CRect& rc);
  // Area 0 the screen, 1 the active window, 2 its client area; orientation 2 landscape, else portrait.
  void PrintScreen(int nArea, int nOrientation = 1, BOOL bShowDialog = TRUE);
  // The BMP file: 14 + 40 bytes of headers, a palette for 8 bits or fewer, rows bottom-up padded to 4.
  static BOOL SaveBitmap(HBITMAP hBitmap, const CString& path);
  // The header, the colour table and the bits; empty for BI_BITFIELDS or a failure.
  static std::vector<unsigned char> BitmapToDib(HBITMAP hBitmap, DWORD dwCompression);
  // The printed size of a capture on a page: the capture's share of the screen, fitted to the page's
  // aspect and never beyond the page.
  static CSize FitToPage(CSize capture, CSize screen, CSize page);
  // The BMP bytes of 24- or 32-bit rows (bottom-up), with the palette of the bit count.
  static std::vector<unsigned char> MakeBmp(int width, int height, int bitCount, const std::vector<unsigned char>& rows);

  const wchar_t* m_pszErrorText;
  const wchar_t* m_pszCaption;
};
