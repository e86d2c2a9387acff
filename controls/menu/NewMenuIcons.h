#pragma once
// The item record of every owner-drawn menu item (CNewMenuItemData) and the icon sets that give items
// their images (CNewMenuIcons, CNewMenuBitmaps). A set is one image list with three images per command:
// the normal image, a darkened copy and a greyed copy (entry n of m_CommandIds owns images 3n, 3n + 1
// and 3n + 2). All sets stand in one shared list; item records hold counted references, and a set leaves
// the list and is deleted at its last Release.
//
// Icon table: 16-bit words: bitmap resource number, image width, image height, one command id per image,
// ended by a 0 word. Tool-bar resources: see RegisterMenuToolBar.
//
// Runs on the UI thread; nothing here is locked.

#include <list>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Icon.h"
#include "platform/gui/ImageList.h"

class CNewMenuIcons;

// Title flags of a separator record that is a menu title.
#define TF_CAPTION 0x01
#define TF_VERTICAL 0x02
#define TF_GRADIENT 0x04
#define TF_SUNKEN 0x08
#define TF_RULE 0x10
#define TF_ROUNDED 0x20
#define TF_CENTERED 0x40

class CNewMenuItemData
{
public:
  CNewMenuItemData() = default;
  CNewMenuItemData(const CNewMenuItemData&) = delete;
  CNewMenuItemData& operator=(const CNewMenuItemData&) = delete;
  virtual ~CNewMenuItemData();  // releases the icon set

  // The icon set reference: takes a counted reference to set and releases the former one.
  void SetIcons(CNewMenuIcons* set);

  CString m_Text;                    // the item text; an accelerator part follows "\t"
  UINT m_TitleFlags = 0;             // TF_ flags of a title record, else 0
  UINT m_MenuFlags = 0;              // the MF_ flags the item was last put with
  UINT m_CommandId = 0;              // command id; a sub-menu item's handle as a number; 0 for a separator
  BOOL m_Used = FALSE;               // mark of the synchronisation
  CNewMenuIcons* m_Icons = nullptr;  // counted reference or null
  int m_IconIndex = -1;              // normal image in m_Icons (+1 darkened, +2 greyed); -1 for none
  DWORD_PTR m_UserData = 0;
};

class CNewMenuIcons
{
public:
  CNewMenuIcons();
  CNewMenuIcons(const CNewMenuIcons&) = delete;
  CNewMenuIcons& operator=(const CNewMenuIcons&) = delete;
  virtual ~CNewMenuIcons();

  // Counted references; both accept a null set (result 0). At 0 the set leaves the shared list and is
  // deleted.
  static int AddRef(CNewMenuIcons* set);
  static int Release(CNewMenuIcons* set);

  // 3n for the last entry n of the command (searching from the end); -1 when absent.
  virtual int FindImageIndex(UINT nCommandId) const;
  virtual void OnSysColorChange();
  // From an icon table; TRUE when at least one command was appended.
  virtual BOOL LoadToolBar(const WORD* pTable, COLORREF crMask);
  // From a tool-bar resource (RegisterMenuToolBar); TRUE when at least one command was appended.
  virtual BOOL LoadToolBar(LPCTSTR lpszResourceName, HINSTANCE hInst);
  virtual BOOL MatchesTable(const WORD* pTable, COLORREF crMask) const;
  virtual BOOL MatchesResource(LPCTSTR lpszResourceName, HINSTANCE hInst) const;
  // Loads the bitmap and cuts it into images of width x height (the existing images go).
  virtual BOOL LoadBitmapStrip(int nWidth, int nHeight, LPCTSTR lpszResourceName, HINSTANCE hInst);
  // The darkened (DarkenColor 50) or greyed copy of an icon, appended (nIndex -1) or replacing image
  // nIndex; the index of the image, or -1.
  virtual int AddDarkenedImage(HICON hIcon, int nIndex = -1);
  virtual int AddGreyedImage(HICON hIcon, int nIndex = -1);
  // Replaces every image i by the triple (i, darkened i, greyed i); FALSE without images.
  virtual BOOL BuildImageTriples();

  BOOL GetIconSize(int* pWidth, int* pHeight) const;
  CSize GetIconSize() const;
  // The colour that is transparent when bitmaps are added: m_MaskColor, or for CLR_DEFAULT the colour of
  // the bitmap's top-left pixel.
  COLORREF MaskOf(CBitmap* pBitmap) const;

  // The resource the strip came from: a number (IS_INTRESOURCE) or this set's own copy of a name.
  LPCTSTR m_ResourceName = nullptr;
  HINSTANCE m_ResourceInstance = nullptr;
  COLORREF m_MaskColor = (COLORREF)-1;
  CImageList m_Images;
  std::vector<UINT> m_CommandIds;
  int m_RefCount = 0;

protected:
  void SetResourceName(LPCTSTR lpszResourceName);

private:
  int AddDerivedImage(HICON hIcon, int nIndex, bool greyed);
  std::wstring m_ResourceNameCopy;
};

// A set filled one bitmap resource at a time; every image has the size of the first.
class CNewMenuBitmaps : public CNewMenuIcons
{
public:
  void OnSysColorChange() override;
  // The normal image of the bitmap (its number stands as its command entry), or -1.
  int AddBitmapResource(UINT nBitmapId, COLORREF crMask);
};

// The shared list of icon sets (in the order they were made) and its operations.
std::list<CNewMenuIcons*>& MenuIconSets();
// Appends a set to the shared list.
void AddMenuIconSet(CNewMenuIcons* set);
// OnSysColorChange of every set, at most once per 2000 ms.
void RefreshIconSets();
// The bitmap resource as a new bitmap (nullptr when there is none); the caller deletes it.
CBitmap* LoadMenuBitmap(LPCTSTR lpszResourceName, HINSTANCE hInst);

// Tool-bar resources: the command ids of a tool bar whose bitmap strip is the bitmap resource of the
// same number (0 for a separator, which takes no image).
struct T_MenuToolBar
{
  int width = 16;
  int height = 15;
  std::vector<UINT> commands;
};
void RegisterMenuToolBar(UINT nResourceId, const T_MenuToolBar& toolBar);
const T_MenuToolBar* FindMenuToolBar(UINT nResourceId);
