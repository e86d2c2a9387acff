#pragma once
// CDlgNews: the pop-up that shows one news article (dialog 648, 437 x 273 dialog units): a CNewsShowView
// over the whole client area with the title, the time and the content laid out on a white page, followed
// by the disclaimer. The title is the caption. The caller sets the texts and runs the dialog modally; the
// view has the keyboard focus 100 ms after the dialog opens (timer 10001), so the wheel scrolls it at once.
// The resource's OK button 1, static 1700 and edit 1701 (which holds the content) stay hidden.
//
// UI thread.

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CNewsShowView;

class CDlgNews : public CDialogEx
{
public:
  enum
  {
    IDD = 648,
    IDC_NEWS_STATIC = 1700,
    IDC_NEWS_EDIT = 1701,
    KFocusTimer = 10001,
  };

  explicit CDlgNews(CWnd* pParent = nullptr);
  ~CDlgNews() override;

  void SetNewsTitle(const CString& title) { m_strTitle = title; }
  void SetNewsTime(const CString& time) { m_strTime = time; }
  void SetNewsContent(const CString& content) { m_strContent = content; }
  const CString& GetNewsTitle() const { return m_strTitle; }
  const CString& GetNewsTime() const { return m_strTime; }
  const CString& GetNewsContent() const { return m_strContent; }

  // The hosted view (null before OnInitDialog and after the window went).
  CNewsShowView* GetShowView() const { return m_pView; }
  UINT_PTR GetFocusTimer() const { return m_nFocusTimer; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

protected:
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnPaint(CDC* pDC) override;
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;

private:
  CString m_strTitle;
  CString m_strTime;
  CString m_strContent;
  CNewsShowView* m_pView = nullptr;
  UINT_PTR m_nFocusTimer = 0;
  CButton m_ok;
  CEdit m_edit;
  CStatic m_static;
};
