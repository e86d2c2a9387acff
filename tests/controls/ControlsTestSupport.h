#pragma once
// Helpers of the controls tests: a window that records what it is sent, a top-level host window, mouse
// input through QTest, and the folder the rendered pictures go to.

#include <QDir>
#include <QImage>
#include <QString>
#include <QTest>
#include <QWidget>

#include <vector>

#include "platform/gui/Wnd.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/common/TestPaths.h"

namespace controlstest {

struct Received
{
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A plain window that logs the messages of interest (all when none is named).
class Recorder : public CWnd
{
public:
  explicit Recorder(std::vector<UINT> interesting = {}) : m_interesting(std::move(interesting)) {}
  ~Recorder() override
  {
    if (m_hWnd) DestroyWindow();
  }

  // A visible top-level window at a screen rectangle.
  BOOL CreateTop(const CRect& rc)
  {
    return CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, rc, nullptr, 0);
  }
  // A visible child window.
  BOOL CreateChild(CWnd* parent, const CRect& rc, UINT id = 0)
  {
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rc, parent, id);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (m_interesting.empty() || std::find(m_interesting.begin(), m_interesting.end(), message) != m_interesting.end())
      log.push_back(Received{message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }

  std::vector<Received> Of(UINT message) const
  {
    std::vector<Received> out;
    for (const Received& r : log)
      if (r.message == message) out.push_back(r);
    return out;
  }

  std::vector<Received> log;

private:
  std::vector<UINT> m_interesting;
};

// Mouse input on a window's widget at a client point.
inline void Press(CWnd* wnd, CPoint pt) { QTest::mousePress(wnd->GetWidget(), Qt::LeftButton, {}, QPoint(pt.x, pt.y)); }
inline void Release(CWnd* wnd, CPoint pt)
{
  QTest::mouseRelease(wnd->GetWidget(), Qt::LeftButton, {}, QPoint(pt.x, pt.y));
}
inline void Move(CWnd* wnd, CPoint pt) { QTest::mouseMove(wnd->GetWidget(), QPoint(pt.x, pt.y)); }

// Where the tests' pictures go (under the build folder), made when missing.
inline QString RenderPath(const char* name)
{
  QDir dir(QString::fromUtf8(testpaths::RenderDir()));
  dir.mkpath(QStringLiteral("."));
  return dir.filePath(QString::fromUtf8(name));
}

}  // namespace controlstest
