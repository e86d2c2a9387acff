/*
 * Shows a colour palette as a tree and lets the user recolour its items in place. LoadChemeGroup
 * fills the tree and, for each node, a record in m_mapItems; painting, clicks and colour changes
 * all look records up there by item handle. Pressing the item held in m_hClicked a second time
 * sets m_bArmed, the release opens the picker, and the picker's answer comes back through OnWndMsg
 * to OnColourAccepted, which updates the record and tells the parent. The palette has to be set
 * before InitChemeTree, because loading without one leaves the tree empty.
 */
#include "ui/ChemeColorTreeCtrl.h"

#include "common/Language.h"
#include "controls/ColourPopup.h"
#include "ioview/FaceChemeGroup.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Messages.h"
#include "platform/gui/SystemInfo.h"

CChemeColorTreeCtrl::CChemeColorTreeCtrl() = default;

CChemeColorTreeCtrl::~CChemeColorTreeCtrl()
{
  m_mapItems.clear();
  m_pGroup = nullptr;
}

// Both halves of the strip get the same back shape; only the front flap differs. The caller masks
// out white, so no visible part of a folder may be pure white.
void CChemeColorTreeCtrl::DrawFolderPictures(CDC* pDC)
{
  const COLORREF outline = RGB(150, 110, 20);
  pDC->FillSolidRect(0, 0, 32, 16, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, outline);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush back(RGB(230, 184, 70));
  CBrush front(RGB(255, 226, 120));
  CBrush* oldBrush = pDC->SelectObject(&back);
  for (int x : {0, 16})
  {
    // The tab, then the body of the folder.
    const POINT body[] = {{x + 1, 3}, {x + 6, 3}, {x + 7, 4}, {x + 14, 4}, {x + 14, 13}, {x + 1, 13}};
    pDC->Polygon(body, 6);
  }
  pDC->SelectObject(&front);
  const POINT closedFront[] = {{1, 6}, {14, 6}, {14, 13}, {1, 13}};
  pDC->Polygon(closedFront, 4);
  // Open: the front flap leans away from the back.
  const POINT openFront[] = {{16 + 4, 7}, {16 + 15, 7}, {16 + 13, 13}, {16 + 1, 13}};
  pDC->Polygon(openFront, 4);
  // The old brush and pen go back before the local ones are destroyed, since GDI does not delete
  // an object that is still selected into a DC.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

void CChemeColorTreeCtrl::DrawEditPicture(CDC* pDC, const CRect& square)
{
  static const COLORREF kCells[9] = {RGB(255, 0, 0),   RGB(255, 200, 0), RGB(255, 255, 0),
                                     RGB(0, 192, 0),   RGB(0, 224, 224), RGB(0, 64, 255),
                                     RGB(160, 0, 224), RGB(255, 255, 255), RGB(0, 0, 0)};
  pDC->FillSolidRect(&square, RGB(128, 128, 128));
  for (int i = 0; i < 9; ++i)
  {
    // The cells leave one-pixel grey lines between them and around the edge. For a square 16 wide
    // starting at 0, the columns cover 1 to 5, 6 to 10 and 11 to 15 (right edge excluded), so grey
    // stays at 0, 5, 10 and 15.
    const int x0 = square.left + 1 + (square.Width() - 1) * (i % 3) / 3;
    const int x1 = square.left + (square.Width() - 1) * (i % 3 + 1) / 3;
    const int y0 = square.top + 1 + (square.Height() - 1) * (i / 3) / 3;
    const int y1 = square.top + (square.Height() - 1) * (i / 3 + 1) / 3;
    pDC->FillSolidRect(CRect(x0, y0, x1, y1), kCells[i]);
  }
}

void CChemeColorTreeCtrl::GetEditMarks(int iTextRight, int iCentre, CRect& triangle, CRect& picture) const
{
  // Everything is measured back from the right edge of the text. With iTextRight 200, iCentre 50,
  // an edge width of 2 and icons of 16, left is 191, the triangle is (191, 49, 195, 51) and the
  // picture (173, 42, 189, 58).
  const int left = iTextRight - 8 - GetSystemMetrics(SM_CXEDGE) / 2;
  triangle = CRect(left, iCentre - 1, left + 4, iCentre + 1);
  picture = CRect(left - 2 - m_iIconSize, iCentre - m_iIconSize / 2, left - 2, iCentre - m_iIconSize / 2 + m_iIconSize);
}

void CChemeColorTreeCtrl::InitChemeTree()
{
  // The pictures are built once; a later call finds the image list and reuses it.
  if (!m_Images.GetSafeHandle())
  {
    CClientDC screen(this);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap strip;
    strip.CreateCompatibleBitmap(&screen, 32, 16);
    CBitmap* old = memory.SelectObject(&strip);
    DrawFolderPictures(&memory);
    // The strip must leave the memory DC before Add, because an image list cannot take a bitmap
    // that is still selected into a DC.
    memory.SelectObject(old);
    m_Images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1);
    m_Images.Add(&strip, RGB(255, 255, 255));
  }
  SetImageList(&m_Images, TVSIL_NORMAL);
  m_iIconSize = 16;
  if (!m_Tip.GetSafeHwnd()) m_Tip.Create(this);
  m_bTipShown = false;
  LoadChemeGroup();
}

// Appends a root with its schemes and colour items and clears nothing, so a reload needs
// DeleteAllChemeItems first or a second root appears.
void CChemeColorTreeCtrl::LoadChemeGroup()
{
  if (!m_pGroup) return;
  HTREEITEM root = InsertItem(m_pGroup->GetName(), 0, 0);
  // The root and the scheme nodes get placeholder records whose "-1" makes HasColour false. That
  // keeps them without swatch and picker, although GetRecord finds them.
  m_mapItems[root] = T_SysColorObject(m_pGroup->GetName(), 0, 0x12345678, L"-1", 7);
  for (int s = 0; s < m_pGroup->GetSchemeCount(); ++s)
  {
    const CViewFaceCheme* scheme = m_pGroup->GetSchemeAt(s);
    if (!scheme) continue;
    // The second image is the one shown while the scheme node itself is selected, so it opens then
    // without help from SetParentFolderImage.
    HTREEITEM node = InsertItem(scheme->GetName(), 0, 1, root);
    m_mapItems[node] = T_SysColorObject(scheme->GetName(), 0, 0x12345678, L"-1", 7);
    for (int i = 0; i < scheme->GetColorCount(); ++i)
    {
      const T_SysColorObject item = scheme->GetColor(i);
      m_mapItems[InsertItem(item.Name, 0, 0, node)] = item;
    }
  }
  Expand(root, TVE_EXPAND);
  if (HTREEITEM selected = GetSelectedItem()) EnsureVisible(selected);
}

void CChemeColorTreeCtrl::DeleteAllChemeItems()
{
  // The map keys and m_hClicked are item handles that die with the items. A handle left in
  // m_hClicked could match a new item later and make its first click count as the second.
  m_mapItems.clear();
  m_hClicked = nullptr;
  DeleteAllItems();
}

// Here kind is the zero-based position of a scheme node below the root; a value out of range, an
// empty tree or no palette changes nothing.
void CChemeColorTreeCtrl::ExpandViewKind(int kind)
{
  HTREEITEM root = GetRootItem();
  if (!m_pGroup || !root || kind < 0 || kind >= m_pGroup->GetSchemeCount()) return;
  Expand(root, TVE_COLLAPSE);
  int position = 0;
  for (HTREEITEM node = GetChildItem(root); node; node = GetNextSiblingItem(node), ++position)
    if (position == kind)
    {
      Expand(node, TVE_EXPAND);
      // The root was collapsed above, and EnsureVisible opens it again to bring the node into
      // view. Without this call the expanded scheme would stay hidden.
      EnsureVisible(node);
      break;
    }
}

void CChemeColorTreeCtrl::ExpandItem(HTREEITEM hItem, bool bExpand)
{
  if (hItem && ItemHasChildren(hItem)) Expand(hItem, bExpand ? TVE_EXPAND : TVE_COLLAPSE);
  if (HTREEITEM selected = GetSelectedItem()) EnsureVisible(selected);
}

const T_SysColorObject* CChemeColorTreeCtrl::GetRecord(HTREEITEM hItem) const
{
  auto it = m_mapItems.find(hItem);
  return it == m_mapItems.end() ? nullptr : &it->second;
}

void CChemeColorTreeCtrl::SetParentFolderImage(HTREEITEM hItem, int image)
{
  // Only a colour item has a parent that is not the root. For a scheme node the parent is the
  // root, and for the root there is none, so both leave the images alone.
  HTREEITEM parent = hItem ? GetParentItem(hItem) : nullptr;
  if (parent && parent != GetRootItem()) SetItemImage(parent, image, image);
}

// Handles the tree's own notifications reflected back to it. When the selection moves from an item
// of one scheme to an item of another, SELCHANGING closes the first folder and SELCHANGED opens
// the second; within one scheme the folder is closed and opened again.
BOOL CChemeColorTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_NOTIFY)
  {
    const auto* notice = reinterpret_cast<const NMTREEVIEW*>(lParam);
    if (notice && (notice->hdr.code == TVN_SELCHANGING || notice->hdr.code == TVN_SELCHANGED))
    {
      // A member scheme shows the open folder while one of its colour items is selected.
      if (notice->hdr.code == TVN_SELCHANGING)
        SetParentFolderImage(notice->itemOld.hItem, KImageFolderClosed);
      else
        SetParentFolderImage(notice->itemNew.hItem, KImageFolderOpen);
      // A zero result also lets the selection change go ahead; a nonzero answer to TVN_SELCHANGING
      // would block it.
      if (pResult) *pResult = 0;
      return FALSE;  // the parent hears of it too
    }
  }
  return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

// The picker destroys itself, so the stored handle may outlive its window; IsWindow filters that
// case.
HWND CChemeColorTreeCtrl::GetOpenPicker() const { return m_hPicker && ::IsWindow(m_hPicker) ? m_hPicker : nullptr; }

// ---- mouse ----

void CChemeColorTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
  UINT flags = 0;
  HTREEITEM hit = HitTest(point, &flags);
  // This item was clicked before, so a press on it may arm the picker. Scheme nodes and the root
  // have no colour and fall through to the normal tree handling.
  if (m_hClicked && hit == m_hClicked)
  {
    const T_SysColorObject* record = GetRecord(hit);
    if (record && HasColour(*record))
    {
      CRect label, row;
      GetItemRect(hit, &label, TRUE);
      GetItemRect(hit, &row, FALSE);
      // The target is stretched from the label to the end of the row, which takes in the text that
      // OnPaint shifts right and the edit marks at the far end.
      label.right = row.right;
      if (label.PtInRect(point))
      {
        m_bArmed = true;  // the release opens the picker; the tree neither reselects nor drags
        return;
      }
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
    return;
  }
  // A press on the expand button matches none of these flags, so opening or closing a branch does
  // not select the node here.
  if (flags & (TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT))
  {
    SelectItem(hit);
    m_hClicked = hit;
  }
  CTreeCtrl::OnLButtonDown(nFlags, point);
  // The flag limits the hint to one showing until InitChemeTree clears it.
  if (!m_bTipShown && m_Tip.GetSafeHwnd())
  {
    const CString hint = GetLanguageText(L"ChemeColorTreeCtrl_487_0", L"再次点击我，可以编辑颜色哦！");
    T_TipInfo info;
    info.pt = point;
    info.pszText = hint.GetString();
    info.iMode = 2;
    m_Tip.ShowTip(info);
    m_bTipShown = true;
  }
}

void CChemeColorTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
  HTREEITEM hit = HitTest(point);
  if (!m_bArmed)
  {
    // For an ordinary click the release decides: the item under it becomes both the selection and
    // m_hClicked, so the next press there can arm.
    SelectItem(hit);  // a release on empty space leaves no item selected
    m_hClicked = hit;
    CTreeCtrl::OnLButtonUp(nFlags, point);
    return;
  }
  CTreeCtrl::OnLButtonUp(nFlags, point);
  // Disarmed before the checks below, so one armed press opens at most one picker even when they
  // return early. The item comes from m_hClicked, not from where the release lands.
  m_bArmed = false;
  const T_SysColorObject* record = m_hClicked ? GetRecord(m_hClicked) : nullptr;
  if (!record || !HasColour(*record)) return;
  CRect label;
  GetItemRect(m_hClicked, &label, TRUE);
  // The popup is placed in screen coordinates. With the label's left edge at 100 on the screen and
  // 16-pixel icons it opens at x = 132, just below the row.
  ClientToScreen(&label);
  const CString autoText = GetLanguageText(L"51534", L"自动");
  const CString moreText = GetLanguageText(L"51535", L"更多颜色");
  auto* picker = new CColourPopup(CPoint(label.left + 2 * m_iIconSize, label.bottom), (COLORREF)record->Color, this,
                                  autoText, moreText);  // deletes itself when it closes
  m_hPicker = picker->m_hWnd;
}

BOOL CChemeColorTreeCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == UM_ColourPopup_SelEndOk)
  {
    // Cleared before the colour is applied, so a parent that asks GetOpenPicker while handling the
    // change is told that none is open.
    m_hPicker = nullptr;
    OnColourAccepted((COLORREF)wParam);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  if (message == UM_ColourPopup_SelEndCancel || message == UM_ColourPopup_SelChange)
  {
    if (message == UM_ColourPopup_SelEndCancel) m_hPicker = nullptr;
    if (pResult) *pResult = 0;
    return TRUE;  // nothing changes
  }
  return CTreeCtrl::OnWndMsg(message, wParam, lParam, pResult);
}

// Applies to the item in m_hClicked. If the tree was emptied while the picker was open, that
// handle is null and the colour is dropped.
void CChemeColorTreeCtrl::OnColourAccepted(COLORREF colour)
{
  if (!m_hClicked) return;
  auto it = m_mapItems.find(m_hClicked);
  if (it == m_mapItems.end()) return;
  T_SysColorObject& record = it->second;
  if (colour == KColourPopupDefault)
  {
    // "自动": the item's colour in the built-in palette now chosen; without one the colour stays. The picker's
    // 0xFF000000 is no colour: stored as one it would go into the palette, the views and the face file as a
    // corrupt value.
    CFaceChemeGroup* palette = m_DefaultPalette ? m_DefaultPalette() : nullptr;
    if (!palette) return;
    const CViewFaceCheme* scheme = palette->FindScheme(record.GroupId);
    bool found = false;
    for (int i = 0; scheme && i < scheme->GetColorCount() && !found; ++i)
    {
      const T_SysColorObject builtIn = scheme->GetColor(i);
      // The scheme is matched by GroupId and the item by KeyName, so the two palettes need neither
      // the same order nor the same display names.
      if (builtIn.KeyName != record.KeyName) continue;
      colour = (COLORREF)builtIn.Color;
      found = true;
    }
    if (!found) return;
  }
  // Stored before the message goes out, so GetRecord already gives the new colour to the parent's
  // handler.
  record.Color = (int)colour;
  // The parent gets the address of a local copy. Its handler may then reload the tree, which
  // clears m_mapItems and destroys record, without the pointer going bad during the call.
  T_SysColorObject copy = record;
  if (CWnd* parent = GetParent()) parent->SendMessage(UM_ChemeColorTree_ColorChanged, (WPARAM)&copy, GetDlgCtrlID());
  Invalidate(FALSE);
}

// ---- painting ----

void CChemeColorTreeCtrl::OnPaint(CDC* pPaintDC)
{
  // Double-buffered: the tree draws its rows into a memory DC, the swatches go over them, then one copy.
  CRect client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(pPaintDC);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pPaintDC, client.Width(), client.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  memory.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  // The tree paints into the memory DC first; the drawing below has to follow, because it covers
  // the tree's own icon and label.
  DefWindowProc(WM_PAINT, (WPARAM)&memory, 0);
  CDC* pDC = &memory;
  // GetVisibleCount counts only rows that fit completely, so one more is added for a row cut off
  // at the bottom: 10 full rows give 11 passes. The limit is needed because GetNextVisibleItem
  // also walks on to expanded items below the window.
  UINT count = GetVisibleCount() + 1;
  for (HTREEITEM item = GetFirstVisibleItem(); item && count-- > 0; item = GetNextVisibleItem(item))
  {
    const T_SysColorObject* record = GetRecord(item);
    if (!record || !HasColour(*record)) continue;
    CRect label, row;
    GetItemRect(item, &label, TRUE);
    GetItemRect(item, &row, FALSE);
    // The swatch goes before the label, over the place of the icon, and pushes the label right.
    CRect swatch(label.left - (m_iIconSize + 4) + 2, row.top + 1, label.left - (m_iIconSize + 4) + KSwatchWidth,
                 row.bottom - 1);
    const bool selected = (GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED) & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0;
    CRect text(swatch.right, row.top, row.right, row.bottom);
    // Wipes what the tree drew from the swatch to the end of the row; otherwise the original label
    // would show through beside the shifted one.
    pDC->FillSolidRect(CRect(swatch.left, row.top, row.right, row.bottom),
                       GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    pDC->Draw3dRect(&swatch, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
    CRect fill = swatch;
    fill.DeflateRect(1, 1);
    pDC->FillSolidRect(&fill, (COLORREF)record->Color);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    if (CFont* font = GetFont()) pDC->SelectObject(font);
    text.left += 2;
    const CString name = GetItemText(item);
    pDC->DrawText(name, name.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (selected)
    {
      CRect focus(swatch.right, row.top, row.right, row.bottom);
      pDC->DrawFocusRect(&focus);
      // At the right a white triangle pointing down and the edit picture: the item opens a picker.
      CRect triangle, picture;
      GetEditMarks(text.right, (row.top + row.bottom) / 2, triangle, picture);
      // Two rows make the triangle, four pixels wide and then two, centred under the first.
      pDC->FillSolidRect(triangle.left, triangle.top, triangle.Width(), 1, RGB(255, 255, 255));
      pDC->FillSolidRect(triangle.left + 1, triangle.top + 1, triangle.Width() - 2, 1, RGB(255, 255, 255));
      if (m_iIconSize > 0) DrawEditPicture(pDC, picture);
    }
  }
  pPaintDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the memory DC, so it has to be deselected here to be freed.
  memory.SelectObject(oldBitmap);
}
