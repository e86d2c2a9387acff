// CTavrinView: printing a page's screen image with a header and a footer on one sheet.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "common/Language.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "platform/core/Time.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/PrintDialog.h"

namespace {

// Margins of the drawing rectangle, tenths of a millimetre.
constexpr int KMarginTop = 200;
constexpr int KMarginBottom = 100;
constexpr int KMarginLeft = 200;
constexpr int KMarginRight = 100;

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3. A plain cast would cut
// the fraction off and shift the results towards zero.
int Round(double value) { return (int)std::lround(value); }

// Tenths of a millimetre to device pixels down the page.
int OffsetToDevice(CDC* pDC, int iOffset) { return iOffset * pDC->GetDeviceCaps(LOGPIXELSY) / 254; }

}  // namespace

// Takes a snapshot of the metrics so that CalcPrintDeviceRect can work on plain numbers without a
// DC. A null DC gives the struct's defaults: 96 pixels per inch and zero for each size and offset.
T_PrintDeviceCaps T_PrintDeviceCaps::FromDC(CDC* pDC)
{
  T_PrintDeviceCaps caps;
  if (!pDC) return caps;
  caps.iLogPixelsX = pDC->GetDeviceCaps(LOGPIXELSX);
  caps.iLogPixelsY = pDC->GetDeviceCaps(LOGPIXELSY);
  caps.iPhysicalWidth = pDC->GetDeviceCaps(PHYSICALWIDTH);
  caps.iPhysicalHeight = pDC->GetDeviceCaps(PHYSICALHEIGHT);
  caps.iPhysicalOffsetX = pDC->GetDeviceCaps(PHYSICALOFFSETX);
  caps.iPhysicalOffsetY = pDC->GetDeviceCaps(PHYSICALOFFSETY);
  caps.iHorzRes = pDC->GetDeviceCaps(HORZRES);
  caps.iVertRes = pDC->GetDeviceCaps(VERTRES);
  return caps;
}

// Converts the paper's metrics to tenths of a millimetre, applies the margins in that unit and
// divides back to device pixels. At 254 pixels per inch one pixel is one tenth, so a top margin of
// 200 with an unprintable border of 50 puts the top at pixel 200.
CRect CTavrinView::CalcPrintDeviceRect(const T_PrintDeviceCaps& caps, int iTop, int iBottom, int iLeft, int iRight)
{
  // Guards the divisions below: a DC that reports no resolution gives an empty rectangle.
  if (caps.iLogPixelsX <= 0 || caps.iLogPixelsY <= 0) return CRect(0, 0, 0, 0);
  // Tenths of a millimetre per device pixel.
  const double d = 254.0 / caps.iLogPixelsX;
  const double e = 254.0 / caps.iLogPixelsY;
  const int paperWidth = Round(caps.iPhysicalWidth * d);
  const int paperHeight = Round(caps.iPhysicalHeight * e);
  const int offsetX = Round(caps.iPhysicalOffsetX * d);
  const int offsetY = Round(caps.iPhysicalOffsetY * e);
  // A margin smaller than the printer's unprintable border is replaced by that border: iLeft 200
  // stays 200 beside a border of 50, but becomes 250 beside one of 250.
  const int left = std::max(iLeft, offsetX);
  const int top = std::max(iTop, offsetY);
  return CRect(Round(left / d), Round(top / e), Round((paperWidth - iRight - left) / d),
               Round((paperHeight - iBottom - top) / e));
}

// In an area of 1000 by 500, an image of 1000 by 1000 becomes 500 by 500 with 250 free on either
// side, one of 2000 by 500 becomes 1000 by 250 at the top, and one of 200 by 100 keeps its size,
// 400 in from the left and 200 down.
CRect CTavrinView::CalcPrintImageRect(const CRect& rcArea, CSize szImage)
{
  const int w = szImage.cx, h = szImage.cy;
  const int W = rcArea.Width(), H = rcArea.Height();
  // An empty image or area gives a rectangle of no size at the area's corner; this also keeps the
  // ratios below from dividing by zero.
  if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return CRect(rcArea.left, rcArea.top, rcArea.left, rcArea.top);
  if (h > H || w > W)
  {
    const float f = (float)h / (float)w;
    const float g = (float)H / (float)W;
    // Both ratios are height over width, so a larger f means the image is taller in shape than the
    // area and the height is what limits it.
    if (f >= g)
    {
      const int width = (int)((float)H / f);
      const int left = rcArea.left + (W - width) / 2;
      return CRect(left, rcArea.top, left + width, rcArea.top + H);
    }
    const int height = (int)((float)W * f);
    return CRect(rcArea.left, rcArea.top, rcArea.left + W, rcArea.top + height);
  }
  const int left = rcArea.left + (W - w) / 2;
  const int top = rcArea.top + (H - h) / 2;
  return CRect(left, top, left + w, top + h);
}

// The result is converted through the DC's current mapping, so OnPrepareDC has to run first. The
// header, footer and image methods all read m_rectDraw and need this call before them.
void CTavrinView::CalcPrintRect(CDC* pDC, CPrintInfo* pInfo, int iTop, int iBottom, int iLeft, int iRight)
{
  if (!pDC || !pInfo) return;
  CRect rc = CalcPrintDeviceRect(T_PrintDeviceCaps::FromDC(pDC), iTop, iBottom, iLeft, iRight);
  pDC->DPtoLP(&rc);
  pInfo->m_rectDraw = rc;
}

// Offsets are worked out in device pixels, so the drawing rectangle goes from logical to device
// units, is adjusted, and goes back for the blit. The bottom is measured from the paper's physical
// height and not from m_rectDraw.
void CTavrinView::DrawPrintImage(CDC* pDC, CPrintInfo* pInfo, int iTopOffset, int iBottomOffset, CBitmap* pImage)
{
  if (!pDC || !pInfo) return;
  CRect area = pInfo->m_rectDraw;
  pDC->LPtoDP(&area);
  area.top += OffsetToDevice(pDC, iTopOffset);
  area.bottom = pDC->GetDeviceCaps(PHYSICALHEIGHT) - OffsetToDevice(pDC, iBottomOffset);
  pDC->DPtoLP(&area);
  // Without a usable bitmap the area stays blank; OnPrint still draws the header and the footer.
  if (!pImage || !pImage->GetSafeHandle()) return;
  BITMAP info = {};
  if (!pImage->GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  const CRect target = CalcPrintImageRect(area, CSize(info.bmWidth, info.bmHeight));
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap* old = memory.SelectObject(pImage);
  pDC->StretchBlt(target.left, target.top, target.Width(), target.Height(), &memory, 0, 0, info.bmWidth,
                  info.bmHeight, SRCCOPY);
  // The old bitmap goes back in before the memory DC is destroyed, since GDI lets a bitmap be
  // selected into only one DC at a time and the caller goes on owning pImage.
  memory.SelectObject(old);
}

void CTavrinView::DrawPrintHeaderLine(CDC* pDC, CPrintInfo* pInfo, const CString& StrText, int iAlign, int iOffset)
{
  if (!pDC || !pInfo) return;
  CRect band = pInfo->m_rectDraw;
  pDC->LPtoDP(&band);
  // The band ends where the drawing rectangle begins, so its bottom takes the old top before the
  // top is overwritten on the next line.
  band.bottom = band.top;
  band.top = pDC->GetDeviceCaps(PHYSICALOFFSETY) + OffsetToDevice(pDC, iOffset);
  pDC->DPtoLP(&band);
  const UINT align = iAlign < 0 ? DT_LEFT : iAlign == 0 ? DT_CENTER : DT_RIGHT;
  CString text = StrText;
  pDC->DrawText(text, &band, align);
}

void CTavrinView::DrawPrintFooterLine(CDC* pDC, CPrintInfo* pInfo, const CString& StrText, int iAlign, int iOffset)
{
  if (!pDC || !pInfo) return;
  CRect band = pInfo->m_rectDraw;
  pDC->LPtoDP(&band);
  // Mirror image of the header: the band starts at the drawing rectangle's bottom, which must be
  // copied before the bottom is replaced.
  band.top = band.bottom;
  band.bottom = pDC->GetDeviceCaps(PHYSICALHEIGHT) - OffsetToDevice(pDC, iOffset);
  pDC->DPtoLP(&band);
  const UINT align = iAlign < 0 ? DT_LEFT : iAlign == 0 ? DT_CENTER : DT_RIGHT;
  CString text = StrText;
  pDC->DrawText(text, &band, align | DT_BOTTOM);
}

void CTavrinView::OnPrepareDC(CDC* pDC)
{
  if (!pDC) return;
  // The mode must be set before the extents, because GDI ignores extent calls in its fixed mapping
  // modes such as MM_TEXT.
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(800, 600);
  // At 600 pixels per inch, 800 logical units map to 800 * 600 / 96 = 5000 pixels, so 96 units
  // cover 600 pixels. The two axes are scaled apart for printers whose resolutions differ.
  pDC->SetViewportExt(800 * pDC->GetDeviceCaps(LOGPIXELSX) / 96, 600 * pDC->GetDeviceCaps(LOGPIXELSY) / 96);
}

// Draws the whole sheet. CalcPrintRect comes first because the drawing helpers take their position
// from pInfo->m_rectDraw, and whitening comes before anything is drawn, as it would wipe it out.
void CTavrinView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
  if (!pDC || !pInfo) return;
  const T_PrintTexts texts = GetPrintTexts((int)pInfo->m_nCurPage);
  CalcPrintRect(pDC, pInfo, KMarginTop, KMarginBottom, KMarginLeft, KMarginRight);
  // The printable area is whitened in device units.
  {
    CRect all(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    // HORZRES and VERTRES are pixels while PatBlt takes logical units under the mapping set by
    // OnPrepareDC.
    pDC->DPtoLP(&all);
    pDC->PatBlt(all.left, all.top, all.Width(), all.Height(), WHITENESS);
  }
  // Keeps the text from painting a background box over what lies beneath it.
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  DrawPrintHeaderLine(pDC, pInfo, texts.m_StrTitle, 0);
  DrawPrintHeaderLine(pDC, pInfo, texts.m_StrUser, 1);
  // The image area may reach down to 10 mm above the paper's bottom, which is also where the
  // footer band ends. The footer is therefore drawn afterwards; the other way round the blit could
  // cover it.
  DrawPrintImage(pDC, pInfo, 0, 100, m_pPrintImage);
  DrawPrintFooterLine(pDC, pInfo, texts.m_StrPage, 1);
  DrawPrintFooterLine(pDC, pInfo, texts.m_StrFooter, -1);
}

// Without a main frame the title, the user name and the about texts are empty, but the page number
// and the date are still filled in.
CTavrinView::T_PrintTexts CTavrinView::GetPrintTexts(int iPage)
{
  CLanguage* language = CLanguage::Instance();
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  T_PrintTexts texts;
  if (frame)
  {
    // As the About box does, about text 3 and the copyright take their language texts and keep them.
    frame->SetAboutText(3, language->GetText(L"About_Str3", frame->GetAboutText(3)));
    frame->SetAboutText(4, language->GetText(L"About_StrCopyright", frame->GetAboutText(4)));
  }
  // The name of the page record the active page is bound to, else the application's name.
  texts.m_StrTitle = frame ? frame->GetAppName() : CString();
  // The record's name replaces the title only when there is an active page, it has a name and that
  // name is found.
  T_CfmFileInfo record;
  if (CMPIChildFrame* page = CCfmManager::Instance().GetActiveCfmFrame())
    if (!page->GetCfmName().IsEmpty() && CCfmManager::Instance().FindCfm(page->GetCfmName(), &record))
      texts.m_StrTitle = record.m_strName;
  texts.m_StrUser.Format(language->GetText(L"TavrinView_1535_0", L"用户：%s"),
                         (frame ? frame->GetAccountName() : CString()).GetString());
  texts.m_StrPage.Format(language->GetText(L"TavrinView_1553_0", L"第%d页"), iPage);
  texts.m_StrFooter = GetPrintDateText();
  texts.m_StrFooter += L"    ";
  if (frame) texts.m_StrFooter += frame->GetAboutText(1);
  texts.m_StrFooter += language->GetText(L"TavrinView_1556_0", L"打印  ");
  // Reads back the texts stored at the top of the method, so those SetAboutText calls must stay
  // ahead of this line.
  if (frame) texts.m_StrFooter += frame->GetAboutText(3) + frame->GetAboutText(4);
  return texts;
}

CString CTavrinView::GetPrintDateText()
{
  // The machine's local date.
  const CTime today = CTime::GetCurrentTime();
  CString date;
  // A translated format must keep three %d in the order year, month, day. Nothing is padded: the
  // fifth month prints as 5, not 05.
  date.Format(CLanguage::Instance()->GetText(L"TavrinView_1558_0", L"打印日期：%d-%d-%d"), today.GetYear(),
              today.GetMonth(), today.GetDay());
  return date;
}

BOOL CTavrinView::PrintImage(CBitmap* pImage)
{
  CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                      this);
  // Leaving the dialog by anything but OK returns before a document is started.
  if (dialog.DoModal() != IDOK) return FALSE;
  return PrintImageDocument(CDC::FromHandle(dialog.GetPrinterDC()), pImage);
}

// Shared by direct printing and the preview. The image travels to OnPrint through m_pPrintImage,
// which is set only while the document runs.
BOOL CTavrinView::PrintImageDocument(CDC* pDC, CBitmap* pImage)
{
  if (!pDC) return FALSE;
  const CString name = GetIoViewMainFrame() ? GetIoViewMainFrame()->GetAppName() : CString(L"page");
  // StartDoc answers zero or less on failure; nothing has been set yet, so there is nothing to
  // undo.
  if (pDC->StartDoc(name) <= 0) return FALSE;
  CPrintInfo info;
  info.SetMinPage(1);
  info.SetMaxPage(1);
  m_pPrintImage = pImage;
  pDC->StartPage();
  OnPrepareDC(pDC);
  OnPrint(pDC, &info);
  pDC->EndPage();
  pDC->EndDoc();
  // The bitmap belongs to the caller, so no pointer to it is kept after the job.
  m_pPrintImage = nullptr;
  return TRUE;
}

BOOL CTavrinView::PrintPreviewImage(CBitmap* pImage)
{
  BOOL printed = FALSE;
  // The callback writes printed by reference; if the preview never calls it, the result stays
  // FALSE.
  CPrintDialog::RunPrintPreview(this, [&](CDC* pDC) { printed = PrintImageDocument(pDC, pImage); });
  return printed;
}
