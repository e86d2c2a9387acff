#pragma once
// The common dialogs over Qt's own: CColorDialog (a colour) and CFileDialog (a file to open or to save),
// both modal. DoModal returns IDOK or IDCANCEL.
//
// CFileDialog filters are written as the class library writes them, "Text (*.txt)|*.txt|All (*.*)|*.*||";
// a default extension is appended to a typed name that has none; OFN_OVERWRITEPROMPT asks before an
// existing file is replaced, OFN_FILEMUSTEXIST takes only existing files, OFN_ALLOWMULTISELECT several.
// A dialog opens in m_ofn.lpstrInitialDir; without one, where the desktop's common dialog opens then
// (GetStartFolder): the folder last chosen in such a dialog of the program, else the current folder when it
// holds a file the filter shows, else the user's documents folder (the home folder when there is none).
//
// Runs on the UI thread.

#include <functional>
#include <vector>

#include "platform/core/String.h"
#include "platform/gui/Wnd.h"

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_ANYCOLOR 0x00000100

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

struct CHOOSECOLOR
{
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;  // 16 custom colours, read and written when given
  DWORD Flags = 0;
};

class CColorDialog
{
public:
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  virtual ~CColorDialog() = default;

  virtual INT_PTR DoModal();
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }

  CHOOSECOLOR m_cc;

private:
  CWnd* m_pParentWnd;
};

namespace platform {

// While set, every CColorDialog::DoModal is answered by the hook (tests): it may change rgbResult and returns
// IDOK or IDCANCEL; nothing is shown. An empty hook shows the dialog again.
typedef std::function<INT_PTR(CHOOSECOLOR&)> ColorDialogHook;
void SetColorDialogHook(ColorDialogHook hook);

}  // namespace platform

struct OPENFILENAME
{
  DWORD Flags = 0;
  LPCTSTR lpstrInitialDir = nullptr;
  LPCTSTR lpstrTitle = nullptr;
  int nFilterIndex = 1;  // the chosen filter, from 1
};


class CFileDialog
{
public:
  CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
              DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
              CWnd* pParentWnd = nullptr);
  virtual ~CFileDialog() = default;

  virtual INT_PTR DoModal();
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  // The folder the dialog opens in.
  CString GetStartFolder() const;
  // Several files (OFN_ALLOWMULTISELECT).
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;

  OPENFILENAME m_ofn;

  // Layer internals: the chosen files as a test or a caller without a desktop sets them.
  void SetResult(const std::vector<CString>& paths) { m_paths = paths; }

private:
  CString WithDefaultExt(const CString& path) const;
  // After a choice in a dialog without a folder of its own: its folder is where the next such dialog opens.
  void RememberChosenFolder() const;

  BOOL m_bOpen;
  CString m_strDefExt;
  CString m_strFileName;
  CString m_strFilter;
  CWnd* m_pParentWnd;
  std::vector<CString> m_paths;
};

namespace platform {

// What a CFileDialog was opened with, for a hook.
struct FileDialogRequest
{
  bool open = true;
  CString defExt;
  CString fileName;
  CString filter;
  CString initialDir;
  CString startDir;  // the folder the dialog opens in (CFileDialog::GetStartFolder)
  DWORD flags = 0;
};

// While set, every CFileDialog::DoModal is answered by the hook (tests): it fills the chosen paths and returns
// IDOK or IDCANCEL; nothing is shown. An empty hook shows the dialog again.
typedef std::function<INT_PTR(const FileDialogRequest&, std::vector<CString>& paths)> FileDialogHook;
void SetFileDialogHook(FileDialogHook hook);
// The user's documents folder (the home folder when it has none): where a dialog without a folder of its own
// opens when nothing else applies.
CString UserDocumentsFolder();
// Forgets the folder last chosen in a dialog without a folder of its own (tests that start from none).
void ForgetLastFileDialogFolder();

}  // namespace platform
