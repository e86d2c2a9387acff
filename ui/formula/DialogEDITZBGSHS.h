#pragma once
// CDialogEDITZBGSHS: "函数", the function picker of the formula editor. A tree of the function catalogue:
// "所有函数" with every function sorted by text, then the eleven categories in catalogue order. OK (also
// Return in the tree and a double click) confirms a function item only; after IDOK GetChosenText is the
// function's display text ("MA(X,N)---..."). Tests answer it through SetAnswerHook.
//
// Runs on the UI thread.

#include <functional>

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/TreeCtrl.h"

class CDialogEDITZBGSHS : public CDialogEx
{
public:
  enum { IDD = 183, IDC_TREE = 1138, IDC_USAGE = 1126 };

  explicit CDialogEDITZBGSHS(CWnd* pParent = nullptr);
  ~CDialogEDITZBGSHS() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Re-texts the catalogue from the language loaded now.
  static void RefreshFuncCatalogTexts();

  CString GetChosenText() const { return m_strSelText; }
  CTreeCtrl& GetTree() { return m_treeFunc; }
  CButton& GetOKButton() { return m_btnOK; }
  const CString& GetUsage() const { return m_strUsage; }

  typedef std::function<INT_PTR(CDialogEDITZBGSHS&)> AnswerHook;
  static void SetAnswerHook(AnswerHook hook);
  // For the hook: the answer as a choice of this display text.
  void SetChosenText(const CString& text) { m_strSelText = text; }

private:
  void OnSelchangedTree();

  HTREEITEM m_hSelItem = nullptr;
  CString m_strSelText;
  CButton m_btnOK, m_btnCancel;
  CTreeCtrl m_treeFunc;
  CEdit m_editUsage;
  CString m_strUsage;
};
