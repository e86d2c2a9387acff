/*
 * Turns bitmap resources into image lists for menu items and shares them between menus. A load
 * cuts the strip into images, records the command ids and then rebuilds the list as triples; the
 * indices 3n hold only after that last step. A new set has a count of 0 and stands in no list: its
 * maker loads it, adds it with AddMenuIconSet and lets item records take references. Tool bars
 * must be registered before they are loaded by number.
 */
#include "controls/menu/NewMenuIcons.h"

#include <algorithm>
#include <map>

#include "controls/menu/NewMenuColors.h"
#include "platform/core/Clock.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"

namespace {

// The colour that stands for "transparent" while derived images are computed.
constexpr COLORREF kKeyColor = RGB(255, 0, 255);

struct T_IconSetState
{
  std::list<CNewMenuIcons*> sets;
  bool refreshed = false;  // RefreshIconSets ran at least once
  DWORD lastRefresh = 0;
  std::map<UINT, T_MenuToolBar> toolBars;
};

T_IconSetState& State()
{
  static auto* state = new T_IconSetState;  // lives to the end of the run, as the sets may
  return *state;
}

UINT ResourceNumber(LPCTSTR name) { return IS_INTRESOURCE(name) ? (UINT)(uintptr_t)name : 0; }

}  // namespace

// ---- CNewMenuItemData ----

CNewMenuItemData::~CNewMenuItemData() { CNewMenuIcons::Release(m_Icons); }

// The new set is counted before the old one is released, and m_Icons already points to it when
// Release may delete the old one.
void CNewMenuItemData::SetIcons(CNewMenuIcons* set)
{
  if (set == m_Icons) return;
  CNewMenuIcons::AddRef(set);
  CNewMenuIcons* old = m_Icons;
  m_Icons = set;
  CNewMenuIcons::Release(old);
}

// ---- CNewMenuIcons ----

CNewMenuIcons::CNewMenuIcons() = default;

CNewMenuIcons::~CNewMenuIcons() = default;

int CNewMenuIcons::AddRef(CNewMenuIcons* set) { return set ? ++set->m_RefCount : 0; }

// The set leaves the list before it is deleted, so the finders that walk the list never meet a
// dead pointer. A new set starts at 0, so a single AddRef and Release pair is enough to delete it.
int CNewMenuIcons::Release(CNewMenuIcons* set)
{
  if (!set) return 0;
  const int count = --set->m_RefCount;
  if (count <= 0) {
    MenuIconSets().remove(set);
    delete set;
    return 0;
  }
  return count;
}

void CNewMenuIcons::SetResourceName(LPCTSTR lpszResourceName)
{
  // A number is held in the pointer value itself and must not be read as text; a name is copied
  // because the caller's string may not outlive the call.
  if (!lpszResourceName || IS_INTRESOURCE(lpszResourceName)) {
    m_ResourceNameCopy.clear();
    m_ResourceName = lpszResourceName;
    return;
  }
  m_ResourceNameCopy = lpszResourceName;
  m_ResourceName = m_ResourceNameCopy.c_str();
}

int CNewMenuIcons::FindImageIndex(UINT nCommandId) const
{
  for (size_t n = m_CommandIds.size(); n-- > 0;)
    if (m_CommandIds[n] == nCommandId) return (int)(3 * n);
  return -1;
}

// On FALSE the outputs stay untouched; OnSysColorChange relies on this to keep its 16 x 16
// default.
BOOL CNewMenuIcons::GetIconSize(int* pWidth, int* pHeight) const
{
  int cx = 0, cy = 0;
  if (!m_Images.GetSafeHandle() || !m_Images.GetIconSize(&cx, &cy)) return FALSE;
  if (pWidth) *pWidth = cx;
  if (pHeight) *pHeight = cy;
  return TRUE;
}

CSize CNewMenuIcons::GetIconSize() const
{
  int cx = 0, cy = 0;
  return GetIconSize(&cx, &cy) ? CSize(cx, cy) : CSize(0, 0);
}

COLORREF CNewMenuIcons::MaskOf(CBitmap* pBitmap) const
{
  // CLR_DEFAULT and -1 both count as no colour set, so a new set samples the corner pixel.
  if (m_MaskColor != CLR_DEFAULT && m_MaskColor != (COLORREF)-1) return m_MaskColor;
  if (!pBitmap) return CLR_NONE;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(pBitmap);
  const COLORREF corner = dc.GetPixel(0, 0);
  dc.SelectObject(old);
  return corner;
}

BOOL CNewMenuIcons::LoadBitmapStrip(int nWidth, int nHeight, LPCTSTR lpszResourceName, HINSTANCE hInst)
{
  // Loaded first, so a missing bitmap leaves the old images in place. The command ids are not
  // touched, and the images are single ones until BuildImageTriples runs.
  std::unique_ptr<CBitmap> bitmap(LoadMenuBitmap(lpszResourceName, hInst));
  if (!bitmap) return FALSE;
  m_Images.DeleteImageList();
  m_Images.Create(nWidth, nHeight, ILC_COLORDDB | ILC_MASK, 0, 10);
  m_Images.Add(bitmap.get(), MaskOf(bitmap.get()));
  return TRUE;
}

// Ids are appended while images are replaced, so the set must have no commands yet. The table
// {200, 16, 15, 101, 102, 0} gives the ids {101, 102}; the strip's two images become six, with 102
// at index 3.
BOOL CNewMenuIcons::LoadToolBar(const WORD* pTable, COLORREF crMask)
{
  if (!pTable) return FALSE;
  m_MaskColor = crMask;
  if (!LoadBitmapStrip(pTable[1], pTable[2], MAKEINTRESOURCE(pTable[0]), nullptr)) return FALSE;
  SetResourceName(MAKEINTRESOURCE(pTable[0]));
  size_t appended = 0;
  for (const WORD* id = pTable + 3; *id; ++id, ++appended) m_CommandIds.push_back(*id);
  BuildImageTriples();
  return appended > 0;
}

BOOL CNewMenuIcons::LoadToolBar(LPCTSTR lpszResourceName, HINSTANCE hInst)
{
  SetResourceName(lpszResourceName);
  m_ResourceInstance = hInst;
  const T_MenuToolBar* toolBar = FindMenuToolBar(ResourceNumber(lpszResourceName));
  if (!toolBar) return FALSE;
  size_t appended = 0;
  if (LoadBitmapStrip(toolBar->width, toolBar->height, lpszResourceName, hInst)) {
    m_CommandIds.clear();
    // Separators are dropped because the strip has no image for them: {101, 0, 102} becomes
    // entries 0 and 1, at images 0 and 3.
    for (UINT id : toolBar->commands)
      if (id) m_CommandIds.push_back(id), ++appended;
  }
  BuildImageTriples();
  return appended > 0;
}

BOOL CNewMenuIcons::MatchesTable(const WORD* pTable, COLORREF crMask) const
{
  // A table number of 0 is refused, as it would equal the number of a set that has no resource
  // name.
  if (crMask != m_MaskColor || !pTable || !pTable[0]) return FALSE;
  if (!IS_INTRESOURCE(m_ResourceName) || ResourceNumber(m_ResourceName) != pTable[0]) return FALSE;
  for (size_t n = 0; n < m_CommandIds.size(); ++n) {
    const WORD id = pTable[3 + n];
    if (!id || id != m_CommandIds[n]) return FALSE;
  }
  return TRUE;
}

BOOL CNewMenuIcons::MatchesResource(LPCTSTR lpszResourceName, HINSTANCE hInst) const
{
  if (hInst != m_ResourceInstance || !lpszResourceName) return FALSE;
  if (m_ResourceName && !IS_INTRESOURCE(m_ResourceName))
    return !IS_INTRESOURCE(lpszResourceName) && wcscmp(m_ResourceName, lpszResourceName) == 0;
  return m_ResourceName == lpszResourceName;
}

int CNewMenuIcons::AddDerivedImage(HICON hIcon, int nIndex, bool greyed)
{
  int cx = 0, cy = 0;
  if (!hIcon || !GetIconSize(&cx, &cy)) return -1;
  CBitmap color;
  CBitmap mask;
  color.CreateBitmap(cx, cy, 1, 32, nullptr);
  mask.CreateBitmap(cx, cy, 1, 32, nullptr);
  {
    CDC dc;
    CDC maskDC;
    dc.CreateCompatibleDC(nullptr);
    maskDC.CreateCompatibleDC(nullptr);
    CBitmap* oldColor = dc.SelectObject(&color);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    // The icon is drawn over the key colour; pixels that still show it afterwards are the
    // transparent ones and become white in the mask.
    dc.FillSolidRect(0, 0, cx, cy, kKeyColor);
    DrawIconEx(dc.GetSafeHdc(), 0, 0, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
    // The greyed copy is mixed with the menu bar colour, so it goes stale when the system colours
    // change.
    const COLORREF menu = greyed ? GetMenuBarColor(nullptr) : 0;
    for (int x = 0; x < cx; ++x) {
      for (int y = 0; y < cy; ++y) {
        const COLORREF pixel = dc.GetPixel(x, y);
        if (pixel == kKeyColor) {
          maskDC.SetPixel(x, y, RGB(255, 255, 255));
          continue;
        }
        maskDC.SetPixel(x, y, RGB(0, 0, 0));
        dc.SetPixel(x, y, greyed ? MixColor86(LightenColor(100, GrayColor(pixel)), menu) : DarkenColor(50, pixel));
      }
    }
    dc.SelectObject(oldColor);
    maskDC.SelectObject(oldMask);
  }
  ICONINFO info;
  info.hbmColor = (HBITMAP)color;
  info.hbmMask = (HBITMAP)mask;
  HICON derived = CreateIconIndirect(&info);
  if (!derived) return -1;
  int result = -1;
  if (nIndex < 0) result = m_Images.Add(derived);
  else result = m_Images.Replace(nIndex, derived) >= 0 ? nIndex : -1;
  DestroyIcon(derived);
  return result;
}

int CNewMenuIcons::AddDarkenedImage(HICON hIcon, int nIndex) { return AddDerivedImage(hIcon, nIndex, false); }

int CNewMenuIcons::AddGreyedImage(HICON hIcon, int nIndex) { return AddDerivedImage(hIcon, nIndex, true); }

// Run it once per loaded strip: on finished triples it would turn 6 images into 18. The icons are
// extracted before the list is deleted, and the new list must exist before the first derived
// image, because AddDerivedImage takes its size from m_Images.
BOOL CNewMenuIcons::BuildImageTriples()
{
  const int count = m_Images.GetSafeHandle() ? m_Images.GetImageCount() : 0;
  if (count <= 0) return FALSE;
  int cx = 0, cy = 0;
  m_Images.GetIconSize(&cx, &cy);
  std::vector<HICON> icons;
  for (int i = 0; i < count; ++i) icons.push_back(m_Images.ExtractIcon(i));
  m_Images.DeleteImageList();
  m_Images.Create(cx, cy, ILC_COLORDDB | ILC_MASK, 0, 10);
  for (HICON icon : icons) {
    m_Images.Add(icon);
    AddDarkenedImage(icon);
    AddGreyedImage(icon);
    DestroyIcon(icon);
  }
  return TRUE;
}

// The command ids stay as they are, so the indices held by item records remain right after the
// reload.
void CNewMenuIcons::OnSysColorChange()
{
  if (!m_ResourceName) return;
  int cx = 16, cy = 16;
  GetIconSize(&cx, &cy);
  if (LoadBitmapStrip(cx, cy, m_ResourceName, m_ResourceInstance)) BuildImageTriples();
}

// ---- CNewMenuBitmaps ----

void CNewMenuBitmaps::OnSysColorChange()
{
  // These sets have no strip to reload: the copies are made again from the normal image and
  // replaced in place, which keeps the indices in item records.
  for (size_t n = 0; n < m_CommandIds.size(); ++n) {
    HICON icon = m_Images.ExtractIcon((int)(3 * n));
    if (!icon) continue;
    AddDarkenedImage(icon, (int)(3 * n + 1));
    AddGreyedImage(icon, (int)(3 * n + 2));
    DestroyIcon(icon);
  }
}

// The bitmap number is looked up as a command id, so a second request returns the first image,
// whatever its mask colour. A bitmap of another size gives -1, which sends FindIconSetForBitmap on
// to the next set.
int CNewMenuBitmaps::AddBitmapResource(UINT nBitmapId, COLORREF crMask)
{
  const int known = FindImageIndex(nBitmapId);
  if (known >= 0) return known;
  std::unique_ptr<CBitmap> bitmap(LoadMenuBitmap(MAKEINTRESOURCE(nBitmapId), nullptr));
  if (!bitmap) return -1;
  BITMAP bm;
  bitmap->GetBitmap(&bm);
  if (m_Images.GetSafeHandle() && m_Images.GetImageCount() > 0) {
    if (GetIconSize() != CSize(bm.bmWidth, bm.bmHeight)) return -1;
  } else {
    m_Images.DeleteImageList();
    m_Images.Create(bm.bmWidth, bm.bmHeight, ILC_COLORDDB | ILC_MASK, 0, 10);
  }
  const COLORREF saved = m_MaskColor;
  m_MaskColor = crMask;
  const COLORREF mask = MaskOf(bitmap.get());
  m_MaskColor = saved;
  const int normal = m_Images.Add(bitmap.get(), mask);
  if (normal < 0) return -1;
  // Recorded only once the image is in, so entry n keeps matching image 3n: the third bitmap is
  // entry 2 at index 6.
  m_CommandIds.push_back(nBitmapId);
  HICON icon = m_Images.ExtractIcon(normal);
  AddDarkenedImage(icon);
  AddGreyedImage(icon);
  DestroyIcon(icon);
  return normal;
}

// ---- the shared list ----

std::list<CNewMenuIcons*>& MenuIconSets() { return State().sets; }

void AddMenuIconSet(CNewMenuIcons* set)
{
  if (set && std::find(State().sets.begin(), State().sets.end(), set) == State().sets.end()) State().sets.push_back(set);
}

// The unsigned difference survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000100 is
// 512 ms, still too soon.
void RefreshIconSets()
{
  T_IconSetState& state = State();
  const DWORD now = GetTickCount();
  // The first refresh always runs (the clock may still be under 2000 ms then).
  if (state.refreshed && (DWORD)(now - state.lastRefresh) <= 2000) return;
  state.refreshed = true;
  state.lastRefresh = now;
  const std::list<CNewMenuIcons*> sets = state.sets;
  for (CNewMenuIcons* set : sets) set->OnSysColorChange();
}

CBitmap* LoadMenuBitmap(LPCTSTR lpszResourceName, HINSTANCE)
{
  const UINT number = ResourceNumber(lpszResourceName);
  if (!number) return nullptr;
  auto bitmap = std::make_unique<CBitmap>();
  if (!bitmap->LoadBitmap(number)) return nullptr;
  return bitmap.release();
}

void RegisterMenuToolBar(UINT nResourceId, const T_MenuToolBar& toolBar) { State().toolBars[nResourceId] = toolBar; }

// The pointer leads into the map and stays valid when other tool bars are registered; registering
// the same number again changes the record it points to.
const T_MenuToolBar* FindMenuToolBar(UINT nResourceId)
{
  auto it = State().toolBars.find(nResourceId);
  return it == State().toolBars.end() ? nullptr : &it->second;
}
