/*
 * Collects a server's name, address and port and closes with OK only when they pass Validate.
 * OnInitDialog creates the label and edit pairs from a table, DoDataExchange copies between the
 * edits and the public members and bounds the port, and OnOK runs that exchange before validating.
 * The host list is only read here; adding the entry is left to the caller.
 */
#include "ui/DlgAddServerIP.h"

#include "common/AppCaption.h"
#include "common/Language.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"

CDlgAddServerIP::CDlgAddServerIP(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(300, 176);
}

CDlgAddServerIP::~CDlgAddServerIP()
{
  if (m_hWnd)
    DestroyWindow();
}

BOOL CDlgAddServerIP::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"添加服务器IP");
  struct Field
  {
    const wchar_t* label;
    UINT id;
    int y;
    DWORD style;
  };
  // The order is fixed: the index also selects the entry in m_aLabels and m_aEdits, and index 2 is
  // taken as the port below. The type row can share y = 84 with the port because it is created
  // without WS_VISIBLE.
  const Field fields[] = {
      {L"名    称:", IDC_NAME, 16, WS_VISIBLE},
      {L"服务器IP:", IDC_ADDRESS, 50, WS_VISIBLE},
      {L"端    口:", IDC_PORT, 84, WS_VISIBLE | ES_NUMBER},
      {L"类    型:", IDC_TYPE, 84, 0},  // kept for the configuration, not shown
  };
  for (int i = 0; i < 4; ++i) {
    const Field& f = fields[i];
    // Only the visibility bit is passed to the label; ES_NUMBER is an edit style and would mean
    // something else on a static control.
    m_aLabels[i].Create(f.label, WS_CHILD | (f.style & WS_VISIBLE) | SS_LEFT | SS_CENTERIMAGE, CRect(20, f.y, 100, f.y + 24),
                        this);
    m_aEdits[i].Create(WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | f.style, CRect(104, f.y, 274, f.y + 24), this,
                       f.id);
  }
  // Five digits still allow 99999, so the range check in DoDataExchange remains necessary.
  m_aEdits[2].LimitText(5);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(60, 128, 140, 156), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(160, 128, 240, 156), this, IDCANCEL);

  if (CLanguage* language = CLanguage::Instance())
    language->TranslateWindow(m_hWnd, IDD);
  if (m_bModifyMode)
    SetWindowText(GetLanguageText(L"DlgAddServerIP_61_0", L"修改服务IP"));
  UpdateData(FALSE);
  return TRUE;
}

void CDlgAddServerIP::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NAME, m_StrName);
  DDX_Text(pDX, IDC_ADDRESS, m_StrAddress);
  DDX_Text(pDX, IDC_PORT, m_iPort);
  // A port beyond 16 bits would be cut to another port by the sockets (a connection to a port nobody typed).
  DDV_MinMaxInt(pDX, m_iPort, 0, 65535);
  DDX_Text(pDX, IDC_TYPE, m_StrType);
  // Trimmed only when reading from the controls. An address made of blanks thus becomes empty and
  // Validate refuses it.
  if (pDX->m_bSaveAndValidate) m_StrAddress.Trim();
}

CString CDlgAddServerIP::Validate() const
{
  if (m_StrName.IsEmpty())
    return GetLanguageText(L"DlgAddServerIP_80_0", L"服务器名称不能为空！");
  if (m_StrAddress.IsEmpty())
    return GetLanguageText(L"DlgAddServerIP_86_0", L"服务器地址不能为空！");
  // Skipped in modify mode, where an entry saved unchanged could otherwise collide with itself in
  // the list.
  if (!m_bModifyMode && m_pHostList) {
    for (const T_HostInfo_Status& entry : *m_pHostList) {
      // Both parts must match: the same address with ports 8005 and 8006 counts as two servers.
      if (entry.StrAddress.CompareNoCase(m_StrAddress) == 0 && entry.iPort == m_iPort)
        return GetLanguageText(L"DlgAddServerIP_97_0", L"服务器地址和端口已经存在！");
    }
  }
  return CString();
}

void CDlgAddServerIP::OnOK()
{
  // Fails on a port that is no number or out of range; the exchange has then already told the
  // user, and the dialog stays open.
  if (!UpdateData(TRUE))
    return;
  const CString message = Validate();
  if (!message.IsEmpty()) {
    MessageBox(message, AppMessageCaption(), MB_OK);
    return;
  }
  CDialogEx::OnOK();
}
