#include "platform/gui/GuiApplication.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFont>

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
}

GuiApplication::~GuiApplication() = default;

int GuiApplication::Run() { return QApplication::exec(); }

}  // namespace platform
