#pragma once
// CTaiKlineDlgEditScreenStock: the formula editor. It edits a private copy of the definition it is given
// (GetFormular after IDOK) and never stores anything: the caller copies the result into its own definition
// and files it. The library is only asked whether a new formula's name exists already.
//
// The check (CheckFormular) test-compiles the text and gives the fault's place in m_nErrorPos: -1 when it
// passed, 10·k + c for parameter k's column c (1 name, 2 maximum, 3 minimum, 4 default; a default out of
// range is always 14 and a name refused by the compiler always 11), else a position in the formula text. ColorFormularText colours the tokens of the statements changed since the last call.
// Positions are indexes of the window text (lines joined by "\r\n"), the same the compiler reports.
//
// A protected formula is opened only after its password: the gate runs before anything of the formula
// reaches a control, and a wrong or cancelled password ends the editor with IDCANCEL. The password edit
// opens empty; a password typed while "密码保护" is checked replaces the stored one (kept as a hash), an empty
// edit keeps it, and clearing the box stores the formula unprotected with its password kept.
//
// Runs on the UI thread.

#include <QObject>
#include <functional>
#include <memory>

#include "controls/AutoRichEditCtrl.h"
#include "controls/DialogEx.h"
#include "controls/FloatEdit.h"
#include "controls/StaticSetColor.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"
#include "platform/gui/TabCtrl.h"

class CFormularContent;
class CFormularLib;

class CTaiKlineDlgEditScreenStock : public CDialogEx
{
public:
  enum
  {
    IDD = 260,
    IDC_TAB = 1000,
    IDC_NAME = 1065,
    IDC_CLOUD = 1702,
    IDC_PROTECT = 1134,
    IDC_PASSWORD = 1147,
    IDC_DESC = 1142,
    IDC_HELPTEXT = 1144,
    IDC_FORMULA = 1060,
    IDC_OFTEN = 1114,
    IDC_MAINCHART = 1028,
    IDC_SUBCHART = 1030,
    IDC_CYCLES = 1156,
    IDC_INSERT = 1062,
    IDC_TEST = 1058,
    IDC_RESTORE = 3,
    IDC_LINES_LABEL = 1324,
    IDC_EXTRAY_LABEL = 1325,
  };
  static constexpr int kGridRows = 4;
  static constexpr int kParams = 16;
  static constexpr int kLines = 7;
  static constexpr int kExtraY = 4;
  // Column indexes of a parameter row's texts.
  enum { ColName = 0, ColMax = 1, ColMin = 2, ColDefault = 3, ColDesc = 4 };

  CTaiKlineDlgEditScreenStock(CFormularLib* pLib, const CFormularContent* pFormular, CWnd* pParent = nullptr);
  ~CTaiKlineDlgEditScreenStock() override;

  INT_PTR DoModal() override;
  // While set, DoModal asks the hook (which may change GetFormular and the flags) and shows nothing.
  typedef std::function<INT_PTR(CTaiKlineDlgEditScreenStock&)> AnswerHook;
  static void SetAnswerHook(AnswerHook hook);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnSize(UINT nType, int cx, int cy) override;

  CFormularContent* GetFormular() const { return m_pFormular.get(); }
  bool IsCloudFormular() const { return m_bCloud != 0; }

  // The check; with bShowResult the outcome is shown in a message box.
  void CheckFormular(BOOL bShowResult);
  void ColorFormularText();
  BOOL IsValidParamName(CString name);
  static BOOL IsValidParamValue(const CString& text);
  static CString FormatParamValue(float value);
  // The text read in the C locale as the C library's atof reads it (an empty text or letters give 0).
  static float ParseParamValue(const CString& text);
  // The default stored for table row i: clamped into its range, never 0 or below (never below 1 in a
  // formula whose name holds "MA").
  float StoredDefault(int i) const;

  // Colours of the token kinds (0x00BBGGRR); kinds 6 to 9 are black.
  static COLORREF TokenColour(int kind);

  // Controls the tests reach.
  CRichEditFormular& GetFormulaEdit() { return m_editFormular; }
  UINT GridId(int row, int column) const { return (UINT)m_nRowIds[row][column]; }
  UINT LineId(int i) const { return (UINT)m_nLineIds[i]; }
  UINT ShowId(int row) const { return (UINT)m_nShowIds[row]; }
  CStaticSetColor& GridColour(int row) { return m_stColor[row]; }
  CTabCtrl& GetTab() { return m_tab; }
  // Selects page n as a click on its tab does.
  void SelectPage(int n);

  BOOL m_bContentChanged = FALSE;
  BOOL m_bParamsChanged = FALSE;
  int m_nCurTab = 0;
  int m_nErrorPos = -1;
  CString m_strError;
  CString m_strInsert;
  CString m_strParam[kParams][5];
  BYTE m_bParamShow[kParams] = {};
  COLORREF m_crParamColor[kParams];
  CString m_strLastText;
  int m_bProtected = 0;
  int m_bOften = 0;
  int m_bCloud = 0;
  int m_bShow[kGridRows] = {};
  CString m_strDesc, m_strHelp, m_strName, m_strPassword;

private:
  enum { LoadGrid, LoadTable };
  void LoadParams(int target);
  void SaveGridToTable(int page);
  void ShowTableInGrid(int page);
  void CreateControls();
  bool PassPasswordGate();
  void LoadFormula();
  void SetTitleByKind();
  void OnSelchangeTab();
  void OnPasswordCheck();
  void EnableLineEdits(BOOL enable);
  void OnValidCycles();
  void OnInsertFunction();
  void OnChangeFormularText();
  void ScrollToFault(int pos);
  CString FormulaText() const;
  void StoreIntoFormular();

  CFormularLib* m_pFormularLib;
  std::unique_ptr<CFormularContent> m_pOriginal;
  std::unique_ptr<CFormularContent> m_pFormular;
  bool m_bLoaded = false;  // the password gate was passed and the formula is in the controls
  bool m_bColouring = false;
  BOOL m_bTabsInserted = FALSE;
  int m_nRowIds[kGridRows][5];
  int m_nLineIds[kLines];
  int m_nExtraYIds[kExtraY];
  int m_nShowIds[kGridRows];
  int m_nColorIds[kGridRows];

  CButton m_btnOK, m_btnCancel, m_btnInsert, m_btnTest, m_btnCycles, m_btnRestore;
  CButton m_btnCloud, m_btnProtect, m_btnOften, m_btnMain, m_btnSub;
  CButton m_btnShow[kGridRows];
  CFloatEdit m_editLine[kLines];
  CFloatEdit m_editExtraY[kExtraY];
  CEdit m_editParamName[kGridRows];
  CFloatEdit m_editMax[kGridRows], m_editMin[kGridRows], m_editDefault[kGridRows];
  CStaticSetColor m_stColor[kGridRows];
  CStatic m_stColorFrame[kGridRows];  // the outline that shows where to click for a colour
  CEdit m_editDesc[kGridRows];
  CTabCtrl m_tab;
  CEdit m_editName, m_editPassword, m_editShortDesc, m_editHelp;
  CRichEditFormular m_editFormular;
  std::unique_ptr<QObject> m_pUpperFilter;
  CStatic m_aLabels[16];
};
