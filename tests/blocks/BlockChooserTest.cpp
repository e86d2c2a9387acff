// The block chooser over the process's block configuration: delivered blocks by collection, answered as
// kind 4 with their members; a block gone with a reload is refused.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "features/blocks/BlockDescs.h"
#include "common/HotKey.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/userdata/BlockTestModel.h"
#include "ui/BlockSelect.h"

namespace {

const auto* const g_chooserEnvironment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

std::string ChooserGbk(const char* utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8)); }

class BlockChooserTest : public ::testing::Test, public CBlockTestModel
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDOK;
    });
    config = CBlockConfig::Instance();
    config->SetMerchModel(&model);
    ASSERT_EQ(config->LoadFromBytes(ChooserGbk(
                "<XMLDATA><b0 name=\"行业板块\" id=\"2\"><b1 n=\"银行\" id=\"100\"><m c=\"600001\" m=\"1\"/>"
                "<m c=\"600002\" m=\"1\"/></b1><b1 n=\"地产\" id=\"101\" s=\"1\"><m c=\"00005\" m=\"2002\"/></b1>"
                "</b0></XMLDATA>")),
              1);
  }
  void TearDown() override
  {
    platform::SetMessageBoxHook(nullptr);
    CBlockConfig::DeleteInstance();
  }

  CBlockConfig* config = nullptr;
  std::vector<CString> boxes;
};

TEST_F(BlockChooserTest, DeliveredBlocksAreChosenByIdWithTheirMembers)
{
  T_BlockDesc shown;
  shown.m_eType = EBTLogicBlock;
  shown.m_iId = 100;
  CBlockSelect dialog(shown, &model);
  ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
  // The delivered blocks' page, nothing chosen on it.
  EXPECT_EQ(dialog.GetActiveIndex(), 1);
  EXPECT_EQ(dialog.GetTree().GetSelectedItem(), nullptr);
  HTREEITEM item = dialog.FindLogicBlockItem(100);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(dialog.GetTree().GetItemText(item), CString(L"银行"));
  // The collection itself is no block.
  dialog.GetTree().SelectItem(dialog.GetTree().GetParentItem(item));
  dialog.OnOK();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"请您选择正确板块"));
  dialog.GetTree().SelectItem(item);
  dialog.OnOK();
  const T_BlockDesc& desc = dialog.GetBlockDesc();
  EXPECT_EQ(desc.m_eType, EBTLogicBlock);
  EXPECT_EQ(desc.m_iId, 100);
  EXPECT_EQ(desc.m_StrBlockName, CString(L"银行"));
  ASSERT_EQ(desc.m_aMerchs.GetSize(), 2);
  EXPECT_EQ(desc.m_aMerchs[0], a[1]);
}

TEST_F(BlockChooserTest, TheSheetOpensOnThePageOfTheShownKind)
{
  struct Case
  {
    int kind;
    int page;  // 0 markets, 1 delivered blocks, 2 groups
  };
  const Case cases[] = {{EBTMarket, 0}, {EBTLogicBlock, 1}, {EBTUserBlock, 2}, {EBTNone, 0}, {EBTSelectStock, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    T_BlockDesc shown;
    shown.m_eType = (E_BlockType)c.kind;
    CBlockSelect dialog(shown, &model);
    ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
    EXPECT_EQ(dialog.GetActiveIndex(), c.page);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"选择板块"));
    ASSERT_EQ(dialog.GetPageCount(), 3);
    EXPECT_EQ(dialog.GetPage(0)->GetTitle(), CString(L"物理板块"));
    EXPECT_EQ(dialog.GetPage(1)->GetTitle(), CString(L"股票板块"));
    EXPECT_EQ(dialog.GetPage(2)->GetTitle(), CString(L"用户板块"));
    // No Apply; OK and Cancel in its room.
    CWnd* apply = dialog.GetDlgItem(ID_APPLY_NOW);
    EXPECT_TRUE(!apply || (!apply->IsWindowVisible() && !apply->IsWindowEnabled()));
  }
}

TEST_F(BlockChooserTest, OkFollowsWhetherTheSelectionIsALeaf)
{
  CBlockSelect dialog(T_BlockDesc(), &model);
  ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
  CWnd* ok = dialog.GetDlgItem(IDOK);
  ASSERT_NE(ok, nullptr);
  // Nothing selected: OK answers with a word.
  EXPECT_TRUE(ok->IsWindowEnabled());
  HTREEITEM market = dialog.FindMarketItem(2002);
  ASSERT_NE(market, nullptr);
  HTREEITEM breed = dialog.GetTree().GetParentItem(market);
  EXPECT_EQ(dialog.GetTree().GetItemText(breed), CString(L"香港"));
  dialog.GetTree().SelectItem(breed);
  EXPECT_FALSE(ok->IsWindowEnabled());
  dialog.GetTree().SelectItem(market);
  EXPECT_TRUE(ok->IsWindowEnabled());
  // The delivered blocks' page: a collection disables OK, a block enables it.
  HTREEITEM block = dialog.FindLogicBlockItem(100);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(dialog.GetActiveIndex(), 1);
  dialog.GetTree().SelectItem(dialog.GetTree().GetParentItem(block));
  EXPECT_EQ(dialog.GetTree().GetItemText(dialog.GetTree().GetSelectedItem()), CString(L"行业板块"));
  EXPECT_FALSE(ok->IsWindowEnabled());
  dialog.GetTree().SelectItem(block);
  EXPECT_TRUE(ok->IsWindowEnabled());

  testimages::RunFolder();
  QWidget* widget = dialog.GetWidget();
  ASSERT_NE(widget, nullptr);
  const QImage image = widget->grab().toImage();
  image.save(TestImagePath("block_chooser.png"));
  // The tree shows the strip's pictures: the blue of the block picture left of the collection's name.
  bool blue = false;
  for (int y = 30; y < 70 && y < image.height() && !blue; ++y)
    for (int x = 0; x < 60 && x < image.width() && !blue; ++x) {
      const QColor c = image.pixelColor(x, y);
      blue = c.blue() > 150 && c.red() < 100 && c.green() < 140;
    }
  EXPECT_TRUE(blue);

  // The OK button of the sheet chooses.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dialog.GetBlockDesc().m_eType, EBTLogicBlock);
  EXPECT_EQ(dialog.GetBlockDesc().m_iId, 100);
}

TEST_F(BlockChooserTest, ABlockGoneWithAReloadIsRefused)
{
  CBlockSelect dialog(T_BlockDesc(), &model);
  ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
  HTREEITEM item = dialog.FindLogicBlockItem(101);
  ASSERT_NE(item, nullptr);
  config->LoadFromBytes("<XMLDATA/>");
  dialog.GetTree().SelectItem(item);
  dialog.OnOK();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"请您选择正确板块"));
}

TEST_F(BlockChooserTest, WizardEntriesNameTheirBlocks)
{
  CHotKey key;
  key.m_eHotKeyType = CHotKey::EHKTLogicBlock;
  key.m_iParam2 = 101;
  T_BlockDesc desc;
  ASSERT_TRUE(MakeWizardBlockDesc(key, desc));
  EXPECT_EQ(desc.m_eType, EBTLogicBlock);
  EXPECT_EQ(desc.m_StrBlockName, CString(L"地产"));
  ASSERT_EQ(desc.m_aMerchs.GetSize(), 1);
  EXPECT_EQ(desc.m_aMerchs[0], hk);
  key.m_iParam2 = 999;
  EXPECT_FALSE(MakeWizardBlockDesc(key, desc));
  key.m_eHotKeyType = CHotKey::EHKTMerch;
  EXPECT_FALSE(MakeWizardBlockDesc(key, desc));
}

}  // namespace

namespace {

// A view of the main frame that takes presses at and beyond its edges for dragging them, as the split
// views do (with the mouse captured until the button goes up): the chooser's clicks are none of its business.
class EdgeDraggingView : public CWnd
{
public:
  BOOL PreTranslateMessage(MSG* pMsg) override
  {
    if (pMsg->message != WM_LBUTTONDOWN && pMsg->message != WM_LBUTTONUP) return CWnd::PreTranslateMessage(pMsg);
    if (pMsg->message == WM_LBUTTONUP) {
      if (GetCapture() == this) ::ReleaseCapture();
      return FALSE;
    }
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    if (!target) return FALSE;
    CPoint screen((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
    target->ClientToScreen(&screen);
    CRect inner;
    GetWindowRect(&inner);
    inner.DeflateRect(4, 4);
    if (inner.PtInRect(screen)) return FALSE;
    SetCapture();
    return TRUE;
  }
};

// The report's 插入报价板块 opens the chooser over the report, a child of the main frame. The report's place
// in the frame's client area is no screen position; and a frame taller than the screen, or moved partly off
// it, must not put the chooser's caption above the screen's top (nor any edge outside the work area).
class ChooserOwner
{
public:
  ChooserOwner(const CRect& frameRect, const CPoint& reportAt)
  {
    frame.CreateEx(0, nullptr, L"frame", WS_POPUP, frameRect, nullptr, 0);
    report.CreateEx(0, nullptr, L"report", WS_CHILD | WS_VISIBLE,
                    CRect(reportAt, CSize(frameRect.Width() / 2, frameRect.Height() / 2)), &frame, 1);
    frame.ShowWindow(SW_SHOWNA);
  }
  ~ChooserOwner()
  {
    report.DestroyWindow();
    frame.DestroyWindow();
  }
  CWnd frame;
  EdgeDraggingView report;
};

struct T_OwnerCase
{
  const char* name;
  CRect frame;
  CPoint reportAt;  // in the frame's client area
};

std::vector<T_OwnerCase> OwnerCases(const CRect& screen)
{
  return {
      {"a frame reaching far above the screen", CRect(screen.left, screen.top - 700, screen.right, screen.top + 100),
       CPoint(0, 600)},
      {"a frame taller than the screen", CRect(screen.left, screen.top - 200, screen.right, screen.bottom + 600),
       CPoint(0, 0)},
      {"a frame off the bottom right",
       CRect(screen.right - 100, screen.bottom - 80, screen.right + 500, screen.bottom + 400), CPoint(20, 20)},
      {"a frame on the screen, the report low in it",
       CRect(screen.left + 10, screen.top + 10, screen.right - 10, screen.bottom - 10), CPoint(0, 300)},
  };
}

void ExpectInside(const CRect& rect, const CRect& area, const char* name)
{
  EXPECT_GE(rect.top, area.top) << name;
  EXPECT_GE(rect.left, area.left) << name;
  EXPECT_LE(rect.bottom, area.bottom) << name;
  EXPECT_LE(rect.right, area.right) << name;
}

TEST_F(BlockChooserTest, TheChooserOpensInsideTheScreensWorkArea)
{
  const CRect screen = platform::WorkAreaAt(CPoint(10, 10));
  for (const T_OwnerCase& c : OwnerCases(screen)) {
    ChooserOwner owner(c.frame, c.reportAt);
    CBlockSelect dialog(T_BlockDesc(), &model, &owner.report);
    ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, &owner.report)) << c.name;
    CRect rect;
    dialog.GetWindowRect(&rect);
    ExpectInside(rect, screen, c.name);
    // The client sits in its frame, under the caption.
    const CRect client = platform::GetClientScreenRect(&dialog);
    const CRect margins = platform::GetFrameMargins(&dialog);
    EXPECT_EQ(client.TopLeft(), CPoint(rect.left + margins.left, rect.top + margins.top)) << c.name;
    dialog.DestroyWindow();
  }
}

// The modal chooser as the report runs it, answered by mouse clicks on its window as the window system
// delivers them (by position in the window). A guard ends a chooser the clicks did not close, so the
// case fails instead of waiting for ever.
class ModalChooserRun
{
public:
  // click: where to click, in the frame window's coordinates, once the chooser shows.
  INT_PTR Run(CBlockSelect& dialog, std::function<QPoint(CBlockSelect&)> click)
  {
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, poll.get(), [&, timer = poll.get()] {
      QWidget* frame = platform::FrameWidget(&dialog);
      QWindow* window = frame ? frame->windowHandle() : nullptr;
      if (!window || !window->isExposed() || !dialog.GetWidget()->isVisible()) return;
      timer->stop();
      shownAt = platform::FromQRect(frame->geometry());
      const QPoint at = click(dialog);
      clickedInside = frame->rect().contains(at);
      QTest::mouseMove(window, at);
      QTest::mouseClick(window, Qt::LeftButton, {}, at);
    });
    poll->start(10);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&] {
      timedOut = true;
      dialog.EndDialog(-2);
    });
    guard.start(10000);
    return dialog.DoModal();
  }

  CRect shownAt;
  bool clickedInside = false;
  bool timedOut = false;
};

QPoint ButtonCentre(CBlockSelect& dialog, int id)
{
  CWnd* button = dialog.GetDlgItem(id);
  QWidget* frame = platform::FrameWidget(&dialog);
  if (!button || !frame) return QPoint(-1, -1);
  QWidget* widget = button->GetWidget();
  return widget->mapTo(frame, widget->rect().center());
}

TEST_F(BlockChooserTest, TheButtonsOfTheChooserAnswerClicksOnASmallScreen)
{
  const CRect screen = platform::WorkAreaAt(CPoint(10, 10));
  struct T_Click
  {
    const char* name;
    int answer;
    std::function<QPoint(CBlockSelect&)> at;
  };
  const T_Click clicks[] = {
      {"确定", IDOK,
       [](CBlockSelect& dialog) {
         HTREEITEM block = dialog.FindLogicBlockItem(100);  // its page becomes the active one
         dialog.GetTree().SelectItem(block);
         return ButtonCentre(dialog, IDOK);
       }},
      {"取消", IDCANCEL, [](CBlockSelect& dialog) { return ButtonCentre(dialog, IDCANCEL); }},
      {"×", IDCANCEL,
       [](CBlockSelect& dialog) {
         // The close glyph, 18 pixels square, 5 in from the caption's right end.
         QWidget* frame = platform::FrameWidget(&dialog);
         const CRect margins = platform::GetFrameMargins(&dialog);
         return QPoint(frame->width() - 14, margins.top / 2);
       }},
  };
  for (const T_OwnerCase& c : OwnerCases(screen)) {
    for (const T_Click& click : clicks) {
      SCOPED_TRACE(std::string(c.name) + ", " + click.name);
      ChooserOwner owner(c.frame, c.reportAt);
      CBlockSelect dialog(T_BlockDesc(), &model, &owner.report);
      ModalChooserRun run;
      EXPECT_EQ(run.Run(dialog, click.at), click.answer);
      EXPECT_FALSE(run.timedOut);
      EXPECT_TRUE(run.clickedInside);
      ExpectInside(run.shownAt, screen, c.name);
      if (click.answer == IDOK) {
        EXPECT_EQ(dialog.GetBlockDesc().m_eType, EBTLogicBlock);
        EXPECT_EQ(dialog.GetBlockDesc().m_iId, 100);
      }
      EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : platform::WideToUtf8(std::wstring_view(boxes[0].GetString())));
      boxes.clear();
    }
  }
}

}  // namespace
