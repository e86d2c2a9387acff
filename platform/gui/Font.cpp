#include "platform/gui/Font.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QThread>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

#include "platform/gui/QtBridge.h"

namespace {

std::mutex g_fontMutex;
std::wstring g_defaultFamily = L"WenQuanYi Micro Hei";
// Counts changes of the default family, so that DCs holding a resolved font notice them.
std::atomic<unsigned> g_familyGeneration{1};

// The cache key: every LOGFONT field that changes the drawn text.
std::wstring KeyOf(const LOGFONT& lf)
{
  std::wstring key(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
  key += L'|';
  key += std::to_wstring(lf.lfHeight) + L'|' + std::to_wstring(lf.lfWeight) + L'|' +
         std::to_wstring(lf.lfItalic) + std::to_wstring(lf.lfUnderline) + std::to_wstring(lf.lfStrikeOut) +
         L'|' + std::to_wstring(lf.lfQuality) + L'|' + std::to_wstring(lf.lfEscapement);
  return key;
}

QFont BuildFont(const LOGFONT& lf, const std::wstring& defaultFamily)
{
  QFont font;
  QStringList families;
  const QString face = QString::fromWCharArray(lf.lfFaceName, (int)wcsnlen(lf.lfFaceName, LF_FACESIZE));
  if (!face.isEmpty()) families << face;
  families << QString::fromStdWString(defaultFamily);
  font.setFamilies(families);
  if (lf.lfHeight < 0) {
    font.setPixelSize((int)-lf.lfHeight);
  } else if (lf.lfHeight > 0) {
    // A cell height: find the em size whose ascent + descent comes closest to it.
    QFont probe = font;
    probe.setPixelSize(100);
    const int cell100 = QFontMetrics(probe).height();
    const int px = cell100 > 0 ? (int)((lf.lfHeight * 100 + cell100 / 2) / cell100) : (int)lf.lfHeight;
    font.setPixelSize(px > 0 ? px : 1);
  } else {
    font.setPixelSize(12);
  }
  if (lf.lfWeight > 0) font.setWeight(QFont::Weight(std::clamp((int)lf.lfWeight, 1, 1000)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  if (lf.lfQuality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace

namespace platform {

void SetDefaultFontFamily(const wchar_t* family)
{
  std::lock_guard<std::mutex> lock(g_fontMutex);
  g_defaultFamily = family && *family ? family : L"WenQuanYi Micro Hei";
  ++g_familyGeneration;
}

const wchar_t* DefaultFontFamily()
{
  std::lock_guard<std::mutex> lock(g_fontMutex);
  return g_defaultFamily.c_str();
}

LOGFONT DefaultGuiLogFont()
{
  LOGFONT lf;
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::lock_guard<std::mutex> lock(g_fontMutex);
  wcsncpy(lf.lfFaceName, g_defaultFamily.c_str(), LF_FACESIZE - 1);
  return lf;
}

std::vector<CString> InstalledFontFamilies(bool scalableOnly)
{
  std::vector<CString> families;
  QStringList seen;
  for (const QString& listed : QFontDatabase::families()) {
    if (scalableOnly && !QFontDatabase::isScalable(listed)) continue;
    QString family = listed;
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    if (bracket > 0 && family.endsWith(QLatin1Char(']'))) family.truncate(bracket);
    if (seen.contains(family)) continue;
    seen.append(family);
    families.push_back(FromQString(family));
  }
  return families;
}

CString FamilyDrawnFor(const wchar_t* face)
{
  LOGFONT lf;
  if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return FromQString(QFontInfo(BuildFont(lf, DefaultFontFamily())).family());
}

// Each thread resolves fonts in a cache of its own: a QFont caches its font engines per thread, so one
// QFont object must not be used by two threads at once. Entries live as long as their thread, so the
// references handed out stay valid there; fonts are few (a face scheme has four).
struct FontCache
{
  std::map<std::wstring, ResolvedFont> fonts;
  // The fonts asked for last, found again without building their key: a chart selects the same few fonts
  // hundreds of times a repaint. Held for the default family's generation they were resolved in.
  struct Recent
  {
    LOGFONT lf;
    unsigned generation = 0;
    ResolvedFont* font = nullptr;
  };
  static constexpr size_t kRecent = 8;
  Recent recent[kRecent];
  size_t next = 0;
};

// The fields KeyOf describes are the same.
bool SameKey(const LOGFONT& a, const LOGFONT& b)
{
  return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfQuality == b.lfQuality &&
         a.lfEscapement == b.lfEscapement && wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// A worker thread's cache goes with its thread; the UI thread's stays until the process ends, since DCs
// and stock objects may still refer to it while the application object goes down.
struct FontCacheHolder
{
  FontCache* cache = new FontCache;
  // Decided when the cache is made, so that nothing of Qt is asked while a thread ends.
  const bool workerThread =
      QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread();
  ~FontCacheHolder()
  {
    if (workerThread) delete cache;
  }
};

FontCache& ThreadFontCache()
{
  thread_local FontCacheHolder holder;
  return *holder.cache;
}

const void* ThisThreadFontCache() { return &ThreadFontCache(); }

const ResolvedFont& ResolveFont(const LOGFONT& lf)
{
  FontCache* cache = &ThreadFontCache();
  const unsigned current = g_familyGeneration.load(std::memory_order_acquire);
  for (const FontCache::Recent& r : cache->recent)
    if (r.font && r.generation == current && SameKey(r.lf, lf)) return *r.font;
  std::wstring key = KeyOf(lf);
  std::wstring family;
  unsigned generation = 0;
  {
    std::lock_guard<std::mutex> lock(g_fontMutex);
    family = g_defaultFamily;
    generation = g_familyGeneration.load();
  }
  key += L'|';
  key += family;
  auto it = cache->fonts.find(key);
  if (it == cache->fonts.end()) {
    QFont font = BuildFont(lf, family);
    QFontMetrics metrics(font);
    ResolvedFont resolved{font, metrics, metrics.ascent(), metrics.ascent() + metrics.descent()};
    it = cache->fonts.emplace(key, std::move(resolved)).first;
  }
  it->second.generation = generation;
  FontCache::Recent& slot = cache->recent[cache->next++ % FontCache::kRecent];
  slot.lf = lf;
  slot.generation = generation;
  slot.font = &it->second;
  return it->second;
}

unsigned FontGeneration() { return g_familyGeneration.load(std::memory_order_relaxed); }

}  // namespace platform

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
  if (!lpLogFont) return FALSE;
  m_data = *lpLogFont;
  m_data.lfFaceName[LF_FACESIZE - 1] = 0;
  MarkCreated();
  return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
  LOGFONT lf;
  lf.lfHeight = nHeight;
  lf.lfWidth = nWidth;
  lf.lfEscapement = nEscapement;
  lf.lfOrientation = nOrientation;
  lf.lfWeight = nWeight;
  lf.lfItalic = bItalic;
  lf.lfUnderline = bUnderline;
  lf.lfStrikeOut = cStrikeOut;
  lf.lfCharSet = nCharSet;
  lf.lfOutPrecision = nOutPrecision;
  lf.lfClipPrecision = nClipPrecision;
  lf.lfQuality = nQuality;
  lf.lfPitchAndFamily = nPitchAndFamily;
  if (lpszFacename) wcsncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
  LOGFONT lf;
  lf.lfHeight = nPointSize;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (lpszFaceName) wcsncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
  if (!lpLogFont) return FALSE;
  LOGFONT lf = *lpLogFont;
  // Tenths of a point at 96 pixels per inch to a (negative) character height in pixels.
  const long tenths = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  lf.lfHeight = -(LONG)((tenths * 96 + 360) / 720);
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
  if (!m_hObject || !pLogFont) return 0;
  *pLogFont = m_data;
  return (int)sizeof(LOGFONT);
}

BOOL CFont::DeleteObject()
{
  m_data = LOGFONT();
  return CGdiObject::DeleteObject();
}

int CFont::GetObject(int nCount, LPVOID lpObject) const
{
  if (!m_hObject || !lpObject || nCount < (int)sizeof(LOGFONT)) return 0;
  std::memcpy(lpObject, &m_data, sizeof(LOGFONT));
  return (int)sizeof(LOGFONT);
}

BOOL CFont::CopyFrom(const CGdiObject& other)
{
  const CFont* font = dynamic_cast<const CFont*>(&other);
  if (!font) return FALSE;
  return CreateFontIndirect(&font->m_data);
}

bool SameLogFont(const LOGFONT& a, const LOGFONT& b)
{
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
