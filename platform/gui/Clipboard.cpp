/*
 * Carries text between blocks of global memory and Qt's clipboard and drag and drop. TextOfBlock
 * turns an incoming block into a QString and BlockOfText makes a fresh block from text going out.
 * The free functions share one state for the whole program, and reading, setting or emptying works
 * only between OpenClipboard and CloseClipboard. COleDataSource and COleDataObject go straight to
 * Qt and do not look at that open flag. For drops, COleDropTarget::Register puts a Filter on the
 * window's widget, which turns Qt's drag events into the virtual On... calls and turns their
 * answers back into accept or ignore.
 */
#include "platform/gui/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <cstring>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/gui/Keys.h"

namespace {

// UI-thread state of the clipboard: who has it open and the blocks handed out by GetClipboardData.
struct ClipboardState
{
  bool open = false;
  // At most one live block for each format; a newer one frees and replaces the older.
  std::map<UINT, HGLOBAL> handedOut;
};

// Made on first use and never deleted, so it can still be reached while static objects are being
// destroyed.
ClipboardState& TheClipboardState()
{
  static auto* state = new ClipboardState;
  return *state;
}

void FreeHandedOut()
{
  for (auto& [format, h] : TheClipboardState().handedOut) GlobalFree(h);
  TheClipboardState().handedOut.clear();
}

// A block's text up to its NUL (or its end).
QString TextOfBlock(UINT format, HGLOBAL h)
{
  const size_t size = GlobalSize(h);
  const auto* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return QString();
  QString text;
  if (format == CF_UNICODETEXT) {
    const auto* w = reinterpret_cast<const wchar_t*>(p);
    // The block may lack a NUL, so its size bounds the scan too: with a 4-byte wchar_t, a 12-byte
    // block gives at most 3 characters.
    size_t n = 0;
    while (n < size / sizeof(wchar_t) && w[n]) ++n;
    text = QString::fromWCharArray(w, (qsizetype)n);
  } else {
    const size_t n = strnlen(p, size);
    text = QString::fromStdWString(platform::GbkToWide(std::string_view(p, n)));
  }
  GlobalUnlock(h);
  return text;
}

// A new NUL-terminated block with the text in the format.
HGLOBAL BlockOfText(UINT format, const QString& text)
{
  if (format == CF_UNICODETEXT) {
    const std::wstring w = text.toStdWString();
    HGLOBAL h = GlobalAlloc(GHND, (w.size() + 1) * sizeof(wchar_t));
    if (auto* p = static_cast<wchar_t*>(GlobalLock(h))) {
      std::memcpy(p, w.c_str(), (w.size() + 1) * sizeof(wchar_t));
      GlobalUnlock(h);
    }
    return h;
  }
  // GBK takes one or two bytes for a character, so the block is sized from the converted bytes,
  // not from the text's length.
  const std::string bytes = platform::WideToGbk(text.toStdWString());
  HGLOBAL h = GlobalAlloc(GHND, bytes.size() + 1);
  if (auto* p = static_cast<char*>(GlobalLock(h))) {
    std::memcpy(p, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(h);
  }
  return h;
}

bool IsTextFormat(UINT format) { return format == CF_TEXT || format == CF_UNICODETEXT; }

// nullptr unless the application object is a QGuiApplication; OpenClipboard then fails, which is
// why the functions that need the open flag can use the result unchecked.
QClipboard* Board() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

BOOL OpenClipboard(HWND)
{
  ClipboardState& s = TheClipboardState();
  if (s.open || !Board()) return FALSE;
  s.open = true;
  return TRUE;
}

BOOL CloseClipboard()
{
  // Blocks handed out by GetClipboardData are not freed here but when the clipboard is emptied or
  // given new text through this layer.
  ClipboardState& s = TheClipboardState();
  if (!s.open) return FALSE;
  s.open = false;
  return TRUE;
}

BOOL EmptyClipboard()
{
  if (!TheClipboardState().open) return FALSE;
  FreeHandedOut();
  Board()->clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
  if (!TheClipboardState().open || !IsTextFormat(uFormat) || !hMem) {
    GlobalFree(hMem);
    return nullptr;
  }
  // The text has to be read out before the block is freed.
  const QString text = TextOfBlock(uFormat, hMem);
  GlobalFree(hMem);
  FreeHandedOut();
  // Both formats end up as the same Unicode text, and each call replaces what an earlier one set.
  Board()->setText(text);
  // The caller may not use the block any more; the handle stays a token of success.
  return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
  ClipboardState& s = TheClipboardState();
  if (!s.open || !IsClipboardFormatAvailable(uFormat)) return nullptr;
  auto it = s.handedOut.find(uFormat);
  // Asking again for the same format ends the life of the block from the first call; a block in
  // the other format stays valid.
  if (it != s.handedOut.end()) GlobalFree(it->second);
  HGLOBAL h = BlockOfText(uFormat, Board()->text());
  s.handedOut[uFormat] = h;
  return h;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
  QClipboard* board = Board();
  // Any text on the clipboard counts as available in both formats, since GetClipboardData converts
  // on demand.
  const QMimeData* data = board ? board->mimeData() : nullptr;
  return IsTextFormat(format) && data && data->hasText() ? TRUE : FALSE;
}

// COleDataSource --------------------------------------------------------------------------------------

COleDataSource::~COleDataSource() { Empty(); }

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
  auto it = m_cache.find(cfFormat);
  if (it != m_cache.end()) GlobalFree(it->second);
  m_cache[cfFormat] = hGlobal;
}

void COleDataSource::Empty()
{
  for (auto& [format, h] : m_cache) GlobalFree(h);
  m_cache.clear();
}

QMimeData* COleDataSource::MakeMimeData() const
{
  auto* data = new QMimeData;
  // The Unicode block wins, because GBK cannot hold every character; CF_TEXT is used only without
  // it. With neither cached the result is an empty QMimeData, not nullptr.
  for (UINT format : {(UINT)CF_UNICODETEXT, (UINT)CF_TEXT}) {
    auto it = m_cache.find((CLIPFORMAT)format);
    if (it == m_cache.end()) continue;
    data->setText(TextOfBlock(format, it->second));
    break;
  }
  return data;
}

void COleDataSource::SetClipboard()
{
  if (QClipboard* board = Board()) {
    FreeHandedOut();
    board->setMimeData(MakeMimeData());
  }
  // Happens without a clipboard too, so the source must come from new and must not be touched
  // after this call.
  delete this;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects)
{
  QWidget* source = QApplication::activeWindow();
  if (!source) source = QApplication::focusWidget();
  if (!source) return DROPEFFECT_NONE;
  // Not deleted here: Qt disposes of the QDrag once the drag is over, and the QDrag owns the mime
  // data.
  auto* drag = new QDrag(source);
  drag->setMimeData(MakeMimeData());
  Qt::DropActions actions;
  if (dwEffects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (dwEffects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  if (dwEffects & DROPEFFECT_LINK) actions |= Qt::LinkAction;
  // Returns only when the drag has ended. Move is proposed whenever the caller allows it, copy
  // otherwise.
  const Qt::DropAction done = drag->exec(actions, (dwEffects & DROPEFFECT_MOVE) ? Qt::MoveAction : Qt::CopyAction);
  switch (done) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction:
    case Qt::TargetMoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
  }
}

// COleDataObject --------------------------------------------------------------------------------------

COleDataObject::~COleDataObject() = default;

COleDataObject::COleDataObject() = default;

BOOL COleDataObject::AttachClipboard()
{
  QClipboard* board = Board();
  const QMimeData* current = board ? board->mimeData() : nullptr;
  if (!current) return FALSE;
  // A copy: the clipboard's data may change while this object is used.
  m_own = std::make_unique<QMimeData>();
  // Only text is copied. With just a picture on the clipboard the attach still succeeds, and
  // IsDataAvailable then answers FALSE.
  if (current->hasText()) m_own->setText(current->text());
  m_data = m_own.get();
  return TRUE;
}

void COleDataObject::Release()
{
  m_data = nullptr;
  m_own.reset();
}

void COleDataObject::AttachMimeData(const QMimeData* data)
{
  m_own.reset();
  m_data = data;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
  return m_data && IsTextFormat(cfFormat) && m_data->hasText() ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
  if (!IsDataAvailable(cfFormat)) return nullptr;
  return BlockOfText(cfFormat, m_data->text());
}

// COleDropTarget --------------------------------------------------------------------------------------

class COleDropTarget::Filter : public QObject
{
public:
  // The widget is the QObject parent, so the filter is destroyed with it even when Revoke is never
  // called.
  Filter(COleDropTarget* target, QWidget* widget) : QObject(widget), m_target(target) {}
  ~Filter() override
  {
    // Deleted with the window's widget: the target forgets it.
    if (m_target) m_target->m_filter = nullptr;
  }
  // Cuts the link before a deferred delete: when the filter finally dies, the target may be gone
  // or may already hold a new filter that the destructor must not clear.
  void Detach() { m_target = nullptr; }

protected:
  bool eventFilter(QObject*, QEvent* e) override
  {
    if (!m_target || !m_target->m_pWnd) return false;
    CWnd* wnd = m_target->m_pWnd;
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so the cast holds for both event types.
        auto* de = static_cast<QDragMoveEvent*>(e);
        COleDataObject data;
        data.AttachMimeData(de->mimeData());
        const CPoint pt(de->position().toPoint().x(), de->position().toPoint().y());
        const DWORD keys = KeyState(de->modifiers(), de->buttons());
        // The latest answer is kept for the drop, which comes as a separate event.
        m_effect = e->type() == QEvent::DragEnter ? m_target->OnDragEnter(wnd, &data, keys, pt)
                                                  : m_target->OnDragOver(wnd, &data, keys, pt);
        Answer(de, m_effect);
        return true;
      }
      case QEvent::DragLeave:
        m_target->OnDragLeave(wnd);
        return true;
      case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(e);
        COleDataObject data;
        data.AttachMimeData(de->mimeData());
        const CPoint pt(de->position().toPoint().x(), de->position().toPoint().y());
        // OnDrop is called only if the last enter or move was answered with an effect, and it
        // receives that effect.
        if (m_effect != DROPEFFECT_NONE && m_target->OnDrop(wnd, &data, m_effect, pt)) {
          de->setDropAction(m_effect & DROPEFFECT_MOVE ? Qt::MoveAction : Qt::CopyAction);
          de->accept();
        } else {
          de->ignore();
        }
        return true;
      }
      default:
        return false;
    }
  }

private:
  static DWORD KeyState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
  {
    DWORD k = 0;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    return k;
  }
  static void Answer(QDragMoveEvent* e, DROPEFFECT effect)
  {
    if (effect == DROPEFFECT_NONE) {
      e->ignore();
      return;
    }
    // Qt takes a single action, so move is tested before link and link before copy:
    // DROPEFFECT_COPY | DROPEFFECT_MOVE is answered as a move.
    e->setDropAction((effect & DROPEFFECT_MOVE) ? Qt::MoveAction : (effect & DROPEFFECT_LINK) ? Qt::LinkAction : Qt::CopyAction);
    e->accept();
  }

  COleDropTarget* m_target;
  DROPEFFECT m_effect = DROPEFFECT_NONE;
};

// Inside a destructor the call reaches this class's Revoke, not an override in a derived class.
COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd)
{
  QWidget* widget = pWnd ? pWnd->GetWidget() : nullptr;
  if (!widget) return FALSE;
  // A target serves one window at a time. The widget is checked first, so a failed Register leaves
  // the earlier registration in place.
  Revoke();
  m_pWnd = pWnd;
  widget->setAcceptDrops(true);
  m_filter = new Filter(this, widget);
  widget->installEventFilter(m_filter);
  return TRUE;
}

void COleDropTarget::Revoke()
{
  if (m_filter) {
    m_filter->Detach();
    // Deferred because Revoke may be called from an On... function, while this filter's
    // eventFilter is still running.
    m_filter->deleteLater();
    m_filter = nullptr;
  }
  if (m_pWnd && m_pWnd->GetWidget()) m_pWnd->GetWidget()->setAcceptDrops(false);
  m_pWnd = nullptr;
}

// The defaults refuse every drag, so a class that overrides OnDrop alone never receives a drop; it
// must also return an effect from OnDragEnter or OnDragOver.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
