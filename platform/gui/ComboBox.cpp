/*
 * Runs a QComboBox behind the CB_ messages. The list and selection methods just pack their
 * arguments into a message and DefWindowProc does the work on the Qt widget, so a message sent
 * directly acts the same as the method. In the other direction Qt's signals and popup calls become
 * CBN_ notifications, with m_bQuiet holding back CBN_SELCHANGE while a message handler changes the
 * list or the selection. ComboHost lets the program paint the closed field of an owner-drawn box,
 * and ComboItemDelegate does the same for the rows of the open list.
 */
#include "platform/gui/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

#include "platform/gui/ControlHost.h"
#include "platform/gui/QtBridge.h"

namespace {

// The Qt widget behind a CComboBox. It overrides the popup calls because they are the points where
// opening and closing can be reported in the right order.
class ComboHost : public platform::ControlHost<QComboBox>
{
public:
  ComboHost(CComboBox* owner, QWidget* parent) : platform::ControlHost<QComboBox>(owner, parent) {}
  void showPopup() override
  {
    // Sent before the list opens, so items that a CBN_DROPDOWN handler adds are in the list that
    // appears.
    if (auto* combo = dynamic_cast<CComboBox*>(m_owner)) combo->OnPopup(true);
    QComboBox::showPopup();
  }
  void hidePopup() override
  {
    // Hidden first, so a CBN_CLOSEUP handler runs after the list has closed.
    QComboBox::hidePopup();
    if (auto* combo = dynamic_cast<CComboBox*>(m_owner)) combo->OnPopup(false);
  }

protected:
  // A drop-down list of owner-drawn items: the frame and arrow from the style, the field by the program.
  void paintEvent(QPaintEvent* e) override
  {
    auto* owner = dynamic_cast<CComboBox*>(m_owner);
    // An editable box keeps Qt's painting, since its field is covered by the line edit.
    if (!owner || !owner->AreItemsOwnerDrawn() || isEditable()) return QComboBox::paintEvent(e);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are blanked so that the style contributes only the frame and the arrow.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const bool focused = hasFocus();
    const UINT state = ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
    const int current = currentIndex();
    // With nothing selected the program is asked to draw item -1 with data 0, so its draw handler
    // must cope with -1.
    const DWORD_PTR data = current >= 0 ? (DWORD_PTR)itemData(current, Qt::UserRole).toULongLong() : 0;
    platform::SendDrawItem(owner, ODT_COMBOBOX, current, state, data, &painter, field,
                           palette().color(focused ? QPalette::Highlight : QPalette::Base));
  }
};

// Draws and measures the owner-drawn items of the open list through the window messages.
class ComboItemDelegate : public QStyledItemDelegate
{
public:
  ComboItemDelegate(CComboBox* owner, QObject* parent)
      : QStyledItemDelegate(parent), m_owner(owner), m_widget(owner->GetWidget())
  {
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    // Without a live owner, or with items that are not owner-drawn, Qt's own drawing is used.
    if (!Alive() || !m_owner->AreItemsOwnerDrawn()) return QStyledItemDelegate::paint(painter, option, index);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const UINT state = (selected ? ODS_SELECTED : 0) | ((option.state & QStyle::State_Enabled) ? 0 : ODS_DISABLED);
    platform::SendDrawItem(m_owner, ODT_COMBOBOX, index.row(), state, (DWORD_PTR)index.data(Qt::UserRole).toULongLong(),
                           painter, option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!Alive() || !m_owner->AreItemsOwnerDrawn()) return size;
    // Goes through CB_GETITEMHEIGHT, which may ask the program to measure the row. An answer of 0
    // or less, such as CB_ERR, falls back to Qt's height; the width is always Qt's.
    const int height = m_owner->GetItemHeight(index.row());
    return QSize(size.width(), height > 0 ? height : size.height());
  }

private:
  // The view can still ask for a row when the widget no longer belongs to this owner, so the pair
  // is compared before m_owner is dereferenced.
  bool Alive() const { return CWnd::FromWidget(m_widget) == m_owner; }
  CComboBox* m_owner;
  QWidget* m_widget;
};

QComboBox* Combo(const CComboBox* c) { return qobject_cast<QComboBox*>(c->GetWidget()); }

// Searches without regard to case, starting after startAfter and wrapping round so that startAfter
// itself is tested last. With 5 items and startAfter 2 the order is 3, 4, 0, 1, 2. A startAfter of
// -1 or one out of range starts at item 0. Unless exact is set, an item matches when it begins
// with the text.
int Find(const QComboBox* combo, int startAfter, const QString& text, bool exact)
{
  const int n = combo->count();
  if (n == 0) return CB_ERR;
  const int first = startAfter < -1 || startAfter >= n ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const QString item = combo->itemText(i);
    if (exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive)) return i;
  }
  return CB_ERR;
}

}  // namespace

CComboBox::~CComboBox()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  auto* combo = new ComboHost(this, pParentWnd->GetWidget());
  // The two low style bits hold the kind of box; every kind but CBS_DROPDOWNLIST gets an edit
  // field.
  const bool editable = (dwStyle & 0x3) != CBS_DROPDOWNLIST;
  combo->setEditable(editable);
  // A drop-down's edit shows what was typed and nothing more: no entry of the list is completed into it.
  if (editable) combo->setCompleter(nullptr);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMaxVisibleItems(12);
  // The height given is that of the open list; the closed box keeps its own height.
  CRect placed(rect);
  placed.bottom = placed.top + std::max(combo->sizeHint().height(), 20);
  if (!CreateControl(combo, nullptr, dwStyle, 0, placed, pParentWnd, nID)) return FALSE;
  // Reset here because the same object may be given a window again after the first one was
  // destroyed.
  m_nDroppedWidth = 0;
  m_nItemHeight = m_nFieldHeight = 0;
  if (AreItemsOwnerDrawn()) {
    combo->setItemDelegate(new ComboItemDelegate(this, combo));
    const int textHeight = combo->fontMetrics().height() + 2;
    // Kept aside because the program's measure handler may destroy the window; each measurement is
    // followed by a check of this handle.
    const HWND self = m_hWnd;
    // Item -1 stands for the closed field. Fixed-height lists then measure item 0 once for all
    // rows, while variable rows wait until CB_GETITEMHEIGHT asks for them.
    m_nFieldHeight = platform::SendMeasureItem(this, ODT_COMBOBOX, -1, 0, QSize(rect.right - rect.left, textHeight)).height();
    if (!IsWindow(self)) return FALSE;
    if (GetStyle() & CBS_OWNERDRAWFIXED) {
      m_nItemHeight = platform::SendMeasureItem(this, ODT_COMBOBOX, 0, 0, QSize(rect.right - rect.left, textHeight)).height();
      if (!IsWindow(self)) return FALSE;
    }
    FitFieldHeight();
  }
  // Fires for changes made by the user and by code alike, hence the m_bQuiet test.
  platform::ConnectControl(this, combo, &QComboBox::currentIndexChanged, [this](int) {
    if (!m_bQuiet) NotifyCommand(CBN_SELCHANGE);
  });
  // activated comes from the user's choice only, even when the same item is picked again;
  // CBN_SELENDOK then arrives without a CBN_SELCHANGE.
  platform::ConnectControl(this, combo, &QComboBox::activated, [this](int) { NotifyCommand(CBN_SELENDOK); });
  if (QLineEdit* edit = combo->lineEdit()) {
    // textEdited reports typing, not setText, so the case conversion below does not call this
    // handler again.
    platform::ConnectControl(this, edit, &QLineEdit::textEdited, [this, edit](const QString& typed) {
      const DWORD style = GetStyle();
      if (style & (CBS_UPPERCASE | CBS_LOWERCASE)) {
        const QString converted = (style & CBS_UPPERCASE) ? typed.toUpper() : typed.toLower();
        if (converted != typed) {
          // setText moves the cursor to the end, so its place is put back; otherwise typing in the
          // middle of a word would jump.
          const int cursor = edit->cursorPosition();
          edit->setText(converted);
          edit->setCursorPosition(cursor);
        }
      }
      const HWND self = m_hWnd;
      NotifyCommand(CBN_EDITUPDATE);
      // The CBN_EDITUPDATE handler may have destroyed the window, in which case the second
      // notification must not be sent.
      if (IsWindow(self)) NotifyCommand(CBN_EDITCHANGE);
    });
  }
  return TRUE;
}

void CComboBox::FitFieldHeight()
{
  QComboBox* combo = Combo(this);
  if (!combo || m_nFieldHeight <= 0) return;
  // The frame round the field as the style draws it.
  const int frame = std::max(0, combo->sizeHint().height() - combo->fontMetrics().height());
  CRect r;
  GetWindowRect(&r);
  // A size hint of 24 over a font height of 16 leaves a frame of 8, so a field height of 20 makes
  // the box 28 high. Width and position stay as they are.
  SetWindowPos(nullptr, 0, 0, r.Width(), m_nFieldHeight + frame, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CComboBox::OnPopup(bool shown)
{
  if (shown) {
    NotifyCommand(CBN_DROPDOWN);
    // Set on each opening, after the handler has run, so a width it sets with SetDroppedWidth
    // already counts. It is a minimum: the list may come out wider.
    if (QComboBox* combo = Combo(this); combo && m_nDroppedWidth > 0) combo->view()->setMinimumWidth(m_nDroppedWidth);
  } else {
    NotifyCommand(CBN_CLOSEUP);
  }
}

BOOL CComboBox::OnWidgetEvent(QEvent* e)
{
  if (e->type() == QEvent::FocusIn) NotifyCommand(CBN_SETFOCUS);
  if (e->type() == QEvent::FocusOut) NotifyCommand(CBN_KILLFOCUS);
  return FALSE;
}

// The casts in the const methods are there because SendMessage is not const; the getters' messages
// leave the list and the selection alone.
int CComboBox::GetCount() const { return (int)const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT); }
int CComboBox::GetCurSel() const { return (int)const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL); }
int CComboBox::SetCurSel(int nSelect) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)nSelect); }
int CComboBox::AddString(LPCTSTR lpszString) { return (int)SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)); }
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
  return (int)SendMessage(CB_INSERTSTRING, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszString));
}
int CComboBox::DeleteString(UINT nIndex) { return (int)SendMessage(CB_DELETESTRING, nIndex); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
  return (int)const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXT, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszText));
}
void CComboBox::GetLBText(int nIndex, CString& rString) const
{
  const int n = GetLBTextLen(nIndex);
  if (n == CB_ERR) {
    rString.Empty();
    return;
  }
  // One element more than the text, because CB_GETLBTEXT writes a NUL after it; the resize below
  // drops it again.
  std::wstring buffer((size_t)n + 1, L'\0');
  GetLBText(nIndex, buffer.data());
  buffer.resize((size_t)n);
  rString = CString(buffer);
}
int CComboBox::GetLBTextLen(int nIndex) const { return (int)const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXTLEN, (WPARAM)nIndex); }
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
  return (int)const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRING, (WPARAM)nStartAfter, reinterpret_cast<LPARAM>(lpszString));
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
  return (int)const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRINGEXACT, (WPARAM)nIndexStart, reinterpret_cast<LPARAM>(lpszFind));
}
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
  return (int)SendMessage(CB_SELECTSTRING, (WPARAM)nStartAfter, reinterpret_cast<LPARAM>(lpszString));
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const { return (DWORD_PTR)const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMDATA, (WPARAM)nIndex); }
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(CB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData); }
void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, (WPARAM)bShowIt); }
BOOL CComboBox::GetDroppedState() const { return (BOOL)const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDSTATE); }
int CComboBox::SetDroppedWidth(UINT nWidth) { return (int)SendMessage(CB_SETDROPPEDWIDTH, nWidth); }
int CComboBox::GetDroppedWidth() const { return (int)const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDWIDTH); }
DWORD CComboBox::GetEditSel() const { return (DWORD)const_cast<CComboBox*>(this)->SendMessage(CB_GETEDITSEL); }
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
  // Each end travels as 16 bits and is sign-extended on arrival, so -1 is sent as 0xFFFF and read
  // back as -1.
  return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELPARAM((WORD)(short)nStartChar, (WORD)(short)nEndChar));
}
int CComboBox::GetItemHeight(int nIndex) const
{
  return (int)const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMHEIGHT, (WPARAM)nIndex);
}
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
  return (int)SendMessage(CB_SETITEMHEIGHT, (WPARAM)nIndex, (LPARAM)cyItemHeight);
}
BOOL CComboBox::LimitText(int nMaxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, (WPARAM)nMaxChars); }

// Carries out the CB_ messages and the window text on the QComboBox; without a widget, and for
// other messages, the base class answers.
LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  QComboBox* combo = Combo(this);
  if (!combo) return CControlWnd::DefWindowProc(message, wParam, lParam);
  // Taken before the message acts, so a case that changes the list must ask the widget again for
  // the new count.
  const int count = combo->count();
  // The narrowing brings back the sign of an index such as -1 that was widened to WPARAM. Only
  // messages that carry an index in wParam may use it.
  const int index = (int)(LONG)wParam;
  // For messages whose lParam is a string; null reads as empty text. It is a lambda so that other
  // messages never treat their lParam as a pointer.
  const auto text = [&]() { return platform::ToQString(reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : L""); };
  // Holds back CBN_SELCHANGE for its scope. It restores the old value instead of clearing the
  // flag, so nested scopes stay quiet until the outermost one ends.
  struct Quiet
  {
    CComboBox* c;
    bool old;
    explicit Quiet(CComboBox* combo) : c(combo), old(combo->m_bQuiet) { c->m_bQuiet = true; }
    ~Quiet() { c->m_bQuiet = old; }
  };
  switch (message) {
    case CB_GETCOUNT: return count;
    case CB_GETCURSEL: return combo->currentIndex();
    case CB_SETCURSEL: {
      Quiet quiet(this);
      // An index out of range, -1 included, clears the selection; CB_ERR is the answer even when
      // clearing was what the caller wanted.
      if (index < 0 || index >= count) {
        combo->setCurrentIndex(-1);
        return CB_ERR;
      }
      combo->setCurrentIndex(index);
      return index;
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      Quiet quiet(this);
      const QString item = text();
      int at = message == CB_INSERTSTRING ? index : count;
      // Only CB_ADDSTRING sorts; CB_INSERTSTRING keeps the given place even with CBS_SORT. The new
      // item goes after its equals: adding "b" to "a", "B", "c" gives position 2.
      if (message == CB_ADDSTRING && (GetStyle() & CBS_SORT)) {
        at = 0;
        while (at < count && combo->itemText(at).compare(item, Qt::CaseInsensitive) <= 0) ++at;
      }
      // With 3 items, an insert at -1 or 3 appends at position 3, while an insert at 4 returns
      // CB_ERR.
      if (at < 0 || at > count) at = count;
      if (message == CB_INSERTSTRING && index > count) return CB_ERR;
      // A new item selects nothing and leaves the edit field alone (Qt would select the first one).
      const int before = combo->currentIndex();
      const QString typed = combo->isEditable() ? combo->currentText() : QString();
      combo->insertItem(at, item);
      if (before < 0) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(typed);
      }
      return at;
    }
    case CB_DELETESTRING: {
      if (index < 0 || index >= count) return CB_ERR;
      // Removing the current item makes Qt pick another index, which must not reach the program as
      // a user's choice.
      Quiet quiet(this);
      combo->removeItem(index);
      return combo->count();
    }
    case CB_RESETCONTENT: {
      Quiet quiet(this);
      combo->clear();
      if (combo->isEditable()) combo->setEditText(QString());
      return 0;
    }
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      // The same range test serves both messages, so a caller can size its buffer with
      // CB_GETLBTEXTLEN and add one for the NUL.
      if (index < 0 || index >= count) return CB_ERR;
      const CString item = platform::FromQString(combo->itemText(index));
      if (message == CB_GETLBTEXTLEN) return item.GetLength();
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      if (!buffer) return CB_ERR;
      // No buffer size comes with the message: the caller must provide the item's length plus one.
      wmemcpy(buffer, item.GetString(), (size_t)item.GetLength());
      buffer[item.GetLength()] = 0;
      return item.GetLength();
    }
    case CB_FINDSTRING: return Find(combo, index, text(), false);
    case CB_FINDSTRINGEXACT: return Find(combo, index, text(), true);
    case CB_SELECTSTRING: {
      const int found = Find(combo, index, text(), false);
      if (found == CB_ERR) return CB_ERR;
      // Starts only after a match, so a failed search leaves the selection as it was.
      Quiet quiet(this);
      combo->setCurrentIndex(found);
      return found;
    }
    case CB_GETITEMDATA:
      if (index < 0 || index >= count) return CB_ERR;
      // An item whose data was never set gives 0.
      return (LRESULT)combo->itemData(index, Qt::UserRole).toULongLong();
    case CB_SETITEMDATA:
      if (index < 0 || index >= count) return CB_ERR;
      combo->setItemData(index, QVariant::fromValue<qulonglong>((qulonglong)lParam), Qt::UserRole);
      return 0;
    case CB_SHOWDROPDOWN:
      if (wParam) combo->showPopup(); else combo->hidePopup();
      return TRUE;
    case CB_GETDROPPEDSTATE: return combo->view()->isVisible() ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH: m_nDroppedWidth = index; return index;
    // Until a width has been set, the list counts as wide as the box.
    case CB_GETDROPPEDWIDTH: return m_nDroppedWidth > 0 ? m_nDroppedWidth : combo->width();
    case CB_GETEDITSEL: {
      QLineEdit* edit = combo->lineEdit();
      if (!edit) return CB_ERR;
      // Without a selection both ends are the cursor position.
      const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
      const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
      // Both pointers are optional. GetEditSel passes none and uses the packed return value, which
      // keeps only the low 16 bits of each end.
      if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = (DWORD)start;
      if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = (DWORD)end;
      return (LRESULT)MAKELONG((WORD)start, (WORD)end);
    }
    case CB_SETEDITSEL: {
      QLineEdit* edit = combo->lineEdit();
      if (!edit) return CB_ERR;
      const int start = (short)LOWORD((DWORD)lParam), end = (short)HIWORD((DWORD)lParam);
      const int length = (int)edit->text().size();
      // A negative start removes the selection, whatever the end is.
      if (start < 0) {
        edit->deselect();
      } else {
        // A negative end means the end of the text, and both ends are clamped to it. In "hello",
        // (0, -1) selects all 5 characters and (2, 4) becomes setSelection(2, 2), since Qt wants a
        // length.
        const int b = end < 0 ? length : std::min(end, length);
        edit->setSelection(std::min(start, length), b - std::min(start, length));
      }
      return TRUE;
    }
    case CB_GETITEMHEIGHT: {
      // Index -1 asks for the closed field. Without a measured or set height, the font height plus
      // 2 is used, the same default that Create offers the measure handler.
      if (index == -1) return m_nFieldHeight > 0 ? m_nFieldHeight : combo->fontMetrics().height() + 2;
      if (!(GetStyle() & CBS_OWNERDRAWVARIABLE)) return m_nItemHeight > 0 ? m_nItemHeight : combo->fontMetrics().height() + 2;
      if (index < 0 || index >= count) return CB_ERR;
      // A variable item is measured once, when it is first asked for.
      QVariant known = combo->itemData(index, Qt::SizeHintRole);
      if (!known.isValid()) {
        const QSize measured = platform::SendMeasureItem(this, ODT_COMBOBOX, index,
                                                         (DWORD_PTR)combo->itemData(index, Qt::UserRole).toULongLong(),
                                                         QSize(combo->width(), combo->fontMetrics().height() + 2));
        // The measure handler may have destroyed the window, and the combo with it, so the result
        // is not stored then.
        if (!IsWindow(m_hWnd)) return CB_ERR;
        combo->setItemData(index, measured, Qt::SizeHintRole);
        known = measured;
      }
      return known.toSize().height();
    }
    case CB_SETITEMHEIGHT: {
      const int height = (int)lParam;
      // Heights from 1 to 255 are accepted.
      if (height <= 0 || height > 255) return CB_ERR;
      if (index == -1) {
        m_nFieldHeight = height;
        FitFieldHeight();
      } else if (GetStyle() & CBS_OWNERDRAWVARIABLE) {
        if (index < 0 || index >= count) return CB_ERR;
        // Stored where CB_GETITEMHEIGHT looks first, so this row is no longer measured by the
        // program.
        combo->setItemData(index, QSize(combo->width(), height), Qt::SizeHintRole);
      } else {
        // Without CBS_OWNERDRAWVARIABLE all rows share one height, and the index is not looked at.
        m_nItemHeight = height;
      }
      combo->update();
      return 0;
    }
    case CB_LIMITTEXT:
      // A limit of 0 means 32767 characters. A box without an edit field ignores the limit and
      // still answers TRUE.
      if (QLineEdit* edit = combo->lineEdit()) edit->setMaxLength(wParam ? (int)wParam : 32767);
      return TRUE;
    case WM_SETTEXT: {
      CControlWnd::DefWindowProc(message, wParam, lParam);
      Quiet quiet(this);
      if (combo->isEditable()) {
        // Setting the text from code does not raise textEdited, so no CBN_EDITCHANGE follows.
        combo->setEditText(text());
        return TRUE;
      }
      // A list without an edit field can only show one of its items, so the text must match an
      // item in full, apart from case; otherwise the selection stays.
      const int found = Find(combo, -1, text(), true);
      if (found == CB_ERR) return CB_ERR;
      combo->setCurrentIndex(found);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      const CString value = platform::FromQString(combo->currentText());
      if (message == WM_GETTEXTLENGTH) return value.GetLength();
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam counts the NUL: with 5, the text "abcdefg" is cut to "abcd" and 4 is returned.
      const int n = std::min(value.GetLength(), (int)wParam - 1);
      wmemcpy(buffer, value.GetString(), (size_t)n);
      buffer[n] = 0;
      return n;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}
