#pragma once
// CDlgChooseStockVar: the merchandise choice of the chart commands (an overlay to add, a merchandise to
// compare) and of the download dialog. Mode 0 chooses one merchandise by its code in CDlgChooseMerchCode
// over the document's model; mode 1 is this dialog: a market's merchandise in a list where several rows
// are selected (click, Shift and Ctrl), handed back in row order. The screening modes come with the
// screening dialog behind this same function.
//
// UI thread.

#include <functional>
#include <vector>

#include "controls/DialogEx.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ListCtrl.h"

class CMerch;
class CMerchManager;
class CWnd;

class CDlgChooseStockVar : public CDialogEx
{
public:
  enum
  {
    IDD = 641,
    IDC_MARKETS = 1001,
    IDC_MERCHS = 1002,
  };
  enum
  {
    KModeOne = 0,
    KModeSeveral = 1,
  };

  // Runs the choice modally (parent defaults to the main window) and fills out; 1 on OK, 0 when cancelled.
  // mode: what may be chosen (0: any merchandise, 1: several); current: the merchandise the caller shows.
  static int ChooseMerchs(CArray<CMerch*, CMerch*>& out, int mode, CMerch* current, CWnd* parent = nullptr);

  CDlgChooseStockVar(const CMerchManager* model, int mode, CMerch* current, CWnd* pParent = nullptr);

  // The market shown (its index in the market box).
  void ShowMarket(int index);
  const std::vector<CMerch*>& GetChosen() const { return m_aChosen; }
  CComboBox& GetMarketBox() { return m_Markets; }
  CListCtrl& GetMerchList() { return m_List; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  const CMerchManager* m_pModel;
  int m_iMode;
  CMerch* m_pCurrent;
  std::vector<CMerch*> m_aChosen;
  CComboBox m_Markets;
  CListCtrl m_List;
  CButton m_Ok;
  CButton m_Cancel;

public:
  // Tests answer the choice here instead of a modal dialog; an empty function restores the dialog.
  using ChooseHook = std::function<int(CArray<CMerch*, CMerch*>& out, int mode, CMerch* current, CWnd* parent)>;
  static void SetChooseHook(ChooseHook hook);
};
