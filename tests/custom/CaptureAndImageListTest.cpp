// Screen capture, the BMP file form, page fitting and the alpha image list's three pixel forms.
#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/ProgramPictures.h"
#include "controls/custom/AlphaImageList.h"
#include "controls/custom/PrntScreen.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Byte i is shifted left by 8 * i, so the bytes 36 00 00 00 (hex) give 54. The cast to uint32_t
// comes before the shift because shifting a promoted int into its sign bit would be unsound. There
// is no bounds check, so callers must first make sure that at + bytes fits in the vector.
uint32_t Le(const std::vector<unsigned char>& v, size_t at, int bytes)
{
  uint32_t out = 0;
  for (int i = 0; i < bytes; ++i) out |= (uint32_t)v[at + i] << (8 * i);
  return out;
}

TEST(PrntScreenBmp, HeadersByteForByte)
{
  // The stride is the row's byte count rounded up to a multiple of four: 3 pixels at 24 bits take
  // 9 bytes and become 12, 5 pixels take 15 and become 16, 3 pixels at 8 bits become 4. The 8-bit
  // palette is 256 entries of 4 bytes, 1024 in all.
  const struct
  {
    int bits, width, height;
    uint32_t palette, stride;
  } cases[] = {{24, 3, 2, 0, 12}, {32, 3, 2, 0, 12}, {8, 3, 2, 1024, 4}, {24, 5, 1, 0, 16}};
  for (const auto& c : cases) {
    // The last argument is empty, yet the result must still have its full length, as the final
    // size check shows.
    const std::vector<unsigned char> bmp = CPrntScreen::MakeBmp(c.width, c.height, c.bits, {});
    // An ASSERT rather than an EXPECT: the reads below go up to byte 37 and would run off a
    // shorter vector.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const uint32_t image = c.stride * (uint32_t)c.height;
    // For 24 bits and 3 x 2 this is 54 + 0 + 24 = 78; for 8 bits it is 54 + 1024 + 8 = 1086.
    EXPECT_EQ(Le(bmp, 2, 4), 54 + c.palette + image) << c.bits;
    EXPECT_EQ(Le(bmp, 6, 4), 0u);
    EXPECT_EQ(Le(bmp, 10, 4), 54 + c.palette);
    EXPECT_EQ(Le(bmp, 14, 4), 40u);
    EXPECT_EQ(Le(bmp, 18, 4), (uint32_t)c.width);
    // The height is stored as a positive number, which in a BMP means that the bottom row comes
    // first.
    EXPECT_EQ(Le(bmp, 22, 4), (uint32_t)c.height);
    EXPECT_EQ(Le(bmp, 26, 2), 1u);
    EXPECT_EQ(Le(bmp, 28, 2), (uint32_t)c.bits);
    EXPECT_EQ(Le(bmp, 30, 4), 0u) << "BI_RGB";
    EXPECT_EQ(Le(bmp, 34, 4), image);
    EXPECT_EQ(bmp.size(), 54 + c.palette + image);
  }
}

TEST(PrntScreenBmp, SavedFileRowsBottomUp)
{
  // QImage leaves its pixels uninitialised, so the checks below may look at column 0 alone, where
  // both pixels are set.
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));    // top row
  picture.setPixel(0, 1, qRgb(0, 0, 255));    // bottom row
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateFromImage(picture));
  const char* dir = std::getenv("TMPDIR");
  // The process id keeps test processes that run at the same time from sharing a file.
  const std::string path = std::string(dir ? dir : "/tmp") + "/ctl58-capture-" + std::to_string(getpid()) + ".bmp";
  ASSERT_TRUE(CPrntScreen::SaveBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()), CString(path.c_str())));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The buffer is larger than the 78 bytes expected, and shrinking it to the count read makes the
  // size check below exact: a file that is too long fails as surely as a short one.
  std::vector<unsigned char> bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  std::remove(path.c_str());
  ASSERT_EQ(bytes.size(), 54u + 2 * 12);
  EXPECT_EQ(Le(bytes, 28, 2), 32u);
  // The first stored row is the bottom one: blue (B, G, R order).
  EXPECT_EQ(bytes[54], 255);
  EXPECT_EQ(bytes[56], 0);
  // Skips the headers (54) and one row of 3 * 4 bytes, then two more bytes to reach red in B, G, R
  // order: byte 68.
  EXPECT_EQ(bytes[54 + 12 + 2], 255) << "then the top row: red";
  EXPECT_TRUE(CPrntScreen::BitmapToDib(static_cast<HBITMAP>(bitmap.GetSafeHandle()), BI_BITFIELDS).empty());
  // A DIB has the 40-byte info header but not the 14-byte file header, hence 40 + 24 = 64 here
  // against 78 in the file.
  EXPECT_EQ(CPrntScreen::BitmapToDib(static_cast<HBITMAP>(bitmap.GetSafeHandle()), BI_RGB).size(), 40u + 2 * 12);
}

TEST(PrntScreenFit, PageFitting)
{
  // The expected sizes are spelled out as arithmetic so that the cast to int cuts them as it would
  // a computed value. The first two scaled sides come to about 625, and the half-screen case gives
  // 312.5, cut to 312.
  const struct
  {
    CSize capture, screen, page, expected;
  } cases[] = {
      // A landscape screen on a portrait page fills the width and scales the height by rp / rs.
      {{1600, 1000}, {1600, 1000}, {1000, 1400}, {1000, (int)(1400 * (1000.0 / 1400) / 1.6)}},
      // A portrait screen on a landscape page fills the height.
      {{1000, 1600}, {1000, 1600}, {1400, 1000}, {(int)(1400 * (0.625 / 1.4)), 1000}},
      // A capture of half the screen takes half of that.
      {{800, 500}, {1600, 1000}, {1000, 1400}, {500, (int)(1400 * 0.5 * (1000.0 / 1400) / 1.6)}},
  };
  for (const auto& c : cases) EXPECT_EQ(CPrntScreen::FitToPage(c.capture, c.screen, c.page), c.expected);
}

TEST(PrntScreenCapture, ClippedAtTheScreenEdgeAndOffScreen)
{
  CDC screen;
  ASSERT_TRUE(screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr));
  const int w = screen.GetDeviceCaps(HORZRES), h = screen.GetDeviceCaps(VERTRES);
  // Keeps w - 10 below inside the screen, so the rectangle crosses the right edge alone.
  ASSERT_GT(w, 20);
  CPrntScreen capture;
  // The rectangle is 60 wide, but 10 columns of it lie on the screen, so the bitmap must be 10
  // wide and not padded. The test deletes the returned handle itself.
  HBITMAP cut = capture.CopyScreenToBitmap(CRect(w - 10, 0, w + 50, 20));
  ASSERT_NE(cut, nullptr);
  BITMAP bm;
  CBitmap::FromHandle(cut)->GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 10);
  EXPECT_EQ(bm.bmHeight, 20);
  ::DeleteObject(cut);
  // These rectangles lie wholly right of the screen, wholly below it, or are empty; each must give
  // null rather than a bitmap of no size.
  EXPECT_EQ(capture.CopyScreenToBitmap(CRect(w + 10, 0, w + 50, 20)), nullptr);
  EXPECT_EQ(capture.CopyScreenToBitmap(CRect(0, h + 5, 40, h + 20)), nullptr);
  EXPECT_EQ(capture.CopyScreenToBitmap(CRect()), nullptr);
}

TEST(PrntScreenPrint, TheWholeScreenToAPdfThroughTheDefaultPrinter)
{
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir ? dir : "/tmp") + "/ctl58-print-" + std::to_string(getpid()) + ".pdf";
  // A file left by an earlier run would make the check for a written PDF pass without any
  // printing.
  std::remove(path.c_str());
  const CString wide(path.c_str());
  platform::SetPrintOutputFile(wide.GetString());
  int boxes = 0;
  // Answering here keeps a failed print from waiting for a click, and the count shows that no box
  // came up.
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
    ++boxes;
    return IDOK;
  });
  CPrntScreen printer;
  printer.PrintScreen(0, 2, FALSE);
  // The hook holds a reference to the local counter and both settings outlive this test, so they
  // are reset before the first ASSERT, which could return early.
  platform::SetMessageBoxHook(nullptr);
  platform::SetPrintOutputFile(nullptr);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << "the PDF was written";
  // Five zeroed bytes with four read leave a terminator for the string comparison.
  char head[5] = {};
  EXPECT_EQ(std::fread(head, 1, 4, f), 4u);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_STREQ(head, "%PDF");
  EXPECT_EQ(boxes, 0);
  // An area that names nothing prints nothing.
  printer.PrintScreen(7, 1, FALSE);
}

TEST(PrntScreenPrint, AFailedPrintShowsTheErrorTextUnderTheCaption)
{
  // A printer whose output cannot be written: the job cannot start.
  platform::SetPrintOutputFile(L"/nonexistent-folder/never/print.pdf");
  std::vector<platform::MessageBoxRequest> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& request) {
    boxes.push_back(request);
    return IDOK;
  });
  CPrntScreen printer(L"不能打印", L"屏幕打印");
  printer.PrintScreen(0, 1, FALSE);
  platform::SetMessageBoxHook(nullptr);
  platform::SetPrintOutputFile(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(L"不能打印"));
  EXPECT_EQ(boxes[0].caption, CString(L"屏幕打印"));
  // Masked because the type may carry other flags, such as the buttons, beside the icon.
  EXPECT_EQ(boxes[0].type & MB_ICONERROR, (UINT)MB_ICONERROR);
}

TEST(AlphaImageListForms, DarkAndGreyPixels)
{
  // The curve leaves both ends in place and darkens the middle: 128 gives 255 * 0.502^1.4, about
  // 97.2, cut to 97. The grey form below uses a square root instead and lightens 128 to 180.
  const struct
  {
    BYTE v, dark;
  } darks[] = {{0, 0}, {128, (BYTE)(int)(255 * std::pow(128 / 255.0, 1.4))}, {255, 255}};
  for (const auto& d : darks) EXPECT_EQ(CAlphaImageList::DarkChannel(d.v), d.dark);
  EXPECT_EQ(CAlphaImageList::GreyValue(0, 0, 0), 0);
  EXPECT_EQ(CAlphaImageList::GreyValue(255, 255, 255), 255);
  EXPECT_EQ(CAlphaImageList::GreyValue(128, 128, 128), (BYTE)(int)(255 * std::sqrt(128 / 255.0)));
}

TEST(AlphaImageListForms, TheGreyKeyStaysAndTheEmbossedImageHasTwoOffsets)
{
  // A 24-bit picture: the grey mask colour around a black square.
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(QColor(192, 192, 192));
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) picture.setPixel(x, y, qRgb(128, 128, 128));
  // Both lists below load their picture by this id, so it has to be registered before either
  // LoadBitmap call.
  controls::RegisterProgramPicture(60001, RT_BITMAP, picture);

  CAlphaImageList alpha;
  ASSERT_TRUE(alpha.Create(8, 8, 1, 1));
  EXPECT_EQ(alpha.GetColorDepth(), (UINT)ILC_COLOR32);
  ASSERT_TRUE(alpha.LoadBitmap(60001));
  for (int state = 0; state < 3; ++state) {
    QImage out(8, 8, QImage::Format_RGB32);
    out.fill(qRgb(10, 200, 10));
    CDC dc;
    dc.AttachImage(&out);
    alpha.Draw(&dc, 0, 0, state, 0);
    EXPECT_EQ(out.pixel(0, 0), qRgb(10, 200, 10)) << "the key stays transparent, state " << state;
    // The square's grey is 128 as loaded, 97 in the dark form and 180 in the grey form, so a
    // mix-up of states shows as a wrong number.
    const int expected = state == 0 ? 128 : state == 1 ? CAlphaImageList::DarkChannel(128) : CAlphaImageList::GreyValue(128, 128, 128);
    EXPECT_EQ(qRed(out.pixel(3, 3)), expected) << "state " << state;
  }
  EXPECT_EQ(alpha.GetImageList(3), nullptr);

  CAlphaImageList plain;
  ASSERT_TRUE(plain.Create(8, 8, 0, 1));
  EXPECT_EQ(plain.GetColorDepth(), (UINT)ILC_COLOR4);
  ASSERT_TRUE(plain.LoadBitmap(60001));
  // Twelve pixels hold the 8-pixel picture drawn at (2, 2) together with the extra pixel of the
  // highlight's offset.
  QImage out(12, 12, QImage::Format_RGB32);
  out.fill(qRgb(10, 200, 10));
  CDC dc;
  dc.AttachImage(&out);
  plain.Draw(&dc, 2, 2, 2, 0);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  // QRgb and COLORREF order their channels differently, so the pixel is rebuilt with RGB before it
  // is compared.
  auto at = [&](int x, int y) { return RGB(qRed(out.pixel(x, y)), qGreen(out.pixel(x, y)), qBlue(out.pixel(x, y))); };
  // The square covers 4 to 7 on the canvas and its highlight 5 to 8. Thus (4, 4) belongs to the
  // shadow alone and (8, 8) to the highlight alone; the overlap between them is not checked.
  EXPECT_EQ(at(2 + 2, 2 + 2), dark) << "the shadow in place";
  EXPECT_EQ(at(2 + 6, 2 + 6), light) << "the highlight one pixel down and right";
  EXPECT_EQ(at(2 + 0, 2 + 0), RGB(10, 200, 10));
}

}  // namespace
