#include "platform/gui/GuiApplication.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFont>
#include <QScreen>

#include <clocale>

#include "platform/core/RaceAnnotations.h"
#include "platform/gui/Font.h"
#include "platform/gui/WndInternal.h"

namespace platform {

namespace {

// Qt's application with the layer's message pump: every key event passes the key pipeline (CWinApp) once
// before Qt delivers it, and input events mark the next wait of the loop for idle processing.
class PumpApplication : public QApplication
{
public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* e) override
  {
    // Events posted from other threads were published before they were queued.
    QLNX_RACE_ACQUIRE(e);
    // The keys a window that never takes the focus is given are the focus widget's.
    if (QWidget* typing = detail::KeyRedirectTarget(receiver, e)) return notify(typing, e);
    detail::InputScope scope(receiver, e);
    if (scope.Eaten()) return true;
    return QApplication::notify(receiver, e);
  }
};

}  // namespace

namespace {

// Before the application object: the web engine of the information windows shares its drawing contexts.
int& ShareContexts(int& argc)
{
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return argc;
}

}  // namespace

GuiApplication::GuiApplication(int& argc, char** argv)
    : m_app(std::make_unique<PumpApplication>(ShareContexts(argc), argv))
{
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  QFont font(QString::fromWCharArray(DefaultFontFamily()));
  font.setPixelSize(12);
  QApplication::setFont(font);
  // Idle processing runs when the event loop is about to wait.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_app.get(), [] { detail::RunIdle(); });
  QObject::connect(m_app.get(), &QGuiApplication::applicationStateChanged, m_app.get(),
                   [active = false](Qt::ApplicationState state) mutable {
                     const bool now = state == Qt::ApplicationActive;
                     if (now == active) return;
                     active = now;
                     detail::BroadcastActivateApp(now);
                   });
  // Windows that keep pictures of the screen's size hear when the screens change.
  auto watch = [app = m_app.get()](QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, app, [] { detail::BroadcastScreensChanged(); });
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, app, [] { detail::BroadcastScreensChanged(); });
  };
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  QObject::connect(m_app.get(), &QGuiApplication::screenAdded, m_app.get(), [watch](QScreen* screen) {
    watch(screen);
    detail::BroadcastScreensChanged();
  });
  QObject::connect(m_app.get(), &QGuiApplication::screenRemoved, m_app.get(),
                   [] { detail::BroadcastScreensChanged(); });
}

GuiApplication::~GuiApplication()
{
  if (m_app) DeleteWhatWaitsForTheLoop();
}

void GuiApplication::DeleteWhatWaitsForTheLoop()
{
  // A deletion may hand over more (a view's children ask for theirs): a few rounds reach the end of such chains.
  for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int GuiApplication::Run() { return QApplication::exec(); }

}  // namespace platform
