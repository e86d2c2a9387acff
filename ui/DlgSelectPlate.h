#pragma once
// CDlgSelectPlate "选择板块": the user picks one market (tab "全部市场") or one block of the first block
// collection; the caller reads the kind, the id, the name and the members. Callers that keep the kind and id
// refresh the members later with GetPlateMerchs. Enter and Esc do not close it: OK, Cancel or a double click.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/TabCtrl.h"

class CMerch;
class CBlockConfig;
class CMerchManager;

class CDlgSelectPlate : public CDialogEx
{
public:
  enum
  {
    IDD = 743,
    IDC_PLATE_TAB = 1000,
    IDC_PLATE_LIST = 1048,
  };

  // config null: the process's block configuration; model null: the configuration's merchandise model.
  explicit CDlgSelectPlate(CWnd* pParent = nullptr, CBlockConfig* config = nullptr,
                           const CMerchManager* model = nullptr);
  ~CDlgSelectPlate() override;

  // marketFlag 0: the members of the valid block iId; else the merchandise of market iId. 1 when found (out
  // replaced), 0 otherwise (out untouched). Null config or model: the process's.
  static int GetPlateMerchs(int iId, int iMarketFlag, CArray<CMerch*>& aOut, CBlockConfig* config = nullptr,
                            const CMerchManager* model = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void FillList();
  CListCtrl& GetList() { return m_List; }
  CTabCtrl& GetTab() { return m_Tab; }

  // Outputs (the market flag is also the input choosing the first tab shown).
  CArray<CMerch*> m_aMerchs;
  int m_iMarketFlag = 0;
  int m_iId = 0;
  CString m_StrName;
  int m_iTranslatedTab = -1;

private:
  CBlockConfig* Config() const;
  const CMerchManager* Model() const;
  CRect DialogRect(int x, int y, int cx, int cy) const;
  void FitColumn();

  CBlockConfig* m_pConfig = nullptr;
  const CMerchManager* m_pModel = nullptr;
  CTabCtrl m_Tab;
  CListCtrl m_List;
  CImageList m_Images;
  CButton m_Ok;
  CButton m_Cancel;
};
