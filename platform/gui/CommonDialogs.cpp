/*
 * Runs the colour and file dialogs on Qt's own widgets, or lets a hook answer in their place when
 * one is set. For a file dialog, DoModal settles the start folder, turns the filter string into
 * Qt's form and stores the answer in m_paths, which the path getters and the POSITION walk read
 * afterwards. The hooks and the last chosen folder are shared state of the program, so a choice
 * made in one file dialog can move the starting point of a later one.
 */
#include "platform/gui/CommonDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/gui/QtBridge.h"

// CColorDialog -----------------------------------------------------------------------------------------

namespace {
platform::ColorDialogHook g_colorDialogHook;  // UI thread only
}  // namespace

void platform::SetColorDialogHook(ColorDialogHook hook) { g_colorDialogHook = std::move(hook); }

namespace {
platform::FileDialogHook g_fileDialogHook;  // UI thread only
CString g_lastChosenFolder;  // UI thread only: of the last file chosen in a dialog without a folder of its own
}  // namespace

void platform::SetFileDialogHook(FileDialogHook hook) { g_fileDialogHook = std::move(hook); }

void platform::ForgetLastFileDialogFolder() { g_lastChosenFolder.Empty(); }

CString platform::UserDocumentsFolder()
{
  // Qt may name a location that was never created on disk, hence the separate exists() test.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return platform::FromQString(documents);
  return platform::FromQString(QDir::homePath());
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
  m_cc.rgbResult = clrInit;
  m_cc.Flags = dwFlags;
}

INT_PTR CColorDialog::DoModal()
{
  // The hook gets m_cc itself, so a colour it writes there is what GetColor returns afterwards.
  if (g_colorDialogHook) return g_colorDialogHook(m_cc);
  QWidget* parent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
  QColorDialog dialog(platform::ToQColor(m_cc.rgbResult), parent);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QStringLiteral("颜色"));
  // Qt keeps custom colours per program, not per dialog, so the caller's 16 are loaded before the
  // dialog runs.
  if (m_cc.lpCustColors)
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, platform::ToQColor(m_cc.lpCustColors[i]));
  const int result = dialog.exec();
  // Custom colours are copied back before the result is tested: edits to them survive a cancel,
  // while rgbResult changes only on acceptance.
  if (m_cc.lpCustColors)
    for (int i = 0; i < 16; ++i) m_cc.lpCustColors[i] = platform::FromQRgb(QColorDialog::customColor(i).rgb());
  if (result != QDialog::Accepted) return IDCANCEL;
  m_cc.rgbResult = platform::FromQRgb(dialog.currentColor().rgb());
  return IDOK;
}

// CFileDialog ------------------------------------------------------------------------------------------

namespace {

// "Text (*.txt)|*.txt|All (*.*)|*.*||" -> "Text (*.txt);;All (*)": Qt shows the patterns of each pair.
QStringList QtFilters(const CString& filter)
{
  QStringList out;
  const QStringList parts = platform::ToQString(filter).split(QLatin1Char('|'));
  // The closing "||" yields empty parts at the end. The example above splits into six, so the
  // pairs at 0 and 2 are used and the empty name at 4 ends the loop.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    // Qt separates the patterns inside the parentheses by spaces: "*.xls;*.xlsx" becomes "*.xls
    // *.xlsx".
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
    QString name = parts[i];
    const int open = (int)name.indexOf(QLatin1Char('('));
    if (open >= 0) name = name.left(open).trimmed();
    // The two-argument arg() fills both places in one pass, so a "%2" inside a filter name is left
    // alone.
    out << QStringLiteral("%1 (%2)").arg(name, patterns);
  }
  return out;
}

// The file patterns of a filter ("*.xlsx", "*.*"), every pair's.
QStringList FilterPatterns(const CString& filter)
{
  QStringList out;
  const QStringList parts = platform::ToQString(filter).split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    // "*.*" becomes "*" because the QDir wildcard would otherwise demand a dot and miss names
    // without an extension.
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      out << (pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
  }
  return out;
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpen(bOpenFileDialog), m_strDefExt(lpszDefExt ? lpszDefExt : L""), m_strFileName(lpszFileName ? lpszFileName : L""),
      m_strFilter(lpszFilter ? lpszFilter : L""), m_pParentWnd(pParentWnd)
{
  m_ofn.Flags = dwFlags;
}

// Any suffix counts as an extension: with default "txt", "report" becomes "report.txt" but
// "report.v2" stays as it is. The default may be given with or without its leading dot.
CString CFileDialog::WithDefaultExt(const CString& path) const
{
  if (m_strDefExt.IsEmpty() || !QFileInfo(platform::ToQString(path)).suffix().isEmpty()) return path;
  CString ext = m_strDefExt;
  if (ext[0] == L'.') ext = ext.Mid(1);
  return path + L"." + ext;
}

CString CFileDialog::GetStartFolder() const
{
  if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir) return m_ofn.lpstrInitialDir;
  // A remembered folder that has since been deleted is passed over, not forgotten; it counts again
  // if it reappears.
  if (!g_lastChosenFolder.IsEmpty() && QDir(platform::ToQString(g_lastChosenFolder)).exists()) return g_lastChosenFolder;
  const QStringList patterns = FilterPatterns(m_strFilter);
  // Without the first test an empty filter would list every file, and the current folder would win
  // whenever it held one.
  if (!patterns.isEmpty() && !QDir::current().entryList(patterns, QDir::Files).isEmpty())
    return platform::FromQString(QDir::currentPath());
  return platform::UserDocumentsFolder();
}

void CFileDialog::RememberChosenFolder() const
{
  // Reads m_paths, so it must run after the new choice is stored. A dialog with its own initial
  // folder leaves the shared one untouched.
  if ((m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir) || m_paths.empty()) return;
  const QString folder = QFileInfo(platform::ToQString(m_paths.front())).absolutePath();
  if (!folder.isEmpty()) g_lastChosenFolder = platform::FromQString(folder);
}

INT_PTR CFileDialog::DoModal()
{
  if (g_fileDialogHook) {
    platform::FileDialogRequest request;
    request.open = m_bOpen != FALSE;
    request.defExt = m_strDefExt;
    request.fileName = m_strFileName;
    request.filter = m_strFilter;
    request.initialDir = m_ofn.lpstrInitialDir ? CString(m_ofn.lpstrInitialDir) : CString();
    request.startDir = GetStartFolder();
    request.flags = m_ofn.Flags;
    std::vector<CString> paths;
    const INT_PTR answer = g_fileDialogHook(request, paths);
    // An IDOK without paths counts as a cancel. Returning here leaves the files of an earlier
    // choice in m_paths.
    if (answer != IDOK || paths.empty()) return IDCANCEL;
    m_paths.clear();
    for (const CString& path : paths) m_paths.push_back(WithDefaultExt(path));
    RememberChosenFolder();
    return IDOK;
  }
  QWidget* parent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (m_bOpen)
    dialog.setFileMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                       : (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
  else
    dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's option is the negative of the flag: it asks by default, so a missing OFN_OVERWRITEPROMPT
  // has to switch the question off.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
  if (m_ofn.lpstrTitle) dialog.setWindowTitle(platform::ToQString(m_ofn.lpstrTitle));
  else dialog.setWindowTitle(m_bOpen ? QStringLiteral("打开") : QStringLiteral("另存为"));
  dialog.setDirectory(platform::ToQString(GetStartFolder()));
  const QStringList filters = QtFilters(m_strFilter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // nFilterIndex counts from 1: 2 selects filters[1], and 0 or less is raised to 1 and selects
    // the first. value() gives an empty string for an index past the end instead of failing.
    dialog.selectNameFilter(filters.value(std::max(m_ofn.nFilterIndex, 1) - 1));
  }
  if (!m_strDefExt.IsEmpty()) dialog.setDefaultSuffix(platform::ToQString(m_strDefExt).remove(0, m_strDefExt[0] == L'.' ? 1 : 0));
  if (!m_strFileName.IsEmpty()) dialog.selectFile(platform::ToQString(m_strFileName));
  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  m_paths.clear();
  for (const QString& f : dialog.selectedFiles()) m_paths.push_back(WithDefaultExt(platform::FromQString(f)));
  // Stored from 1 again, so reopening the same object starts with the filter the user last picked.
  m_ofn.nFilterIndex = (int)filters.indexOf(dialog.selectedNameFilter()) + 1;
  RememberChosenFolder();
  return m_paths.empty() ? IDCANCEL : IDOK;
}

CString CFileDialog::GetPathName() const { return m_paths.empty() ? CString() : m_paths.front(); }

CString CFileDialog::GetFileName() const
{
  return platform::FromQString(QFileInfo(platform::ToQString(GetPathName())).fileName());
}

// Only the part after the last dot, without the dot: "a.tar.gz" gives "gz", and GetFileTitle gives
// the rest, "a.tar".
CString CFileDialog::GetFileExt() const
{
  return platform::FromQString(QFileInfo(platform::ToQString(GetPathName())).suffix());
}

CString CFileDialog::GetFileTitle() const
{
  return platform::FromQString(QFileInfo(platform::ToQString(GetPathName())).completeBaseName());
}

CString CFileDialog::GetFolderPath() const
{
  return platform::FromQString(QFileInfo(platform::ToQString(GetPathName())).absolutePath());
}

// A POSITION here is the file's index plus 1, not a real pointer, so the first file (1) stays
// distinct from null, which means the end.
POSITION CFileDialog::GetStartPosition() const
{
  return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>((uintptr_t)1);
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
  // With three files pos runs 1, 2, 3, null while i runs 0, 1, 2. A null pos wraps i to a huge
  // value, but the test below returns before it is used as an index.
  const size_t i = (size_t)reinterpret_cast<uintptr_t>(pos) - 1;
  if (!pos || i >= m_paths.size()) {
    pos = nullptr;
    return CString();
  }
  pos = i + 1 < m_paths.size() ? reinterpret_cast<POSITION>((uintptr_t)(i + 2)) : nullptr;
  return m_paths[i];
}
