#pragma once
// CDlgF10: the F10 company-information window ("F10 资料", dialog 456) of one merchandise. A header of boxes (the
// merchandise's name and code, its previous and next merchandise, its F10 categories, "更多..." for the
// categories that do not fit) over a read-only text area with the text of the chosen category. It asks the
// news server through CViewData::RequestNews (CMmiNewsReqF10: InfoIndex 2 and Count 100 for the category list,
// a category's id and Count 100000 for its text); the answers come back through the hub (IHubF10Window) and
// are read by CF10TextParser.
//
// The window belongs to a view (the active business view when F10 opens it) and follows its merchandise and
// that of the view's group; Esc, Return, F10, the close button, the frame's 35167 and the view's destruction
// close it (posted WM_CLOSE), and the object deletes itself once its window is gone. A double click on its
// caption fits it over the main frame's page area, and it stays fitted after the frame's moves and resizes.
// While it is active it owns the keyboard wizard (mode 6): typed characters go to the frame's code box, and
// the wizard's choice (message 1280) switches the window's merchandise.
//
// Requests and answers:
// - An answer is taken only when its head (market, code, InfoIndex) is that of the last request sent; any
//   other (a category text arriving after a switch of merchandise) is dropped. The request-ready flag is set
//   by every answer.
// - While a request waits for its answer nothing more is asked for the merchandise shown (neither the list
//   nor a category), until an answer, a news-server notice or a switch to another merchandise.
// - The hub holds one registration; a window leaving clears it only when it is its own.
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "controls/KeyRoutingScope.h"
#include "controls/AutoRichEditCtrl.h"
#include "controls/DialogEx.h"
#include "hub/ViewData.h"
#include "platform/gui/Font.h"
#include "ui/F10TextParser.h"

class CIoViewBase;
class CMerch;

// Where the header's boxes go for a client rectangle, a box size W x H and N categories.
struct T_F10HeaderLayout
{
  CRect m_rcName, m_rcCode, m_rcPrev, m_rcNext;
  CRect m_rcMore{-1, -1, -1, -1};
  bool m_bMore = false;
  int m_iFirstHidden = -1;       // the first category behind "更多..." (-1: none)
  std::vector<CRect> m_aBoxes;   // one per category; (-1, -1, -1, -1) for a category not drawn
  int m_iTextTop = 0;            // the text area starts here
};

class CDlgF10 : public CDialogEx, public IHubF10Window
{
public:
  enum
  {
    IDD = 456,
    IDC_TEXT = 1161,
    IDR_MORE_MENU = 458,
    KCmdCategoryFirst = 34900,
    KCmdCategoryLast = 35000,
    KCategoryList = 2,
    KListCount = 100,
    KContentCount = 100000,
    KMargin = 3,
    KMinTrackSize = 300,
    KMsgKeyboardWizard = 0x500,  // 1280: a heap CHotKey in wParam, deleted here
  };
  static constexpr COLORREF KClrBack = RGB(0, 0, 0);
  static constexpr COLORREF KClrOutline = RGB(192, 0, 0);
  static constexpr COLORREF KClrBoxText = RGB(192, 192, 192);
  static constexpr COLORREF KClrCurrent = RGB(84, 255, 255);
  static constexpr COLORREF KClrText = RGB(192, 192, 0);

  // Registers with the view's hub (or the document's) as its F10 window.
  CDlgF10(CIoViewBase* pView, CMerch* pMerch, CWnd* pParent);
  ~CDlgF10() override;

  // Makes and shows the modeless window; the object deletes itself after its window is gone (also when this
  // fails: the caller never deletes it).
  static CDlgF10* Open(CIoViewBase* pView, CMerch* pMerch, CWnd* pParent, BOOL bFit);

  // ---- IHubF10Window ----
  void OnF10Answer(const CMmiNewsBase* pAnswer) override;
  void OnNewsServerConnected(long lCommId) override;
  void OnNewsServerDisconnected(long lCommId) override;
  void SelectMerch(CMerch* pMerch, int iForce) override;
  IHubView* GetF10HubView() override;
  void OnF10ViewGone() override;

  // Keeps the window over the main frame's page area while the fit flag is set.
  void FitToMainFrame();
  void SetFit(BOOL bFit) { m_bFit = bFit; }
  CIoViewBase* GetIoView() const { return m_pView; }

  // Sends a request; false (nothing sent) when it is refused.
  bool RequestF10(CMerch* pMerch, int iCategory);
  void SelectCategory(int iCategory);
  void DrawPanel();

  static T_F10HeaderLayout LayoutHeader(const CRect& rcClient, int W, int H, int N);

  // ---- state for the owner and tests ----
  CMerch* GetMerch() const { return m_pMerch; }
  int GetCurrentCategory() const { return m_iCurrentCategory; }
  BOOL IsRequestReady() const { return m_iRequestReady; }
  BOOL IsDisconnected() const { return m_bDisconnected; }
  BOOL IsFit() const { return m_bFit; }
  const CArray<T_NewsNode, T_NewsNode&>& GetCategories() const { return m_aCategories; }
  const T_NewsNode& GetContent() const { return m_Content; }
  const T_NewsHead& GetHead() const { return m_Head; }
  const T_F10HeaderLayout& GetLayout() const { return m_Layout; }
  CAutoRichEditCtrl& GetTextArea() { return m_TextArea; }
  // The "更多..." menu's items (command, text, checked) as the last click on the box built it.
  struct T_MoreItem
  {
    UINT m_nCmd;
    CString m_StrText;
    bool m_bChecked;
  };
  std::vector<T_MoreItem> BuildMoreItems() const;
  // A left click at a client point (what WM_LBUTTONUP does).
  void ClickAt(CPoint pt);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  BOOL OnInitDialog() override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnSize(UINT nType, int cx, int cy) override;
  void OnCancel() override;
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

private:
  LRESULT OnCloseMessage(WPARAM, LPARAM);
  LRESULT OnKeyboardWizardResult(WPARAM wParam, LPARAM);
  LRESULT OnActivateMessage(WPARAM wParam, LPARAM);
  LRESULT OnMinMaxInfo(WPARAM, LPARAM lParam);
  void ShowMoreMenu();
  void Unregister();
  void GetNeighbourMerchs(CMerch*& pPrev, CMerch*& pNext) const;
  CSize MeasureBox(CDC& dc) const;

  CViewData* m_pViewData = nullptr;  // not owned
  CMerch* m_pMerch = nullptr;        // into the hub's model
  CIoViewBase* m_pView = nullptr;    // not owned; cleared when its window goes
  int m_iRequestReady = 1;
  int m_iCurrentCategory = -1;
  // The request waited for: its merchandise key and when it was sent (tick clock).
  int m_iPendingMarket = 0;
  CString m_StrPendingCode;
  BOOL m_bFit = FALSE;
  BOOL m_bDisconnected = FALSE;
  T_NewsNode m_MoreRecord;
  T_NewsHead m_Head;
  T_NewsNode m_Content;
  CArray<T_NewsNode, T_NewsNode&> m_aCategories;
  T_F10HeaderLayout m_Layout;
  CF10TextParser m_Parser;
  CAutoRichEditCtrl m_TextArea;
  CFont m_TextFont;
  std::unique_ptr<CKeyRoutingScope> m_pKeyRouting;
  bool m_bRegistered = false;
};
