#pragma once
// Printing through Qt's print support: CPrintDialog gives a printer DC (a CDC on the heap, owned by the
// dialog) that prints the pages drawn between StartDoc and EndDoc; CPrintInfo carries a print job's pages
// and drawing rectangle between the print steps of a window.
//
// The printer is the system's default one, or the one the user picks in Qt's print dialog. Where the
// output goes can be fixed for the process (SetPrintOutputFile: every job becomes that PDF file and no
// dialog is shown; the tests print so) or per job (DOCINFO::lpszOutput).
//
// Runs on the UI thread.

#include <functional>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/DC.h"

class CWnd;
namespace platform {
class PrintJob;
}

// Flags of the print dialog.
#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_RETURNDC 0x00000100
#define PD_RETURNDEFAULT 0x00000400
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_HIDEPRINTTOFILE 0x00100000

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

struct PRINTDLG
{
  DWORD Flags = 0;
  HDC hDC = nullptr;
  WORD nFromPage = 1;
  WORD nToPage = 0xFFFF;
  WORD nMinPage = 1;
  WORD nMaxPage = 0xFFFF;
  WORD nCopies = 1;
};

class CPrintDialog
{
public:
  explicit CPrintDialog(BOOL bPrintSetupOnly,
                        DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                        CWnd* pParentWnd = nullptr);
  CPrintDialog(const CPrintDialog&) = delete;
  CPrintDialog& operator=(const CPrintDialog&) = delete;
  // Deletes the printer DC the dialog made.
  virtual ~CPrintDialog();

  // Shows Qt's print dialog for the default printer: IDOK with a printer DC in m_pd.hDC, or IDCANCEL.
  virtual INT_PTR DoModal();
  // The default printer's DC without a dialog; FALSE when there is no printer.
  BOOL GetDefaults();
  HDC GetPrinterDC() const { return m_pd.hDC; }
  // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE for the DC made next.
  void SetOrientation(int orientation) { m_orientation = orientation; }
  int GetCopies() const { return m_pd.nCopies; }
  BOOL PrintAll() const { return (m_pd.Flags & (PD_SELECTION | PD_PAGENUMS)) == 0; }
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }

  PRINTDLG m_pd;

  // Print preview of one document drawn by the callback on a printer DC (its StartDoc/EndDoc are the
  // callback's): Qt's preview window over the default printer, or, while the process has a print file
  // (SetPrintOutputFile), that document written to the file without a window. FALSE when nothing was drawn.
  static BOOL RunPrintPreview(CWnd* pParentWnd, const std::function<void(CDC* pDC)>& print);

private:
  void MakeDC(bool fromDialog);
  // A printer DC over a job's printer.
  static std::unique_ptr<CDC> MakePrinterDC(const std::shared_ptr<platform::PrintJob>& job);

  CWnd* m_pParentWnd = nullptr;
  int m_orientation = DMORIENT_PORTRAIT;
  std::unique_ptr<CDC> m_dc;
};

// A print job's state passed to the print steps (OnBeginPrinting, OnPrint, OnEndPrinting).
struct CPrintInfo
{
  CPrintInfo();
  ~CPrintInfo();

  void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
  void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
  UINT GetMinPage() const { return m_nMinPage; }
  UINT GetMaxPage() const { return m_nMaxPage; }
  UINT GetFromPage() const { return m_nMinPage; }
  UINT GetToPage() const { return m_nMaxPage; }

  std::unique_ptr<CPrintDialog> m_pPD;
  BOOL m_bPreview = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  LPVOID m_lpUserData = nullptr;
  CRect m_rectDraw;
  CString m_strPageDesc;

private:
  UINT m_nMinPage = 1;
  UINT m_nMaxPage = 0xFFFF;
};

namespace platform {

// Makes every print job of the process write this PDF file without asking (nullptr or "" restores the
// printer and its dialog).
void SetPrintOutputFile(const wchar_t* path);

}  // namespace platform
