#include "ui/DlgManual.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "common/Language.h"
#include "libs/linkhub/Communication.h"
#include "platform/gui/QtBridge.h"

namespace {

constexpr int kShownPort = 8008;
constexpr int kMargin = 5;
constexpr int kColumns = 6;

CString Text(const wchar_t* key, const wchar_t* chinese)
{
  CLanguage* language = CLanguage::Instance();
  return language ? language->GetText(key, chinese) : CString(chinese);
}

COptimizeServer* Ranking()
{
  return COptimizeServer::GetInstance();
}

}  // namespace

CDlgManual::CDlgManual(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(640, 300);
  AddMessageHandler(WM_OPTIMIZE_NOTIFY, &CDlgManual::OnOptimizeNotify);
}

CDlgManual::~CDlgManual()
{
  if (COptimizeServer* ranking = COptimizeServer::GetExistingInstance())
    ranking->RemoveNotify(this);
  if (m_hWnd)
    DestroyWindow();
}

void CDlgManual::SetServerList(const CommunicationArray& servers)
{
  m_aServers.Copy(servers);
}

QPushButton* CDlgManual::AddButton(const wchar_t* text, UINT id, void (CDlgManual::*handler)())
{
  auto* button = new QPushButton(platform::ToQString(text), GetWidget());
  button->resize(96, 28);
  auto wnd = std::make_unique<CWnd>();
  wnd->AttachWidget(button, id);
  m_aControls.push_back(std::move(wnd));
  QObject::connect(button, &QPushButton::clicked, [this, handler] { (this->*handler)(); });
  return button;
}

BOOL CDlgManual::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"手动优选主站");
  m_pBtnConnect = AddButton(L"连接主站", IDC_CONNECT, &CDlgManual::OnBtnConnect);
  m_pBtnRetest = AddButton(L"重新检测", IDC_RETEST, &CDlgManual::OnBtnRetest);
  m_pBtnUp = AddButton(L"↑", IDC_UP, &CDlgManual::OnBtnUp);
  m_pBtnDown = AddButton(L"↓", IDC_DOWN, &CDlgManual::OnBtnDown);
  m_pBtnUp->resize(40, 28);
  m_pBtnDown->resize(40, 28);
  if (CLanguage* language = CLanguage::Instance())
    language->TranslateWindow(m_hWnd, IDD);
  Ranking()->AddNotify(this);

  m_pGrid = new QTableWidget(0, kColumns, GetWidget());
  auto wnd = std::make_unique<CWnd>();
  wnd->AttachWidget(m_pGrid, IDC_GRID);
  m_aControls.push_back(std::move(wnd));
  m_pGrid->setHorizontalHeaderLabels({platform::ToQString(Text(L"dlgmanual_212_0", L"名称")),
                                      platform::ToQString(Text(L"dlgmanual_217_0", L"地址")),
                                      platform::ToQString(Text(L"dlgmanual_222_0", L"类型")),
                                      platform::ToQString(Text(L"dlgmanual_227_0", L"最大在线")),
                                      QStringLiteral("ping"),
                                      platform::ToQString(Text(L"dlgmanual_237_0", L"综合得分"))});
  m_pGrid->verticalHeader()->setVisible(false);
  m_pGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pGrid->setWordWrap(false);
  QObject::connect(m_pGrid, &QTableWidget::cellDoubleClicked, [this](int row, int) { OnGridDblClk(row + 1); });
  FillRows();
  CRect client;
  GetClientRect(&client);
  LayoutControls(client.Width(), client.Height());
  SetTimer(kRetestTimerId, kRetestTimerMs);
  return TRUE;
}

// ---- rows ----

void CDlgManual::FillRow(int row, CCommunication* server)
{
  CServerState state;
  server->GetServerState(state);
  CString max, ping, score;
  max.Format(L"%d", (int)state.m_iMax);
  if ((int)state.m_uiPingTime == COptimizeServer::GetTimeoutPing())
    ping = Text(L"dlgmanual_260_0", L"超时");
  else
    ping.Format(L"%u", (unsigned)state.m_uiPingTime);
  score.Format(L"%d", (int)state.m_iScore);
  const CString texts[kColumns] = {state.m_StrName, state.m_StrAddress,
                                   COptimizeServer::GetNetTypeName(state.m_iNT, FALSE), max, ping, score};
  for (int column = 0; column < kColumns; ++column) {
    auto* item = new QTableWidgetItem(platform::ToQString(texts[column]));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (column == 0)
      item->setData(Qt::UserRole, QVariant::fromValue((quintptr)server));
    m_pGrid->setItem(row - 1, column, item);
  }
}

void CDlgManual::FillRows()
{
  if (!m_pGrid || m_aServers.IsEmpty())
    return;
  m_pGrid->setRowCount(0);
  for (CCommunication* server : m_aServers) {
    if (server->GetPort() != kShownPort)
      continue;
    m_pGrid->insertRow(m_pGrid->rowCount());
    FillRow(m_pGrid->rowCount(), server);
  }
  m_pGrid->viewport()->update();
}

int CDlgManual::GetRowCount() const
{
  return m_pGrid ? m_pGrid->rowCount() + 1 : 1;
}

CCommunication* CDlgManual::GetRowServer(int row) const
{
  if (!m_pGrid || row < 1 || row > m_pGrid->rowCount())
    return nullptr;
  QTableWidgetItem* item = m_pGrid->item(row - 1, 0);
  return item ? reinterpret_cast<CCommunication*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

CString CDlgManual::GetCellText(int row, int column) const
{
  if (row == 0)
    return m_pGrid ? platform::FromQString(m_pGrid->horizontalHeaderItem(column)->text()) : CString();
  QTableWidgetItem* item = m_pGrid && row >= 1 ? m_pGrid->item(row - 1, column) : nullptr;
  return item ? platform::FromQString(item->text()) : CString();
}

void CDlgManual::SelectRow(int row)
{
  if (!m_pGrid)
    return;
  if (row >= 1 && row <= m_pGrid->rowCount()) {
    m_pGrid->setCurrentCell(row - 1, 0);
    m_pGrid->selectRow(row - 1);
  } else {
    m_pGrid->clearSelection();
    m_pGrid->setCurrentCell(-1, -1);
  }
}

// The top row of the selected range, 0 when the selection is not a valid server row.
int CDlgManual::GetSelectedRow() const
{
  if (!m_pGrid)
    return 0;
  const QList<QTableWidgetSelectionRange> ranges = m_pGrid->selectedRanges();
  if (ranges.isEmpty())
    return 0;
  const int row = ranges.first().topRow() + 1;
  return row >= 1 && row <= m_pGrid->rowCount() ? row : 0;
}

// ---- measuring again ----

void CDlgManual::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != kRetestTimerId) {
    CDialogEx::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kRetestTimerId);
  StartRetest();
}

void CDlgManual::OnBtnRetest()
{
  KillTimer(kRetestTimerId);
  SetTimer(kRetestTimerId, kRetestTimerMs);
  StartRetest();
}

void CDlgManual::StartRetest()
{
  m_bRetesting = 1;
  EnableControls(FALSE);
  Ranking()->SetRetesting(1);
  Ranking()->Retest();
}

void CDlgManual::EnableControls(BOOL enable)
{
  for (QWidget* widget : std::initializer_list<QWidget*>{m_pBtnConnect, m_pBtnRetest, m_pBtnUp, m_pBtnDown, m_pGrid})
    if (widget)
      widget->setEnabled(enable != FALSE);
}

void CDlgManual::OnOptimizeServerDone()
{
  SendMessage(WM_OPTIMIZE_NOTIFY, 0, 0);
}

void CDlgManual::OnOptimizeServerStop()
{
  SendMessage(WM_OPTIMIZE_NOTIFY, 1, 0);
  if (m_bRetesting)
    SetTimer(kRetestTimerId, kRetestTimerMs);
}

void CDlgManual::OnOptimizeServerPing(CCommunication* server)
{
  SendMessage(WM_OPTIMIZE_NOTIFY, 2, (LPARAM)server);
}

LRESULT CDlgManual::OnOptimizeNotify(WPARAM wParam, LPARAM lParam)
{
  COptimizeServer* ranking = Ranking();
  if (wParam == 0) {
    ranking->SetRetesting(0);
    ranking->GetSortedServers(m_aServers);
    m_bRetesting = 0;
    EnableControls(TRUE);
    FillRows();
  } else if (wParam == 2 && lParam) {
    CCommunication* server = reinterpret_cast<CCommunication*>(lParam);
    server->m_iScore = ranking->ScoreServer(server);
    for (int row = 1; row < GetRowCount(); ++row) {
      if (COptimizeServer::IsSameServer(GetRowServer(row), server)) {
        CServerState state;
        server->GetServerState(state);
        CString ping, score;
        if ((int)state.m_uiPingTime == COptimizeServer::GetTimeoutPing())
          ping = Text(L"dlgmanual_260_0", L"超时");
        else
          ping.Format(L"%u", (unsigned)state.m_uiPingTime);
        score.Format(L"%d", (int)state.m_iScore);
        m_pGrid->item(row - 1, 4)->setText(platform::ToQString(ping));
        m_pGrid->item(row - 1, 5)->setText(platform::ToQString(score));
        break;
      }
    }
    m_pGrid->viewport()->update();
  }
  return 0;
}

// ---- moving rows ----

void CDlgManual::OnBtnUp()
{
  const int row = GetSelectedRow();
  if (row < 2 || row >= GetRowCount())
    return;
  CCommunication* server = GetRowServer(row);
  m_pGrid->insertRow(row - 2);
  FillRow(row - 1, server);
  m_pGrid->removeRow(row);  // the old row, now row + 1
  SelectRow(row - 1);
  m_pGrid->viewport()->repaint();
}

void CDlgManual::OnBtnDown()
{
  const int row = GetSelectedRow();
  if (row < 1 || row >= GetRowCount() - 1)
    return;
  CCommunication* server = GetRowServer(row);
  m_pGrid->removeRow(row - 1);
  m_pGrid->insertRow(row);
  FillRow(row + 1, server);
  SelectRow(row + 1);
  m_pGrid->viewport()->repaint();
}

// ---- choosing ----

void CDlgManual::Choose(int row)
{
  CCommunication* chosen = GetRowServer(row);
  CommunicationArray order;
  if (chosen)
    order.Add(chosen);
  for (CCommunication* server : m_aServers)
    if (server != chosen)
      order.Add(server);
  for (INT_PTR i = 0; i < order.GetSize(); ++i)
    order[i]->m_iRank = (long)i;
  m_aServers.Copy(order);
  Ranking()->SetSortedServers(order);
  EndDialog(IDOK);
}

void CDlgManual::OnBtnConnect()
{
  if (m_bRetesting)
    return;
  KillTimer(kRetestTimerId);
  Choose(GetSelectedRow());
}

void CDlgManual::OnGridDblClk(int row)
{
  if (row < 1 || row >= GetRowCount())
    return;
  KillTimer(kRetestTimerId);
  Choose(row);
}

// Enter, Esc and the close box choose like "连接主站"; while a measurement runs they do nothing.
void CDlgManual::OnOK()
{
  OnBtnConnect();
}

void CDlgManual::OnCancel()
{
  OnBtnConnect();
}

void CDlgManual::OnClose()
{
  OnBtnConnect();
}

// ---- layout ----

void CDlgManual::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  if (m_pGrid)
    LayoutControls(cx, cy);
}

void CDlgManual::LayoutControls(int cx, int cy)
{
  const int middle = cy / 2;
  const QSize arrow = m_pBtnUp->size();
  m_pBtnUp->move(cx - kMargin - arrow.width(), middle - kMargin - arrow.height());
  m_pBtnDown->move(cx - kMargin - arrow.width(), middle + kMargin);
  const QSize button = m_pBtnRetest->size();
  m_pBtnRetest->move(kMargin, cy - kMargin - button.height());
  m_pBtnConnect->resize(button);
  m_pBtnConnect->move(kMargin + button.width() + kMargin, cy - kMargin - button.height());
  const int right = m_pBtnUp->x() - 2;
  const int bottom = m_pBtnRetest->y() - 2;
  m_pGrid->setGeometry(2, 2, right - 2, bottom - 2);
}
