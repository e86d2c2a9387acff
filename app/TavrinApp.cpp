#include "app/TavrinApp.h"

#include "app/TavrinDoc.h"
#include "platform/core/Crc32.h"
#include "platform/gui/Wnd.h"

CTavrinApp theApp;

bool T_WspFileInfo::IsSystemVersion() const { return m_StrVersion.Left(4) == L"100."; }
CString T_WspFileInfo::GetDisplayVersion() const
{
  return IsSystemVersion() ? L"1." + m_StrVersion.Mid(4) : m_StrVersion;
}

CTavrinApp::CTavrinApp() : m_StrProgramName(L"qlnx") {}
CTavrinApp::~CTavrinApp() = default;
BOOL CTavrinApp::InitInstance() { return FALSE; }
int CTavrinApp::ExitInstance() { return 0; }
BOOL CTavrinApp::LoadSystemConfig() { return FALSE; }
void CTavrinApp::LoadUserWorkspaceList(const CString&, bool& bFromSystem) { bFromSystem = false; }
void CTavrinApp::LoadUserWorkspaceList(const CString&, int& iDefault) { iDefault = -1; }
T_WspFileInfo* CTavrinApp::FindWorkspaceByPath(const CString&) { return nullptr; }
T_WspFileInfo* CTavrinApp::FindWorkspaceByPath(const char*) { return nullptr; }
int CTavrinApp::GetWorkspaceShowNames(CStringArray& out) const { out.RemoveAll(); return 0; }
int CTavrinApp::GetWorkspacePaths(CStringArray& out) const { out.RemoveAll(); return 0; }
int CTavrinApp::GetNextFreeViewGroup() { return 1; }

CTavrinApp* AfxGetTavrinApp() { return &theApp; }
CTavrinDoc* GetAppDocument() { return theApp.m_pDocument; }
void CopyUserWorkspaceFiles(const CString&) {}
void WriteUtf8TextFile(const char*, const CString&) {}
unsigned crc32(const void* bytes, size_t length)
{
  if (!bytes) return 0xFFFFFFFFu;
  return platform::Crc32(bytes, length);
}
