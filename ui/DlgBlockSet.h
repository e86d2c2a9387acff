#pragma once
// CDlgBlockSet "设置板块信息": the name, hot key, column set and colour of a user group, for the group
// dialogs, which store the result themselves. The hot key follows the name's pinyin initials as the name is
// typed; "显示颜色:" cleared means no colour (0xFF000000). OK checks, in order: name and hot key present,
// at most 20 characters, not a market's name (any case), not another group's name (edit mode keeps its own).
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "controls/StaticSetColor.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Static.h"

class CBlockManager;
class CMerchManager;

class CDlgBlockSet : public CDialogEx
{
public:
  enum
  {
    IDD = 171,
    IDC_BLOCK_NAME = 1097,
    IDC_BLOCK_HOTKEY = 1103,
    IDC_BLOCK_COLOR = 1092,
    IDC_BLOCK_HEAD = 1262,
    IDC_SHOW_COLOR = 1263,
  };

  explicit CDlgBlockSet(CWnd* pParent = nullptr);
  ~CDlgBlockSet() override;

  void SetColor(int iColor) { m_iColor = iColor; }
  int GetColor() const { return m_iColor; }
  void SetHead(int iHead) { m_iHead = iHead; }
  int GetHead() const { return m_iHead; }
  // 0 a new group, 1 a change of an existing one.
  void SetEditMode(int iMode) { m_iEditMode = iMode; }
  // Where market names and groups are looked up (the document's model and the process's store when unset).
  void SetMerchModel(const CMerchManager* model) { m_pModel = model; }
  void SetBlockManager(CBlockManager* store) { m_pStore = store; }

  CString m_StrName;
  CString m_StrHotKey;

  CEdit& GetNameEdit() { return m_EditName; }
  CEdit& GetHotKeyEdit() { return m_EditHotKey; }
  CButton& GetShowColorCheck() { return m_CheckColor; }
  CStaticSetColor& GetColorBox() { return m_ColorBox; }
  CComboBox& GetHeadCombo() { return m_ComboHead; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  CRect DialogRect(int x, int y, int cx, int cy) const;
  void Warn(const CString& text, UINT type = MB_ICONWARNING);

  CString m_StrOpeningName;
  int m_iColor = (int)0xFF000000;
  int m_iHead = 14;
  int m_iEditMode = 1;
  const CMerchManager* m_pModel = nullptr;
  CBlockManager* m_pStore = nullptr;
  CStatic m_LabelName;
  CStatic m_LabelHotKey;
  CStatic m_LabelHead;
  CEdit m_EditName;
  CEdit m_EditHotKey;
  CComboBox m_ComboHead;
  CButton m_CheckColor;
  CStaticSetColor m_ColorBox;
  CButton m_Ok;
  CButton m_Cancel;
  bool m_bFilling = false;
};
