/*
 * Puts GDI-style printing on top of QPrinter. A print dialog, the defaults or a preview sets up a
 * job holding the printer, and MakePrinterDC wraps it in a DC that shares its ownership. The
 * caller then runs StartDoc, a StartPage and EndPage pair for each page, and EndDoc or AbortDoc;
 * the job's flags reject calls out of that order with SP_ERROR. A process-wide output path, when
 * set, sends the jobs made here to a PDF file and skips the dialogs.
 */
#include "platform/gui/PrintDialog.h"

#include <QFile>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <mutex>
#include <string>

#include "platform/gui/DCImpl.h"
#include "platform/gui/Wnd.h"

namespace {

// Guards the path below. OutputFile() returns a copy, so callers can go on using it after the lock
// is released.
std::mutex g_outputMutex;
std::wstring g_outputFile;

std::wstring OutputFile()
{
  std::lock_guard<std::mutex> lock(g_outputMutex);
  return g_outputFile;
}

// Printers print at 600 dots per inch; PDF files are laid out in the same units.
constexpr int kPrinterResolution = 600;

}  // namespace

namespace platform {

void SetPrintOutputFile(const wchar_t* path)
{
  std::lock_guard<std::mutex> lock(g_outputMutex);
  g_outputFile = path ? path : L"";
}

// A printer DC's job: the printer, and whether its document and page are open.
class PrintJob
{
public:
  QPrinter printer{QPrinter::HighResolution};
  // A page is open only while its document is: StartPage requires docOpen, and EndPrintJob clears
  // both. The page count covers the current document, as StartDoc resets it.
  bool docOpen = false;
  bool pageOpen = false;
  int pages = 0;
  int id = 0;
};

bool PrintJobPainting(const PrintJob* job) { return job && job->docOpen; }

QRect PrintJobPageRect(const PrintJob* job)
{
  if (!job) return QRect();
  const QRect page = job->printer.pageLayout().paintRectPixels(job->printer.resolution());
  // Moved to the origin, as drawing coordinates start at the corner of the printable area;
  // PHYSICALOFFSETX and PHYSICALOFFSETY report where that corner lies on the paper.
  return QRect(0, 0, page.width(), page.height());
}

// Expects the painter to have ended already, since only then is a PDF file complete and ready to
// be removed. A job whose document is not open is left alone, so a second call does nothing.
void EndPrintJob(PrintJob* job, bool completed)
{
  if (!job || !job->docOpen) return;
  job->docOpen = false;
  job->pageOpen = false;
  if (!completed) {
    // Qt cannot abort a PDF file half-way: it is finished and then removed.
    if (job->printer.outputFormat() == QPrinter::PdfFormat && !job->printer.outputFileName().isEmpty())
      QFile::remove(job->printer.outputFileName());
  }
}

int PrinterDeviceCaps(const PrintJob* job, int nIndex)
{
  if (!job) return 0;
  const QPrinter& printer = job->printer;
  const int dpi = printer.resolution();
  const QPageLayout layout = printer.pageLayout();
  const QRect paint = layout.paintRectPixels(dpi);
  const QRect paper = layout.fullRectPixels(dpi);
  switch (nIndex) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case HORZRES: return paint.width();
    case VERTRES: return paint.height();
    // Dots to millimetres: a printable width of 4800 dots at 600 dpi is 8 inches, 203.2 mm,
    // reported as 203.
    case HORZSIZE: return (int)std::lround(paint.width() * 25.4 / dpi);
    case VERTSIZE: return (int)std::lround(paint.height() * 25.4 / dpi);
    case PHYSICALWIDTH: return paper.width();
    case PHYSICALHEIGHT: return paper.height();
    case PHYSICALOFFSETX: return paint.left() - paper.left();
    case PHYSICALOFFSETY: return paint.top() - paper.top();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP;
    default: return 0;
  }
}

}  // namespace platform

// CDC's printing calls -------------------------------------------------------------------------------

int CDC::StartDoc(LPDOCINFO lpDocInfo)
{
  Impl& d = *m_impl;
  platform::PrintJob* job = d.printJob.get();
  if (d.kind != Impl::Kind::Printer || !job || job->docOpen) return SP_ERROR;
  if (lpDocInfo && lpDocInfo->lpszDocName) job->printer.setDocName(QString::fromWCharArray(lpDocInfo->lpszDocName));
  // A file named by the caller replaces the destination chosen earlier, and the output becomes
  // PDF.
  if (lpDocInfo && lpDocInfo->lpszOutput && *lpDocInfo->lpszOutput) {
    job->printer.setOutputFormat(QPrinter::PdfFormat);
    job->printer.setOutputFileName(QString::fromWCharArray(lpDocInfo->lpszOutput));
  }
  // Raised before the painter is requested, so PrintJobPainting already answers true during that
  // call; lowered again if no painter comes.
  job->docOpen = true;
  job->pages = 0;
  // The document starts with the painter.
  if (!d.Painter()) {
    job->docOpen = false;
    return SP_ERROR;
  }
  static int nextId = 0;
  job->id = ++nextId;
  return job->id;
}

int CDC::StartDoc(LPCTSTR lpszDocName)
{
  DOCINFO info;
  info.lpszDocName = lpszDocName;
  return StartDoc(&info);
}

int CDC::StartPage()
{
  Impl& d = *m_impl;
  platform::PrintJob* job = d.printJob.get();
  if (!job || !job->docOpen || job->pageOpen) return SP_ERROR;
  // Starting the painter already provides the first page, so three StartPage calls make two page
  // breaks. On failure the count and flag stay as they were.
  if (job->pages > 0 && !job->printer.newPage()) return SP_ERROR;
  ++job->pages;
  job->pageOpen = true;
  // Every page starts with the DC's state applied afresh.
  d.stateDirty = true;
  return 1;
}

int CDC::EndPage()
{
  platform::PrintJob* job = m_impl->printJob.get();
  if (!job || !job->pageOpen) return SP_ERROR;
  // Sends no page break; the next StartPage does, so the last page is not followed by a blank one.
  job->pageOpen = false;
  return 1;
}

int CDC::EndDoc()
{
  Impl& d = *m_impl;
  platform::PrintJob* job = d.printJob.get();
  if (!job || !job->docOpen) return SP_ERROR;
  // Ending the painter writes the document.
  d.Release();
  platform::EndPrintJob(job, true);
  return 1;
}

int CDC::AbortDoc()
{
  Impl& d = *m_impl;
  platform::PrintJob* job = d.printJob.get();
  if (!job || !job->docOpen) return SP_ERROR;
  // The painter has to end before the job is closed, because closing an aborted PDF job deletes
  // the file that ending the painter completes.
  d.Release();
  platform::EndPrintJob(job, false);
  return 1;
}

BOOL DeleteDC(HDC hdc)
{
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc) return FALSE;
  delete dc;
  return TRUE;
}

// CPrintDialog ---------------------------------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
  m_pd.Flags = dwFlags | PD_RETURNDC | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
}

CPrintDialog::~CPrintDialog() = default;

void CPrintDialog::MakeDC(bool fromDialog)
{
  // The old DC goes first, so a cancelled dialog leaves the handle null, which DoModal reports as
  // IDCANCEL.
  m_dc.reset();
  m_pd.hDC = nullptr;
  auto job = std::make_shared<platform::PrintJob>();
  QPrinter& printer = job->printer;
  printer.setResolution(kPrinterResolution);
  printer.setPageOrientation(m_orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
  const std::wstring output = OutputFile();
  // The process-wide path wins over both the dialog and the default printer; with it set, DoModal
  // returns IDOK without showing anything.
  if (!output.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdWString(output));
  } else if (!fromDialog) {
    // Without a dialog: the default printer, else a PDF in the current folder, so nothing is lost.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
      printer.setPrinterName(info.printerName());
    } else {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QStringLiteral("print.pdf"));
    }
  }
  if (fromDialog && output.empty()) {
    // The dialog edits this job's printer directly, so the user's choices need no copying back,
    // apart from the number of copies.
    QPrintDialog dialog(&printer, m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr);
    if (m_pd.Flags & PD_NOSELECTION) dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (m_pd.Flags & PD_NOPAGENUMS) dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (m_pd.Flags & PD_HIDEPRINTTOFILE) dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return;
    m_pd.nCopies = (WORD)std::max(1, printer.copyCount());
  }
  m_dc = MakePrinterDC(job);
  m_pd.hDC = m_dc->m_hDC;
}

// The DC holds a share of the job because its device pointer points at the printer inside it. Its
// handle is the address of the CDC itself, so it is valid only as long as that object. No document
// is open yet; the caller must begin with StartDoc.
std::unique_ptr<CDC> CPrintDialog::MakePrinterDC(const std::shared_ptr<platform::PrintJob>& job)
{
  auto dc = std::make_unique<CDC>();
  CDC::Impl& d = *dc->m_impl;
  d.kind = CDC::Impl::Kind::Printer;
  d.printJob = job;
  d.device = &job->printer;
  d.ratio = 1.0;
  d.stateDirty = true;
  d.clipBoxDirty = true;
  dc->m_hDC = reinterpret_cast<HDC>(dc.get());
  return dc;
}

BOOL CPrintDialog::RunPrintPreview(CWnd* pParentWnd, const std::function<void(CDC* pDC)>& print)
{
  auto job = std::make_shared<platform::PrintJob>();
  job->printer.setResolution(kPrinterResolution);
  bool drawn = false;
  // Each run gets a new DC on the same job, destroyed when the run ends, so the callback must not
  // keep the pointer. The callback must also make the StartDoc to EndDoc calls itself, as nothing
  // here does.
  auto draw = [&] {
    std::unique_ptr<CDC> dc = MakePrinterDC(job);
    print(dc.get());
    drawn = true;
  };
  const std::wstring output = OutputFile();
  if (!output.empty())
  {
    job->printer.setOutputFormat(QPrinter::PdfFormat);
    job->printer.setOutputFileName(QString::fromStdWString(output));
    draw();
    return drawn ? TRUE : FALSE;
  }
  QPrintPreviewDialog dialog(&job->printer, pParentWnd ? pParentWnd->GetWidget() : nullptr);
  // Qt emits this whenever the preview has to be generated again, for example after a change of
  // page setup, so the callback must be able to run repeatedly. Capturing locals by reference
  // works because exec() blocks until the dialog closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter*) { draw(); });
  dialog.exec();
  // TRUE means the callback ran at least once, not that the user sent anything to a printer.
  return drawn ? TRUE : FALSE;
}

INT_PTR CPrintDialog::DoModal()
{
  MakeDC(true);
  return m_pd.hDC ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
  // Takes the route without a dialog: the process-wide path if set, else the default printer, else
  // a PDF file.
  MakeDC(false);
  return m_pd.hDC != nullptr;
}

// CPrintInfo -----------------------------------------------------------------------------------------

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(FALSE)) {}

CPrintInfo::~CPrintInfo() = default;
