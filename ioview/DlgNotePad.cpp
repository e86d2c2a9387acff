#include "ioview/DlgNotePad.h"

#include "common/Language.h"
#include "controls/DialogEx.h"
#include "features/userdata/UserNoteMap.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewTrend.h"
#include "model/Merch.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Edit.h"
#include "platform/gui/WinApp.h"
#include "ui/DlgNewNote.h"

namespace {

NotePadHook& NotePadHookSlot()
{
  static NotePadHook hook;
  return hook;
}

CUserNoteMap*& NotePadDiarySlot()
{
  static CUserNoteMap* diary = nullptr;
  return diary;
}

// The one window; it clears this when it goes.
class CDlgNotePadList;
CDlgNotePadList*& NotePadWindow()
{
  static CDlgNotePadList* window = nullptr;
  return window;
}

class CDlgNotePadList : public CDialogEx
{
public:
  enum
  {
    IDD = 508,
    IDC_MINE_TEXT = 1001,
  };
  CDlgNotePadList(CWnd* pParent) : CDialogEx(IDD, pParent)
  {
    SetDialogFont(L"宋体", 10);
    CRect rc(0, 0, 300, 200);
    MapDialogRect(&rc);
    SetInitialSize(rc.Width(), rc.Height());
  }
  ~CDlgNotePadList() override
  {
    if (NotePadWindow() == this) NotePadWindow() = nullptr;
  }
  BOOL OnInitDialog() override
  {
    CDialogEx::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(6, 6);
    m_Text.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, client,
                  this, IDC_MINE_TEXT);
    return TRUE;
  }
  void Show(const CString& StrTitle, const CString& StrText)
  {
    SetWindowText(StrTitle);
    m_Text.SetWindowText(StrText);
  }
  void OnCancel() override { DestroyWindow(); }
  void OnOK() override { DestroyWindow(); }
  void PostNcDestroy() override
  {
    CDialogEx::PostNcDestroy();
    delete this;
  }

private:
  CEdit m_Text;
};

}  // namespace

void SetNotePadHook(NotePadHook hook) { NotePadHookSlot() = std::move(hook); }

void SetNotePadDiary(CUserNoteMap* diary) { NotePadDiarySlot() = diary; }

void ShowNotePadDialog(int iMode, CGmtTime time, CIoViewBase* pView)
{
  if (iMode != 0) {
    CIoViewBase* view = pView ? pView : CIoViewBase::GetIoViewActive();
    CMerch* merch = view ? view->GetMerch() : nullptr;
    if (NotePadDiarySlot() && merch) {
      T_UserNoteInfo note;
      ResetNoteInfo(note);
      note.m_MerchKey = CMerchKey(merch->m_iMarketId, merch->m_StrCode);
      if (EditUserNote(note)) NotePadDiarySlot()->AddNote(note);
      return;
    }
    if (IIoViewMainFrame* frame = GetIoViewMainFrame())
      frame->ShowCommandNotAvailable(46009);
    if (NotePadHookSlot()) NotePadHookSlot()(iMode, CString(), CString());
    return;
  }
  auto* trend = dynamic_cast<CIoViewTrend*>(pView ? pView : CIoViewBase::GetIoViewActive());
  CString title = GetLanguageText(L"DlgNotePad_1_0", L"信息地雷");
  CString text;
  if (trend) {
    if (CMerch* merch = trend->GetMerch()) title = merch->m_StrName + L" " + title;
    title += CString::Formatted(L" %04d-%02d-%02d %02d:%02d", time.GetYear(), time.GetMonth(), time.GetDay(),
                                time.GetHour(), time.GetMinute());
    // Every item of that minute, in time order.
    const CString from = CIoViewTrend::MineTimeText(CGmtTime(time.GetTime() - time.GetTime() % 60));
    const CString to = CIoViewTrend::MineTimeText(CGmtTime(time.GetTime() - time.GetTime() % 60 + 59));
    for (const auto& [key, mine] : trend->GetLandMines()) {
      if (key < from || to < key) continue;
      text += key + L"\r\n" + mine.m_StrContent + L"\r\n";
      if (!mine.m_Content.m_StrContent.IsEmpty()) text += mine.m_Content.m_StrContent + L"\r\n";
      text += L"\r\n";
    }
  }
  if (NotePadHookSlot()) {
    NotePadHookSlot()(iMode, title, text);
    return;
  }
  CDlgNotePadList*& window = NotePadWindow();
  if (!window) {
    CWnd* parent = AfxGetMainWnd();
    auto* dialog = new CDlgNotePadList(parent);
    if (!dialog->Create(CDlgNotePadList::IDD, parent)) {
      delete dialog;
      return;
    }
    window = dialog;
    dialog->CenterWindow(parent);
  }
  window->Show(title, text);
  window->ShowWindow(SW_SHOW);
}
