#pragma once
// CAboutDlg: the About box (dialog 100, 311 x 185 dialog units): the application's name in the caption, three
// lines and a copyright line from the system configuration (each translatable), and below them, in a sunken
// frame, the disclaimer: a news text view (CNewsShowView::ShowAboutText) with its title as a red heading and
// its text wrapped below, scrolling when it is long. Without a third line the
// copyright line moves up to the first line, from the left edge of line 1 to the right edge of line 3.
//
// UI thread.

#include "controls/DialogEx.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"

class CNewsShowView;
// The configured texts of the box (defaults: the application's system configuration).
struct T_AboutTexts
{
  CString appName;
  CString str1;
  CString str2;
  CString str3;
  CString copyright;
  CString disclaimerTitle;
  CString disclaimer;
};

class CAboutDlg : public CDialogEx
{
public:
  enum
  {
    IDD = 100,
    IDC_LINE1 = 1396,
    IDC_LINE2 = 1397,
    IDC_LINE3 = 1330,
    IDC_COPYRIGHT = 1433,
    IDC_DISCLAIMER_FRAME = 1704,
  };

  explicit CAboutDlg(CWnd* pParent = nullptr);

  void SetAppName(const CString& name) { m_Texts.appName = name; }
  void SetTexts(const T_AboutTexts& texts) { m_Texts = texts; }

  // What OnInitDialog computed.
  const CString& GetCaption() const { return m_strCaption; }
  const CString& GetLine1() const { return m_strLine1; }
  const CString& GetLine2() const { return m_strLine2; }
  const CString& GetLine3() const { return m_strLine3; }
  const CString& GetCopyright() const { return m_strCopyright; }
  BOOL IsLine3Shown() const { return m_bLine3Shown; }
  // Rectangles in client pixels.
  const CRect& GetCopyrightRect() const { return m_rcCopyright; }
  const CRect& GetDisclaimerRect() const { return m_rcDisclaimer; }
  // The disclaimer's view (null before OnInitDialog and after the window went).
  CNewsShowView* GetDisclaimerView() const { return m_pDisclaimerView; }

  BOOL OnInitDialog() override;
  // Escape closes the box wherever the focus is (the disclaimer view would keep the key).
  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  void OnPaint(CDC* pDC) override;
  void OnDestroy() override;

private:
  // Dialog units to client pixels (the box's 9-point font).
  static CRect DluRect(int x, int y, int cx, int cy);
  CRect DisclaimerFrame() const;

  T_AboutTexts m_Texts;
  CString m_strCaption;
  CString m_strLine1;
  CString m_strLine2;
  CString m_strLine3;
  CString m_strCopyright;
  CString m_strDisclaimerTitle;
  CString m_strDisclaimer;
  BOOL m_bLine3Shown = TRUE;
  CRect m_rcLine1;
  CRect m_rcLine2;
  CRect m_rcLine3;
  CRect m_rcCopyright;
  CRect m_rcDisclaimer;
  CNewsShowView* m_pDisclaimerView = nullptr;
};
