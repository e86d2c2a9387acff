/*
 * Builds a picker from a Qt date or time editor and an optional check box laid out in one host
 * widget. Create makes the parts and connects their signals, and a change then travels through
 * SendChange to the parent as DTN_DATETIMECHANGE. Reading takes the value straight from the
 * editor, so no copy of it is kept here. Code that sets the value itself raises m_bQuiet around
 * the Qt calls, because Qt emits the same signals for those as for the user.
 */
#include "platform/gui/DateTimeCtrl.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QTimeEdit>

#include "platform/gui/ControlHost.h"
#include "platform/gui/QtBridge.h"

namespace {

// By fields (the editor's date and time apart), so the picker shows the local time of the process's zone
// whatever zone Qt assumes.
void PutPickerTime(QDateTimeEdit* editor, const CTime& t)
{
  // Date and time are two calls, each able to emit dateTimeChanged. Create therefore calls this
  // before connecting the signal, and SetTime calls it with m_bQuiet set.
  editor->setDate(QDate(t.GetYear(), t.GetMonth(), t.GetDay()));
  editor->setTime(QTime(t.GetHour(), t.GetMinute(), t.GetSecond()));
}

CTime PickerTime(const QDateTimeEdit* editor, bool bTimeOnly)
{
  QDate d = editor->date();
  // A time picker has no date to offer, so the result carries today's: 08:30:00 in the field reads
  // as 08:30:00 today.
  if (bTimeOnly) {
    const CTime now = CTime::GetCurrentTime();
    d = QDate(now.GetYear(), now.GetMonth(), now.GetDay());
  }
  const QTime t = editor->time();
  return CTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

}  // namespace

CDateTimeCtrl::~CDateTimeCtrl()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  m_dwPickerStyle = dwStyle & 0xFFFF;
  auto* host = new platform::ControlHost<QWidget>(this, pParentWnd->GetWidget());
  auto* layout = new QHBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  if (m_dwPickerStyle & DTS_SHOWNONE) {
    m_pCheck = new QCheckBox(host);
    m_pCheck->setChecked(true);
    layout->addWidget(m_pCheck);
  }
  if (IsTimePicker()) {
    m_pEditor = new QTimeEdit(host);
    m_pEditor->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  } else {
    m_pEditor = new QDateEdit(host);
    m_pEditor->setDisplayFormat((m_dwPickerStyle & DTS_LONGDATEFORMAT) ? QStringLiteral("yyyy'年'M'月'd'日'")
                                                                         : QStringLiteral("yyyy-MM-dd"));
    m_pEditor->setCalendarPopup(!(m_dwPickerStyle & DTS_UPDOWN));
  }
  m_pEditor->setAlignment(((m_dwPickerStyle & DTS_RIGHTALIGN) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  PutPickerTime(m_pEditor, CTime::GetCurrentTime());
  layout->addWidget(m_pEditor, 1);
  // The parts are built before the window exists. On failure both pointers are cleared, so GetTime
  // answers GDT_ERROR and SetTime FALSE.
  if (!CreateControl(host, nullptr, dwStyle, 0, rect, pParentWnd, nID)) {
    m_pCheck = nullptr;
    m_pEditor = nullptr;
    return FALSE;
  }
  QObject::connect(m_pEditor, &QDateTimeEdit::dateTimeChanged, host, [this](const QDateTime&) { SendChange(); });
  if (m_pCheck)
    QObject::connect(m_pCheck, &QCheckBox::toggled, host, [this](bool on) {
      // This runs even while m_bQuiet is set, since only SendChange tests the flag. That is how
      // SetTime(nullptr) disables the field.
      m_pEditor->setEnabled(on);
      SendChange();
    });
  return TRUE;
}

void CDateTimeCtrl::SendChange()
{
  if (m_bQuiet || !m_hWnd) return;
  NMDATETIMECHANGE change;
  // A cleared box still notifies, with GDT_NONE and st not filled in, so a receiver must look at
  // dwFlags first.
  change.dwFlags = IsChecked() ? GDT_VALID : GDT_NONE;
  if (change.dwFlags == GDT_VALID) GetTime(&change.st);
  NotifyParent(&change.nmhdr, DTN_DATETIMECHANGE);
}

BOOL CDateTimeCtrl::IsChecked() const { return !m_pCheck || m_pCheck->isChecked(); }

void CDateTimeCtrl::SetChecked(BOOL bChecked)
{
  if (!m_pCheck) return;
  m_bQuiet = true;
  m_pCheck->setChecked(bChecked != FALSE);
  m_bQuiet = false;
  if (m_pEditor) m_pEditor->setEnabled(bChecked != FALSE);
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const
{
  if (!m_pEditor) return (DWORD)GDT_ERROR;
  // timeDest keeps its old value unless the answer is GDT_VALID.
  if (!IsChecked()) return GDT_NONE;
  timeDest = PickerTime(m_pEditor, IsTimePicker());
  return GDT_VALID;
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* pTimeDest) const
{
  CTime t;
  const DWORD result = GetTime(t);
  if (result == GDT_VALID && pTimeDest) t.GetAsSystemTime(*pTimeDest);
  return result;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew)
{
  if (!m_pEditor) return FALSE;
  if (!pTimeNew) {
    if (!m_pCheck) return FALSE;
    m_bQuiet = true;
    m_pCheck->setChecked(false);
    m_bQuiet = false;
    return TRUE;
  }
  m_bQuiet = true;
  if (m_pCheck) {
    m_pCheck->setChecked(true);
    m_pEditor->setEnabled(true);
  }
  PutPickerTime(m_pEditor, *pTimeNew);
  m_bQuiet = false;
  return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTimeNew)
{
  // The cast picks the CTime overload, which clears the box.
  if (!pTimeNew) return SetTime((const CTime*)nullptr);
  // Checked before the CTime is built, so 30 February or a second of 60 returns FALSE with the
  // picker unchanged.
  if (!QDate(pTimeNew->wYear, pTimeNew->wMonth, pTimeNew->wDay).isValid() || pTimeNew->wHour > 23 ||
      pTimeNew->wMinute > 59 || pTimeNew->wSecond > 59)
    return FALSE;
  const CTime t(*pTimeNew);
  return SetTime(&t);
}

CString CDateTimeCtrl::GetDateText() const { return m_pEditor ? platform::FromQString(m_pEditor->text()) : CString(); }
