#pragma once
// CChemeColorTreeCtrl: the colour tree of the style settings dialog. It shows one palette as three levels
// (the palette, its member schemes, their colour items), draws a 40-pixel swatch of its colour before every
// colour item, and lets the user change a colour by clicking the selected item again: the press on the
// selected colour item's row (from its label rightwards) arms, the release opens the colour picker under
// the label, and an accepted colour updates the tree's copy of the item and goes to the parent as message
// 2025 (wParam a T_SysColorObject* valid during the call, lParam the tree's control id). The first click
// on an item only selects it and shows a one-time hint.
//
// The picker's default button ("自动") gives the item its colour in the built-in palette the default
// palette source names (the palette now chosen; white while the custom one is), never the marker value.
//
// Nodes carry a folder picture: closed, and open on a member scheme while one of its colour items is
// selected (image 0 closed, 1 open; the pictures are drawn here, white is their mask colour).
//
// The tree keeps copies: it never writes into the palette. Runs on the UI thread.

#include <functional>
#include <map>

#include "controls/XTipWnd.h"
#include "ioview/ViewFaceCheme.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/TreeCtrl.h"

class CFaceChemeGroup;

constexpr UINT UM_ChemeColorTree_ColorChanged = 2025;

class CChemeColorTreeCtrl : public CTreeCtrl
{
public:
  CChemeColorTreeCtrl();
  ~CChemeColorTreeCtrl() override;

  void SetFaceChemeGroup(CFaceChemeGroup* pGroup) { m_pGroup = pGroup; }
  // The palette whose colours "自动" gives (null: none, the colour stays).
  void SetDefaultPaletteSource(std::function<CFaceChemeGroup*()> source) { m_DefaultPalette = std::move(source); }
  // Once when the dialog opens: clears the hint flag, then LoadChemeGroup.
  void InitChemeTree();
  void LoadChemeGroup();
  void DeleteAllChemeItems();
  void ExpandViewKind(int kind);
  // Expands or collapses one item that has children, then scrolls the selected item into view.
  void ExpandItem(HTREEITEM hItem, bool bExpand);

  // The copy of an item's record; null for an item the tree did not insert.
  const T_SysColorObject* GetRecord(HTREEITEM hItem) const;
  static bool HasColour(const T_SysColorObject& record) { return record.KeyName.CompareNoCase(L"-1") != 0; }
  // The open picker's window (null when none is open) and whether the hint was shown.
  HWND GetOpenPicker() const;
  bool IsTipShown() const { return m_bTipShown; }
  static constexpr int KSwatchWidth = 40;
  enum
  {
    KImageFolderClosed = 0,
    KImageFolderOpen = 1,
  };
  // The two folder pictures as a 32 x 16 strip, white where transparent.
  static void DrawFolderPictures(CDC* pDC);
  // The edit picture of a selected colour item, nine colour cells filling the square.
  static void DrawEditPicture(CDC* pDC, const CRect& square);
  // Where a selected colour item whose text ends at iTextRight draws the white triangle (4 x 2 pixels) and
  // the edit picture (icon size square, 2 pixels left of the triangle, centred on its middle).
  void GetEditMarks(int iTextRight, int iCentre, CRect& triangle, CRect& picture) const;
  const CImageList& GetFolderImages() const { return m_Images; }

protected:
  void OnPaint(CDC* pPaintDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  void OnColourAccepted(COLORREF colour);
  // The images of a selected item's parent node (nothing for the root or no item).
  void SetParentFolderImage(HTREEITEM hItem, int image);

  std::map<HTREEITEM, T_SysColorObject> m_mapItems;
  CFaceChemeGroup* m_pGroup = nullptr;  // not owned
  std::function<CFaceChemeGroup*()> m_DefaultPalette;
  HTREEITEM m_hClicked = nullptr;
  bool m_bArmed = false;
  int m_iIconSize = 0;  // 16 once the pictures are there
  CImageList m_Images;
  CXTipWnd m_Tip;
  bool m_bTipShown = false;
  HWND m_hPicker = nullptr;
};
