/*
 * Stores equally sized pictures and draws them with optional tint and background. Create has to
 * succeed before images can be added. Bitmaps pass through PictureOf, which settles transparency
 * once, and then through AddPicture, which cuts the strip into cells; icons are scaled to one cell
 * and skip PictureOf. From then on transparency lives only in the alpha of the stored
 * premultiplied images, so drawing needs no mask. DrawEx works on a copy of the image and hands it
 * to AlphaBlend.
 */
#include "platform/gui/ImageList.h"

#include <QImage>
#include <QPainter>

#include "platform/gui/DC.h"
#include "platform/gui/Picture.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Blends the opaque pixels of an image towards a colour by a share in 1/4 steps.
QImage Blended(const QImage& image, COLORREF color, int quarters)
{
  // Writing through scanLine detaches this copy, so the caller's image keeps its pixels.
  QImage out = image;
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const uint32_t v = row[x];
      const int a = (int)(v >> 24);
      if (!a) continue;
      // Premultiplied: the blend colour counts with the pixel's alpha.
      auto mix = [&](int shift, int c) {
        const int own = (int)((v >> shift) & 0xFF);
        // With quarters 2, alpha 128, own value 64 and colour part 255, the colour counts as 255 *
        // 128 / 255 = 128, and (64 * 2 + 128 * 2) / 4 = 96. The result stays within the alpha, as
        // premultiplied pixels require.
        return (uint32_t)((own * (4 - quarters) + c * a / 255 * quarters) / 4);
      };
      row[x] = (v & 0xFF000000u) | mix(16, r) << 16 | mix(8, g) << 8 | mix(0, b);
    }
  }
  return out;
}

}  // namespace

CImageList::CImageList() = default;

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
  // Tested before the old list is dropped, so a call with a bad size leaves the existing images
  // alone.
  if (cx <= 0 || cy <= 0) return FALSE;
  DeleteImageList();
  m_cx = cx;
  m_cy = cy;
  m_flags = nFlags;
  m_images.reserve((size_t)std::max(0, nInitial));
  // The handle is this object's own address; it also marks the list as created, which the other
  // methods test.
  m_hImageList = this;
  return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(nBitmapID)) return FALSE;
  BITMAP bm;
  bitmap.GetBitmap(&bm);
  // The bitmap is a strip: its height becomes the image height and cx the width, so 64 x 16 pixels
  // with cx 16 give four images. With CLR_NONE the list gets no ILC_MASK and PictureOf leaves the
  // colours uncut.
  if (!Create(cx, bm.bmHeight, (crMask != CLR_NONE ? ILC_MASK : 0) | ILC_COLOR32, 0, nGrow)) return FALSE;
  // Add fails, for instance, when the bitmap is narrower than cx; the half-made list is then
  // removed again.
  if (Add(&bitmap, crMask) < 0) {
    DeleteImageList();
    return FALSE;
  }
  return TRUE;
}

BOOL CImageList::DeleteImageList()
{
  if (!m_hImageList) return FALSE;
  m_images.clear();
  m_infoBitmaps.clear();
  m_hImageList = nullptr;
  m_cx = m_cy = 0;
  return TRUE;
}

// Shrinking drops images from the end; growing appends fully transparent ones, which Replace can
// fill later.
BOOL CImageList::SetImageCount(UINT nNewCount)
{
  if (!m_hImageList) return FALSE;
  while (m_images.size() > nNewCount) m_images.pop_back();
  while (m_images.size() < nNewCount) {
    auto blank = std::make_shared<QImage>(m_cx, m_cy, QImage::Format_ARGB32_Premultiplied);
    blank->fill(Qt::transparent);
    m_images.push_back(std::move(blank));
  }
  return TRUE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
  if (!m_hImageList) return FALSE;
  if (cx) *cx = m_cx;
  if (cy) *cy = m_cy;
  return TRUE;
}

// Turns a bitmap into a premultiplied picture whose alpha alone says what is transparent; a null
// picture means there was no source. A mask bitmap with a picture takes precedence over the colour
// key.
QImage CImageList::PictureOf(CBitmap* pbmImage, CBitmap* pbmMask, COLORREF crMask) const
{
  if (!pbmImage || !pbmImage->GetImage()) return QImage();
  const QImage& source = *pbmImage->GetImage();
  // The source's own alpha counts only in a list made with ILC_COLOR32; otherwise the pixels are
  // made opaque first.
  const bool alpha = source.hasAlphaChannel() && (m_flags & 0xFE) == ILC_COLOR32;
  QImage picture = platform::GdiPixels(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (!alpha) {
    // Opaque unless masked.
    for (int y = 0; y < picture.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
      for (int x = 0; x < picture.width(); ++x) row[x] |= 0xFF000000u;
    }
  }
  if (!(m_flags & ILC_MASK)) return picture;
  if (pbmMask && pbmMask->GetImage()) {
    const QImage mask = platform::GdiPixels(*pbmMask->GetImage()).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height() && y < mask.height(); ++y)
      for (int x = 0; x < picture.width() && x < mask.width(); ++x)
        if ((mask.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) picture.setPixel(x, y, 0);
  } else if (crMask != CLR_NONE) {
    // Alpha is left out of the comparison. An opaque premultiplied pixel holds its plain colour,
    // so it matches the key exactly.
    const QRgb key = platform::ToQColor(crMask).rgb() & 0xFFFFFF;
    for (int y = 0; y < picture.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
      for (int x = 0; x < picture.width(); ++x)
        if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
    }
  }
  return picture;
}

// Appends one image for each full cell of the strip and returns the index of the first, or -1 with
// the list unchanged. A strip 50 wide with cells of 16 gives images from x = 0, 16 and 32; the
// last 2 columns are dropped.
int CImageList::AddPicture(const QImage& strip)
{
  if (!m_hImageList || strip.isNull() || strip.width() < m_cx) return -1;
  const int first = (int)m_images.size();
  for (int x = 0; x + m_cx <= strip.width(); x += m_cx) {
    auto image = std::make_shared<QImage>(m_cx, m_cy, QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::transparent);
    QPainter p(image.get());
    // Source mode copies the pixels with their alpha instead of blending them. Rows below a strip
    // that is too short stay transparent, and a taller strip is cropped.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, strip, x, 0, m_cx, std::min(m_cy, strip.height()));
    p.end();
    m_images.push_back(std::move(image));
  }
  return first;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) { return AddPicture(PictureOf(pbmImage, pbmMask, CLR_NONE)); }

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) { return AddPicture(PictureOf(pbmImage, nullptr, crMask)); }

int CImageList::Add(HICON hIcon)
{
  const QImage* icon = platform::IconPicture(hIcon);
  if (!m_hImageList || !icon) return -1;
  // Scaled to exactly one cell without keeping the aspect ratio, so one image is added.
  return AddPicture(icon->scaled(m_cx, m_cy));
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
  if (nImage < 0 || nImage >= GetImageCount()) return FALSE;
  const QImage picture = PictureOf(pbmImage, pbmMask, CLR_NONE);
  if (picture.isNull()) return FALSE;
  // The new picture is first appended, then moved into place. In a list of 5, replacing image 2
  // puts the picture at 5, points slot 2 at it and cuts the list back to 5. Further cells of a
  // wide strip go with the cut, and a failed append changes nothing.
  const int at = AddPicture(picture);
  if (at < 0) return FALSE;
  m_images[(size_t)nImage] = m_images[(size_t)at];
  m_images.resize((size_t)at);
  return TRUE;
}

int CImageList::Replace(int nImage, HICON hIcon)
{
  // Index -1 appends the icon and returns its new index.
  if (nImage == -1) return Add(hIcon);
  if (nImage < 0 || nImage >= GetImageCount()) return -1;
  const int at = Add(hIcon);
  if (at < 0) return -1;
  m_images[(size_t)nImage] = m_images[(size_t)at];
  m_images.resize((size_t)at);
  return nImage;
}

BOOL CImageList::Remove(int nImage)
{
  if (!m_hImageList) return FALSE;
  if (nImage == -1) {
    // Only the images go; the list stays created with its cell size and can be filled again.
    m_images.clear();
    return TRUE;
  }
  if (nImage < 0 || nImage >= GetImageCount()) return FALSE;
  // Later images move down by one, so indexes that callers keep beyond nImage change.
  m_images.erase(m_images.begin() + nImage);
  return TRUE;
}

HICON CImageList::ExtractIcon(int nImage)
{
  if (nImage < 0 || nImage >= GetImageCount()) return nullptr;
  // The icon is separate from the list, and the caller has to free it with DestroyIcon.
  return platform::MakeIcon(*m_images[(size_t)nImage]);
}

COLORREF CImageList::SetBkColor(COLORREF cr) { return std::exchange(m_bkColor, cr); }

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
  SIZE none;
  return DrawEx(pDC, nImage, pt, none, CLR_DEFAULT, CLR_DEFAULT, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle)
{
  if (!pDC || nImage < 0 || nImage >= GetImageCount()) return FALSE;
  QImage image = *m_images[(size_t)nImage];
  // CLR_DEFAULT means the list's own background colour; CLR_NONE from either source means no
  // background is painted.
  const COLORREF background = clrBk == CLR_DEFAULT ? m_bkColor : clrBk;
  if (nStyle & ILD_MASK) {
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
      // The shape in opaque black on opaque white; tint and background are not applied in this
      // mode.
      for (int x = 0; x < image.width(); ++x) row[x] = (row[x] >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
    }
  } else {
    const COLORREF blend = clrFg == CLR_DEFAULT || clrFg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : clrFg;
    // The tint comes before the background is laid behind, so the background keeps its plain
    // colour. If both blend bits are set, the half blend wins.
    if (nStyle & ILD_BLEND50)
      image = Blended(image, blend, 2);
    else if (nStyle & ILD_BLEND25)
      image = Blended(image, blend, 1);
    if (!(nStyle & ILD_TRANSPARENT) && background != CLR_NONE) {
      QImage behind(image.size(), QImage::Format_ARGB32_Premultiplied);
      behind.fill(platform::ToQColor(background));
      QPainter p(&behind);
      p.drawImage(0, 0, image);
      p.end();
      image = behind;
    }
  }
  CBitmap bitmap;
  if (!bitmap.CreateFromImage(image)) return FALSE;
  CDC source;
  source.CreateCompatibleDC(nullptr);
  source.SelectObject(&bitmap);
  // A size of 0 or less falls back to the cell size on that axis; any other size scales the image.
  const int cx = sz.cx > 0 ? (int)sz.cx : m_cx, cy = sz.cy > 0 ? (int)sz.cy : m_cy;
  BLENDFUNCTION over;
  over.AlphaFormat = AC_SRC_ALPHA;
  const BOOL ok = pDC->AlphaBlend(pt.x, pt.y, cx, cy, &source, 0, 0, m_cx, m_cy, over);
  source.DeleteDC();
  return ok;
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
  if (!pImageInfo || nImage < 0 || nImage >= GetImageCount()) return FALSE;
  *pImageInfo = IMAGEINFO();
  pImageInfo->rcImage = CRect(0, 0, m_cx, m_cy);
  // Each index keeps a bitmap of its own. Growing the vector moves only the pointers, so handles
  // given out for other images stay valid.
  if (m_infoBitmaps.size() < m_images.size()) m_infoBitmaps.resize(m_images.size());
  auto bitmap = std::make_unique<CBitmap>();
  if (bitmap->CreateFromImage(*m_images[(size_t)nImage])) {
    // The list owns the bitmap behind hbmImage. Another call for the same index or DeleteImageList
    // destroys it, so callers must not keep the handle beyond that.
    m_infoBitmaps[(size_t)nImage] = std::move(bitmap);
    pImageInfo->hbmImage = *m_infoBitmaps[(size_t)nImage];
  }
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
  return himl ? CImageList::FromHandle(himl)->GetIconSize(cx, cy) : FALSE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
  if (!himl) return FALSE;
  POINT pt;
  pt.x = x;
  pt.y = y;
  return CImageList::FromHandle(himl)->Draw(CDC::FromHandle(hdcDst), i, pt, fStyle);
}

int ImageList_GetImageCount(HIMAGELIST himl) { return himl ? CImageList::FromHandle(himl)->GetImageCount() : 0; }
