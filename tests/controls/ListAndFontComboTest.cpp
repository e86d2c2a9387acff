// The coloured list box with its item records, and the font preview combo's marks and drop-down width.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <set>
#include <string>

#include "controls/FontPreviewCombo.h"
#include "controls/ListBoxEx.h"
#include "controls/ProgramPictures.h"
#include "platform/gui/Font.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

class ListAndFontComboTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    controls::RegisterProgramPictures();
    ASSERT_TRUE(m_host.CreateTop(CRect(100, 100, 500, 400)));
  }
  void TearDown() override
  {
    m_host.DestroyWindow();
    guitest::Drain();
  }
  controlstest::Recorder m_host{{WM_NULL}};
};

TEST_F(ListAndFontComboTest, ListBoxOwnsItsRecordsAndDrawsThem)
{
  CListBoxEx list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                          CRect(0, 0, 200, 160), &m_host, 501));
  for (LPCTSTR s : {L"600036 招商银行", L"000001 平安银行", L"工作区一", L"工具栏"}) list.AddString(s);
  list.SetItemWithKind(0, RGB(0, 0, 200), RGB(200, 200, 200), 3);
  list.SetItemWithMark(1, RGB(255, 0, 0), RGB(255, 255, 255), 11);
  list.SetItemWithPicture(2, 99999, RGB(0, 0, 0), RGB(220, 230, 240));  // no such picture
  EXPECT_EQ(list.GetOwnedRecordCount(), 3);
  ASSERT_NE(list.GetItemRecord(0), nullptr);
  EXPECT_EQ(list.GetItemRecord(0)->iKind, 3);
  EXPECT_EQ(list.GetItemRecord(1)->iMark, 11);
  EXPECT_EQ(list.GetItemRecord(3), nullptr);
  EXPECT_EQ(list.GetBkColor(), RGB(220, 230, 240)) << "a picture item gives the list its background";

  // A record replaced, an item deleted, the list emptied: the records go with their items.
  list.SetItemWithKind(0, RGB(0, 0, 200), RGB(200, 200, 200), 4);
  EXPECT_EQ(list.GetOwnedRecordCount(), 3);
  EXPECT_EQ(list.GetItemRecord(0)->iKind, 4);

  list.SetCurSel(1);
  guitest::Drain();
  const QImage image = list.GetWidget()->grab().toImage();
  image.save(controlstest::RenderPath("listboxex.png"));
  CRect item1, item2;
  list.GetItemRect(1, &item1);
  list.GetItemRect(2, &item2);
  // The selection: yellow text on black, over all but the bottom 2 pixels of the item, which keep its own
  // background.
  const QPoint viewport = list.GetWidget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"))->mapTo(
      list.GetWidget(), QPoint(0, 0));
  auto at = [&](int x, int y) { return image.pixelColor(viewport.x() + x, viewport.y() + y); };
  EXPECT_EQ(at(item1.right - 3, item1.top + 1), QColor(0, 0, 0));
  EXPECT_EQ(at(item1.right - 3, item1.bottom - 1), QColor(255, 255, 255));
  int yellow = 0;
  for (int y = item1.top; y < item1.bottom; ++y)
    for (int x = 0; x < item1.right; ++x) yellow += at(x, y).red() > 200 && at(x, y).green() > 200 && at(x, y).blue() < 80;
  EXPECT_GT(yellow, 10);
  // The missing picture leaves a white column and the text starts at 20.
  EXPECT_EQ(at(10, item2.top + 6), QColor(255, 255, 255));
  EXPECT_EQ(at(40, item2.bottom - 1), QColor(220, 230, 240));

  EXPECT_EQ(list.DeleteString(1), 3);
  EXPECT_EQ(list.GetOwnedRecordCount(), 2);
  EXPECT_EQ(list.GetItemRecord(1)->iPictureId, 99999);
  list.ResetContent();
  EXPECT_EQ(list.GetOwnedRecordCount(), 0);
  list.AddString(L"x");
  list.SetItemWithKind(0, 0, 0, 1);
  list.DestroyWindow();
  EXPECT_EQ(list.GetOwnedRecordCount(), 0);
}

TEST_F(ListAndFontComboTest, FontTypesFromTheirFiles)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // An outline file with a signature table, and the same bytes under bitmap-font names.
  const QByteArray signed_ = QByteArray::fromHex("00010000000100000000000044534947000000000000000000000010");
  struct Case
  {
    const char* name;
    const char* format;
    DWORD type;
  };
  const Case cases[] = {
      {"signed.ttf", "TrueType", FONT_TYPE_TRUETYPE | FONT_TYPE_OPENTYPE},
      {"signed.otf", "CFF", FONT_TYPE_TRUETYPE | FONT_TYPE_OPENTYPE},
      {"signed.pcf", "PCF", FONT_TYPE_RASTER},
      {"signed.PCF", "TrueType", FONT_TYPE_RASTER},
      {"signed.Fon", "TrueType", FONT_TYPE_RASTER},
      {"signed.bdf", "BDF", FONT_TYPE_RASTER},
  };
  for (const Case& c : cases) {
    QFile f(dir.filePath(c.name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(signed_);
    f.close();
    EXPECT_EQ(CFontPreviewCombo::FontTypeOfFile(platform::FromQString(dir.filePath(c.name)), CString(c.format)), c.type)
        << c.name;
  }
  // No file known: never marked OpenType.
  EXPECT_EQ(CFontPreviewCombo::FontTypeOfFile(L"", L"TrueType") & FONT_TYPE_OPENTYPE, 0u);
}

TEST_F(ListAndFontComboTest, FontComboDropDownWidthFollowsTheMeasuredItems)
{
  CFontPreviewCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT | CBS_HASSTRINGS,
                           CRect(10, 10, 260, 300), &m_host, 502));
  combo.Fill();
  ASSERT_GT(combo.GetCount(), 0);
  // Measure every item, as the open list does.
  for (int i = 0; i < combo.GetCount(); ++i) {
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = 502;
    mis.itemID = (UINT)i;
    combo.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 16u);
  }
  const int v = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_GT(combo.m_iMaxNameWidth, 0);
  EXPECT_GT(combo.m_iMaxSampleWidth, 0);
  EXPECT_EQ(combo.GetDropDownWidth(), 2 * v + combo.m_iMaxNameWidth + combo.m_iMaxSampleWidth + 35);
  combo.m_iPreviewStyle = CFontPreviewCombo::SAMPLE_ONLY;
  EXPECT_EQ(combo.GetDropDownWidth(), 2 * v + 15 + combo.m_iMaxSampleWidth);
  combo.m_iPreviewStyle = CFontPreviewCombo::NAME_ONLY;
  EXPECT_EQ(combo.GetDropDownWidth(), 2 * v + 15 + combo.m_iMaxNameWidth);
  // Styles without the second part forget the widths when measuring.
  MEASUREITEMSTRUCT mis = {};
  mis.CtlType = ODT_COMBOBOX;
  mis.itemID = 0;
  combo.MeasureItem(&mis);
  EXPECT_EQ(combo.m_iMaxNameWidth, 0);
  EXPECT_EQ(combo.m_iMaxSampleWidth, 0);
  // Every installed family's type: a bitmap font is never OpenType.
  for (int i = 0; i < combo.GetCount(); ++i) {
    const DWORD type = (DWORD)combo.GetItemData(i);
    if (type & FONT_TYPE_RASTER) {
      EXPECT_FALSE(type & FONT_TYPE_OPENTYPE) << i;
    }
  }
  combo.m_iPreviewStyle = CFontPreviewCombo::NAME_THEN_SAMPLE;
  combo.GetWidget()->grab().save(controlstest::RenderPath("font-preview-combo.png"));
}

TEST_F(ListAndFontComboTest, FontComboListsEachFamilyOnceByItsFaceNameAndShowsTheStandInOfAMissingFace)
{
  CFontPreviewCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT | CBS_HASSTRINGS,
                           CRect(10, 10, 260, 300), &m_host, 503));
  combo.Fill();
  ASSERT_GT(combo.GetCount(), 0);
  std::set<std::wstring> names;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString name;
    combo.GetLBText(i, name);
    // Qt's "Family [Foundry]" form is not a face name a font can be made from.
    EXPECT_EQ(name.Find(L" ["), -1) << platform::ToQString(name).toStdString();
    EXPECT_TRUE(names.insert(name.GetString()).second) << platform::ToQString(name).toStdString();
  }
  // An installed face is selected by its name in any letter case.
  CString first;
  combo.GetLBText(0, first);
  CString upper = first;
  upper.MakeUpper();
  combo.SetCurSel(-1);
  EXPECT_EQ(combo.SelectFace(upper), 0);
  // A face this machine lacks shows the family its text is drawn with.
  const CString drawn = platform::FamilyDrawnFor(L"No Such Face 12345");
  const int index = combo.SelectFace(L"No Such Face 12345");
  ASSERT_NE(index, CB_ERR) << platform::ToQString(drawn).toStdString();
  CString shown;
  combo.GetLBText(index, shown);
  EXPECT_EQ(shown.CompareNoCase(drawn), 0);
}

// The face names are drawn in the combo's own font (the one its DC comes with); the samples and a name in
// its own face are not.
TEST_F(ListAndFontComboTest, FontComboDrawsNamesInTheCombosFont)
{
  CFontPreviewCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT | CBS_HASSTRINGS,
                           CRect(10, 10, 260, 300), &m_host, 504));
  combo.Fill();
  ASSERT_GT(combo.GetCount(), 0);
  for (int i = 0; i < combo.GetCount(); ++i) {
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_COMBOBOX;
    mis.itemID = (UINT)i;
    combo.MeasureItem(&mis);
  }
  // Item 0 in one style, on a DC that holds a combo font of the given height.
  const auto draw = [&](int style, int height) {
    combo.m_iPreviewStyle = style;
    QImage image(400, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    CFont font;
    font.CreateFont(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"DejaVu Sans");
    dc.SelectObject(&font);
    dc.SetBkColor(RGB(255, 255, 255));
    dc.SetTextColor(RGB(0, 0, 0));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = 0;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = CRect(0, 0, 400, 24);
    dis.itemData = combo.GetItemData(0);
    combo.DrawItem(&dis);
    return image;
  };
  struct Case
  {
    int style;
    bool followsComboFont;
  };
  const Case cases[] = {{CFontPreviewCombo::NAME_ONLY, false},
                        {CFontPreviewCombo::NAME_GUI_FONT, true},
                        {CFontPreviewCombo::NAME_THEN_SAMPLE, true},
                        {CFontPreviewCombo::SAMPLE_THEN_NAME, true},
                        {CFontPreviewCombo::SAMPLE_ONLY, false}};
  for (const Case& c : cases) {
    const QImage small = draw(c.style, 9), large = draw(c.style, 17);
    QImage blank(400, 24, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ASSERT_NE(small, blank) << c.style;
    EXPECT_EQ(small != large, c.followsComboFont) << c.style;
    if (c.style == CFontPreviewCombo::NAME_THEN_SAMPLE) large.save(controlstest::RenderPath("font-preview-item-large.png"));
  }
}

}  // namespace
