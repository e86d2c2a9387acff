#include "platform/gui/MessageBox.h"

#include "platform/gui/Beep.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>

#include <mutex>

#include "platform/gui/QtBridge.h"

namespace {

std::mutex g_mutex;
platform::MessageBoxHook g_hook;
platform::BeepHook g_beepHook;
std::wstring g_defaultCaption = L"qlnx";
// Boxes open on the UI thread, nested ones counted each (UI thread only).
int g_openBoxes = 0;

// Counts a box from its start to its answer, also when the answer leaves by an exception.
struct OpenBoxCount
{
  OpenBoxCount() { ++g_openBoxes; }
  ~OpenBoxCount() { --g_openBoxes; }
  OpenBoxCount(const OpenBoxCount&) = delete;
  OpenBoxCount& operator=(const OpenBoxCount&) = delete;
};

int ShowBox(const platform::MessageBoxRequest& request)
{
  const OpenBoxCount open;
  QWidget* parent = nullptr;
  if (CWnd* owner = CWnd::FromHandle(request.owner)) parent = owner->GetWidget();
  if (!parent) parent = QApplication::activeWindow();
  QMessageBox box(parent);
  box.setWindowTitle(platform::ToQString(request.caption));
  box.setText(platform::ToQString(request.text));
  switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice
  {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
  };
  std::vector<Choice> choices;
  switch (request.type & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{IDOK, "确定", QMessageBox::AcceptRole}, {IDCANCEL, "取消", QMessageBox::RejectRole}}; break;
    case MB_ABORTRETRYIGNORE:
      choices = {{IDABORT, "中止", QMessageBox::RejectRole}, {IDRETRY, "重试", QMessageBox::AcceptRole},
                 {IDIGNORE, "忽略", QMessageBox::ActionRole}};
      break;
    case MB_YESNOCANCEL:
      choices = {{IDYES, "是", QMessageBox::YesRole}, {IDNO, "否", QMessageBox::NoRole}, {IDCANCEL, "取消", QMessageBox::RejectRole}};
      break;
    case MB_YESNO: choices = {{IDYES, "是", QMessageBox::YesRole}, {IDNO, "否", QMessageBox::NoRole}}; break;
    case MB_RETRYCANCEL: choices = {{IDRETRY, "重试", QMessageBox::AcceptRole}, {IDCANCEL, "取消", QMessageBox::RejectRole}}; break;
    default: choices = {{IDOK, "确定", QMessageBox::AcceptRole}}; break;
  }
  std::vector<QPushButton*> buttons;
  for (const Choice& c : choices) buttons.push_back(box.addButton(QString::fromUtf8(c.text), c.role));
  const size_t def = ((request.type & MB_DEFMASK) >> 8);
  box.setDefaultButton(buttons[def < buttons.size() ? def : 0]);
  if (request.type & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return choices[i].id;
  // Closed without a button: the cancelling answer where there is one.
  for (const Choice& c : choices)
    if (c.id == IDCANCEL) return IDCANCEL;
  return choices.size() == 1 ? choices[0].id : IDNO;
}

}  // namespace

namespace platform {

void SetMessageBoxHook(MessageBoxHook hook)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hook = std::move(hook);
}

void SetBeepHook(BeepHook hook)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  g_beepHook = std::move(hook);
}

void SetDefaultMessageBoxCaption(const wchar_t* caption)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  g_defaultCaption = caption ? caption : L"";
}

bool IsMessageBoxOpen() { return g_openBoxes > 0; }

}  // namespace platform

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
  platform::MessageBoxRequest request;
  request.owner = hWnd;
  request.text = lpText ? lpText : L"";
  request.type = uType;
  platform::MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    request.caption = lpCaption ? CString(lpCaption) : CString(g_defaultCaption);
    hook = g_hook;
  }
  if (hook) {
    // A hook that keeps its box open for a while (a test playing a reading user) counts as an open box.
    if (!platform::IsUiThread()) return hook(request);
    const OpenBoxCount open;
    return hook(request);
  }
  if (!qApp) return 0;
  if (platform::IsUiThread()) return ShowBox(request);
  int answer = 0;
  QMetaObject::invokeMethod(qApp, [&] { answer = ShowBox(request); }, Qt::BlockingQueuedConnection);
  return answer;
}

BOOL MessageBeep(UINT uType)
{
  platform::BeepHook hook;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    hook = g_beepHook;
  }
  if (hook) {
    hook(uType);
    return TRUE;
  }
  if (qApp && platform::IsUiThread()) QApplication::beep();
  return TRUE;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
  CWnd* active = CWnd::GetActiveWindow();
  return ::MessageBox(active ? active->m_hWnd : nullptr, lpszText, nullptr, nType);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
  return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}
