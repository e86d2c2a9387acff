#pragma once
// The GUI application object of the process: creates Qt's application, puts the numeric locale back to
// "C" (Qt switches the whole process to the user's locale, which would change how numbers parse and
// print), sets the default font family (a CJK family, for the Chinese texts) and runs the message loop.
// Windows decide themselves when the program ends (PostQuitMessage); closing the last window does not.
// Its message pump runs the key pipeline of CWinApp (WinApp.h) for every key event and the idle pass when
// the loop is about to wait; windows rely on it, so every GUI process and test makes this object.
//
// Create it once, on the thread that becomes the UI thread, before any window.

#include <memory>

class QApplication;

namespace platform {

class GuiApplication
{
public:
  GuiApplication(int& argc, char** argv);
  ~GuiApplication();
  GuiApplication(const GuiApplication&) = delete;
  GuiApplication& operator=(const GuiApplication&) = delete;

  // Runs the message loop until PostQuitMessage; returns its exit code.
  int Run();

  QApplication* App() const { return m_app.get(); }

  // Deletes now what waits for the loop to be deleted (a window destroyed inside a handler hands its widget
  // over that way), with what those deletions hand over in turn. The destructor calls it: after the loop
  // has ended nothing else would, and the web pages of closed views must go before the web engine's profile,
  // which ends with Qt's application.
  static void DeleteWhatWaitsForTheLoop();

private:
  std::unique_ptr<QApplication> m_app;
};

}  // namespace platform
