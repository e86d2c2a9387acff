#pragma once
// CDlgTBWndColor: the tool bars' small colour dialog. A drop-down list names the colour items (in key
// order), a swatch shows the selected item's colour, and a click on the swatch opens the colour picker.
// It edits its own copy of the items; only OK hands them back. It neither reads nor writes the colour file.
//
// UI thread only.

#include "controls/toolbar/TBWndButton.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Static.h"

class CDlgTBWndColor : public CDialog
{
public:
  enum
  {
    IDD = 468,
    IDC_ITEMS = 1315,
    IDC_SWATCH = 1092,
  };

  explicit CDlgTBWndColor(CWnd* pParent = nullptr);
  ~CDlgTBWndColor() override;

  // Edits a copy of src; 2 without a window when it is empty. " - " and the title follow the caption when
  // a title is given. On IDOK the edited items replace *pDst (when given). Returns the modal result.
  int EditColors(const CTBColorMap& src, CTBColorMap* pDst, LPCTSTR lpszTitle);

  BOOL GetSelectedColor(COLORREF& clr) const;
  // The old colour, or -1 when nothing valid is selected.
  COLORREF SetSelectedColor(COLORREF clr);
  const CTBColorMap& GetItems() const { return m_mapItems; }
  CComboBox& GetItemList() { return m_comboItems; }
  CStatic& GetSwatch() { return m_staticSwatch; }
  // The colour the swatch shows (its brush), CLR_INVALID before the first item.
  COLORREF GetSwatchColor() const { return m_clrSwatch; }
  // The swatch was clicked: the picker for the selected item.
  void OnSwatchClicked();

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

private:
  void SetSwatchColor(COLORREF clr);

  CTBColorMap m_mapItems;
  CBrush m_brushSwatch;
  COLORREF m_clrSwatch = CLR_INVALID;
  CString m_strTitle;
  CComboBox m_comboItems;
  CStatic m_staticSwatch;
  CButton m_buttonOk;
  CButton m_buttonCancel;
};
