#pragma once
// CDlgRemoveFromBlock "从自选股/板块中删除": lists the user groups that hold one merchandise, each with a check
// box, and hands back the names of the ticked ones. The dialog changes nothing itself; the views' Alt+D takes
// the merchandise out of the groups it returns.
//
// Runs on the UI thread.

#include "platform/core/Array.h"
#include "controls/DialogEx.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CMerch;
class CBlockConfig;

class CDlgRemoveFromBlock : public CDialogEx
{
public:
  enum
  {
    IDD = 511,
    IDC_BLOCK_LIST = 1048,
    IDC_TICK_ALL = 1129,
    IDC_TICK_NONE = 1130,
  };

  // config null: the process's block configuration.
  explicit CDlgRemoveFromBlock(CWnd* pParent = nullptr, CBlockConfig* config = nullptr);
  ~CDlgRemoveFromBlock() override;

  // 0 at once for null; else runs the dialog over the main frame: on OK the ticked groups' names go to
  // names and the result is 1, else 0.
  static int ChooseBlocks(CMerch* pMerch, CStringArray& names);

  void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }
  const CStringArray& GetChosenNames() const { return m_aNames; }
  CListCtrl& GetList() { return m_List; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  CRect DialogRect(int x, int y, int cx, int cy) const;
  void TickAll(BOOL tick);

  CMerch* m_pMerch = nullptr;
  CBlockConfig* m_pConfig = nullptr;
  CListCtrl m_List;
  CStatic m_Hint;
  CButton m_Ok;
  CButton m_Close;
  CButton m_TickAll;
  CButton m_TickNone;
  CStringArray m_aNames;
};
