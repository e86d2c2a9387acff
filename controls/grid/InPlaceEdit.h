#pragma once
// CInPlaceEdit: the one-line edit a cell opens over itself (control id 8, a child of the grid). It starts
// from the cell's text and the character that started the edit, widens to the right as the text grows (up
// to the grid's right edge), tells its owner (the grid) of every processed character (GVN_EDITCHANGE) and
// of its end (GVN_ENDLABELEDIT, with the final text and the key that ended it), then closes and deletes
// itself.
//
// - First character: VK_LBUTTON or Enter put the caret after the text; Backspace also deletes the last
//   character; Tab and 32 to 40 (space, paging, Home, End, arrows) select the whole text and type nothing;
//   any other character replaces the selected text (WM_IME_CHAR from 128 on).
// - Keys that end it: Tab, Enter, Escape (which restores the initial text first) and, in editing started
//   by a key (or with Ctrl held), Page Up/Down and the arrows. Home and End never end it.
// - Losing the focus ends it unless the owner grid's end-edit-on-kill-focus option is off.
// - One guard for the whole program keeps an end from running inside another: an edit asked to end while
//   another edit ends (from its end notification) stays open.
//
// Create with new; when the window could not be made (GetSafeHwnd() is null) the creator deletes the
// object, otherwise it deletes itself once its window is gone.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Edit.h"

class CInPlaceEdit : public CEdit
{
public:
  // Sent to the edit by itself after each processed character: grow and notify, once the character is in.
  static constexpr UINT kAfterCharMessage = WM_APP + 0x315;

  CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, CString sInitText,
               UINT nFirstChar);
  ~CInPlaceEdit() override;

  // A new edit over rect, or null (nothing left behind) when its window cannot be made. The edit deletes
  // itself when its window goes.
  static CInPlaceEdit* Open(CWnd* pParent, CRect rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                            const CString& sInitText, UINT nFirstChar);

  void EndEdit();

  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nColumn; }
  UINT GetLastChar() const { return m_nLastChar; }
  BOOL GetExitOnArrows() const { return m_bExitOnArrows; }
  const CRect& GetEditRect() const { return m_Rect; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void PostNcDestroy() override;

private:
  // The key becomes the last character and the parent takes the focus, which ends the edit.
  void FinishWithKey(UINT nChar);
  void AfterChar();
  void NotifyOwner(int nCode);
  BOOL EndsOnKillFocus() const;

  int m_nRow;
  int m_nColumn;
  CString m_sInitText;
  UINT m_nLastChar = 0;
  BOOL m_bExitOnArrows;
  CRect m_Rect;
  static bool s_bEnding;  // an EndEdit of some in-place edit is running
  bool m_bEnded = false;
};
