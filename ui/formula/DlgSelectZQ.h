#pragma once
// CDlgSelectZQ: "可用周期", the K-line cycles a formula may be used with. The caller sets m_dwFlags (a
// formula's flag word) before DoModal and reads it after IDOK: the cycle bits of the boxes checked, the
// hidden time-sharing and tick boxes included (they come back as they were given). The main-chart and
// sub-chart bits are neither shown nor returned. Tests answer it through SetAnswerHook.
//
// Runs on the UI thread.

#include <cstdint>
#include <functional>

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"

class CDlgSelectZQ : public CDialogEx
{
public:
  enum { IDD = 131, IDC_SELECT_ALL = 1129, IDC_SELECT_NONE = 1130, IDC_GROUP = 1645 };
  static constexpr int kBoxCount = 14;
  // The boxes: id, text, bit, position (dialog units), visible.
  struct T_Box
  {
    UINT id;
    const wchar_t* text;
    uint32_t bit;
    int x, y;
    bool visible;
  };
  static const T_Box kBoxes[kBoxCount];

  explicit CDlgSelectZQ(CWnd* pParent = nullptr);
  ~CDlgSelectZQ() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  typedef std::function<INT_PTR(CDlgSelectZQ&)> AnswerHook;
  static void SetAnswerHook(AnswerHook hook);

  uint32_t m_dwFlags = 0;
  int m_nChecks[kBoxCount] = {};  // per box of kBoxes

private:
  void SetVisibleBoxes(int value);

  CButton m_aBoxes[kBoxCount];
  CButton m_group, m_btnAll, m_btnNone, m_btnOK, m_btnCancel;
};
