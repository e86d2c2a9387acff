/*
 * Exercises the clipboard, the OLE data wrappers and drop targets against Qt's own clipboard and
 * drag events. Text put in through one side is read back through the other, so the conversion
 * between GBK bytes, wide text and QString is checked both ways. Block and Bytes carry raw memory
 * in and out of global handles. The clipboard tests share the one application clipboard, so each
 * sets or clears it before it reads.
 */
#include "platform/gui/Clipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <cstring>
#include <string>

#include "tests/platform/gui/ControlTestSupport.h"

namespace {

// Copies the bytes into a new movable block. The helper never frees it: the tests hand the block
// to SetClipboardData or CacheGlobalData.
HGLOBAL Block(const void* data, size_t size)
{
  HGLOBAL h = GlobalAlloc(GHND, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

// The length comes from GlobalSize, not from a terminator, so a trailing NUL stays in the string
// and can be checked. The handle is only unlocked; freeing it is left to the caller.
std::string Bytes(HGLOBAL h)
{
  const auto* p = static_cast<const char*>(GlobalLock(h));
  std::string s(p, GlobalSize(h));
  GlobalUnlock(h);
  return s;
}

}  // namespace

TEST(ClipboardTest, AnsiTextTravelsAsUnicodeOnTheDesktop)
{
  const char gbk[] = "\xB8\xDB\xB9\xC9\t600\r\n";  // "港股", a tab, a number, a line break; NUL-terminated
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr)) << "open once";
  ASSERT_TRUE(EmptyClipboard());
  // sizeof counts the terminator: 10 bytes of text and the NUL make 11. The desktop text compared
  // below ends at the line break, without the NUL.
  EXPECT_NE(SetClipboardData(CF_TEXT, Block(gbk, sizeof gbk)), nullptr);
  CloseClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("港股\t600\r\n"));

  QGuiApplication::clipboard()->setText(QString::fromUtf8("恒指 𠀋"));
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Only the first five bytes are compared, two for each of the two common characters and one for
  // the space, because the last character has no GBK code.
  const std::string ansi = Bytes(GetClipboardData(CF_TEXT));
  EXPECT_EQ(ansi.substr(0, 5), std::string("\xBA\xE3\xD6\xB8 ")) << "GBK, NUL-terminated";
  EXPECT_EQ(ansi.back(), '\0');
  HGLOBAL wide = GetClipboardData(CF_UNICODETEXT);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(wide))), L"恒指 𠀋");
  GlobalUnlock(wide);
  EXPECT_EQ(GetClipboardData(2), nullptr) << "text formats only";
  CloseClipboard();
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "closed";
}

TEST(ClipboardTest, DataSourcesAndObjects)
{
  auto* source = new COleDataSource;
  const char text[] = "a\tb";
  source->CacheGlobalData(CF_TEXT, Block(text, sizeof text));
  source->SetClipboard();  // the clipboard owns it now
  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  HGLOBAL h = data.GetGlobalData(CF_TEXT);
  // Four bytes: three characters and the NUL that sizeof text included.
  EXPECT_EQ(Bytes(h), std::string("a\tb", 4));
  // GetGlobalData gives the caller a block to free, unlike the handles of GetClipboardData above,
  // which stay with the clipboard.
  GlobalFree(h);

  QGuiApplication::clipboard()->clear();
  COleDataObject empty;
  empty.AttachClipboard();
  EXPECT_FALSE(empty.IsDataAvailable(CF_TEXT));
  EXPECT_EQ(empty.GetGlobalData(CF_TEXT), nullptr);
}

namespace {

class RecordingTarget : public COleDropTarget
{
public:
  std::vector<std::string> events;
  CString dropped;
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint pt) override
  {
    events.push_back("enter");
    // The effect on entering depends on the Ctrl key, the one in OnDragOver on the position, so
    // the test can tell which handler answered.
    return data->IsDataAvailable(CF_TEXT) ? ((keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE) : DROPEFFECT_NONE;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint pt) override
  {
    events.push_back("over");
    return pt.x < 50 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  void OnDragLeave(CWnd*) override { events.push_back("leave"); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint) override
  {
    events.push_back("drop");
    // Asks for wide text although OnDragEnter looked for CF_TEXT: the one text of the mime data
    // has to serve both formats.
    HGLOBAL h = data->GetGlobalData(CF_UNICODETEXT);
    dropped = static_cast<const wchar_t*>(GlobalLock(h));
    GlobalUnlock(h);
    GlobalFree(h);
    return effect == DROPEFFECT_COPY;
  }
};

}  // namespace

TEST(ClipboardTest, ADropTargetHearsTheDragAndTakesTheText)
{
  guitest::ControlParent window;
  RecordingTarget target;
  ASSERT_TRUE(target.Register(&window));
  QMimeData mime;
  mime.setText(QStringLiteral("600000"));
  QWidget* widget = window.GetWidget();
  // Ctrl makes OnDragEnter answer copy, which has to become the event's drop action; both actions
  // are offered, so move would have been possible.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(widget, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  // x = 80 is not below 50, so OnDragOver answers none and the event must end up not accepted; x =
  // 20 below gives copy again.
  QDragMoveEvent far(QPoint(80, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &far);
  EXPECT_FALSE(far.isAccepted());
  QDragMoveEvent near(QPoint(20, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &near);
  QDropEvent drop(QPointF(20, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(target.dropped, L"600000");
  // Entering adds no "over" of its own, and a refused position causes no "leave".
  EXPECT_EQ(target.events, (std::vector<std::string>{"enter", "over", "over", "drop"}));
  target.Revoke();
  EXPECT_FALSE(widget->acceptDrops());
}
