#include "platform/gui/Subclass.h"

#include "platform/gui/Wnd.h"

#include <gtest/gtest.h>

#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// A window that paints itself and deletes itself after its window is gone, as the kit's label does.
class SelfDeleting : public CWnd
{
public:
  explicit SelfDeleting(bool* deleted) : m_deleted(deleted) {}
  ~SelfDeleting() override { *m_deleted = true; }
  void PostNcDestroy() override { delete this; }

private:
  bool* m_deleted;
};

TEST(SubclassDlgItem, TakesTheItemsPlaceAndLifeCycle)
{
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0));
  CWnd placeholder;
  ASSERT_TRUE(placeholder.Create(nullptr, L"板块", WS_CHILD | WS_VISIBLE | 0x0100, CRect(10, 20, 110, 44), &dialog, 1203));
  bool deleted = false;
  auto* label = new SelfDeleting(&deleted);
  ASSERT_TRUE(SubclassDlgItem(label, 1203, &dialog));
  EXPECT_EQ(placeholder.m_hWnd, nullptr);  // the former window is gone
  EXPECT_EQ(dialog.GetDlgItem(1203), label);
  CRect rect;
  label->GetWindowRect(&rect);
  dialog.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(10, 20, 110, 44));
  CString text;
  label->GetWindowText(text);
  EXPECT_EQ(std::wstring(text.GetString()), L"板块");
  EXPECT_TRUE(label->GetStyle() & 0x0100);
  EXPECT_TRUE(label->IsWindowVisible());
  EXPECT_FALSE(SubclassDlgItem(label, 1203, &dialog));  // a window of its own already
  CWnd other;
  EXPECT_FALSE(SubclassDlgItem(&other, 4242, &dialog));   // no such item

  dialog.DestroyWindow();  // the label goes with its dialog and deletes itself
  EXPECT_TRUE(deleted);
  guitest::Drain();
}

}  // namespace
