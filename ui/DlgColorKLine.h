#pragma once
// CDlgColorKLine "五彩 K 线": picks one formula of the library: the colour-K-line formulas (mode 1) or the trading
// systems (mode 3), the system group first and then the user group, each row with its picture from bitmap 472
// (often used and the user's told apart). A click shows the formula's help text beside the list; a double click is
// OK. OK with no row selected (or an empty list) closes with IDOK and no formula.
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CFormularContent;
class CFormularLib;

class CDlgColorKLine : public CDialogEx
{
public:
  enum
  {
    IDD = 470,
    IDC_LIST = 1091,
    IDC_HELP_TEXT = 1159,
  };
  static constexpr int KModeColorKLine = 1;
  static constexpr int KModeTradingSystem = 3;

  // pLib null: the process's library.
  CDlgColorKLine(int iMode, CWnd* pParent = nullptr, CFormularLib* pLib = nullptr);
  ~CDlgColorKLine() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The formula chosen on OK, null when none.
  std::shared_ptr<CFormularContent> GetChosenFormula() const { return m_pChosen; }
  // The formula of a row and its picture index (tests and the click).
  std::shared_ptr<CFormularContent> GetRowFormula(int iRow) const;
  int GetRowImage(int iRow) const;
  // The picture of a formula in a mode: 9/7 system (often/plain), 10/8 user colour K-lines; 20/18 system, 19 user
  // trading systems.
  static int RowImage(int iMode, bool bUser, bool bOften);
  // Shows the help text of a row in the panel beside the list.
  void ShowRowHelp(int iRow);

  CListCtrl m_List;
  CStatic m_Help;

private:
  void FillList();

  int m_iMode;
  CFormularLib* m_pLib;
  std::shared_ptr<CFormularContent> m_pChosen;
  std::vector<std::shared_ptr<CFormularContent>> m_aRows;
  std::vector<int> m_aRowImages;
  CImageList m_Images;
  CButton m_Ok;
  CButton m_Cancel;
};

// The dialog run over pParent; the chosen formula, null on Cancel or when none was chosen.
std::shared_ptr<CFormularContent> ChooseFormulaInColorKLineDialog(CWnd* pParent, int iMode);
