/*
 * Copies the screen, a window or a client area into a bitmap and prints it scaled to the page, or
 * writes a bitmap to a BMP file. PrintScreen runs the whole print path: it picks the area,
 * captures it with CopyScreenToBitmap, gets a printer, sizes the picture with FitToPage and sends
 * the pixels made by BitmapToDib. SaveBitmap is a separate path that reads the pixels itself and
 * lets MakeBmp build the file's bytes.
 */
#include "controls/custom/PrntScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/CodePage.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/Wnd.h"

namespace {

// Lowest byte first whatever the machine's own order: 40 in 4 bytes becomes 28 00 00 00 in hex.
void PutLe(std::vector<unsigned char>& v, uint32_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i) v.push_back((unsigned char)((value >> (8 * i)) & 0xFF));
}

// The display's depth raised to the next of 1, 4, 8, 24 and 32.
int StoredBitCount(int bits)
{
  for (int b : {1, 4, 8, 24}) if (bits <= b) return b;
  return 32;
}

// The error box is titled with the object's caption.
void ErrorBox(const CPrntScreen& p) { ::MessageBox(nullptr, p.m_pszErrorText, p.m_pszCaption, MB_ICONERROR); }

}  // namespace

// Each null argument gets its own default. The caption also names the print job in StartDoc.
CPrntScreen::CPrntScreen(const wchar_t* pszErrorText, const wchar_t* pszCaption)
    : m_pszErrorText(pszErrorText ? pszErrorText : L"Unable to print screen!"),
      m_pszCaption(pszCaption ? pszCaption : L"CPrntScreen")
{
}

CPrntScreen::~CPrntScreen() = default;

// The caller owns the returned bitmap and must delete it; null means an empty area, one off the
// screen or a failed creation.
HBITMAP CPrntScreen::CopyScreenToBitmap(const CRect& rc)
{
  if (rc.IsRectEmpty()) return nullptr;
  CDC screen;
  if (!screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr)) return nullptr;
  // Clips to the screen: an area from -50 to 200 starts at 0 and is 200 wide, not 250.
  const int left = std::max(0, (int)rc.left), top = std::max(0, (int)rc.top);
  const int width = std::min(screen.GetDeviceCaps(HORZRES), (int)rc.right) - left;
  const int height = std::min(screen.GetDeviceCaps(VERTRES), (int)rc.bottom) - top;
  // Wholly off the screen: nothing to copy.
  if (width <= 0 || height <= 0) return nullptr;
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(&screen, width, height)) return nullptr;
  CBitmap* old = memory.SelectObject(&bitmap);
  memory.BitBlt(0, 0, width, height, &screen, left, top, SRCCOPY);
  // The bitmap must be out of the memory DC before it is handed on, as GetDIBits and DeleteObject
  // need it unselected.
  memory.SelectObject(old);
  return static_cast<HBITMAP>(bitmap.Detach());
}

// The picture takes the share of the page that the capture took of the screen, with its
// proportions kept. sx and sy are fractions of the page. A 960x540 capture of a 1920x1080 screen
// on a 2000x3000 page gives sx 0.5 and sy 0.1875, so 1000x562.
CSize CPrntScreen::FitToPage(CSize capture, CSize screen, CSize page)
{
  if (screen.cx <= 0 || screen.cy <= 0 || page.cx <= 0 || page.cy <= 0) return CSize();
  const double rs = (double)screen.cx / screen.cy, rp = (double)page.cx / page.cy;
  double sx, sy;
  if (rs > rp) {
    sx = (double)capture.cx / screen.cx;
    sy = (double)capture.cy / screen.cy * rp / rs;
  } else {
    sx = (double)capture.cx / screen.cx * rs / rp;
    sy = (double)capture.cy / screen.cy;
  }
  // Only a capture larger than the screen gets here. Both fractions shrink together, so the
  // proportions hold; the height is tested after the width's correction.
  if (sx > 1) {
    sy /= sx;
    sx = 1;
  }
  if (sy > 1) {
    sx /= sy;
    sy = 1;
  }
  return CSize((int)(page.cx * sx), (int)(page.cy * sy));
}

void CPrntScreen::PrintScreen(int nArea, int nOrientation, BOOL bShowDialog)
{
  // 0 is the whole screen, 1 the active window, 2 its client area.
  if (nArea < 0 || nArea > 2) return;
  CDC screen;
  if (!screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr)) {
    ErrorBox(*this);
    return;
  }
  const CSize screenSize(screen.GetDeviceCaps(HORZRES), screen.GetDeviceCaps(VERTRES));
  CRect area(0, 0, screenSize.cx, screenSize.cy);
  if (nArea != 0) {
    CWnd* wnd = CWnd::GetActiveWindow();
    if (!wnd) return;
    auto take = [&] {
      if (nArea == 1) {
        wnd->GetWindowRect(&area);
      } else {
        wnd->GetClientRect(&area);
        // The client rectangle starts at 0,0 of the window, while the bounds test and the capture
        // need screen coordinates.
        wnd->ClientToScreen(&area);
      }
    };
    take();
    CRect window;
    wnd->GetWindowRect(&window);
    if (area.left < 0 || area.top < 0 || area.right > screenSize.cx || area.bottom > screenSize.cy) {
      // Partly off the screen: the program's own window comes to the middle of the desktop first.
      wnd->SetWindowPos(nullptr, (screenSize.cx - window.Width()) / 2, (screenSize.cy - window.Height()) / 2, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
      // Paints what the move left invalid before the copy; the area is then taken again because
      // the window has moved.
      wnd->UpdateWindow();
      take();
    }
  }
  // Captured before the print dialog opens, so the dialog is not in the picture. The deleter frees
  // the bitmap on every return below.
  std::unique_ptr<std::remove_pointer_t<HBITMAP>, BOOL (*)(HGDIOBJ)> capture(CopyScreenToBitmap(area),
                                                                             [](HGDIOBJ h) { return ::DeleteObject(h); });
  if (!capture) {
    ErrorBox(*this);
    return;
  }
  CPrintDialog dialog(FALSE, bShowDialog ? PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE : PD_RETURNDC | PD_RETURNDEFAULT);
  // nOrientation counts only without the dialog; a value other than 2 means portrait.
  if (!bShowDialog) dialog.SetOrientation(nOrientation == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
  const bool got = bShowDialog ? dialog.DoModal() == IDOK : dialog.GetDefaults() != FALSE;
  CDC* printer = got ? CDC::FromHandle(dialog.GetPrinterDC()) : nullptr;
  if (!printer) {
    if (!bShowDialog) ErrorBox(*this);  // a cancelled dialog is no error
    return;
  }
  if (!(printer->GetDeviceCaps(RASTERCAPS) & RC_STRETCHDIB)) {
    ErrorBox(*this);
    return;
  }
  const CSize page(printer->GetDeviceCaps(HORZRES), printer->GetDeviceCaps(VERTRES));
  BITMAP bm;
  CBitmap::FromHandle(capture.get())->GetBitmap(&bm);
  const CSize printed = FitToPage(CSize(bm.bmWidth, bm.bmHeight), screenSize, page);
  // Made before StartDoc, so a failure here leaves no print job begun.
  std::vector<unsigned char> dib = BitmapToDib(capture.get(), BI_RGB);
  if (dib.empty()) {
    ErrorBox(*this);
    return;
  }
  if (printer->StartDoc(m_pszCaption) <= 0) {
    ErrorBox(*this);
    return;
  }
  printer->StartPage();
  printer->PatBlt(0, 0, page.cx, page.cy, WHITENESS);
  BITMAPINFO info;
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;
  info.bmiHeader.biBitCount = 32;
  // Skips the 40-byte header; at 32 bits no palette stands between it and the pixels.
  const unsigned char* bits = dib.data() + 40;
  StretchDIBits(printer->GetSafeHdc(), 0, 0, printed.cx, printed.cy, 0, 0, bm.bmWidth, bm.bmHeight, bits, &info,
                DIB_RGB_COLORS, SRCCOPY);
  printer->EndPage();
  printer->EndDoc();
}

// The block's header is the 40-byte BITMAPINFOHEADER of the file form, written field by field.
std::vector<unsigned char> CPrntScreen::BitmapToDib(HBITMAP hBitmap, DWORD dwCompression)
{
  // BI_BITFIELDS needs colour masks after the header, and none are written here.
  if (!hBitmap || dwCompression == BI_BITFIELDS) return {};
  BITMAP bm;
  if (!CBitmap::FromHandle(hBitmap)->GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
  const size_t stride = ((size_t)32 * bm.bmWidth + 31) / 32 * 4;
  const size_t image = stride * bm.bmHeight;
  BITMAPINFO info;
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = (DWORD)image;
  std::vector<unsigned char> bits(image);
  if (GetDIBits(nullptr, hBitmap, 0, (UINT)bm.bmHeight, bits.data(), &info, DIB_RGB_COLORS) <= 0) return {};
  std::vector<unsigned char> out;
  // The fields up to the image size take 24 bytes and the four zeros 16, which makes the 40 stated
  // first.
  PutLe(out, 40, 4);
  PutLe(out, (uint32_t)bm.bmWidth, 4);
  PutLe(out, (uint32_t)bm.bmHeight, 4);
  PutLe(out, 1, 2);
  PutLe(out, 32, 2);
  PutLe(out, BI_RGB, 4);
  PutLe(out, (uint32_t)image, 4);
  for (int i = 0; i < 4; ++i) PutLe(out, 0, 4);
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

std::vector<unsigned char> CPrntScreen::MakeBmp(int width, int height, int bitCount, const std::vector<unsigned char>& rows)
{
  const int bits = StoredBitCount(bitCount);
  // Four bytes for each colour: 1024 at 8 bits, none above 8.
  const uint32_t palette = bits <= 8 ? 4u << bits : 0u;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16. The 64-bit product
  // keeps a wide row from overflowing.
  const uint32_t stride = (uint32_t)(((int64_t)bits * width + 31) / 32 * 4);
  const uint32_t image = stride * (uint32_t)height;
  std::vector<unsigned char> v;
  v.push_back('B');
  v.push_back('M');
  PutLe(v, 14 + 40 + palette + image, 4);
  PutLe(v, 0, 2);
  PutLe(v, 0, 2);
  // Where the pixels start: 54 without a palette, 1078 with 256 colours.
  PutLe(v, 14 + 40 + palette, 4);
  PutLe(v, 40, 4);
  PutLe(v, (uint32_t)width, 4);
  PutLe(v, (uint32_t)height, 4);
  PutLe(v, 1, 2);
  PutLe(v, (uint32_t)bits, 2);
  PutLe(v, BI_RGB, 4);
  PutLe(v, image, 4);
  PutLe(v, 0, 4);
  PutLe(v, 0, 4);
  PutLe(v, 0, 4);
  PutLe(v, 0, 4);
  // The default palette: a grey ramp over the entries.
  const int entries = bits <= 8 ? 1 << bits : 0;
  for (int i = 0; i < entries; ++i) {
    // Spreads the entries from black to white: at 4 bits entry 1 is 17 and entry 15 is 255.
    const unsigned char g = (unsigned char)(entries > 1 ? i * 255 / (entries - 1) : 0);
    v.insert(v.end(), {g, g, g, 0});
  }
  std::vector<unsigned char> body(rows);
  // Short rows are filled with zeros and surplus bytes cut, so the body matches the size in the
  // header.
  body.resize(image, 0);
  v.insert(v.end(), body.begin(), body.end());
  return v;
}

BOOL CPrntScreen::SaveBitmap(HBITMAP hBitmap, const CString& path)
{
  if (!hBitmap) return FALSE;
  BITMAP bm;
  if (!CBitmap::FromHandle(hBitmap)->GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return FALSE;
  // Never below 24, so MakeBmp keeps the depth as given, adds no palette and reckons the same
  // stride as here.
  const int bits = bm.bmBitsPixel >= 32 ? 32 : 24;
  BITMAPINFO info;
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;  // rows from the bottom
  info.bmiHeader.biBitCount = (WORD)bits;
  const size_t stride = ((size_t)bits * bm.bmWidth + 31) / 32 * 4;
  std::vector<unsigned char> rows(stride * bm.bmHeight);
  if (GetDIBits(nullptr, hBitmap, 0, (UINT)bm.bmHeight, rows.data(), &info, DIB_RGB_COLORS) <= 0) return FALSE;
  const std::vector<unsigned char> bmp = MakeBmp(bm.bmWidth, bm.bmHeight, bits, rows);
  const std::string name = platform::WideToUtf8(std::wstring_view(path.GetString(), (size_t)path.GetLength()));
  FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return FALSE;
  const bool ok = std::fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
  // fclose comes first in the test so that the file is closed even after a short write; an error
  // while closing also returns FALSE.
  return std::fclose(file) == 0 && ok;
}
