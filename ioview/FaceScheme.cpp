/*
 * Keeps the colours and fonts of the views in several layers: the system set, the current set,
 * four styles, one face per view type and one per child frame. Palettes from CFaceChemeMgr supply
 * colours: ReadPaletteColors takes the whole set by prefixed key, while ApplyViewTypeScheme
 * overlays the items of one view's scheme. The constructor makes the object the process's store
 * and the face for controls; Init must follow, as it loads the system set and derives the other
 * layers from it. SetCurColors and SetCurFonts also write style 0.
 */
#include "ioview/FaceScheme.h"

#include <cwchar>
#include <mutex>

#include "controls/FaceInterface.h"
#include "ioview/FaceChemeMgr.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Colour key (E_SysColor order) and the prefixed palette item it is read from.
struct T_ColorKeyRow
{
  const wchar_t* Key;
  const wchar_t* PaletteItem;
};
// The position is the colour number used in the item lists below, so a row cannot move without
// them. A colour that several schemes carry is read from one of them: background and text come
// from the quotations scheme, grid lines from the K-line scheme. The other schemes' own values
// come in through ApplyKindColors.
const T_ColorKeyRow kColorKeys[ESCCount] = {
    {L"ESCBackground", L"EQC_Background"},
    {L"ESCText", L"EQC_Text"},
    {L"ESCChartAxisLine", L"EKC_ChartAxisLine"},
    {L"ESCXCoordinate", L"EKC_XCoordinate"},
    {L"ESCYCoordinate", L"EKC_YCoordinate"},
    {L"ESCKLineRise", L"EKC_KLineRise"},
    {L"ESCKLineKeep", L"EKC_KLineKeep"},
    {L"ESCKLineFall", L"EKC_KLineFall"},
    {L"ESCRise", L"EKC_Rise"},
    {L"ESCKeep", L"EKC_Keep"},
    {L"ESCFall", L"EKC_Fall"},
    {L"ESCVolume", L"EDC_Volume"},
    {L"ESCAmount", L"EDC_Amount"},
    {L"ESCGridTitle", L"EDC_GridTitle"},
    {L"ESCGridLine", L"EKC_GridLines"},
    {L"ESCGridSelected", L"EDC_GridSelected"},
    {L"ESCGridFixedBk", L"EDC_GridFixedBk"},
    {L"ESCSpliter", L"EDC_Spliter"},
    {L"ESCVolumn2", L"EDC_Volume2"},
    {L"ESCGuideLine1", L"EKC_GuideLine1"},
    {L"ESCGuideLine2", L"EKC_GuideLine2"},
    {L"ESCGuideLine3", L"EKC_GuideLine3"},
    {L"ESCGuideLine4", L"EKC_GuideLine4"},
    {L"ESCGuideLine5", L"EKC_GuideLine5"},
    {L"ESCGuideLine6", L"EKC_GuideLine6"},
    {L"ESCGuideLine7", L"EKC_GuideLine7"},
    {L"ESCGuideLine8", L"EKC_GuideLine8"},
    {L"ESCGuideLine9", L"EKC_GuideLine9"},
    {L"ESCGuideLine10", L"EKC_GuideLine10"},
    {L"ESCGuideLine11", L"EKC_GuideLine11"},
    {L"ESCGuideLine12", L"EKC_GuideLine12"},
    {L"ESCGuideLine13", L"EKC_GuideLine13"},
    {L"ESCGuideLine14", L"EKC_GuideLine14"},
    {L"ESCGuideLine15", L"EKC_GuideLine15"},
    {L"ESCGuideLine16", L"EKC_GuideLine16"},
    {L"ESCRealtimeUpdates", L"ETC_RealtimeUpdates"},
    {L"ESCStock_Name", L"ETC_Stock_Name"},
    {L"ESCPriceField", L"ETC_PriceField"},
    {L"ESCBuyBrokerage", L"ETC_BuyBrokerage"},
    {L"ESCSellBrokerage", L"ETC_SellBrokerage"},
    {L"ESCSpreadsTrading", L"ETC_SpreadsTrading"},
    {L"ESCNews", L"ETC_News"},
    {L"ESCRelatedStocks", L"ETC_RelatedStocks"},
    {L"ESCStockMvPE", L"ETC_StockMvPE"},
    {L"ESCOtherFilds", L"ETC_OtherFilds"},
    {L"ESCSeparator", L"ETC_Separator"},
    {L"ESCKMouseCursor", L"EKC_MouseCursor"},
    {L"ESCHighCostAlert", L"EQC_HighCostAlert"},
    {L"ESCLowCostAlert", L"EQC_LowCostAlert"},
    {L"ESCTime", L"EQC_Time"},
    {L"ESCProductName", L"EQC_ProductName"},
    {L"ESCProductCode", L"EQC_ProductCode"},
    {L"ESCLatestPrice", L"EQC_LatestPrice"},
    {L"ESCStockOpening", L"EQC_StockOpening"},
    {L"ESCHighest", L"EQC_Highest"},
    {L"ESCLowest", L"EQC_Lowest"},
    {L"ESCYesterdayClose", L"EQC_YesterdayClose"},
    {L"ESCSingleVolume", L"EQC_SingleVolume"},
    {L"ESCTotal", L"EQC_Total"},
    {L"ESCEmptyVolume", L"EQC_EmptyVolume"},
    {L"ESCBuyVolume", L"EQC_BuyVolume"},
    {L"ESCSellVolume", L"EQC_SellVolume"},
    {L"ESCChange", L"EQC_Change"},
    {L"ESCChangeVolume", L"EQC_ChangeVolume"},
    {L"ESCOutsieVolume", L"EQC_OutsieVolume"},
    {L"ESCInsideVolume", L"EQC_InsideVolume"},
    {L"ESCAmplitude", L"EQC_Amplitude"},
    {L"ESCYesterdayTotal", L"EQC_YesterdayTotal"},
    {L"ESCAveragePrice", L"EQC_AveragePrice"},
    {L"ESCBank", L"EQC_Bank"},
    {L"ESCSpotPrice", L"EQC_SpotPrice"},
    {L"ESCMiddleVolume", L"EVC_MiddleVolume"},
    {L"ESCAcWinFrame", L"EDC_AcWinFrame"},
};

// Item j of each scheme kind stands for these colours.
const int kConventionalItems[] = {0, 1, 2, 3, 4, 14, 11, 12, 15, 16, 13, 17, 18, 72};
const int kTextItems[] = {0, 1, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};
// The table lists rise, fall, keep but the colours are numbered rise, keep, fall, hence 5, 7, 6
// and 8, 10, 9. Rows 13 to 28, the guide lines, map to 19 to 34.
const int kKLineItems[] = {0,  1,  2,  3,  4,  14, 46, 5,  7,  6,  8,  10, 9,  19, 20,
                           21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
const int kQuotationItems[] = {0,  1,  8,  10, 9,  47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
                               57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70};
const int kFlashItems[] = {0, 1, 2, 3, 4, 14, 46, 5, 7, 6, 8, 10, 9};
const int kTimeScpriceItems[] = {0, 1};
const int kVolumePmItems[] = {0, 1, 2, 3, 4, 14, 71, 60, 61};
struct T_ItemMap
{
  const int* Colors;
  int Count;
};
#define QLNX_ITEMS(a) {a, (int)(sizeof(a) / sizeof(a[0]))}
// Indexed by kind, so the order must be that of E_FaceChemeKind. Each list needs one entry per row
// of its table, in row order.
const T_ItemMap kItemMaps[EFCKCount] = {QLNX_ITEMS(kConventionalItems), QLNX_ITEMS(kTextItems),
                                        QLNX_ITEMS(kKLineItems),        QLNX_ITEMS(kQuotationItems),
                                        QLNX_ITEMS(kFlashItems),        QLNX_ITEMS(kTimeScpriceItems),
                                        QLNX_ITEMS(kVolumePmItems)};
#undef QLNX_ITEMS

const wchar_t* const kStyleNames[4] = {L"自定义", L"标准", L"红黑", L"绿灰"};

// Font stems in E_SysFont order and their built-in sizes in points.
const wchar_t* const kFontStems[ESFCount] = {L"Normal", L"Small", L"Big", L"Text"};

// Font sizes in points that zooming steps through.
const int kZoomSteps[] = {4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                          22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 46, 52, 58, 64, 70, 72};
// The ends of the list, 4 and 72, are repeated as limits in CanZoomOutFont and CanZoomInFont and
// must change with them.
constexpr int kZoomStepCount = (int)(sizeof(kZoomSteps) / sizeof(kZoomSteps[0]));

std::mutex g_dpiMutex;
std::function<int()> g_logPixelsYSource;

int ScreenLogPixelsY()
{
  {
    std::lock_guard<std::mutex> lock(g_dpiMutex);
    // The source runs while the lock is held, and std::mutex is not recursive, so a source must
    // not call GetLogPixelsY or SetLogPixelsYSource.
    if (g_logPixelsYSource) return g_logPixelsYSource();
  }
  CClientDC screen(nullptr);
  return screen.GetDeviceCaps(LOGPIXELSY);
}

CFaceChemeGroup* PaletteOrCurrent(int iPalette)
{
  CFaceChemeMgr* mgr = CFaceChemeMgr::Instance();
  // A negative id, or one that matches no palette, falls back to the current palette; the result
  // is null once the palettes are released.
  CFaceChemeGroup* palette = iPalette >= 0 ? mgr->FindGroup(iPalette) : nullptr;
  return palette ? palette : mgr->GetCurGroup();
}

// The store as the face of controls outside views (controls/FaceInterface.h).
class StoreControlFace : public IControlFace
{
public:
  // The store is fetched again at each call, so the static face object also answers when there is
  // no store: the colour is then 0 and the font the message font.
  COLORREF GetFaceColor(int iSysColorKey) const override
  {
    CFaceScheme* store = CFaceScheme::Instance();
    return store ? store->GetSysColor(iSysColorKey) : 0;
  }
  LOGFONT GetFaceFont(int iSysFontIndex) const override
  {
    CFaceScheme* store = CFaceScheme::Instance();
    const T_SysFont* font = store ? store->GetSysFont(iSysFontIndex) : nullptr;
    return font ? LOGFONT(*font) : GetMessageLogFont();
  }
  COLORREF GetFaceBkColor() const override
  {
    CFaceScheme* store = CFaceScheme::Instance();
    return store ? store->GetBkColor() : IControlFace::GetFaceBkColor();
  }
};

StoreControlFace g_storeControlFace;

}  // namespace

CFaceScheme* CFaceScheme::s_pInstance = nullptr;
T_SysColorObject CFaceScheme::s_aSysColorKeys[ESCCount];
// Four values per font under the names GetFontKeyNames builds, so the spelling "Weigth" must be
// the same in both places. The groups run Big, Normal, Small, Text, unlike kFontStems, so a font's
// index does not give its group.
const CFaceScheme::T_FontKeyDefault CFaceScheme::s_aSysFontDefaults[16] = {
    {L"BigFontHeight", 18},      {L"BigFontWeigth", 400},     {L"BigFontCharSet", 0},
    {L"BigFontOutPrecision", 0}, {L"NormalFontHeight", 12},   {L"NormalFontWeigth", 400},
    {L"NormalFontCharSet", 0},   {L"NormalFontOutPrecision", 0}, {L"SmallFontHeight", 10},
    {L"SmallFontWeigth", 400},   {L"SmallFontCharSet", 0},    {L"SmallFontOutPrecision", 0},
    {L"TextFontHeight", 10},     {L"TextFontWeigth", 400},    {L"TextFontCharSet", 0},
    {L"TextFontOutPrecision", 0},
};

// ---- faces ----

CFaceScheme::T_IoViewTypeFaceObject::T_IoViewTypeFaceObject()
{
  if (CFaceScheme* store = CFaceScheme::Instance())
    for (int i = 0; i < ESFCount; ++i) store->CopySysFont(Fonts[i], i);
}

CFaceScheme::T_IoViewTypeFaceObject::T_IoViewTypeFaceObject(CRuntimeClass* pClass, const COLORREF* pColors,
                                                            const T_SysFont* pFonts)
    : RuntimeClass(pClass)
{
  for (int i = 0; i < ESCCount; ++i) Colors[i] = pColors[i];
  for (int i = 0; i < ESFCount; ++i) Fonts[i] = pFonts[i];
}

CFaceScheme::T_ChildFrameFaceObject::T_ChildFrameFaceObject()
{
  if (CFaceScheme* store = CFaceScheme::Instance())
    for (int i = 0; i < ESFCount; ++i) store->CopySysFont(Fonts[i], i);
}

// ---- life ----

CFaceScheme::CFaceScheme() : m_SpliterColor(::GetSysColor(COLOR_BTNFACE))
{
  s_pInstance = this;
  SetStoreFace(&g_storeControlFace);
  m_iFontsLogPixelsY = ScreenLogPixelsY();
  // FALSE sends the palette's names and colours to the static s_aSysColorKeys; m_aSysColors is not
  // written here.
  ReadPaletteColors(m_aSysColors, -1, FALSE);
}

CFaceScheme::~CFaceScheme()
{
  // A store constructed later may have taken over as the instance; its pointer and control face
  // must then stay in place.
  if (s_pInstance == this) {
    s_pInstance = nullptr;
    SetStoreFace(nullptr);
  }
}

void CFaceScheme::Init(CTavrinDoc* pDocument)
{
  m_pDocument = pDocument;
  // The document is replaced on each call, but everything below runs once, so later calls do not
  // discard faces or styles set in the meantime.
  if (m_bInitialised) return;
  m_bInitialised = true;
  // The system set has to be loaded first: the current set, the type faces and the styles below
  // are all copied from it.
  LoadSysFonts();
  LoadSysColors(1);
  for (int i = 0; i < ESFCount; ++i) CopySysFont(m_aCurFonts[i], i);
  for (int i = 0; i < ESCCount; ++i) m_aCurColors[i] = m_aSysColors[i];
  m_ActiveFrameColor = m_aCurColors[ESCAcWinFrame];
  m_BackColor = m_aCurColors[ESCBackground];
  m_SpliterColor = m_aCurColors[ESCSpliter];
  m_aIoViewTypeFaces.clear();
  for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i)
    m_aIoViewTypeFaces.emplace_back(CIoViewManager::GetIoViewObjectByIndex(i)->m_pIoViewClass, m_aSysColors,
                                    m_aSysFonts);
  m_aStyles.clear();
  for (int s = 0; s < 4; ++s)
  {
    T_StyleData style;
    style.Name = kStyleNames[s];
    style.Index = s;
    for (int i = 0; i < ESCCount; ++i) style.Colors[i] = m_aSysColors[i];
    for (int i = 0; i < ESFCount; ++i) style.Fonts[i] = m_aSysFonts[i];
    m_aStyles.push_back(style);
  }
  // Comes after the default faces and styles are in place, so that they cannot overwrite what it
  // loads.
  LoadIoViewFace();
  m_aChildFrameFaces.clear();
}

// ---- colours ----

COLORREF CFaceScheme::GetSysColor(int i) const { return i >= 0 && i < ESCCount ? m_aSysColors[i] : m_OutOfRangeColor; }

// The :: is needed: the member GetSysColor hides the Windows function and takes a colour number of
// this store, not a COLOR_ index. m_BackColor plays no part here.
COLORREF CFaceScheme::GetBkColor() const { return ::GetSysColor(COLOR_BTNFACE); }

COLORREF CFaceScheme::GetCurColor(int i) const { return i >= 0 && i < ESCCount ? m_aCurColors[i] : m_OutOfRangeColor; }

void CFaceScheme::GetCurColors(COLORREF* pColors) const
{
  for (int i = 0; i < ESCCount; ++i) pColors[i] = m_aCurColors[i];
}

BOOL CFaceScheme::SetCurColors(const COLORREF* pColors)
{
  for (int i = 0; i < ESCCount; ++i) m_aCurColors[i] = pColors[i];
  // The current colours are changed even when this returns FALSE, which happens while there are no
  // styles, as before Init.
  return SetCustomStyleColors(pColors);
}

// ---- fonts ----

int CFaceScheme::GetLogPixelsY() const { return ScreenLogPixelsY(); }

void CFaceScheme::SetLogPixelsYSource(std::function<int()> source)
{
  std::lock_guard<std::mutex> lock(g_dpiMutex);
  g_logPixelsYSource = std::move(source);
}

void CFaceScheme::ReloadFontsIfResolutionChanged()
{
  if (ScreenLogPixelsY() != m_iFontsLogPixelsY) LoadSysFonts();
}

const T_SysFont* CFaceScheme::GetSysFont(int i)
{
  if (i < 0 || i >= ESFCount) return &m_DefaultFont;
  // The resolution is compared only on requests for the small font; the others return what is
  // held. The pointer refers to the member array, so a later reload can change what it shows.
  if (i == ESFSmall) ReloadFontsIfResolutionChanged();
  return &m_aSysFonts[i];
}

T_SysFont& CFaceScheme::CopySysFont(T_SysFont& out, int i)
{
  out = *GetSysFont(i);
  return out;
}

BOOL CFaceScheme::GetSysFontObject(int i, CFont& font) { return CreateFaceFont(font, GetSysFont(i)); }

BOOL CFaceScheme::CreateFaceFont(CFont& font, const T_SysFont* f)
{
  if (!f) return FALSE;
  // CreateFontIndirect needs an object without a handle, so an old font is deleted first. If
  // creation then fails, the caller's font stays empty; a null record leaves it untouched.
  if (font.GetSafeHandle()) font.DeleteObject();
  const LOGFONT lf = FaceFontFromRecord(*f);
  return font.CreateFontIndirect(&lf);
}

void CFaceScheme::GetCurFonts(T_SysFont* pFonts) const
{
  for (int i = 0; i < ESFCount; ++i) pFonts[i] = m_aCurFonts[i];
}

BOOL CFaceScheme::SetCurFonts(const T_SysFont* pFonts)
{
  for (int i = 0; i < ESFCount; ++i) m_aCurFonts[i] = pFonts[i];
  return SetCustomStyleFonts(pFonts);
}

bool CFaceScheme::CanZoomInFont(int iHeight) const { return FontHeightToPoints(iHeight, GetLogPixelsY()) < 72; }

bool CFaceScheme::CanZoomOutFont(int iHeight) const { return FontHeightToPoints(iHeight, GetLogPixelsY()) > 4; }

int CFaceScheme::GetZoomedFontHeight(bool bBigger, int iHeight) const
{
  const int dpi = GetLogPixelsY();
  const int p = FontHeightToPoints(iHeight, dpi);
  for (int k = 0; k < kZoomStepCount; ++k)
  {
    if (p == kZoomSteps[k])
    {
      // On a step, 20 points becomes 22 or 19. At the ends, 72 upwards or 4 downwards, the height
      // is returned unchanged, as it is for sizes outside the list.
      if (bBigger) return k + 1 < kZoomStepCount ? PointsToFontHeight(kZoomSteps[k + 1], dpi) : iHeight;
      return k > 0 ? PointsToFontHeight(kZoomSteps[k - 1], dpi) : iHeight;
    }
    // Between two steps the nearest one in the wanted direction is taken: 21 points becomes 22 or
    // 20.
    if (k + 1 < kZoomStepCount && p > kZoomSteps[k] && p < kZoomSteps[k + 1])
      return PointsToFontHeight(bBigger ? kZoomSteps[k + 1] : kZoomSteps[k], dpi);
  }
  return iHeight;
}

// ---- key tables ----

void CFaceScheme::GetFontKeyNames(int i, CString& name, CString& height, CString& weight, CString& charset,
                                  CString& outPrecision)
{
  // An index out of range leaves the five strings as they were; index 0 gives "NormalFontName",
  // "NormalFontHeight" and so on.
  if (i < 0 || i >= ESFCount) return;
  const CString stem(kFontStems[i]);
  name = stem + L"FontName";
  height = stem + L"FontHeight";
  weight = stem + L"FontWeigth";
  charset = stem + L"FontCharSet";
  outPrecision = stem + L"FontOutPrecision";
}

const wchar_t* CFaceScheme::GetStyleName(int i) { return i >= 0 && i < 4 ? kStyleNames[i] : L""; }

const wchar_t* CFaceScheme::GetPaletteItemKey(int i) { return i >= 0 && i < ESCCount ? kColorKeys[i].PaletteItem : L""; }

// Drops the four-character prefix: "EKC_GridLines" becomes "GridLines".
CString CFaceScheme::GetPlainItemKey(int i) { return CString(GetPaletteItemKey(i)).Mid(4); }

// ---- palettes ----

void CFaceScheme::WriteColorsToPalette(const COLORREF* pColors, CFaceChemeGroup* pPalette)
{
  CFaceChemeGroup* palette = pPalette ? pPalette : CFaceChemeMgr::Instance()->GetCurGroup();
  if (!palette) return;
  // A plain key reaches every scheme with that item, so the one background colour goes to all
  // seven schemes and differences between their backgrounds are lost.
  for (int i = 0; i < ESCCount; ++i) palette->SetItemColor((int)pColors[i], GetPlainItemKey(i));
}

void CFaceScheme::ReadPaletteColors(COLORREF* pColors, int iPalette, const BOOL& bToArray)
{
  CFaceChemeGroup* palette = PaletteOrCurrent(iPalette);
  if (!palette) return;
  for (int i = 0; i < ESCCount; ++i)
  {
    const T_SysColorObject item = palette->GetColorByKey(kColorKeys[i].PaletteItem, false);
    // One mode per call: TRUE fills pColors, FALSE leaves pColors alone and rebuilds the static
    // key table with the colour number as index. Without a palette neither is touched.
    if (bToArray)
      pColors[i] = (COLORREF)item.Color;
    else
      s_aSysColorKeys[i] = T_SysColorObject(item.Name, i, item.Color, kColorKeys[i].Key, 7);
  }
}

void CFaceScheme::ApplyKindColors(COLORREF* pColors, int iKind, int iPalette)
{
  CFaceChemeGroup* palette = PaletteOrCurrent(iPalette);
  // Works as an overlay: only colours that the kind's items stand for are written, so pColors
  // should already hold a full set. For the flash kind, item 7 goes to colour 5, while colour 11
  // is left as it was.
  if (!palette || iKind < 0 || iKind >= palette->GetSchemeCount()) return;
  const CViewFaceCheme* scheme = palette->GetSchemeAt(iKind);
  for (int j = 0; j < scheme->GetColorCount(); ++j)
  {
    const int c = GetSysColorIndex(scheme, j);
    if (c >= 0) pColors[c] = (COLORREF)scheme->GetColor(j).Color;
  }
}

int CFaceScheme::GetSchemeKindOfCmd(int iCmdId)
{
  // These are the command ids of the view records that ApplyViewTypeScheme looks up. The
  // conventional kind has none, and other commands give -1, which leaves the view's colours as
  // they are.
  switch (iCmdId)
  {
    case 33374: return EFCKText;
    case 33351: return EFCKKLine;
    case 33357: return EFCKCommodityQuotations;
    case 33352: return EFCKFlash;
    case 33354: return EFCKTimeScprice;
    case 33367: return EFCKVolumePm;
    default: return -1;
  }
}

void CFaceScheme::ApplyViewTypeScheme(const CWnd* pView, COLORREF* pColors, int iPalette)
{
  const CIoViewBase* view = dynamic_cast<const CIoViewBase*>(pView);
  if (!view) return;
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(view);
  if (!record) return;
  const int kind = GetSchemeKindOfCmd(record->m_iCmdId);
  if (kind >= EFCKText && kind <= EFCKVolumePm) ApplyKindColors(pColors, kind, iPalette);
}

int CFaceScheme::GetSysColorIndex(const CViewFaceCheme* pScheme, int iItem)
{
  if (!pScheme) return -1;
  // For a scheme the group id is its kind. A CFaceChemeGroup would also fit the parameter type,
  // but its id is a palette number, so pass one of its schemes.
  const int kind = pScheme->GetGroupId();
  if (kind < 0 || kind >= EFCKCount || iItem < 0 || iItem >= kItemMaps[kind].Count) return -1;
  return kItemMaps[kind].Colors[iItem];
}

// ---- styles ----

BOOL CFaceScheme::SetCustomStyleColors(const COLORREF* pColors)
{
  if (m_aStyles.empty()) return FALSE;
  for (int i = 0; i < ESCCount; ++i) m_aStyles[0].Colors[i] = pColors[i];
  return TRUE;
}

BOOL CFaceScheme::SetCustomStyleFonts(const T_SysFont* pFonts)
{
  if (m_aStyles.empty()) return FALSE;
  for (int i = 0; i < ESFCount; ++i) m_aStyles[0].Fonts[i] = pFonts[i];
  return TRUE;
}

// ---- faces ----

void CFaceScheme::SetIoViewTypeFace(const T_IoViewTypeFaceObject& face)
{
  if (!face.RuntimeClass) return;
  for (T_IoViewTypeFaceObject& f : m_aIoViewTypeFaces)
    if (f.RuntimeClass == face.RuntimeClass)
    {
      if (&f != &face) f = face;
      return;
    }
  m_aIoViewTypeFaces.push_back(face);
}

BOOL CFaceScheme::GetIoViewTypeFace(const CWnd* pView, T_IoViewTypeFaceObject& out) const
{
  if (!pView) return FALSE;
  const CRuntimeClass* cls = pView->GetRuntimeClass();
  // Compares the exact class, so a view of a derived class does not get its base class's face. On
  // FALSE, out is unchanged.
  for (const T_IoViewTypeFaceObject& f : m_aIoViewTypeFaces)
    if (f.RuntimeClass == cls)
    {
      out = f;
      return TRUE;
    }
  return FALSE;
}

void CFaceScheme::SetChildFrameFace(const T_ChildFrameFaceObject& face)
{
  if (!face.ChildFrame) return;
  for (T_ChildFrameFaceObject& f : m_aChildFrameFaces)
    if (f.ChildFrame == face.ChildFrame)
    {
      if (&f != &face) f = face;
      return;
    }
  m_aChildFrameFaces.push_back(face);
}

BOOL CFaceScheme::GetChildFrameFace(const CWnd* pPage, T_ChildFrameFaceObject& out) const
{
  if (!pPage) return FALSE;
  for (const T_ChildFrameFaceObject& f : m_aChildFrameFaces)
    if (f.ChildFrame == pPage)
    {
      out = f;
      return TRUE;
    }
  return FALSE;
}

void CFaceScheme::RemoveChildFrameFace(const CWnd* pPage)
{
  if (!pPage) return;
  // Faces are matched by the window's address alone, so an entry left after its window is
  // destroyed would be found for a later window at the same address. A page without an entry is no
  // error.
  std::erase_if(m_aChildFrameFaces, [pPage](const T_ChildFrameFaceObject& f) { return f.ChildFrame == pPage; });
}

// ---- files ----

// LoadSysFonts, LoadSysColors, LoadIoViewFace and SaveIoViewFace: FaceSchemeFiles.cpp.

