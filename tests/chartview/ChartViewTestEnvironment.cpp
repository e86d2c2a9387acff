// One application object for every test of this executable (offscreen), and where rendered pictures go.
#include <gtest/gtest.h>

#include "platform/gui/WndHost.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/TestImages.h"

namespace charttest {

// Gives the tests pictures of a window and one GUI application to draw with. Snapshot copies the
// window's surface, so later drawing leaves the picture alone, and SavePng writes it to the
// test-image path. The registration at the end makes SetUp run before the first test.
QImage Snapshot(CWnd* pWnd)
{
  platform::WndSurface* surface = platform::WndAccess::Surface(pWnd);
  if (!surface) return QImage();
  QImage picture = surface->image.copy();
  const qreal ratio = picture.devicePixelRatio();
  if (ratio == 1.0) return picture;
  // At a ratio of 2, 800 x 600 samples become 400 x 300. Fast scaling picks existing samples
  // instead of blending them.
  QImage logical = picture.scaled(QSize((int)(picture.width() / ratio), (int)(picture.height() / ratio)),
                                  Qt::IgnoreAspectRatio, Qt::FastTransformation);
  logical.setDevicePixelRatio(1.0);
  return logical;
}

std::string SavePng(const QImage& image, const char* name)
{
  const QString path = TestImagePath(name);
  image.save(path);
  return path.toStdString();
}

}  // namespace charttest

namespace {

class CChartViewTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override { EnsureGuiApplication(); }
};

// GoogleTest takes ownership and deletes the environment itself.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CChartViewTestEnvironment);

}  // namespace
