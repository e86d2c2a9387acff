#pragma once
// CDlgChooseStockVar "选择品种": the program's common modal choice of one or several merchandise, by market
// (tab "全部市场"), by the block collections of the block configuration (one tab each), from the blocks that
// hold the caller's merchandise (last tab "所属板块"), or by a code typed into the keyboard wizard. Callers use
// it through ChooseMerchs only: the frame's 寻找, the screening dialogs (several), the status-bar settings,
// the download dialog and the chart views (which pass their merchandise).
//
// The merchandise list is virtual (owner data): it keeps no rows, asks for the texts of the rows it draws
// and paints odd and even rows in two colours. A wizard choice (message 0x500, a heap CHotKey the dialog
// deletes) closes the dialog with exactly that merchandise, also when several may be chosen.
//
// Runs on the UI thread.

#include <functional>
#include <vector>

#include "controls/DialogEx.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"
#include "platform/gui/TabCtrl.h"

class CBlockConfig;
class CMerch;
class CMerchManager;
class CWnd;

class CDlgChooseStockVar : public CDialogEx
{
public:
  enum
  {
    IDD = 512,
    IDC_TABS = 1000,
    IDC_BLOCKS = 1048,
    IDC_MERCHS = 1348,
    IDC_CODE = 1703,
    IDC_CODE_LABEL = 1509,
    IDC_HINT = 1331,
    IDC_SELECT_ALL = 3,
  };
  // The row colours of the merchandise list (COLORREF): odd rows, even rows.
  static constexpr COLORREF KOddRowColor = 0xEEF2F6;
  static constexpr COLORREF KEvenRowColor = 0xDFE8F4;

  // Runs the choice modally (parent defaults to the main window): 1 with out holding the choice in list
  // order, 0 with out empty. multiSelect: 1 several may be chosen; current: the caller's merchandise (the
  // tab of the blocks holding it).
  static int ChooseMerchs(CArray<CMerch*, CMerch*>& out, int multiSelect, CMerch* current, CWnd* parent = nullptr);
  // A single choice: the chosen merchandise, null when none was chosen.
  static CMerch* ChooseOneMerch(CWnd* parent);

  // model, config null: the document's model and the process's block configuration.
  explicit CDlgChooseStockVar(CWnd* pParent = nullptr, const CMerchManager* model = nullptr,
                              CBlockConfig* config = nullptr);
  ~CDlgChooseStockVar() override;

  // Stores the merchandise and collects the ids of the valid blocks of type 0 or 10000 that hold it (block
  // map order).
  void SetCurrentMerch(CMerch* pMerch);
  void SetMultiSelect(int bMulti) { m_bMultiSelect = bMulti; }

  const CArray<CMerch*, CMerch*>& GetResult() const { return m_aResult; }
  const std::vector<CMerch*>& GetShownMerchs() const { return m_aShown; }
  const CArray<long>& GetContainingBlocks() const { return m_aContainingBlocks; }
  CTabCtrl& GetTabs() { return m_Tabs; }
  CListCtrl& GetBlockList() { return m_BlockList; }
  CListCtrl& GetMerchList() { return m_MerchList; }
  CEdit& GetCodeEdit() { return m_EditCode; }
  CButton& GetSelectAllButton() { return m_BtnSelectAll; }
  CStatic& GetHint() { return m_Hint; }
  // The tab whose collection shows the user blocks' display names (-1: none).
  int GetCustomTab() const { return m_iCustomTab; }

  // The rows of the block list for the selected tab.
  void FillBlockList();
  // The merchandise of the first selected market or block become the list's rows.
  void ShowBlockMerchs();
  // The shown merchandise of every selected row, in list order.
  void CollectSelection();
  void SelectAll();

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  void OnDestroy() override;

private:
  LRESULT OnWizardChoice(WPARAM wParam, LPARAM lParam);
  void OnCodeChanged();
  void OnGetDispInfo(NMLVDISPINFO* pInfo);
  LRESULT OnCustomDraw(NMLVCUSTOMDRAW* pDraw);
  // Closes with IDOK when the choice is not empty.
  void EndWithSelection();
  CRect DialogRect(int x, int y, int cx, int cy) const;

  const CMerchManager* m_pModel = nullptr;
  CBlockConfig* m_pConfig = nullptr;
  int m_iCustomTab = -1;
  int m_bMultiSelect = 0;
  CArray<CMerch*, CMerch*> m_aResult;
  CMerch* m_pCurrent = nullptr;
  CArray<long> m_aContainingBlocks;
  int m_bMarketMode = 0;
  std::vector<CMerch*> m_aShown;
  CImageList m_Images;
  CListCtrl m_BlockList;
  CListCtrl m_MerchList;
  CTabCtrl m_Tabs;
  CStatic m_LabelCode;
  CEdit m_EditCode;
  CStatic m_Hint;
  CButton m_BtnSelectAll;
  CButton m_BtnOk;
  CButton m_BtnCancel;
  bool m_bWritingCode = false;

public:
  // Tests answer the choice here instead of a modal dialog; an empty function restores the dialog.
  using ChooseHook =
      std::function<int(CArray<CMerch*, CMerch*>& out, int multiSelect, CMerch* current, CWnd* parent)>;
  static void SetChooseHook(ChooseHook hook);
};
