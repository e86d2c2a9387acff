/*
 * Keeps a small XML marker on disk for a page being opened and rewrites it before each view is
 * read, so the last state written tells a later start how far a run got. BeginReading sets the
 * page and its document, ViewReading names the view, EndReading sets the view back to -1 and
 * Settled removes the file. TakeUnfinished consumes a marker left behind, and the run count it
 * returns is what BeginReading takes as earlier runs. FindView and IndexOfView number views by the
 * same walk, so an index stays good while the page file is unchanged.
 */
#include "ioview/PageOpenGuard.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "common/XmlEnvelope.h"
#include "common/detail/FsPath.h"
#include "platform/core/CodePage.h"

namespace {

const char KMarkerRoot[] = "PageOpening";
const wchar_t KMarkerExt[] = L".opening";

// FindView and IndexOfView both count by this test; a different test in one of them would make
// their numbers drift apart.
bool IsWatchedView(const TiXmlElement* e)
{
  if (!e || !e->Value() || std::strcmp(e->Value(), "IoView") != 0) return false;
  const TiXmlNode* parent = e->Parent();
  return parent && parent->ToElement() && parent->Value() && std::strcmp(parent->Value(), "IoViewManager") == 0;
}

// Visits the elements under (and with) the root in document order until the visitor says stop.
bool VisitElements(const TiXmlElement* e, const std::function<bool(const TiXmlElement*)>& visit)
{
  // A false from the visitor passes up through every level of the recursion, so nothing after the
  // wanted element is visited.
  if (!visit(e)) return false;
  for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
    if (!VisitElements(child, visit)) return false;
  return true;
}

// Two spellings of one file: the page manager's paths are absolute with "/" separators.
bool SamePath(const CString& a, const CString& b)
{
  std::error_code ec;
  const std::filesystem::path pa = common_detail::ToFsPath(a), pb = common_detail::ToFsPath(b);
  // Two files that exist are compared on disk, so links to one file match; otherwise only the text
  // counts, where a/./b equals a/b.
  if (std::filesystem::exists(pa, ec) && std::filesystem::exists(pb, ec)) return std::filesystem::equivalent(pa, pb, ec);
  return pa.lexically_normal() == pb.lexically_normal();
}

}  // namespace

void CPageOpenGuard::SetFolder(const CString& StrFolder) { m_StrFolder = StrFolder; }

CString CPageOpenGuard::MarkerPath(const CString& StrPagePath) const
{
  if (m_StrFolder.IsEmpty() || StrPagePath.IsEmpty()) return CString();
  // Only the file name is used: p/a.xml and q/a.xml both get a.xml.opening, and the marker's file
  // attribute tells them apart.
  const std::filesystem::path name = common_detail::ToFsPath(StrPagePath).filename();
  std::filesystem::path marker = common_detail::ToFsPath(m_StrFolder) / name;
  marker += KMarkerExt;
  return CString(platform::Utf8ToWide(marker.string()).c_str());
}

void CPageOpenGuard::WriteMarker(int iView) const
{
  const CString path = MarkerPath(m_StrReading);
  if (path.IsEmpty()) return;
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
  auto* root = new TiXmlElement(KMarkerRoot);
  root->SetAttribute("file", platform::WideToUtf8(m_StrReading.GetString()).c_str());
  root->SetAttribute("view", iView);
  root->SetAttribute("runs", m_iRuns);
  doc.LinkEndChild(root);
  std::error_code ec;
  std::filesystem::create_directories(common_detail::ToFsPath(path).parent_path(), ec);
  SaveXmlFileW(doc, path.GetString());
}

void CPageOpenGuard::BeginReading(const CString& StrPagePath, const TiXmlDocument* pDocument, int iEarlierRuns)
{
  m_StrReading = StrPagePath;
  // Two earlier runs give 3; a negative count is taken as none.
  m_iRuns = std::max(0, iEarlierRuns) + 1;
  m_pDocument = pDocument;
  m_iView = -1;
  m_iFailedView = -1;
  WriteMarker(-1);
}

void CPageOpenGuard::ViewReading(const TiXmlElement* pView)
{
  // The document pointer is only compared, never followed.
  if (m_StrReading.IsEmpty() || !pView || pView->GetDocument() != m_pDocument) return;
  m_iView = IndexOfView(pView);
  WriteMarker(m_iView);
}

void CPageOpenGuard::ViewFailed()
{
  // The first failure is kept until the next BeginReading or Forget; later ones do not replace it.
  if (!m_StrReading.IsEmpty() && m_iFailedView < 0) m_iFailedView = m_iView;
}

void CPageOpenGuard::EndReading()
{
  if (m_StrReading.IsEmpty()) return;
  // The failed view is not reset here, so the opener can still ask for it once the reading is
  // over.
  WriteMarker(-1);
  m_StrReading.Empty();
  m_pDocument = nullptr;
  m_iView = -1;
}

void CPageOpenGuard::Settled(const CString& StrPagePath)
{
  const CString path = MarkerPath(StrPagePath);
  if (path.IsEmpty()) return;
  std::error_code ec;
  std::filesystem::remove(common_detail::ToFsPath(path), ec);
}

bool CPageOpenGuard::TakeUnfinished(const CString& StrPagePath, int* pView, int* pRuns)
{
  const CString path = MarkerPath(StrPagePath);
  if (path.IsEmpty()) return false;
  const std::filesystem::path marker = common_detail::ToFsPath(path);
  std::error_code ec;
  if (!std::filesystem::exists(marker, ec)) return false;
  TiXmlDocument doc;
  // A marker that cannot be parsed still counts as an unfinished opening, with view -1 and one
  // run.
  const TiXmlElement* root = LoadXmlFileW(doc, path.GetString()) ? doc.RootElement() : nullptr;
  const char* file = root ? root->Attribute("file") : nullptr;
  // A marker of another page file of the same name (a system page and the user's copy) is not this one's.
  if (file && !SamePath(CString(platform::Utf8ToWide(file).c_str()), StrPagePath)) return false;
  int view = -1;
  int runs = 1;
  if (root) root->QueryIntAttribute("view", &view);
  if (root) root->QueryIntAttribute("runs", &runs);
  // From here the count lives only in what the caller receives; 1 handed to BeginReading becomes 2
  // in the new marker.
  std::filesystem::remove(marker, ec);
  if (pView) *pView = view < 0 ? -1 : view;
  if (pRuns) *pRuns = std::max(1, runs);
  return true;
}

void CPageOpenGuard::Forget()
{
  m_iRuns = 1;
  m_StrReading.Empty();
  m_pDocument = nullptr;
  m_iView = -1;
  m_iFailedView = -1;
}

TiXmlElement* CPageOpenGuard::FindView(TiXmlElement* pRoot, int iIndex)
{
  if (!pRoot || iIndex < 0) return nullptr;
  const TiXmlElement* found = nullptr;
  int n = 0;
  VisitElements(pRoot, [&](const TiXmlElement* e) {
    if (!IsWatchedView(e)) return true;
    // With index 1 the first watched view is passed over and the second stops the walk.
    if (n++ != iIndex) return true;
    found = e;
    return false;
  });
  return const_cast<TiXmlElement*>(found);
}

int CPageOpenGuard::IndexOfView(const TiXmlElement* pView)
{
  if (!IsWatchedView(pView)) return -1;
  const TiXmlDocument* doc = pView->GetDocument();
  const TiXmlElement* root = doc ? doc->RootElement() : nullptr;
  if (!root) return -1;
  // Counts the watched views ahead of the wanted one, so the third has index 2.
  int n = 0, index = -1;
  VisitElements(root, [&](const TiXmlElement* e) {
    if (!IsWatchedView(e)) return true;
    if (e == pView) {
      index = n;
      return false;
    }
    ++n;
    return true;
  });
  return index;
}
