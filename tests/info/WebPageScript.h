#pragma once
// Running a script in the page of a web browser control and waiting for its result, for the tests that look into
// or change what a page holds.
//
// Threads: the GUI thread only.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "controls/WebBrowser.h"

namespace infotest {

// The script's result; an invalid value when it gave none within the limit (a safety limit, not a timing
// assumption).
inline QVariant RunPageScript(CWebBrowser& browser, const QString& script, int limitMs = 10000)
{
  QVariant result;
  bool done = false;
  browser.GetView()->page()->runJavaScript(script, [&](const QVariant& v) {
    result = v;
    done = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < limitMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  return result;
}

}  // namespace infotest
