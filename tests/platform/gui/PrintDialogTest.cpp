// Printing to a PDF file through a printer DC, and capturing the screen through a screen DC.
#include "platform/gui/PrintDialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"
#include "tests/platform/gui/Canvas.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Sends every print job of one test to a PDF file of a temporary folder.
struct PdfOutput
{
  QTemporaryDir dir;
  QString path = dir.path() + QStringLiteral("/out.pdf");
  PdfOutput() { platform::SetPrintOutputFile(path.toStdWString().c_str()); }
  ~PdfOutput() { platform::SetPrintOutputFile(nullptr); }
  QByteArray Bytes() const
  {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

int PageCount(const QByteArray& pdf) { return (int)pdf.count("/Type /Page\n") + (int)pdf.count("/Type /Page\r"); }

}  // namespace

TEST(PrintDialogTest, PagesDrawnBetweenStartDocAndEndDocBecomeAPdf)
{
  PdfOutput out;
  CPrintDialog dialog(FALSE);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  CDC* dc = CDC::FromHandle(dialog.GetPrinterDC());
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(dc->IsPrinting());
  const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
  EXPECT_EQ(dpi, 600);
  const int width = dc->GetDeviceCaps(HORZRES), height = dc->GetDeviceCaps(VERTRES);
  EXPECT_GT(width, 4000);  // about 8 inches of A4 or Letter at 600 dots per inch
  EXPECT_GT(height, width);
  EXPECT_EQ(dc->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_TRUE(dc->GetDeviceCaps(RASTERCAPS) & RC_STRETCHDIB);

  // Nothing is drawn before the document starts.
  EXPECT_EQ(dc->StartPage(), SP_ERROR);
  ASSERT_GT(dc->StartDoc(L"qlnx test"), 0);
  for (int page = 1; page <= 2; ++page) {
    ASSERT_GT(dc->StartPage(), 0);
    // One logical unit is 1/96 inch, as the views print.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(800, 600);
    dc->SetViewportExt(800 * dpi / 96, 600 * dpi / 96);
    dc->Rectangle(10, 10, 300, 100);
    CString text;
    text.Format(L"第 %d 页 Page %d", page, page);
    dc->TextOut(20, 40, text);
    ASSERT_GT(dc->EndPage(), 0);
  }
  ASSERT_GT(dc->EndDoc(), 0);
  const QByteArray pdf = out.Bytes();
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(PageCount(pdf), 2);
  QFile::remove(guitest::OutputPath(QStringLiteral("print.pdf")));
  QFile::copy(out.path, guitest::OutputPath(QStringLiteral("print.pdf")));

  // An aborted job leaves no file.
  QFile::remove(out.path);
  CPrintDialog second(FALSE);
  ASSERT_TRUE(second.GetDefaults());
  CDC* again = CDC::FromHandle(second.GetPrinterDC());
  ASSERT_GT(again->StartDoc(L"aborted"), 0);
  again->StartPage();
  again->TextOut(0, 0, CString(L"x"));
  EXPECT_GT(again->AbortDoc(), 0);
  EXPECT_FALSE(QFile::exists(out.path));
  EXPECT_EQ(again->EndDoc(), SP_ERROR);
}

namespace {

class RedWnd : public CWnd
{
public:
  int paints = 0;
  void OnPaint(CDC* pDC) override
  {
    ++paints;
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(220, 0, 0));
    pDC->FillSolidRect(5, 5, 10, 10, RGB(0, 0, 200));
  }
};

}  // namespace

TEST(PrintDialogTest, ScreenDcReadsWhatTheScreenShows)
{
  RedWnd wnd;
  // At the screen's origin: the offscreen platform's screen picture puts windows at their logical
  // position also when the screen is scaled.
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"red", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 60), nullptr, 0));
  // What the screen shows is what the window system has been given: wait for the first paint.
  ASSERT_TRUE(guitest::ProcessUntil([&] { return wnd.paints > 0; }));
  guitest::Drain();

  CDC screen;
  ASSERT_TRUE(screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr));
  CDC unknown;
  EXPECT_FALSE(unknown.CreateDC(L"NOSUCH", nullptr, nullptr, nullptr));
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap capture;
  capture.CreateCompatibleBitmap(&screen, 100, 60);
  mem.SelectObject(&capture);
  ASSERT_TRUE(mem.BitBlt(0, 0, 100, 60, &screen, 0, 0, SRCCOPY));
  EXPECT_EQ(mem.GetPixel(50, 40), RGB(220, 0, 0));
  EXPECT_EQ(mem.GetPixel(10, 10), RGB(0, 0, 200));

  // A client DC without a window is the screen too; drawing into it goes nowhere.
  CClientDC desktop(nullptr);
  desktop.FillSolidRect(0, 0, 500, 500, RGB(0, 255, 0));
  EXPECT_EQ(desktop.GetPixel(50, 40), RGB(220, 0, 0));
  EXPECT_EQ(desktop.GetPixel(10, 10), RGB(0, 0, 200));
  EXPECT_GT(desktop.GetTextExtent(CString(L"恒生")).cx, 0);
}
