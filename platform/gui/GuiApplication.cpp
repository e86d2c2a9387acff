#include "platform/gui/GuiApplication.h"

#include <QApplication>
#include <QFont>

#include <clocale>

#include "platform/gui/Font.h"

namespace platform {

GuiApplication::GuiApplication(int& argc, char** argv) : m_app(std::make_unique<QApplication>(argc, argv))
{
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  QFont font(QString::fromWCharArray(DefaultFontFamily()));
  font.setPixelSize(12);
  QApplication::setFont(font);
}

GuiApplication::~GuiApplication() = default;

int GuiApplication::Run() { return QApplication::exec(); }

}  // namespace platform
