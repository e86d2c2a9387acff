#pragma once
// CDlgMarkManager "标记管理": lists the marked merchandise of the mark types the user ticks and changes, clears
// or edits the marks of the rows the user ticks, or adds those merchandise to a user group.
//
// A row: code, name, mark text ("文字" or the circled digit), the row's CMerch* as item data. A row keeps its
// place after its mark changed, even when the new type is not ticked. Every change goes to the mark store,
// which writes it at once. Runs on the UI thread.

#include <functional>

#include "controls/DialogEx.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListCtrl.h"

class CBlockManager;
class CMerch;
class CMerchMarkManager;
struct T_MarkData;

class CDlgMarkManager : public CDialogEx
{
public:
  enum
  {
    IDD = 529,
    IDC_MARK_LIST = 1048,
    IDC_TYPE_TEXT = 1434,
    IDC_TYPE_1 = 1114,
    IDC_TYPE_2 = 1115,
    IDC_TYPE_3 = 1116,
    IDC_TYPE_4 = 1438,
    IDC_TYPE_5 = 1439,
    IDC_TYPE_6 = 1441,
    IDC_ADD_TO_BLOCK = 1129,
    IDC_CHANGE_MARK = 1312,
    IDC_CHECK_ALL = 1313,
    IDC_CHECK_NONE = 1314,
  };

  // store null: the process's mark store; blocks null: the process's user groups.
  explicit CDlgMarkManager(CWnd* pParent = nullptr, CMerchMarkManager* store = nullptr, CBlockManager* blocks = nullptr);
  ~CDlgMarkManager() override;

  // The mark text of a row: "文字" for a text mark, the circled digit for 1..6, else empty.
  static CString MarkText(int iType);

  CListCtrl& GetList() { return m_List; }
  CButton& GetTypeBox(int iType) { return m_TypeBoxes[iType]; }
  CButton& GetChangeButton() { return m_BtnChange; }
  // The ticked rows' merchandise, in row order.
  void GetCheckedMerchs(CArray<CMerch*>& aMerchs) const;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void OnTypeBox(int iType);
  void OnCheckAll(BOOL bCheck);
  void OnAddToBlock();
  void OnChangeMark();
  // Runs one command of the change menu on the ticked rows.
  void ApplyMarkCommand(UINT nCommand);

  // Tests: how a block is chosen for "加入到板块" (default: the add-to-group dialog).
  using ChooseBlockFn = std::function<int(CString& StrBlockName)>;
  void SetChooseBlock(ChooseBlockFn fn) { m_ChooseBlock = std::move(fn); }

private:
  CMerchMarkManager* Store() const;
  CBlockManager* Blocks() const;
  int FindRow(const CMerch* pMerch) const;
  void PutMerch(CMerch* pMerch, const T_MarkData* pMark);
  void RemoveMerch(const CMerch* pMerch);
  void Warn(const CString& StrText, CWnd* pFocus);
  CRect DialogRect(int x, int y, int cx, int cy) const;

  CMerchMarkManager* m_pStore = nullptr;
  CBlockManager* m_pBlocks = nullptr;
  CListCtrl m_List;
  CButton m_TypeBoxes[7];
  CButton m_BtnAddToBlock;
  CButton m_BtnChange;
  CButton m_BtnCheckAll;
  CButton m_BtnCheckNone;
  CButton m_BtnClose;
  ChooseBlockFn m_ChooseBlock;
};
