#pragma once
// CDlgBrokerWatch "经济席位监察" (dialog 307): a modeless window for watching broker seats. It lays out and titles
// its two grids, the broker numbers on the left ("经纪") and the buy and sell queues on the right ("买盘信息(10)",
// "卖盘信息(20)"), and requests nothing: the number field, the broker list and the buttons "名称" and "号码"
// have no data behind them in this program. The main frame makes at most one (command 33532) and keeps a
// pointer to it; closing the window (its close box, Escape or Enter) tells the frame through the release
// callback and the object deletes itself after its window is gone.
//
// Runs on the UI thread.

#include <functional>

#include "controls/DialogEx.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Static.h"

class CDlgBrokerWatch : public CDialogEx
{
public:
  enum
  {
    IDD = 307,
    IDC_BROKER_NUMBER_LABEL = 1530,
    IDC_BROKER_NUMBER = 1212,
    IDC_BROKER_LIST = 1211,
    IDC_BY_NAME = 1129,
    IDC_BY_NUMBER = 1130,
    IDC_GRID_FRAME = 1213,
    IDC_BROKER_VERT = 20203,
    IDC_QUEUE_BAR = 20204,
    IDC_BROKER_GRID = 443216,
    IDC_QUEUE_GRID = 443217,
  };
  // The grids' cells: black, grey text, centred on one line without prefix characters.
  static constexpr COLORREF KCellBack = RGB(0, 0, 0);
  static constexpr COLORREF KCellText = RGB(160, 160, 160);
  static constexpr UINT KCellFormat = 0x825;
  static constexpr COLORREF KTitleText = RGB(255, 255, 100);
  static constexpr int KTitleRowHeight = 40;
  static constexpr int KGridSplitX = 100;  // the broker grid ends here, the queue grid starts one pixel right

  // release: called once when the window goes, so the frame lets go of its pointer.
  explicit CDlgBrokerWatch(std::function<void(const CDlgBrokerWatch*)> release = {});
  ~CDlgBrokerWatch() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnClose() override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CGridCtrlSys& GetBrokerGrid() { return m_GridBroker; }
  CGridCtrlSys& GetQueueGrid() { return m_GridQueue; }
  // Group box 1213 in the window's client coordinates.
  CRect GetGridFrameRect() const;

private:
  void SetTitleCells();

  std::function<void(const CDlgBrokerWatch*)> m_Release;
  CGridCtrlSys m_GridBroker;
  CGridCtrlSys m_GridQueue;
  CImageList m_ImageList;  // not used
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CStatic m_LabelNumber;
  CEdit m_EditNumber;
  CComboBox m_ComboBroker;
  CButton m_ByName;
  CButton m_ByNumber;
  CStatic m_Dashes;
  CButton m_GridFrame;
};
