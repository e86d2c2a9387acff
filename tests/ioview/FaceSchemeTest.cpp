// The face-scheme store: built-in defaults without files, out-of-range answers, the item-to-colour map,
// view-type schemes, writing into palettes, faces of view types and pages, zoom steps, fonts.

#include <gtest/gtest.h>

#include "controls/FaceInterface.h"
#include "ioview/FaceChemeMgr.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewKLine.h"
#include "tests/ioview/IoViewStandIn.h"
#include "tests/app/AppTestFolder.h"
#include "tests/common/PrintCString.h"

namespace {

// Puts the process's logical resolution back when a test has changed it.
struct CDpiGuard
{
  explicit CDpiGuard(int dpi)
  {
    // The lambda holds the guard's address and reads value at each call, so a test changes the
    // resolution by assigning to value. For the same reason the guard must not be copied or moved.
    CFaceScheme::SetLogPixelsYSource([this] { return value; });
    value = dpi;
  }
  // The source refers to this object and must go before it does.
  ~CDpiGuard() { CFaceScheme::SetLogPixelsYSource(nullptr); }
  int value = 96;
};

TEST(FaceSchemeTest, BuiltInDefaultsWithoutFiles)
{
  CAppTestFolder folder("facescheme_defaults");
  CFaceScheme store;
  EXPECT_EQ(CFaceScheme::Instance(), &store);
  // Before Init nothing is garbage: colours are 0, the out-of-range colour white.
  EXPECT_EQ(store.GetSysColor(17), 0u);
  EXPECT_EQ(store.GetCurColor(0), 0u);
  EXPECT_EQ(store.GetSysColor(-1), 0xFFFFFFu);

  store.Init(nullptr);
  EXPECT_EQ(store.GetSysColor(ESCSpliter), 0x808080u);
  EXPECT_EQ(store.GetSysColor(ESCAcWinFrame), 0x0000FFu);
  EXPECT_EQ(store.GetSysColor(ESCBackground), 0xFFFFFFu);
  EXPECT_EQ(store.GetCurColor(ESCSpliter), 0x808080u);
  // The 73 colours have indexes 0 to 72, so 73 is the first one outside. An index outside answers
  // white and is not an error.
  for (int i : {-1, 73, 1000}) EXPECT_EQ(store.GetSysColor(i), 0xFFFFFFu) << i;
  const T_SysFont* big = store.GetSysFont(ESFBig);
  EXPECT_STREQ(big->lfFaceName, L"Arial");
  EXPECT_EQ(big->lfHeight, -24);  // 18 points at 96 pixels per inch
  EXPECT_EQ(big->lfWeight, 400);
  EXPECT_EQ(store.GetSysFont(ESFNormal)->lfHeight, -16);
  EXPECT_EQ(store.GetSysFont(ESFSmall)->lfHeight, -13);
  const LOGFONT message = GetMessageLogFont();
  // Index 4 is one past the four fonts of the store and answers with the system's message font.
  EXPECT_STREQ(store.GetSysFont(4)->lfFaceName, message.lfFaceName);
  EXPECT_EQ(store.GetSpliterColor(), 0x808080u);
  EXPECT_EQ(store.GetActiveFrameColor(), 0x0000FFu);

  // One face per registry record, four styles.
  ASSERT_EQ((int)store.GetIoViewTypeFaces().size(), CIoViewManager::GetIoViewObjectCount());
  EXPECT_EQ(store.GetIoViewTypeFaces()[3].RuntimeClass, CIoViewManager::GetIoViewObjectByIndex(3)->m_pIoViewClass);
  ASSERT_EQ(store.GetStyles().size(), 4u);
  EXPECT_EQ(store.GetStyles()[2].Name, CString(L"红黑"));

  // The key table names colour i by its key and its palette item's name.
  EXPECT_EQ(CFaceScheme::GetSysColorKeyCount(), 73);
  EXPECT_EQ(CFaceScheme::GetSysColorKey(14).KeyName, CString(L"ESCGridLine"));
  EXPECT_EQ(CFaceScheme::GetSysColorKey(14).Name, CString(L"网格线"));
  EXPECT_EQ(CFaceScheme::GetSysColorKey(14).GroupId, 7);
  EXPECT_EQ(CFaceScheme::GetPlainItemKey(46), CString(L"MouseCursor"));
  CString name, height, weight, charset, precision;
  CFaceScheme::GetFontKeyNames(2, name, height, weight, charset, precision);
  EXPECT_EQ(name, CString(L"BigFontName"));
  EXPECT_EQ(weight, CString(L"BigFontWeigth"));
  EXPECT_STREQ(CFaceScheme::GetFontKeyDefault(4).Key, L"NormalFontHeight");

  // A second Init changes only the document.
  store.SetCurColors(std::vector<COLORREF>(ESCCount, 0x123456).data());
  // The document is only an address to compare here; nothing may be called through this pointer.
  store.Init(reinterpret_cast<CTavrinDoc*>(&store));
  EXPECT_EQ(store.GetDocument(), reinterpret_cast<CTavrinDoc*>(&store));
  EXPECT_EQ(store.GetCurColor(3), 0x123456u);
  // Setting the current colours after Init also changes style 0. A second Init that rebuilt the
  // styles would lose that.
  EXPECT_EQ(store.GetStyles()[0].Colors[3], 0x123456u);
}

TEST(FaceSchemeTest, CurrentSetsAndStylesBeforeInit)
{
  CFaceScheme store;
  const std::vector<COLORREF> colours(ESCCount, 0x0A0B0C);
  // FALSE does not mean that the colours were refused: before Init they are stored all the same
  // and are read back on the next line. The fonts below behave alike.
  EXPECT_FALSE(store.SetCurColors(colours.data()));
  EXPECT_EQ(store.GetCurColor(5), 0x0A0B0Cu);
  T_SysFont fonts[ESFCount];
  fonts[1].lfHeight = -99;
  EXPECT_FALSE(store.SetCurFonts(fonts));
  T_SysFont out[ESFCount];
  store.GetCurFonts(out);
  EXPECT_EQ(out[1].lfHeight, -99);
  // The reverse is the complement in each channel: 0xFFFFFF - 0x00FF00 = 0xFF00FF.
  EXPECT_EQ(CFaceScheme::GetReverseColor(0x00FF00), 0xFF00FFu);
}

TEST(FaceSchemeTest, SchemeItemsStandForColours)
{
  auto scheme = [](int kind) { return std::unique_ptr<CViewFaceCheme>(CreateFaceCheme(kind)); };
  struct Case
  {
    int kind;
    int item;
    int colour;
  };
  // The same item number stands for different colours depending on the scheme's kind: item 28 is
  // colour 34 in the K-line scheme and 70 in the commodity quotations. -1 means that no colour
  // belongs to the item.
  const Case cases[] = {{EFCKConventional, 6, 11}, {EFCKFlash, 6, 46}, {EFCKTimeScprice, 2, -1},
                        {EFCKText, 12, 45},        {EFCKKLine, 28, 34}, {EFCKCommodityQuotations, 28, 70},
                        {EFCKVolumePm, 8, 61},     {EFCKKLine, -1, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(CFaceScheme::GetSysColorIndex(scheme(c.kind).get(), c.item), c.colour) << c.kind << " " << c.item;
  EXPECT_EQ(CFaceScheme::GetSysColorIndex(nullptr, 0), -1);
  CViewFaceCheme noKind;
  EXPECT_EQ(CFaceScheme::GetSysColorIndex(&noKind, 0), -1);
}

TEST(FaceSchemeTest, ViewTypeSchemesAndPalettes)
{
  CFaceScheme store;
  store.Init(nullptr);
  // One value in all slots makes each slot that a scheme writes stand out from those it leaves
  // alone.
  const std::vector<COLORREF> start(ESCCount, 0x010203);
  CIoViewKLine kline;
  CIoViewStandIn news(3);

  std::vector<COLORREF> colours = start;
  store.ApplyViewTypeScheme(&news, colours.data(), -1);
  EXPECT_EQ(colours, start);
  store.ApplyViewTypeScheme(&kline, colours.data(), -1);
  EXPECT_EQ(colours[ESCGridLine], 0x808080u);
  EXPECT_EQ(colours[ESCGuideLine1], 0x800080u);
  EXPECT_EQ(colours[ESCKMouseCursor], 0x000000u);
  EXPECT_EQ(colours[ESCTime], 0x010203u);  // not a K-line item
  EXPECT_EQ(colours[ESCAcWinFrame], 0x010203u);
  // Without a view the call has to return and write nothing through a null pointer.
  store.ApplyViewTypeScheme(nullptr, colours.data(), -1);

  // A palette index that names none falls back to the current palette.
  std::vector<COLORREF> viaMissing = start, viaCurrent = start;
  store.ApplyKindColors(viaMissing.data(), EFCKKLine, 42);
  store.ApplyKindColors(viaCurrent.data(), EFCKKLine, -1);
  EXPECT_EQ(viaMissing, viaCurrent);
  std::vector<COLORREF> untouched = start;
  // No scheme has kind 7, so the colours stay as they were. That differs from an unknown palette
  // index, which still writes the current palette's colours.
  store.ApplyKindColors(untouched.data(), 7, -1);
  EXPECT_EQ(untouched, start);

  // Writing the 73 colours into a palette, key by key.
  CFaceChemeGroup palette;
  std::vector<COLORREF> mine(ESCCount);
  // The values run from 0x100 upwards, one for each index, so a palette item shows which colour
  // was written into it. One item each of the conventional, text and K-line schemes is looked at.
  for (int i = 0; i < ESCCount; ++i) mine[(size_t)i] = 0x100 + (COLORREF)i;
  store.WriteColorsToPalette(mine.data(), &palette);
  EXPECT_EQ((COLORREF)palette.FindScheme(EFCKConventional)->GetColor(13).Color, mine[ESCAcWinFrame]);
  EXPECT_EQ((COLORREF)palette.GetTextScheme()->GetColor(6).Color, mine[ESCSellBrokerage]);
  EXPECT_EQ((COLORREF)palette.GetKLineScheme()->GetColor(6).Color, mine[ESCKMouseCursor]);
  // The current palette is not the one written.
  EXPECT_NE((COLORREF)CFaceChemeMgr::Instance()->GetCurGroup()->GetTextScheme()->GetColor(6).Color,
            mine[ESCSellBrokerage]);
}

TEST(FaceSchemeTest, FacesAreSetInPlaceAndRemovedByPage)
{
  CFaceScheme store;
  store.Init(nullptr);
  const size_t count = store.GetIoViewTypeFaces().size();
  CRuntimeClass* cls = CIoViewManager::GetIoViewObjectByIndex(14)->m_pIoViewClass;
  std::vector<COLORREF> first(ESCCount, 1), second(ESCCount, 2);
  T_SysFont fonts[ESFCount];
  // The runtime class is the key. The second call overwrites the first one's face at position 14,
  // and the call with a null class is dropped, so the count does not grow.
  store.SetIoViewTypeFace(T_IoViewTypeFaceObject(cls, first.data(), fonts));
  store.SetIoViewTypeFace(T_IoViewTypeFaceObject(cls, second.data(), fonts));
  store.SetIoViewTypeFace(T_IoViewTypeFaceObject(nullptr, second.data(), fonts));
  ASSERT_EQ(store.GetIoViewTypeFaces().size(), count);
  EXPECT_EQ(store.GetIoViewTypeFaces()[14].RuntimeClass, cls);
  EXPECT_EQ(store.GetIoViewTypeFaces()[14].Colors[0], 2u);
  // CreateObject returns a new object that the caller has to delete. The view is needed only for
  // its class, by which the store looks up the face.
  std::unique_ptr<CObject> view(cls->CreateObject());
  T_IoViewTypeFaceObject out;
  EXPECT_TRUE(store.GetIoViewTypeFace(static_cast<CIoViewBase*>(view.get()), out));
  EXPECT_EQ(out.Colors[5], 2u);
  EXPECT_FALSE(store.GetIoViewTypeFace(nullptr, out));

  // The windows are never created; the store uses just their addresses as keys for the pages.
  CWnd a, b;
  auto page = [&](CWnd* wnd, COLORREF colour) {
    T_ChildFrameFaceObject face;
    face.ChildFrame = wnd;
    face.Colors[0] = colour;
    return face;
  };
  // Four calls leave two entries: the third replaces the first at its place, so entry 0 has colour
  // 3, and the null page is dropped.
  store.SetChildFrameFace(page(&a, 1));
  store.SetChildFrameFace(page(&b, 2));
  store.SetChildFrameFace(page(&a, 3));
  store.SetChildFrameFace(page(nullptr, 4));
  ASSERT_EQ(store.GetChildFrameFaces().size(), 2u);
  EXPECT_EQ(store.GetChildFrameFaces()[0].Colors[0], 3u);
  store.RemoveChildFrameFace(&a);
  ASSERT_EQ(store.GetChildFrameFaces().size(), 1u);
  EXPECT_EQ(store.GetChildFrameFaces()[0].ChildFrame, &b);
  T_ChildFrameFaceObject got;
  EXPECT_FALSE(store.GetChildFrameFace(&a, got));
  EXPECT_TRUE(store.GetChildFrameFace(&b, got));
}

TEST(FaceSchemeTest, ZoomStepsAndFonts)
{
  CFaceScheme store;
  auto height = [](int points) { return PointsToFontHeight(points, 96); };
  struct Case
  {
    int points;
    bool bigger;
    int result;  // points; 0: the height unchanged
  };
  // A size between two steps goes to the neighbour on the side asked for: 21 becomes 22 or 20. The
  // steps run from 4 to 72 points. At the ends in the outward direction, and for sizes outside
  // such as 3 and 73, the height stays as it is.
  const Case cases[] = {{20, true, 22}, {21, true, 22}, {21, false, 20}, {72, true, 0}, {4, false, 0},
                        {3, true, 0},   {3, false, 0},  {4, true, 5},    {73, false, 0}, {12, false, 11}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.points << (c.bigger ? " bigger" : " smaller"));
    const int h = height(c.points);
    EXPECT_EQ(store.GetZoomedFontHeight(c.bigger, h), c.result ? height(c.result) : h);
  }
  EXPECT_TRUE(store.CanZoomInFont(height(70)));
  EXPECT_FALSE(store.CanZoomInFont(height(72)));
  EXPECT_TRUE(store.CanZoomOutFont(height(5)));
  EXPECT_FALSE(store.CanZoomOutFont(height(4)));

  struct FontCase
  {
    const wchar_t* face;
    BYTE charset;
  };
  // Only the exact spelling "System" gets the ANSI character set; "system" in small letters is
  // treated like other names.
  for (const FontCase& f : {FontCase{L"System", ANSI_CHARSET}, FontCase{L"system", DEFAULT_CHARSET},
                            FontCase{L"Arial", DEFAULT_CHARSET}})
  {
    T_SysFont source;
    wcsncpy(source.lfFaceName, f.face, LF_FACESIZE - 1);
    source.lfHeight = -15;
    source.lfWeight = 700;
    // Italic is set in the source on purpose: the font made from it must come out upright, while
    // height and weight are taken over.
    source.lfItalic = 1;
    CFont font;
    ASSERT_TRUE(CFaceScheme::CreateFaceFont(font, &source));
    EXPECT_EQ(font.Data().lfCharSet, f.charset) << platform::WideToUtf8(f.face);
    EXPECT_EQ(font.Data().lfHeight, -15);
    EXPECT_EQ(font.Data().lfWeight, 700);
    EXPECT_EQ(font.Data().lfItalic, 0);
    EXPECT_EQ(font.Data().lfQuality, ANTIALIASED_QUALITY);
  }
  CFont none;
  EXPECT_FALSE(CFaceScheme::CreateFaceFont(none, nullptr));
}

// Controls outside the views (list boxes, caption strips, splitters, the chart's figures) reach the store only
// through its control face: the fonts they build from it are the store's own, the bar colour is its background,
// and without a store they get nothing.
TEST(FaceSchemeTest, ControlsGetTheStoresFontsAndBackgroundThroughItsFace)
{
  CAppTestFolder folder("facescheme_controlface");
  CFont none;
  {
    CFaceScheme store;
    store.Init(nullptr);
    ASSERT_NE(GetStoreFace(), nullptr);
    EXPECT_EQ(GetStoreFace()->GetFaceBkColor(), store.GetBkColor());
    // -1 and ESFCount lie outside the font indexes. Both ways of making a font must agree there
    // too, whatever font they fall back to.
    for (int i : {-1, (int)ESFNormal, (int)ESFSmall, (int)ESFBig, (int)ESFText, (int)ESFCount}) {
      SCOPED_TRACE(i);
      CFont own, control;
      ASSERT_TRUE(store.GetSysFontObject(i, own));
      ASSERT_TRUE(CreateStoreFaceFont(i, control));
      LOGFONT a, b;
      own.GetLogFont(&a);
      control.GetLogFont(&b);
      EXPECT_EQ(a.lfHeight, b.lfHeight);
      EXPECT_EQ(a.lfWeight, b.lfWeight);
      EXPECT_EQ(a.lfCharSet, b.lfCharSet);
      EXPECT_EQ(a.lfQuality, b.lfQuality);
      EXPECT_EQ(a.lfItalic, b.lfItalic);
      EXPECT_STREQ(a.lfFaceName, b.lfFaceName);
    }
    // A font made again from the store replaces the one it held.
    ASSERT_TRUE(CreateStoreFaceFont(ESFBig, none));
    ASSERT_TRUE(CreateStoreFaceFont(ESFSmall, none));
    LOGFONT small;
    none.GetLogFont(&small);
    EXPECT_EQ(small.lfHeight, store.GetSysFont(ESFSmall)->lfHeight);
  }
  // The store went with the block above and has to withdraw its face as it goes, or the controls
  // would be left with a pointer to a dead object.
  EXPECT_EQ(GetStoreFace(), nullptr);
  CFont after;
  EXPECT_FALSE(CreateStoreFaceFont(ESFNormal, after));
  EXPECT_EQ(after.GetSafeHandle(), nullptr);
}

TEST(FaceSchemeTest, SystemFontsFollowTheScreenResolutionOnlyWhenItChanges)
{
  // Declared before the store, so the resolution source is still there while the store is being
  // destroyed.
  CDpiGuard dpi(96);
  CFaceScheme store;
  store.Init(nullptr);
  EXPECT_EQ(store.GetSysFont(ESFSmall)->lfHeight, -13);
  // A font handed out is the caller's: the store's later reloads do not change it.
  CFont held;
  ASSERT_TRUE(store.GetSysFontObject(ESFSmall, held));
  // Nobody tells the store about the change; it finds out at the next request for a font. 18
  // points then give -(18 * 120 / 72) = -30 in place of -24.
  dpi.value = 120;
  EXPECT_EQ(store.GetSysFont(ESFSmall)->lfHeight, PointsToFontHeight(10, 120));
  EXPECT_EQ(store.GetSysFont(ESFBig)->lfHeight, PointsToFontHeight(18, 120));
  EXPECT_EQ(held.Data().lfHeight, -13);
  // Without a change of resolution nothing is reloaded: a font set in between stays.
  T_SysFont copy;
  store.CopySysFont(copy, ESFSmall);
  EXPECT_EQ(copy.lfHeight, PointsToFontHeight(10, 120));
  // The zoom steps use the new resolution as well. A height made for 120 pixels per inch would
  // stand for other points at 96 and could land on a wrong step.
  EXPECT_EQ(store.GetZoomedFontHeight(true, PointsToFontHeight(20, 120)), PointsToFontHeight(22, 120));
}

}  // namespace
