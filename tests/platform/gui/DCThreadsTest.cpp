// Memory DCs with their own bitmaps and fonts draw on worker threads, at the same time, the same pixels
// as on the UI thread.
#include "platform/gui/DC.h"

#include <gtest/gtest.h>

#include <QImage>

#include <thread>
#include <vector>

namespace {

// The bitmap, DC, font and pen are all locals, so calls running at the same time share no drawing
// object of their own.
QImage DrawReportRow(int variant)
{
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  bmp.CreateBitmap(220, 40, 1, 32, nullptr);
  mem.SelectObject(&bmp);
  CFont font;
  LOGFONT lf;
  // Even variants give height -14 and odd ones -15, so the four workers need just two reference
  // pictures.
  lf.lfHeight = -14 - variant % 2;
  font.CreateFontIndirect(&lf);
  mem.SelectObject(&font);
  mem.FillSolidRect(0, 0, 220, 40, RGB(0, 0, 0));
  mem.SetTextColor(RGB(255, 60, 60));
  mem.SetBkMode(TRANSPARENT);
  CRect cell(0, 0, 110, 20);
  mem.DrawText(CString(L"腾讯控股 00700"), &cell, DT_SINGLELINE | DT_VCENTER);
  CRect price(110, 0, 220, 20);
  mem.DrawText(CString(L"385.20 +1.25%"), &price, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
  CRect wrap(0, 20, 220, 40);
  mem.DrawText(CString(L"&Note\tnext"), &wrap, DT_EXPANDTABS | DT_WORD_ELLIPSIS);
  CPen pen(PS_DOT, 1, RGB(80, 80, 80));
  mem.SelectObject(&pen);
  mem.MoveTo(0, 19);
  mem.LineTo(220, 19);
  // The deep copy is needed because bmp, which owns the pixels, is destroyed on return.
  return bmp.GetImage()->copy();
}

}  // namespace

TEST(DCThreadsTest, MemoryDcsDrawOnWorkerThreadsAsOnTheUiThread)
{
  // Both references are finished on the calling thread before any worker starts.
  const QImage reference[2] = {DrawReportRow(0), DrawReportRow(1)};
  constexpr int kThreads = 4;
  std::vector<QImage> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&results, t] {
      // Each worker writes only its own element of a vector sized beforehand, so no lock is
      // needed; the last of its 25 pictures is the one compared after the join.
      for (int k = 0; k < 25; ++k) results[(size_t)t] = DrawReportRow(t);
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[(size_t)t], reference[t % 2]) << "thread " << t;
}
