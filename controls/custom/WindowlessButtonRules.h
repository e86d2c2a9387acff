#pragma once
// The rules both families of windowless buttons follow (the rectangle buttons of controls/custom and the
// tool bar buttons of controls/toolbar), written once over the button and colour-table types: the named
// colour tables, the radio groups, and the host's hit testing, hover tracking and tool tip lookup.
//
// A colour table is an ordered map from a colour key to an item with pOwner, strDesc and clrColor.
// A button type offers IsEnabled(), GetRect() and SetCheck(BOOL).
//
// UI thread only.

#include <initializer_list>

#include "controls/custom/ButtonPaint.h"
#include "platform/core/Geometry.h"
#include "platform/core/Map.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Font.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/TrackMouseEvent.h"

namespace buttonrules {

// A new button's font: 12 pixels high, "新宋体".
inline void CreateButtonFont(CFont& font)
{
  LOGFONT lf = {};
  lf.lfHeight = 12;
  wcscpy(lf.lfFaceName, L"新宋体");
  font.DeleteObject();
  font.CreateFontIndirect(&lf);
}

// Colour tables -------------------------------------------------------------------------------------

// Parts and states of the colour keys (part in bits 16 and up, state in bits 8-15, index in bits 0-7).
enum
{
  kColorBackground = 0,  // index 0 the edge, index 1 the middle of the gradient
  kColorBorder = 1,
  kColorText = 2,        // index 1 the drop-down arrow
  kStatePressed = 2,
  kStateFocus = 1,
  kStateDisable = 3,
};

// The default colour table of a new button, in the order it is made: setAll(part, index, colour, base
// name) for all four states, setOne(part, state, index, colour) for one whose entry exists by then.
template <class SetAll, class SetOne>
void MakeDefaultColors(SetAll setAll, SetOne setOne)
{
  setAll(kColorBackground, 0, RGB(250, 250, 250), L"背景边沿");
  setAll(kColorBackground, 1, RGB(190, 190, 190), L"背景中间");
  setOne(kColorBackground, kStatePressed, 0, RGB(140, 140, 140));
  setOne(kColorBackground, kStatePressed, 1, RGB(190, 190, 190));
  setAll(kColorBorder, 0, RGB(110, 110, 110), L"边框");
  setOne(kColorBorder, kStateFocus, 0, RGB(205, 104, 65));
  setAll(kColorText, 0, RGB(0, 0, 0), L"文字");
  setOne(kColorText, kStateFocus, 0, RGB(205, 104, 65));
  setOne(kColorText, kStatePressed, 0, RGB(255, 0, 0));
  setOne(kColorText, kStateDisable, 0, ::GetSysColor(COLOR_GRAYTEXT));
}

// The colour of the first of the keys the table has; FALSE (clr untouched) when it has none of them.
template <class Map>
bool FindColor(const Map& map, std::initializer_list<typename Map::key_type> keys, COLORREF& clr)
{
  for (const auto key : keys) {
    auto it = map.find(key);
    if (it != map.end()) {
      clr = it->second.clrColor;
      return true;
    }
  }
  return false;
}

// An entry the table has takes the colour (TRUE when it changed); a new one is made with its owner and the
// description, or "颜色%x" of the key without one (FALSE).
template <class Map, class Owner>
bool StoreColor(Map& map, typename Map::key_type key, COLORREF clr, const CString& strDesc, Owner* pOwner)
{
  auto it = map.find(key);
  if (it != map.end()) {
    if (it->second.clrColor == clr) return false;
    it->second.clrColor = clr;
    return true;
  }
  typename Map::mapped_type& item = map[key];
  item.pOwner = pOwner;
  item.strDesc = strDesc.IsEmpty() ? ButtonColorDefaultName((DWORD)key) : strDesc;
  item.clrColor = clr;
  return false;
}

// Entries of `to` whose keys `from` has take `from`'s entries; other keys are left alone. TRUE when any did.
template <class Map>
bool TakeColors(Map& to, const Map& from)
{
  bool taken = false;
  for (auto& [key, item] : to) {
    auto it = from.find(key);
    if (it == from.end()) continue;
    item = it->second;
    taken = true;
  }
  return taken;
}

// Mouse and clicks ----------------------------------------------------------------------------------
// States (both families): 0 normal, 1 focus, 2 pressed, 3 disabled; kinds: 0 push, 1 radio, 2 check.

// A mouse move over an enabled button: focus inside (a pressed one stays pressed); outside normal, except
// that a pressed button stays pressed while it holds the capture or its release is running (keepPressed).
template <class Button>
void MoveRule(Button* b, bool inside, bool keepPressed)
{
  if (inside) {
    if (b->GetState() != 2) b->SetState(1);
    return;
  }
  if (b->GetState() == 2 && keepPressed) return;
  b->SetState(0);
}

// The release of the left button over an enabled button: outside, back to normal without a click; a
// checked radio button stays as it is; a pressed button clicks (click()) and returns to normal, the click
// first when clickFirst (a check button toggles before its redraw), else after (the button looks released
// while its command runs); any other state returns to normal.
template <class Button, class Click>
void ReleaseRule(Button* b, bool inside, bool checkedRadio, bool clickFirst, Click click)
{
  if (!inside) {
    b->SetState(0);
  } else if (checkedRadio) {
    // stays
  } else if (b->GetState() == 2) {
    if (clickFirst) {
      click();
      b->SetState(0);
    } else {
      b->SetState(0);
      click();
    }
  } else {
    b->SetState(0);
  }
}

// A click: notify() sends NM_CLICK and gives the target's answer. A check button toggles and an unchecked
// radio button becomes checked only on a non-zero answer; a checked radio button sends nothing (0).
template <class Button, class Notify>
LRESULT ClickRule(Button* b, int nKind, BOOL bChecked, Notify notify)
{
  if (nKind == 1 && bChecked) return 0;
  const LRESULT r = notify();
  if (r != 0 && nKind == 2) b->SetCheck(!bChecked);
  if (r != 0 && nKind == 1) b->SetCheck(TRUE);
  return r;
}

// Radio groups: sets of buttons keyed by pointer (values always 0) -----------------------------------

inline void AddToGroup(CMapPtrToWord* pGroup, void* pButton)
{
  WORD value = 0;
  if (pGroup && pButton && !pGroup->Lookup(pButton, value)) pGroup->SetAt(pButton, 0);
}

inline void RemoveFromGroup(CMapPtrToWord* pGroup, void* pButton)
{
  if (pGroup && pButton) pGroup->RemoveKey(pButton);
}

// Unchecks every member but pExcept; with pExcept given, only when it is a member itself.
template <class Button>
void UncheckGroup(CMapPtrToWord* pGroup, Button* pExcept)
{
  WORD value = 0;
  if (!pGroup || (pExcept && !pGroup->Lookup(pExcept, value))) return;
  for (POSITION pos = pGroup->GetStartPosition(); pos;) {
    void* key = nullptr;
    pGroup->GetNextAssoc(pos, key, value);
    if (key != pExcept) static_cast<Button*>(key)->SetCheck(FALSE);
  }
}

// Hosts ----------------------------------------------------------------------------------------------

// The first enabled button of the list (in hit-test order) containing the point, or none.
template <class Button, class Array>
Button* FirstEnabledAt(const Array& arr, CPoint point)
{
  for (INT_PTR i = 0; i < arr.GetSize(); ++i)
    if (arr[i] && arr[i]->IsEnabled() && arr[i]->GetRect().PtInRect(point)) return arr[i];
  return nullptr;
}

// The hover rule of a host after a mouse move routed to `hit` (the enabled button under the mouse, or none):
// the previous hover button leaves its focus look (moved to (-1, -1)) and the hit becomes the hover
// button; while there is one, leave tracking runs, and hover tracking (300 ms) too when it changed.
// move(button, flags, point) calls the button's own mouse-move entry.
template <class Button, class Move>
void TrackHover(HWND hWnd, Button* hit, Button*& hover, UINT nFlags, Move move)
{
  const bool changed = hit != hover;
  if (changed) {
    if (hover && hover->IsEnabled()) move(hover, nFlags, CPoint(-1, -1));
    hover = hit;
  }
  if (hover && hWnd) {
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = 16;
    tme.dwFlags = TME_LEAVE | (changed ? TME_HOVER : 0);
    tme.hwndTrack = hWnd;
    tme.dwHoverTime = 300;
    ::TrackMouseEvent(&tme);
  }
}

// The tool of a host's buttons at a point: the first button containing it whose tip (tipOf(button)) is
// not empty; its position in the list is the tool id, its text comes back through TTN_NEEDTEXT. -1: none.
template <class Array, class TipOf>
INT_PTR HitButtonTool(const Array& arr, CPoint point, HWND hWnd, TOOLINFO* pTI, TipOf tipOf)
{
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
    if (!arr[i] || !arr[i]->GetRect().PtInRect(point) || tipOf(arr[i]).IsEmpty()) continue;
    pTI->hwnd = hWnd;
    pTI->uFlags = 0;
    pTI->uId = (UINT_PTR)i;
    pTI->rect = arr[i]->GetRect();
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    return i;
  }
  return -1;
}

// Answers a TTN_NEEDTEXTW / TTN_NEEDTEXTA notification for a tool of HitButtonTool; FALSE for another one.
template <class Array, class TipOf>
BOOL AnswerButtonTip(const Array& arr, NMHDR* pHeader, TipOf tipOf)
{
  if (!pHeader || (pHeader->code != TTN_NEEDTEXTW && pHeader->code != TTN_NEEDTEXTA) || pHeader->idFrom > 0xFFFF)
    return FALSE;
  const INT_PTR index = (INT_PTR)pHeader->idFrom;
  FillToolTipText(pHeader, index < arr.GetSize() && arr[index] ? tipOf(arr[index]) : CString());
  return TRUE;
}

}  // namespace buttonrules
