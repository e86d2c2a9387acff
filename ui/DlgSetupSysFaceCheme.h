#pragma once
// CDlgSetupSysFaceCheme: the modal style settings dialog "风格设置" (556). It restyles one view, the one the
// main frame hands it with SetIoView before DoModal, and decides how far the change spreads.
//
// It works on copies: the view's 73 colours and 4 fonts. The palette combo switches the scheme manager's
// current palette (and the view's palette id) at once; the colour tree edits single palette items
// (message 2025). Colours reach the face store only on OK (message 1285 to the main window, then a
// repaint); font changes at once (1284), the bold box at once (1286). The effect range is read from its
// combo before every hand-over, so a font change made after a range change spreads with the new range.
//
// Cancel closes without handing the colours over; what the dialog changed at once stays: the manager's current
// palette, the custom palette's refill, edited palette items, the view's palette id, fonts and bold.
//
// The preview is drawn relative to the preview frame's rectangle and clipped to it, whatever the
// dialog's geometry.
//
// Runs on the UI thread.

#include <functional>
#include <vector>

#include "controls/DialogEx.h"
#include "controls/FontPreviewCombo.h"
#include "ioview/FaceChemeGroup.h"
#include "ioview/SysFace.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Static.h"
#include "ui/ChemeColorTreeCtrl.h"

class CIoViewBase;

class CDlgSetupSysFaceCheme : public CDialogEx
{
public:
  enum
  {
    IDD = 556,
    IDC_LABEL_PALETTE = 1483,
    IDC_LABEL_RANGE = 1484,
    IDC_GROUP_COLOURS = 1485,
    IDC_LABEL_PREVIEW = 1486,
    IDC_PREVIEW = 1487,
    IDC_TREE = 1488,
    IDC_GROUP_FONTS = 1489,
    IDC_LABEL_SIZE = 1491,
    IDC_SIZE = 1492,
    IDC_PALETTE = 1493,
    IDC_RANGE = 1494,
    IDC_FACE = 1498,
    IDC_FONT_TARGET = 1500,
    IDC_LABEL_FACE = 1501,
    IDC_LABEL_TARGET = 1502,
    IDC_BOLD = 1822,
    IDC_LABEL_BOLD = 1823,
  };
  // Messages to the main window: wParam the view (1284, 1285), or 1 bold / 0 not (1286).
  static constexpr UINT KMsgFontChanged = 0x504;
  static constexpr UINT KMsgColorChanged = 0x505;
  static constexpr UINT KMsgBoldFont = 0x506;

  explicit CDlgSetupSysFaceCheme(CWnd* pParent = nullptr);
  ~CDlgSetupSysFaceCheme() override;

  // Before DoModal: the view to restyle (not owned). Without one the dialog stays empty and OK only closes.
  void SetIoView(CIoViewBase* pIoView) { m_pIoView = pIoView; }

  // While a hook is set, DoModal opens the dialog without a modal loop, lets the hook drive it (it ends
  // it with OK or Cancel) and returns the hook's answer. Tests steer the frame's command this way.
  typedef std::function<INT_PTR(CDlgSetupSysFaceCheme&)> ModalHook;
  static void SetModalHook(ModalHook hook);
  INT_PTR DoModal() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The working colours and fonts into the store, the range and palette too, then 1285 and a repaint.
  void ApplyFace();
  // The working fonts into the store as its current fonts with the range of the combo, then 1284.
  void ApplyFont(int iFont);
  // The sample chart and table of the working colours and fonts inside rc.
  void DrawPreview(CDC* pDC, const CRect& rc);
  // The preview frame's rectangle in client coordinates.
  CRect GetPreviewRect() const;

  // Handlers of the combos and the bold box (the notifications call them with the new selection).
  void OnPaletteChosen(int iSel);
  void OnFontTargetChosen(int iSel);
  void OnFaceNameChosen();
  void OnFontSizeChosen();
  void OnBoldClicked();
  // Message 2025 of the tree: a copy of the edited item.
  void OnColorItemEdited(const T_SysColorObject& item);

  // State that tests and the preview read.
  const COLORREF* GetWorkingColors() const { return m_aColors; }
  const T_SysFont* GetWorkingFonts() const { return m_aFonts; }
  int GetPaletteIndex() const { return m_iPaletteIndex; }
  int GetFontTarget() const { return m_iFontTarget; }
  int GetViewKind() const { return m_iViewKind; }
  CFaceChemeGroup* GetPaletteGroup() const { return m_pPaletteGroup; }
  CChemeColorTreeCtrl& GetTree() { return m_TreeColor; }
  CComboBox& GetSizeCombo() { return m_ComboSize; }
  CFontPreviewCombo& GetFaceCombo() { return m_ComboFontName; }
  CComboBox& GetFontTargetCombo() { return m_ComboFontTarget; }
  CComboBox& GetRangeCombo() { return m_ComboEffectRange; }
  CComboBox& GetPaletteCombo() { return m_ComboPalette; }
  CButton& GetBoldBox() { return m_CheckBold; }

  // The view kind (member scheme of a palette) of a view: 0 for a view without a registry record.
  static int ViewKindOf(const CIoViewBase* pIoView);

protected:
  void OnPaint(CDC* pDC) override;

private:
  void CreateControls();
  void SelectTargetFont();
  void InvalidatePreview();
  void ReadEffectRange();
  void PostToMainWnd(UINT message, WPARAM wParam);

  // Members of the Part's table, in its order.
  CChemeColorTreeCtrl m_TreeColor;
  CComboBox m_ComboSize;
  CFontPreviewCombo m_ComboFontName;
  CComboBox m_ComboFontTarget;
  CStatic m_StaticPreview;
  CComboBox m_ComboEffectRange;
  CComboBox m_ComboPalette;
  int m_iPaletteIndex = 0;
  int m_iEffectRange = 0;
  CFaceChemeGroup* m_pPaletteGroup = nullptr;  // one of the manager's, not owned
  int m_iFontTarget = 0;
  CIoViewBase* m_pIoView = nullptr;  // not owned
  COLORREF m_aColors[ESCCount] = {};
  COLORREF m_aColorsAtOpen[ESCCount] = {};
  T_SysFont m_aFonts[ESFCount];
  int m_iViewKind = 0;
  int m_iBold = 0;

  // The other controls: labels, group boxes, the bold box and the buttons.
  CStatic m_aLabels[7];
  CButton m_GroupColours;
  CButton m_GroupFonts;
  CButton m_CheckBold;
  CButton m_ButtonOk;
  CButton m_ButtonCancel;
};
