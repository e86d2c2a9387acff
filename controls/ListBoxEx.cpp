/*
 * Draws list items from records whose addresses are stored as the items' data. The setters build a
 * record and pass it to Attach, which frees the item's old record, notes the new one in m_records
 * and stores it in the list. DefWindowProc watches the messages that drop items or data and frees
 * their records before the base acts. DrawItem looks the record up again and falls back to the
 * default colours when there is none.
 */
#include "controls/ListBoxEx.h"

#include "controls/FaceInterface.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiPlus.h"

namespace {

const COLORREF kSelectedBk = RGB(0, 0, 0);
const COLORREF kSelectedText = 0x00FFFF;  // yellow

}  // namespace

CListBoxEx::CListBoxEx() : m_brushBk(DEFAULT_BK) {}

CListBoxEx::~CListBoxEx()
{
  // Destroying the window here, while the object is still a CListBoxEx, lets WM_DESTROY reach this
  // class's DefWindowProc. ReleaseAll then finds an empty set, or frees what is left if there was
  // no window.
  if (m_hWnd) DestroyWindow();
  ReleaseAll();
}

T_ListBoxExItem* CListBoxEx::GetItemRecord(int iIndex) const
{
  const DWORD_PTR data = GetItemData(iIndex);
  if (data == 0 || data == (DWORD_PTR)LB_ERR) return nullptr;
  auto* record = reinterpret_cast<T_ListBoxExItem*>(data);
  // The pointer is looked up before anything reads through it, so data an owner stored itself is
  // never treated as a record.
  return m_records.count(record) ? record : nullptr;
}

void CListBoxEx::Release(int iIndex)
{
  if (T_ListBoxExItem* record = GetItemRecord(iIndex)) {
    m_records.erase(record);
    delete record;
  }
}

void CListBoxEx::ReleaseAll()
{
  for (T_ListBoxExItem* record : m_records) delete record;
  m_records.clear();
}

Gdiplus::Image* CListBoxEx::Picture(int iPictureId)
{
  auto it = m_pictures.find(iPictureId);
  if (it == m_pictures.end()) {
    Gdiplus::Image* image = nullptr;
    if (!LoadImageFromResource((UINT)iPictureId, L"PNG", &image)) image = nullptr;
    // A failed load is cached as null too, so a missing picture is not looked for again at each
    // repaint.
    it = m_pictures.emplace(iPictureId, std::unique_ptr<Gdiplus::Image>(image)).first;
  }
  return it->second.get();
}

int CListBoxEx::Attach(int iIndex, std::unique_ptr<T_ListBoxExItem> record)
{
  // On a bad index the unique_ptr still owns the record and frees it on return.
  if (iIndex < 0 || iIndex >= GetCount()) return LB_ERR;
  Release(iIndex);
  T_ListBoxExItem* raw = record.release();
  m_records.insert(raw);
  // The record goes in through the base: SetItemData of this class frees a record it replaces.
  const int result = (int)CListBox::DefWindowProc(LB_SETITEMDATA, (WPARAM)iIndex, reinterpret_cast<LPARAM>(raw));
  if (m_hWnd) Invalidate(FALSE);
  return result;
}

int CListBoxEx::SetItemWithPicture(int iIndex, int iPictureId, COLORREF clrText, COLORREF clrBk)
{
  auto record = std::make_unique<T_ListBoxExItem>();
  record->iPictureId = iPictureId;
  record->clrText = clrText;
  record->clrBk = clrBk;
  m_clrBk = clrBk;
  // The old brush has to go before a new one is created in the same object. CtlColor hands out
  // this brush and OnEraseBkgnd fills with m_clrBk, so the two must change together.
  m_brushBk.DeleteObject();
  m_brushBk.CreateSolidBrush(m_clrBk);
  return Attach(iIndex, std::move(record));
}

int CListBoxEx::SetItemWithKind(int iIndex, COLORREF clrText, COLORREF clrBk, int iKind)
{
  auto record = std::make_unique<T_ListBoxExItem>();
  record->clrText = clrText;
  record->clrBk = clrBk;
  record->iKind = iKind;
  return Attach(iIndex, std::move(record));
}

int CListBoxEx::SetItemWithMark(int iIndex, COLORREF clrText, COLORREF clrBk, int iMark)
{
  auto record = std::make_unique<T_ListBoxExItem>();
  record->clrText = clrText;
  record->clrBk = clrBk;
  record->iMark = iMark;
  return Attach(iIndex, std::move(record));
}

LRESULT CListBoxEx::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case LB_DELETESTRING:
    case LB_SETITEMDATA:
      // The record is freed first because the base call removes or overwrites the item data that
      // leads to it.
      if ((int)wParam >= 0 && (int)wParam < GetCount()) Release((int)wParam);
      break;
    case LB_RESETCONTENT:
    case WM_DESTROY:
      ReleaseAll();
      break;
    default:
      break;
  }
  return CListBox::DefWindowProc(message, wParam, lParam);
}

BOOL CListBoxEx::OnEraseBkgnd(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, m_clrBk);
  return TRUE;
}

HBRUSH CListBoxEx::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(m_brushBk.GetSafeHandle()); }

void CListBoxEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect text(lpDrawItemStruct->rcItem);
  text.left = 0;
  // An item number of -1 means there is no item to draw, as in an empty list that gets the focus.
  if ((int)lpDrawItemStruct->itemID < 0) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, DEFAULT_BK);
    return;
  }
  const int index = (int)lpDrawItemStruct->itemID;
  CString str;
  GetText(index, str);
  const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  pDC->SetBkMode(TRANSPARENT);
  const T_ListBoxExItem* record = GetItemRecord(index);
  if (!record) {
    pDC->FillSolidRect(&text, DEFAULT_BK);
    pDC->SetTextColor(DEFAULT_TEXT);
    pDC->DrawText(str, &text, 0);
    if (selected) {
      pDC->FillSolidRect(&text, kSelectedBk);
      pDC->SetTextColor(kSelectedText);
      CFont font;
      CFont* old = nullptr;
      // If the face font cannot be made, old stays null and the text is drawn in the font already
      // selected.
      if (CreateStoreFaceFont(ESFNormal, font)) old = pDC->SelectObject(&font);
      pDC->DrawText(str, &text, 0);
      // The font is local, so it must be deselected before it is destroyed.
      if (old) pDC->SelectObject(old);
    }
    return;
  }
  CRect picture;
  if (record->iPictureId) {
    // For an item from y = 30 to 50 the text area starts at x = 20, y = 34 and the picture takes x
    // 0 to 20, y 34 to 50. The four rows above are not painted here and keep the erased
    // background.
    text.top += 4;
    text.left = PICTURE_COLUMN;
    picture.SetRect(text.left - PICTURE_COLUMN, text.top, text.left, lpDrawItemStruct->rcItem.bottom);
  }
  pDC->FillSolidRect(&text, record->clrBk);
  pDC->SetTextColor(record->clrText);
  pDC->DrawText(str, &text, 0);
  if (!picture.IsRectEmpty()) {
    pDC->FillSolidRect(&picture, RGB(255, 255, 255));
    if (Gdiplus::Image* image = Picture(record->iPictureId)) {
      Gdiplus::Graphics graphics(pDC);
      DrawImageFrame(&graphics, image, picture, 1, 0, FALSE);
    }
  }
  if (selected) {
    CRect highlight = text;
    // The bar stops two pixels short, leaving a strip of the item's own background below it, and
    // it starts at text.left, so the picture stays uncovered.
    highlight.bottom -= 2;
    pDC->FillSolidRect(&highlight, kSelectedBk);
    pDC->SetTextColor(kSelectedText);
    pDC->DrawText(str, &text, 0);
  }
}
