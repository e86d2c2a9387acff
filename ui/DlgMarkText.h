#pragma once
// CDlgMarkText "标记文字": writes or deletes the text mark of one merchandise. The caller sets the merchandise
// before DoModal and reads GetResult after it: "添加标记" stores the text (at most 2048 characters) and gives
// the store's answer, "删除标记" removes the mark and gives 0, "取消" leaves the result as it was.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"

class CMerch;
class CMerchMarkManager;

class CDlgMarkText : public CDialogEx
{
public:
  enum
  {
    IDD = 528,
    IDC_MARK_TEXT = 1209,
    IDC_DELETE_MARK = 1029,
    kMaxMarkText = 2048,
  };

  // store null: the process's mark store.
  explicit CDlgMarkText(CWnd* pParent = nullptr, CMerchMarkManager* store = nullptr);
  ~CDlgMarkText() override;

  void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }
  CMerch* GetMerch() const { return m_pMerch; }
  int GetResult() const { return m_iResult; }
  CEdit& GetEdit() { return m_Edit; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDeleteMark();

private:
  CMerchMarkManager* Store() const;
  void FocusEdit();
  CRect DialogRect(int x, int y, int cx, int cy) const;

  CMerchMarkManager* m_pStore = nullptr;
  CMerch* m_pMerch = nullptr;
  int m_iResult = 0;
  CEdit m_Edit;
  CButton m_BtnAdd;
  CButton m_BtnDelete;
  CButton m_BtnCancel;
};
