// The new-listings page frame: an empty grid under its caption band, a one-character element, any element read.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include "ioview/IoViewManager.h"
#include "ioview/info/IoViewNewStock.h"
#include "tests/infoviews/InfoViewsTestSupport.h"

namespace {

TEST(NewStock, EmptyGridUnderItsCaptionAndAOneCharacterElement)
{
  CRuntimeClass* cls = RUNTIME_CLASS(CIoViewNewStock);
  std::unique_ptr<CObject> made(cls->CreateObject());
  auto* view = dynamic_cast<CIoViewNewStock*>(made.get());
  ASSERT_NE(view, nullptr);
  // No registry record.
  EXPECT_EQ(CIoViewManager::GetIoViewObject(view), nullptr);
  CWnd host;
  ASSERT_TRUE(iotest::CreateIn(host, *view, CRect(0, 0, 400, 200)));
  infotest::SetTestFace(*view);
  EXPECT_EQ(view->GetBandRect(), CRect(0, 0, 400, KNewStockBandHeight));
  EXPECT_EQ(view->GetGrid().GetRowCount(), 0);
  EXPECT_EQ(view->GetGrid().GetColumnCount(), 0);
  EXPECT_EQ(view->ToXml(), CString(L"\x01"));
  EXPECT_EQ(view->GetDefaultXML(), CString(L"\x01"));
  TiXmlElement element("Anything");
  EXPECT_TRUE(view->FromXml(&element));
  EXPECT_TRUE(view->FromXml(nullptr));
  EXPECT_EQ(CIoViewNewStock::GetCaption(), CString(L"99117\t新股上市页"));
  EXPECT_TRUE(view->OnLanguageChanged());
  const QImage image = infotest::Render(*view);
  infotest::SavePng(image, "newstock.png");
  // The band's bottom line in the grid-line colour.
  EXPECT_EQ(infotest::PixelAt(image, 200, KNewStockBandHeight - 1), RGB(200, 200, 200));
  view->DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
