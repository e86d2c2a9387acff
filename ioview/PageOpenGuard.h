#pragma once
// CPageOpenGuard: remembers on disk which page file is being opened and which of its views is being read,
// until the page has settled, so that a start after the program died on the way (a view that crashes when
// it comes back) opens that page without the view instead of dying again at every start.
//
// One marker file per page that is opening, in the folder given (the user's workspace folder), named after
// the page file: "<page file name>.opening", holding
//   <PageOpening file="<page file path>" view="3" runs="1"/>
// where view is the index of the IoView element being read, counted in document order over the IoView
// children of IoViewManager elements of the page file (FindView, IndexOfView); -1 before the first view and
// after the last, while the page settles; runs counts the runs in a row that opened the page and did not see
// it settle, this one included (1 when missing). The marker goes when the page has settled or is closed.
//
// A view that fails to read without a crash is told as it happens (ViewFailed); the page's opener then reads
// the page again without that element.
//
// Runs on the UI thread.

#include <map>

#include "platform/core/String.h"

class TiXmlDocument;
class TiXmlElement;

class CPageOpenGuard
{
public:
  // The folder of the markers; empty: the guard watches nothing.
  void SetFolder(const CString& StrFolder);

  // The page file (absolute path) is about to be read from the document; iEarlierRuns runs before this one
  // opened it and did not see it settle.
  void BeginReading(const CString& StrPagePath, const TiXmlDocument* pDocument, int iEarlierRuns = 0);
  // A view container is about to read this IoView element: the marker names it. Elements of other
  // documents (workspaces, view groups) are not watched.
  void ViewReading(const TiXmlElement* pView);
  // The element named last could not be read.
  void ViewFailed();
  // The index of the element that failed since BeginReading; -1 when none did.
  int GetFailedView() const { return m_iFailedView; }
  // The reading is over; the page settles (its marker names no view).
  void EndReading();
  // The page opened from this file has settled or was closed: its marker goes.
  void Settled(const CString& StrPagePath);

  // A marker that a run which never came back left for this page: its view index (-1: not known), the runs
  // in a row it counts (at least 1) and true; the marker is removed. False when there is none.
  bool TakeUnfinished(const CString& StrPagePath, int* pView, int* pRuns = nullptr);
  // Forgets what is in memory and leaves the markers, as a program that died would.
  void Forget();

  // The IoView element of that index under the root (null when there is none), and the index of one
  // (-1 when it is no IoView child of an IoViewManager).
  static TiXmlElement* FindView(TiXmlElement* pRoot, int iIndex);
  static int IndexOfView(const TiXmlElement* pView);

private:
  CString MarkerPath(const CString& StrPagePath) const;
  void WriteMarker(int iView) const;

  CString m_StrFolder;
  // The page being read and its document; empty and null outside BeginReading .. EndReading.
  CString m_StrReading;
  const TiXmlDocument* m_pDocument = nullptr;
  int m_iView = -1;
  int m_iFailedView = -1;
  int m_iRuns = 1;  // the runs the marker of the page being read counts
};
