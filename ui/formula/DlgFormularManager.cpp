/*
 * Shows the formula library in five views, three lists and two trees, and runs the create, edit,
 * delete, favourite and cloud commands on the selected item. RefreshAll rebuilds the five views
 * from the library's files and records in m_mapItemName the name behind each formula item; a
 * command goes from the selected item through that map back to the library. After changing
 * something a command refreshes, and each view selects again the name remembered for it. Cloud
 * edits set flags that OnDownload, OnOK and OnCancel consult before unsent work is left behind.
 * Answers from the cloud centres come in through listener callbacks, and received data triggers a
 * refresh through a short timer.
 */
#include "ui/formula/DlgFormularManager.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <set>

#include "ioview/IoViewBase.h"
#include "common/Language.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "ioview/formula/library/IndexGroup.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/MessageBox.h"
#include "ui/formula/FormulaDlgLayout.h"
#include "ui/formula/TaiKlineDlgEditScreenStock.h"

using formuladlg::DlgRect;
using formuladlg::Message;
using formuladlg::Text;

namespace {

const wchar_t* const kModifiedKey = L"dlgformularmanager_310_0";
const wchar_t* const kOftenKey = L"dlgformularmanager_308_0";
// These two values are the item data of group nodes. Formula items carry the address of their
// content in the same place, which is never 1 or 2, so one comparison tells a group from a
// formula.
const DWORD_PTR kGroup1 = 1;
const DWORD_PTR kGroup2 = 2;

// The picture of a kind in the lists (the next-but-one picture is its protected look).
int KindImage(int kind, bool locked)
{
  static const int kImages[4] = {2, 7, 13, 18};
  // A kind outside 0 to 3 gets the picture of kind 0. For kind 2 the result is 13, or 15 when
  // protected; the highest index is 18 + 2 = 20, which must stay below the 22 pictures drawn.
  const int base = kind >= 0 && kind < 4 ? kImages[kind] : 2;
  return locked ? base + 2 : base;
}

// Sixteen-pixel pictures: 0 a group, 1 a sub-group, and for each kind a plain and a protected (padlocked)
// formula sheet in the kind's colour.
QImage DrawPictures()
{
  // CreateImages passes the same number to the image list, so the two must change together.
  // Indexes that no kind uses stay blank cells.
  const int count = 22;
  QImage image(16 * count, 16, QImage::Format_RGB32);
  // White is the mask colour given to the image list, so whatever is not painted over becomes
  // transparent.
  image.fill(Qt::white);
  QPainter p(&image);
  auto folder = [&](int i, QColor colour) {
    const int x = i * 16;
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawRect(x + 1, 4, 13, 9);
    p.drawRect(x + 1, 2, 5, 2);
  };
  auto sheet = [&](int i, QColor colour, bool locked) {
    const int x = i * 16;
    p.setPen(QColor(80, 80, 80));
    // Slightly off white on purpose of the mask: pure white would make the sheet itself
    // transparent.
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(x + 2, 1, 10, 13);
    p.setPen(colour);
    for (int y = 4; y <= 10; y += 3) p.drawLine(x + 4, y, x + 10, y);
    if (locked) {
      p.setPen(QColor(120, 90, 0));
      p.setBrush(QColor(230, 180, 30));
      p.drawRect(x + 8, 9, 7, 6);
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle that
      // forms the shackle of the padlock.
      p.drawArc(x + 9, 5, 5, 7, 0, 180 * 16);
    }
  };
  folder(0, QColor(240, 200, 80));
  folder(1, QColor(160, 200, 240));
  const QColor colours[4] = {QColor(0, 0, 200), QColor(200, 0, 0), QColor(0, 140, 0), QColor(160, 0, 160)};
  for (int kind = 0; kind < 4; ++kind) {
    const int plain = KindImage(kind, false);
    sheet(plain, colours[kind], false);
    sheet(plain + 2, colours[kind], true);
  }
  return image;
}

bool StripSuffix(CString& text, const CString& suffix)
{
  // An empty suffix, such as a blank translation, counts as no match.
  if (suffix.IsEmpty() || text.GetLength() < suffix.GetLength() || text.Right(suffix.GetLength()) != suffix) return false;
  text = text.Left(text.GetLength() - suffix.GetLength());
  return true;
}

}  // namespace

CDlgFormularManager::CDlgFormularManager(CWnd* pParent, CFormularLib* pLib)
    : CDialogEx(IDD, pParent), m_pFormularLib(pLib ? pLib : CFormularLib::Instance())
{
  // The size is set before the window exists; the controls are placed later in the same dialog
  // units through DlgRect.
  const CSize size = formuladlg::DlgSize(*this, 274, 298);
  SetInitialSize(size.cx, size.cy);
  // What leaves the dialog goes through these hooks, so a caller can replace them. The hub is
  // looked up at each call, and with no hub the change is simply not announced.
  m_Hooks.Broadcast = [](int code, const CString& name) {
    if (CViewData* hub = CIoViewBase::GetDocumentViewData()) hub->BroadcastFormulaChange(code, name);
  };
  m_Hooks.UploadOrgFormulas = [] { return CUploadOrgDataCenter::Instance().UploadOrgFormulas() != 0; };
  m_Hooks.RequestCloudFormulas = [] {
    CUploadOrgDataCenter::Instance().RequestOrgData(5);
    CUploadUserDataCenter::Instance().RequestUserData(5);
  };
}

void CDlgFormularManager::RunModal(CWnd* pParent)
{
  CDlgFormularManager dialog(pParent);
  dialog.DoModal();
}

CDlgFormularManager::~CDlgFormularManager()
{
  // Destroyed here, while the controls, the image list and the maps that message handlers use are
  // still alive.
  if (m_hWnd) DestroyWindow();
}

CListCtrl& CDlgFormularManager::GetList(int view)
{
  // Any view that is not the user or organisation list yields the full list, the tree views
  // included, so callers check for a list view first.
  return view == ViewUser ? m_listUser : view == ViewOrg ? m_listOrg : m_listAll;
}

void CDlgFormularManager::CreateImages()
{
  CBitmap bitmap;
  bitmap.CreateFromImage(DrawPictures());
  m_imageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 22, 1);
  // The strip is cut into 16-pixel cells, so a picture's position in the strip becomes its index
  // in the lists and trees.
  m_imageList.Add(&bitmap, RGB(255, 255, 255));
  m_treeGroup.SetImageList(&m_imageList, TVSIL_NORMAL);
  m_treeSystem.SetImageList(&m_imageList, TVSIL_NORMAL);
  for (CListCtrl* list : {&m_listAll, &m_listUser, &m_listOrg}) {
    list->SetImageList(&m_imageList, LVSIL_SMALL);
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  }
}

void CDlgFormularManager::CreateControls()
{
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const struct
  {
    UINT id;
    const wchar_t* text;
  } views[5] = {{IDC_VIEW_ALL, L"全部"}, {IDC_VIEW_GROUP, L"分组"}, {IDC_VIEW_SYSTEM, L"系统"}, {IDC_VIEW_USER, L"用户"}, {IDC_VIEW_ORG, L"机构"}};
  // WS_GROUP on the first button alone makes the five one radio group. The left edges run 9, 49,
  // 89, 129, 169 in dialog units.
  for (int i = 0; i < 5; ++i)
    m_btnViews[i].Create(views[i].text, child | BS_AUTORADIOBUTTON | BS_PUSHLIKE | (i == 0 ? WS_GROUP : 0),
                         DlgRect(*this, 9 + 40 * i, 8, 38, 15), this, views[i].id);
  // The five views lie on the same rectangle and are created without WS_VISIBLE; ShowView makes
  // one of them visible.
  const CRect area = DlgRect(*this, 9, 28, 199, 261);
  // Unlike the other two lists this one allows several selected rows, but the commands act on the
  // first selected row only.
  m_listAll.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, area, this, IDC_LIST_ALL);
  m_treeGroup.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, area, this,
                     IDC_TREE_GROUP);
  m_treeSystem.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, area, this,
                      IDC_TREE_SYSTEM);
  m_listUser.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, area, this, IDC_LIST_USER);
  m_listOrg.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, area, this, IDC_LIST_ORG);
  const struct
  {
    CButton* button;
    UINT id;
    const wchar_t* text;
    int y;
    int cx;  // the three cloud buttons are the wider ones
  } buttons[] = {{&m_btnNew, IDC_NEW, L"新建", 28, 40},        {&m_btnModify, IDC_MODIFY, L"修改", 48, 40},
                 {&m_btnDelete, IDC_DELETE, L"删除", 68, 40},  {&m_btnFavourite, IDC_FAVOURITE, L"常用", 88, 40},
                 {&m_btnCloud, IDC_CLOUD, L"云指标", 118, 50}, {&m_btnUpload, IDC_UPLOAD, L"上传到云", 138, 50},
                 {&m_btnDownload, IDC_DOWNLOAD, L"下载到本地", 158, 50}};
  for (const auto& b : buttons) b.button->Create(b.text, child, DlgRect(*this, 216, b.y, b.cx, 15), this, b.id);
  m_btnOK.Create(L"确定", child | BS_DEFPUSHBUTTON, DlgRect(*this, 216, 274, 50, 15), this, IDOK);
}

BOOL CDlgFormularManager::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CUploadOrgDataCenter::Instance().AddListener(this);
  CUploadUserDataCenter::Instance().AddListener(this);
  SetWindowText(L"公式管理");
  CreateControls();
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CreateImages();
  for (CListCtrl* list : {&m_listAll, &m_listUser, &m_listOrg}) {
    list->InsertColumn(0, Text(L"dlgformularmanager_129_0", L"名称"), LVCFMT_LEFT, 135);
    list->InsertColumn(1, Text(L"dlgformularmanager_130_0", L"描述"), LVCFMT_LEFT, 200);
  }
  m_btnCloud.SetWindowText(Text(L"机构云", L"机构云"));
  // UpdateButtonsFor swaps this label for 取消云 and puts it back from the saved text. It must be
  // read before RefreshAll, which already updates the buttons.
  m_btnCloud.GetWindowText(m_strCloudButtonText);
  // Set before RefreshAll, which uses the mode to decide whose selection steers the buttons and
  // which control gets the focus.
  m_nViewMode = ViewAll;
  RefreshAll();
  ShowView(ViewAll);
  m_btnViews[0].SetCheck(1);
  // In select mode the dialog only picks a formula, so the command buttons are hidden and 确定 hands
  // back the selection.
  if (m_bSelectMode)
    for (CButton* b : {&m_btnNew, &m_btnModify, &m_btnDelete, &m_btnFavourite, &m_btnCloud, &m_btnUpload, &m_btnDownload})
      b->ShowWindow(SW_HIDE);
  // FALSE because ShowView has already set the focus; TRUE would let the dialog manager move it to
  // the first control.
  return FALSE;
}

// ---- views ----

void CDlgFormularManager::ShowView(int view)
{
  m_nViewMode = view;
  // The position in this array is the view number, so the order must match the View constants.
  // RefreshAll repeats the same array.
  CWnd* controls[5] = {&m_listAll, &m_treeGroup, &m_treeSystem, &m_listUser, &m_listOrg};
  for (int i = 0; i < 5; ++i) controls[i]->ShowWindow(i == view ? SW_SHOW : SW_HIDE);
  controls[view]->SetFocus();
}

CString CDlgFormularManager::MarkedLabel(const CFormularContent& f, bool modified, bool lookUp) const
{
  // Marks are appended in a fixed order, for example "MA[已修改][常用]", and IsSameFormularName relies
  // on 常用 standing after 已修改. The lists pass lookUp as true to translate the cloud marks; the
  // trees show them literally.
  CString label = f.m_strName;
  if (modified) label += Text(kModifiedKey, L"[已修改]");
  if (f.m_bOften) label += Text(kOftenKey, L"[常用]");
  if (m_pFormularLib->IsInUserCloud(f.m_strName)) label += lookUp ? Text(L"[云指标]", L"[云指标]") : CString(L"[云指标]");
  if (m_pFormularLib->IsInOrgCloud(f.m_strName)) label += lookUp ? Text(L"[机构云]", L"[机构云]") : CString(L"[机构云]");
  return label;
}

namespace {

struct T_Entry
{
  CString name;
  std::shared_ptr<CFormularContent> formula;
  bool modified;
  CString group1, group2;
};

// The formulas of one kind in the files, in order; the first file holding a name wins.
std::vector<T_Entry> Collect(CFormularLib& lib, const std::vector<CFormularFile*>& files, int kind)
{
  std::vector<T_Entry> out;
  std::set<std::wstring> seen;
  // The shared lock covers the whole walk over the name maps. The result holds copied names and
  // shared pointers, so the caller can use it after the lock is released.
  auto lock = lib.LockShared();
  for (CFormularFile* file : files)
    for (const auto& [name, entry] : file->GetNameMap().Entries()) {
      if (!entry || !entry->m_pContent || entry->m_pContent->m_iKind != kind || !IsNotReservedFormulaName(name)) continue;
      // The test comes after the kind filter, and the set lives for one call, so a name hides only
      // later entries of the same kind. With "MA" in both the modified and the system file, only
      // the modified one is listed.
      if (!seen.insert(name.Str()).second) continue;
      T_Entry e{name, entry->m_pContent, file == &lib.GetModifyFile(), CString(), CString()};
      file->GetGroupNamesOf(name, e.group1, e.group2);
      out.push_back(std::move(e));
    }
  return out;
}

std::vector<CFormularFile*> FilesOfView(CFormularLib& lib, int view)
{
  // The order of the files is their precedence in Collect: the modified file stands before the
  // system file so that an edited copy hides its original.
  switch (view) {
    case CDlgFormularManager::ViewUser: return {&lib.GetUserCloudFile(), &lib.GetUserFile()};
    case CDlgFormularManager::ViewOrg: return {&lib.GetOrgCloudFile()};
    case CDlgFormularManager::ViewSystem: return {&lib.GetModifyFile(), &lib.GetSysFile()};
    default: return {&lib.GetModifyFile(), &lib.GetSysFile(), &lib.GetOrgCloudFile(), &lib.GetUserCloudFile(), &lib.GetUserFile()};
  }
}

// The order in which kinds are shown. Each fill appends one kind as a block, so the lists and
// trees show kind 0 first and kind 1 last.
const int kKindOrder[4] = {0, 2, 3, 1};

}  // namespace

void CDlgFormularManager::FillList(CListCtrl& list, int view, int kind, int& found)
{
  for (const T_Entry& e : Collect(*m_pFormularLib, FilesOfView(*m_pFormularLib, view), kind)) {
    const CString label = MarkedLabel(*e.formula, e.modified, true);
    // The address serves purely as a unique key for the item; it is never turned back into a
    // pointer. FindFormularOfItem uses it to get the name from the map.
    const DWORD_PTR key = (DWORD_PTR)e.formula.get();
    const int row = list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, list.GetItemCount(), label, 0, 0,
                                    KindImage(kind, e.formula->m_bProtected != 0), (LPARAM)key);
    list.SetItemText(row, 1, e.formula->m_strDesc);
    m_mapItemName[key] = e.name;
    // The search goes on through all kinds, so if several rows match the remembered name, the last
    // one is selected.
    if (IsSameFormularName(e.formula->m_strName, m_strLastName[view])) found = row;
  }
}

void CDlgFormularManager::FillTree(CTreeCtrl& tree, int view, int kind, HTREEITEM& found)
{
  // The maps sort both group levels by name. They are built anew for each kind, so a group name
  // used by two kinds appears as two root nodes.
  std::map<std::wstring, std::map<std::wstring, std::vector<T_Entry>>> groups;
  for (T_Entry& e : Collect(*m_pFormularLib, FilesOfView(*m_pFormularLib, view), kind))
    groups[e.group1.Str()][e.group2.Str()].push_back(std::move(e));
  for (auto& [group1, subs] : groups) {
    HTREEITEM root = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, group1.c_str(), 0, 0, 0, 0, kGroup1,
                                     TVI_ROOT, TVI_LAST);
    if (IsSameFormularName(group1.c_str(), m_strLastName[view])) found = root;
    for (auto& [group2, entries] : subs) {
      HTREEITEM parent = root;
      // Formulas without a second-level group hang directly under the first level. The empty name
      // sorts first, so they come before the sub-groups.
      if (!group2.empty()) {
        parent = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, group2.c_str(), 1, 1, 0, 0, kGroup2, root,
                                 TVI_LAST);
        if (IsSameFormularName(group2.c_str(), m_strLastName[view])) found = parent;
      }
      std::sort(entries.begin(), entries.end(), [](const T_Entry& a, const T_Entry& b) { return a.name.Str() < b.name.Str(); });
      for (const T_Entry& e : entries) {
        // The trees use pictures 2 and 4 for every kind; only the lists show the kind by colour
        // through KindImage.
        const int image = e.formula->m_bProtected ? 4 : 2;
        const DWORD_PTR key = (DWORD_PTR)e.formula.get();
        HTREEITEM node = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, MarkedLabel(*e.formula, e.modified, false),
                                         image, image, 0, 0, key, parent, TVI_LAST);
        m_mapItemName[key] = e.name;
        if (IsSameFormularName(e.formula->m_strName, m_strLastName[view])) found = node;
      }
    }
  }
}

void CDlgFormularManager::RebuildList(CListCtrl& list, int view, bool fallBackToFirst)
{
  list.DeleteAllItems();
  int found = -1;
  for (int kind : kKindOrder) FillList(list, view, kind, found);
  // Only the user and organisation lists ask for this fallback. The remembered text may include
  // marks such as [常用], which does no harm because IsSameFormularName strips them.
  if (found < 0 && fallBackToFirst && list.GetItemCount() > 0) {
    found = 0;
    m_strLastName[view] = list.GetItemText(0, 0);
  }
  if (found < 0) {
    UpdateButtonsForListItem(list, -1);
    return;
  }
  list.SetItemState(found, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.EnsureVisible(found, FALSE);
  // The selection notice sent by SetItemState is ignored while m_bRefreshing is set, so the
  // buttons are updated here directly, and only if this list is the view on show.
  if (m_nViewMode == view) UpdateButtonsForListItem(list, found);
}

void CDlgFormularManager::RebuildTree(CTreeCtrl& tree, int view)
{
  tree.DeleteAllItems();
  HTREEITEM found = nullptr;
  for (int kind : kKindOrder) FillTree(tree, view, kind, found);
  if (!found) return;
  tree.SelectItem(found);
  if (m_nViewMode == view) UpdateButtonsForTreeItem(tree, found);
}

void CDlgFormularManager::RefreshAll()
{
  // Inserting and selecting rows sends LVN_ITEMCHANGED; the flag keeps OnNotify from acting on a
  // list that is half filled.
  m_bRefreshing = true;
  // Old addresses may belong to released formulas and be used again, so the map starts empty. That
  // is why the five views are rebuilt together: a view left out would hold keys without names.
  m_mapItemName.clear();
  RebuildList(m_listAll, ViewAll, false);
  RebuildTree(m_treeGroup, ViewGroup);
  RebuildTree(m_treeSystem, ViewSystem);
  RebuildList(m_listUser, ViewUser, true);
  RebuildList(m_listOrg, ViewOrg, true);
  m_bRefreshing = false;
  CWnd* controls[5] = {&m_listAll, &m_treeGroup, &m_treeSystem, &m_listUser, &m_listOrg};
  controls[m_nViewMode]->SetFocus();
}

void CDlgFormularManager::RememberName(const CString& name, int view)
{
  // An empty name keeps what was remembered. Each view has its own memory, and -1 stands for the
  // view on show.
  if (name.IsEmpty()) return;
  if (view == -1) view = m_nViewMode;
  if (view >= 0 && view < 5) m_strLastName[view] = name;
}

bool CDlgFormularManager::IsSameFormularName(CString a, CString b)
{
  // The parameters are copies, so the caller's strings keep their marks. For "MA[已修改][常用]" the
  // mark 常用 goes first, which brings 已修改 to the end where it can be stripped too, and "MA" is
  // compared.
  for (CString* t : {&a, &b}) {
    StripSuffix(*t, Text(L"[云指标]", L"[云指标]"));
    StripSuffix(*t, Text(L"[机构云]", L"[机构云]"));
    StripSuffix(*t, Text(kOftenKey, L"[常用]"));
    StripSuffix(*t, Text(kModifiedKey, L"[已修改]"));
  }
  return a == b;
}

std::shared_ptr<CFormularContent> CDlgFormularManager::FindFormularOfItem(DWORD_PTR data) const
{
  // The formula is fetched from the library by name, so an item whose content was replaced after
  // the fill yields what the library holds now. A key that is not in the map gives null.
  const auto it = m_mapItemName.find(data);
  return it == m_mapItemName.end() ? nullptr : m_pFormularLib->FindFormular(it->second);
}

int CDlgFormularManager::FirstSelectedRow(const CListCtrl& list) const { return list.GetNextItem(-1, LVNI_SELECTED); }

std::shared_ptr<CFormularContent> CDlgFormularManager::GetCurSelection(bool* pGroup) const
{
  if (pGroup) *pGroup = false;
  if (m_nViewMode == ViewGroup || m_nViewMode == ViewSystem) {
    const CTreeCtrl& tree = m_nViewMode == ViewGroup ? m_treeGroup : m_treeSystem;
    HTREEITEM node = tree.GetSelectedItem();
    if (!node) return nullptr;
    const DWORD_PTR data = tree.GetItemData(node);
    // A group and an empty selection both return null; only *pGroup tells them apart, and callers
    // that pass no pointer treat them alike.
    if (data == kGroup1 || data == kGroup2) {
      if (pGroup) *pGroup = true;
      return nullptr;
    }
    return FindFormularOfItem(data);
  }
  const CListCtrl& list = m_nViewMode == ViewUser ? m_listUser : m_nViewMode == ViewOrg ? m_listOrg : m_listAll;
  const int row = FirstSelectedRow(list);
  return row < 0 ? nullptr : FindFormularOfItem(list.GetItemData(row));
}

// ---- buttons ----

void CDlgFormularManager::UpdateButtonsFor(const std::shared_ptr<CFormularContent>& formula, bool group, bool listEntry)
{
  // Only the four buttons that act on a selected formula are disabled; 新建, 上传到云 and 下载到本地 do not
  // depend on a selection.
  if (!formula || group) {
    for (CButton* b : {&m_btnDelete, &m_btnModify, &m_btnFavourite, &m_btnCloud}) b->EnableWindow(FALSE);
    return;
  }
  CFormularFile* file = nullptr;
  // The file that holds the formula decides what the buttons mean: a modified copy can be
  // restored, a user formula deleted or moved to the cloud, a cloud formula taken out of it.
  m_pFormularLib->FindFormularAndFile(formula->m_strName, &file);
  const CString uncloud = listEntry ? Text(L"取消云", L"取消云") : CString(L"取消云");
  m_btnModify.EnableWindow(TRUE);
  // Only indicators can be marked as 常用.
  m_btnFavourite.EnableWindow(formula->m_iKind == CFormularContent::KindIndicator);
  if (file == &m_pFormularLib->GetModifyFile() || file == &m_pFormularLib->GetSysFile()) {
    // A system formula without a modified copy only disables 删除: its text stays what it last read.
    const bool modified = file == &m_pFormularLib->GetModifyFile();
    if (modified) m_btnDelete.SetWindowText(Text(L"dlgformularmanager_186_0", L"恢复"));
    m_btnDelete.EnableWindow(modified);
    m_btnCloud.SetWindowText(m_strCloudButtonText);
    m_btnCloud.EnableWindow(FALSE);
  } else if (file == &m_pFormularLib->GetUserFile()) {
    m_btnDelete.SetWindowText(Text(L"dlgformularmanager_179_0", L"删除"));
    m_btnDelete.EnableWindow(TRUE);
    m_btnCloud.SetWindowText(m_strCloudButtonText);
    m_btnCloud.EnableWindow(TRUE);
  } else {
    // Both buttons say the same here, because OnDelete passes a cloud formula on to OnCloud.
    m_btnDelete.SetWindowText(uncloud);
    m_btnDelete.EnableWindow(TRUE);
    m_btnCloud.SetWindowText(uncloud);
    m_btnCloud.EnableWindow(TRUE);
  }
}

void CDlgFormularManager::UpdateButtonsForListItem(CListCtrl& list, int row)
{
  // FirstSelectedRow gives -1 when nothing is selected, which ends here and disables the buttons.
  if (row < 0 || row >= list.GetItemCount()) {
    UpdateButtonsFor(nullptr, false, true);
    return;
  }
  UpdateButtonsFor(FindFormularOfItem(list.GetItemData(row)), false, true);
}

void CDlgFormularManager::UpdateButtonsForTreeItem(CTreeCtrl& tree, HTREEITEM node)
{
  if (!node) return;
  const DWORD_PTR data = tree.GetItemData(node);
  const bool group = data == kGroup1 || data == kGroup2;
  UpdateButtonsFor(group ? nullptr : FindFormularOfItem(data), group, false);
}

// ---- sorting ----

namespace {

struct T_SortContext
{
  const CListCtrl* list;
  int column;
  int direction;
};

int CompareListItems(LPARAM a, LPARAM b, LPARAM context)
{
  const auto* c = reinterpret_cast<const T_SortContext*>(context);
  // The list control passes item data, not row numbers, to the comparison, so each side's row has
  // to be found before its text can be read.
  LVFINDINFO find{};
  find.flags = LVFI_PARAM;
  find.lParam = a;
  const CString ta = c->list->GetItemText(c->list->FindItem(&find), c->column);
  find.lParam = b;
  const CString tb = c->list->GetItemText(c->list->FindItem(&find), c->column);
  const int order = ta.Str().compare(tb.Str());
  const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
  // Direction 0 is ascending, 1 descending. Texts are compared by character code, not by the rules
  // of a language.
  return c->direction == 0 ? sign : -sign;
}

}  // namespace

void CDlgFormularManager::SortByColumn(int view, int column)
{
  CListCtrl& list = GetList(view);
  m_nSortColumn = column;
  T_SortState& state = m_sortStates[&list];
  // A second click on the same column flips the direction; a click on another column keeps the
  // direction this list last had. The order lasts until the next refresh, which appends the rows
  // by kind again.
  if (state.column == column) state.direction = state.direction ? 0 : 1;
  state.column = column;
  m_nSortDirection = state.direction;
  T_SortContext context{&list, column, state.direction};
  list.SortItems(&CompareListItems, (DWORD_PTR)&context);
}

// ---- messages ----

int CDlgFormularManager::ViewOfControl(UINT id) const
{
  switch (id) {
    case IDC_LIST_ALL: return ViewAll;
    case IDC_TREE_GROUP: return ViewGroup;
    case IDC_TREE_SYSTEM: return ViewSystem;
    case IDC_LIST_USER: return ViewUser;
    case IDC_LIST_ORG: return ViewOrg;
    default: return -1;
  }
}

BOOL CDlgFormularManager::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT viewIds[5] = {IDC_VIEW_ALL, IDC_VIEW_GROUP, IDC_VIEW_SYSTEM, IDC_VIEW_USER, IDC_VIEW_ORG};
  for (int v = 0; v < 5; ++v)
    if (id == viewIds[v]) {
      // The check marks are set explicitly, so exactly one button looks pressed however the
      // command arrived.
      for (int i = 0; i < 5; ++i) m_btnViews[i].SetCheck(i == v ? 1 : 0);
      ShowView(v);
      // The buttons still reflect the previous view, so they are brought in line with the
      // selection of the list now shown.
      if (v == ViewAll || v == ViewUser || v == ViewOrg) UpdateButtonsForListItem(GetList(v), FirstSelectedRow(GetList(v)));
      return TRUE;
    }
  switch (id) {
    case IDC_NEW: OnNew(); return TRUE;
    case IDC_MODIFY: OnModify(); return TRUE;
    case IDC_DELETE: OnDelete(); return TRUE;
    case IDC_FAVOURITE: OnFavourite(); return TRUE;
    case IDC_CLOUD: OnCloud(); return TRUE;
    case IDC_UPLOAD: OnUpload(); return TRUE;
    case IDC_DOWNLOAD: OnDownload(); return TRUE;
    // These four commands come from the popup menu opened in OnNew.
    case ID_NEW_INDEX: NewFormular(CFormularContent::KindIndicator); return TRUE;
    case ID_NEW_CONDITION: NewFormular(CFormularContent::KindCondition); return TRUE;
    case ID_NEW_TRADING: NewFormular(CFormularContent::KindTrading); return TRUE;
    case ID_NEW_CLRKLINE: NewFormular(CFormularContent::KindColourKLine); return TRUE;
    default: return CDialogEx::OnCommand(wParam, lParam);
  }
}

BOOL CDlgFormularManager::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Controls other than the five views give -1 and are left to the base class.
  const int view = header ? ViewOfControl((UINT)header->idFrom) : -1;
  if (view < 0) return CDialogEx::OnNotify(wParam, lParam, pResult);
  if (pResult) *pResult = 0;
  const bool isTree = view == ViewGroup || view == ViewSystem;
  if (isTree) {
    CTreeCtrl& tree = GetTree(view);
    if (header->code == TVN_SELCHANGED) {
      UpdateButtonsForTreeItem(tree, tree.GetSelectedItem());
      return TRUE;
    }
    if (header->code == NM_DBLCLK) {
      HTREEITEM node = tree.GetSelectedItem();
      const DWORD_PTR data = node ? tree.GetItemData(node) : 0;
      if (!node || data == kGroup1 || data == kGroup2) return FALSE;  // the tree opens or closes the group
      OnModify();
      // A nonzero result keeps the tree from doing its own double-click action after the editor
      // has closed.
      if (pResult) *pResult = 1;
      return TRUE;
    }
    return CDialogEx::OnNotify(wParam, lParam, pResult);
  }
  CListCtrl& list = GetList(view);
  switch (header->code) {
    case LVN_COLUMNCLICK: SortByColumn(view, reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem); return TRUE;
    case NM_CLICK: UpdateButtonsForListItem(list, FirstSelectedRow(list)); return TRUE;
    case LVN_ITEMCHANGED:
      // A list that is not on show must not steer the buttons, which belong to the visible view.
      if (!m_bRefreshing && list.IsWindowVisible()) UpdateButtonsForListItem(list, FirstSelectedRow(list));
      return TRUE;
    case NM_DBLCLK:
      // In both modes: the K-line view's picking is ended by 确定 only.
      OnModify();
      return TRUE;
    default: return CDialogEx::OnNotify(wParam, lParam, pResult);
  }
}

// ---- commands ----

void CDlgFormularManager::Broadcast(int code, const CString& name)
{
  if (m_Hooks.Broadcast) m_Hooks.Broadcast(code, name);
}

void CDlgFormularManager::OnNew()
{
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(Text(L"dlgformularmanager_847_0", L"指标公式"), MF_OWNERDRAW, ID_NEW_INDEX, -1);
  menu.AppendODMenu(Text(L"dlgformularmanager_848_0", L"选股公式"), MF_OWNERDRAW, ID_NEW_CONDITION, -1);
  menu.AppendODMenu(Text(L"dlgformularmanager_849_0", L"交易公式"), MF_OWNERDRAW, ID_NEW_TRADING, -1);
  menu.AppendODMenu(Text(L"dlgformularmanager_850_0", L"五彩Ｋ线"), MF_OWNERDRAW, ID_NEW_CLRKLINE, -1);
  CRect rect;
  m_btnNew.GetWindowRect(&rect);
  // The menu opens at the upper right corner of the button. The choice is not returned here but
  // arrives in OnCommand as an ID_NEW_ command.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, rect.right, rect.top, this);
}

void CDlgFormularManager::NewFormular(int kind)
{
  CFormularContent formula;
  formula.InitNew();
  formula.m_iKind = kind;
  // New indicators start out marked as 常用, the other kinds do not.
  formula.m_bOften = kind == CFormularContent::KindIndicator ? 1 : 0;
  CTaiKlineDlgEditScreenStock editor(m_pFormularLib, &formula);
  if (editor.DoModal() != IDOK) return;
  formula.CopyFrom(*editor.GetFormular());
  formula.m_bNew = 0;
  const bool cloud = editor.IsCloudFormular();
  // Technical indicators and condition formulas go into the first second-level group of their kind's
  // group, or into "自编" (made when missing) when there is none: not storing it would lose the formula.
  CString group2;
  if (kind == CFormularContent::KindIndicator || kind == CFormularContent::KindCondition) {
    // The lock covers only the reading of the group, and the name is copied out, so it is released
    // before the library is changed below.
    auto lock = m_pFormularLib->LockShared();
    CIndexGroup1* group = m_pFormularLib->GetUserFile().GetGroup(kind);
    if (group && group->SubGroups() && !group->SubGroups()->empty()) group2 = group->SubGroups()->front()->m_strName;
  }
  if ((kind == CFormularContent::KindIndicator || kind == CFormularContent::KindCondition) && group2.IsEmpty()) group2 = L"自编";
  if (!m_pFormularLib->AddUserFormular(group2, &formula)) return;
  // A cloud formula is filed locally first and then moved: filed straight into an organisation file that
  // cannot take it, it would be lost; a failed move leaves it local and says so.
  if (cloud) {
    m_bCloudDirty = true;
    if (!m_pFormularLib->ToOrgCloud(formula.m_strName)) Message(m_hWnd, L"转为云指标失败！", MB_OK);
  }
  RememberName(formula.m_strName);
  RefreshAll();
}

void CDlgFormularManager::OnModify()
{
  bool group = false;
  const std::shared_ptr<CFormularContent> selected = GetCurSelection(&group);
  if (!selected || group) return;
  const CString oldName = selected->m_strName;
  // The selected content is shared with the library, so the editor works on a clone; cancelling
  // leaves the library untouched. The old name is kept because the editor may change it, and
  // ApplyEdit needs it to find the stored formula.
  std::unique_ptr<CFormularContent> copy = selected->Clone();
  copy->m_bNew = 0;
  CTaiKlineDlgEditScreenStock editor(m_pFormularLib, copy.get());
  if (editor.DoModal() != IDOK) return;
  copy->CopyFrom(*editor.GetFormular());
  const bool cloud = editor.IsCloudFormular();
  if (cloud || m_pFormularLib->IsInUserCloud(copy->m_strName) || m_pFormularLib->IsInOrgCloud(copy->m_strName)) m_bCloudDirty = true;
  // A failed store says nothing; a failed move into or out of the organisation cloud is reported.
  bool stored = false;
  if (!m_pFormularLib->ApplyEdit(oldName, copy.get(), cloud, &stored) && stored) Message(m_hWnd, L"转为云指标失败！", MB_OK);
  const bool content = editor.m_bContentChanged != 0, params = editor.m_bParamsChanged != 0;
  // The views are told after ApplyEdit, so they do not reload before the store was attempted. For
  // indicators a content change outranks a parameter change and only one message goes out; the
  // other kinds have one code for both.
  switch (copy->m_iKind) {
    case CFormularContent::KindIndicator:
      if (content) Broadcast(EFCIndexChanged, copy->m_strName);
      else if (params) Broadcast(EFCParamsChanged, copy->m_strName);
      break;
    case CFormularContent::KindColourKLine:
      if (content || params) Broadcast(EFCClrKLineChanged, copy->m_strName);
      break;
    case CFormularContent::KindCondition:
      if (content || params) Broadcast(EFCCdtChanged, copy->m_strName);
      break;
    case CFormularContent::KindTrading:
      if (content || params) Broadcast(EFCTradeChanged, copy->m_strName);
      break;
    default: break;
  }
  RememberName(oldName);
  RefreshAll();
}

void CDlgFormularManager::OnDelete()
{
  bool group = false;
  const std::shared_ptr<CFormularContent> selected = GetCurSelection(&group);
  if (!selected || group) return;
  const CString name = selected->m_strName;
  CFormularFile* file = nullptr;
  m_pFormularLib->FindFormularAndFile(name, &file);
  // For a cloud formula the button reads 取消云, so the command is the same as the cloud button's.
  if (file == &m_pFormularLib->GetUserCloudFile() || file == &m_pFormularLib->GetOrgCloudFile()) {
    OnCloud();
    return;
  }
  if (file == &m_pFormularLib->GetSysFile() || !file) return;
  const bool restore = file == &m_pFormularLib->GetModifyFile();
  const CString question = restore ? Text(L"dlgformularmanager_766_0", L"确认恢复?") : Text(L"dlgformularmanager_771_0", L"确认删除?");
  if (Message(m_hWnd, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const int kind = selected->m_iKind;
  if (restore) {
    // The modified copy goes; the views hear of a change, the system formula being back.
    if (m_pFormularLib->RestoreFormular(name)) {
      // Indexed by kind: kind 2 sends EFCCdtChanged. A kind outside 0 to 3 falls back to the first
      // entry, as in the table for removal below.
      static const int kChanged[4] = {EFCIndexChanged, EFCClrKLineChanged, EFCCdtChanged, EFCTradeChanged};
      Broadcast(kChanged[kind >= 0 && kind < 4 ? kind : 0], name);
    }
  } else {
    // The views hear of the removal first, then the formula goes.
    static const int kRemoved[4] = {EFCIndexRemoved, EFCClrKLineRemoved, EFCCdtRemoved, EFCTradeRemoved};
    Broadcast(kRemoved[kind >= 0 && kind < 4 ? kind : 0], name);
    m_pFormularLib->DeleteFormular(name);
  }
  // The deleted name is not remembered, so each view returns to its earlier remembered name, and
  // the user and organisation lists fall back to their first row if that is gone.
  RefreshAll();
}

void CDlgFormularManager::OnFavourite()
{
  bool group = false;
  const std::shared_ptr<CFormularContent> selected = GetCurSelection(&group);
  if (!selected || group) return;
  // The flag is flipped on a copy and saved under the same name; the shared content is not changed
  // in place.
  CFormularContent changed(*selected);
  changed.m_bOften = changed.m_bOften ? 0 : 1;
  m_pFormularLib->SaveFormular(changed.m_strName, &changed);
  RememberName(changed.m_strName);
  RefreshAll();
}

void CDlgFormularManager::OnCloud()
{
  bool group = false;
  const std::shared_ptr<CFormularContent> selected = GetCurSelection(&group);
  if (!selected || group) return;
  const CString name = selected->m_strName;
  CFormularFile* file = nullptr;
  m_pFormularLib->FindFormularAndFile(name, &file);
  if (!file || file == &m_pFormularLib->GetSysFile() || file == &m_pFormularLib->GetModifyFile()) return;
  // This button speaks of the organisation cloud only: a local formula goes into it, a cloud formula comes
  // out of it, so a formula of the user cloud is refused below (it is not in the organisation file).
  const bool local = file == &m_pFormularLib->GetUserFile();
  const bool ok = local ? m_pFormularLib->ToOrgCloud(name) : m_pFormularLib->FromOrgCloud(name);
  if (!ok) {
    Message(m_hWnd, L"转为云指标失败！", MB_OK);
    return;
  }
  // Set only after a successful move. From now on a download or closing the dialog asks first,
  // until an upload takes the change over.
  m_bCloudDirty = true;
  RememberName(name);
  RefreshAll();
}

void CDlgFormularManager::OnUpload()
{
  // A hook that is not set counts as a failed upload.
  const bool sent = m_Hooks.UploadOrgFormulas && m_Hooks.UploadOrgFormulas();
  if (!sent) {
    Message(m_hWnd, Text(L"上传机构云指标失败!", L"上传机构云指标失败!"), MB_OK);
    return;
  }
  // The pending state moves from dirty to uploading, in this order. An edit made while waiting
  // sets dirty again, and the answer clears only the uploading flag, so closing still asks about
  // the later edit.
  m_bCloudUploading = m_bCloudDirty;
  m_bCloudDirty = false;
  m_bAwaitingUploadAnswer = true;
  SetTimer(TIMER_UPLOAD_TIMEOUT, 15000);
}

void CDlgFormularManager::OnDownload()
{
  // The question appears only when there are cloud changes that no upload has taken; otherwise the
  // request goes out at once.
  if (m_bCloudDirty &&
      Message(m_hWnd, L"您的本地云指标已经修改了，是否继续下载？\r\n如果选择是，您可能会丢失本地修改的云指标！", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (m_Hooks.RequestCloudFormulas) m_Hooks.RequestCloudFormulas();
}

// Only an upload of this dialog's own is answered here: the centres also answer uploads started elsewhere
// (a block list from the report view), which would be reported as this upload's success.
void CDlgFormularManager::OnOrgDataUploaded()
{
  if (!m_bAwaitingUploadAnswer) return;
  m_bAwaitingUploadAnswer = false;
  // Without this the timeout message would still appear after the success message.
  KillTimer(TIMER_UPLOAD_TIMEOUT);
  m_bCloudUploading = false;
  Message(m_hWnd, Text(L"上传机构云指标成功!", L"上传机构云指标成功!"), MB_OK);
}

void CDlgFormularManager::OnUserDataUploaded()
{
  // Either centre's answer ends the same wait: the first one to arrive is reported and clears the
  // flag, a second one is ignored.
  if (!m_bAwaitingUploadAnswer) return;
  m_bAwaitingUploadAnswer = false;
  KillTimer(TIMER_UPLOAD_TIMEOUT);
  m_bCloudUploading = false;
  Message(m_hWnd, Text(L"上传用户云指标成功!", L"上传用户云指标成功!"), MB_OK);
}

// Setting a running timer again restarts it, so answers that arrive less than 100 ms apart lead to
// one rebuild. The rebuild also runs from the message loop and not inside the centre's callback.
void CDlgFormularManager::OnOrgDataReceived() { SetTimer(TIMER_REBUILD, 100); }
void CDlgFormularManager::OnUserDataReceived() { SetTimer(TIMER_REBUILD, 100); }

void CDlgFormularManager::OnTimer(UINT_PTR nIDEvent)
{
  CDialogEx::OnTimer(nIDEvent);
  if (nIDEvent == TIMER_REBUILD) {
    // Windows timers repeat until killed; this one is meant to fire once.
    KillTimer(TIMER_REBUILD);
    RefreshAll();
  } else if (nIDEvent == TIMER_UPLOAD_TIMEOUT) {
    // Only the wait is reported. The uploading flag stays set, so closing still asks, and a late
    // answer is still accepted and announced.
    KillTimer(TIMER_UPLOAD_TIMEOUT);
    Message(m_hWnd, L"上传云指标超时失败！", MB_OK);
  }
}

// ---- closing ----

bool CDlgFormularManager::ConfirmLeave(bool onOK)
{
  // Asks when changes are unsent or an upload has not been answered; with neither the dialog
  // closes without a question.
  if (!m_bCloudDirty && !m_bCloudUploading) return true;
  const wchar_t* question = onOK ? L"您的修改的云指标未上传或者正在上传，确定不等待传输结果？" : L"您的修改的云指标未上传或者正在上传，确定退出？";
  return Message(m_hWnd, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CDlgFormularManager::OnOK()
{
  if (m_bSelectMode) {
    // Read before the dialog ends, while the controls still have their selection. It is null when
    // a group or nothing is selected, and the cloud question is not asked in this mode.
    m_pSelectedFormular = GetCurSelection();
    EndDialog(IDOK);
    return;
  }
  if (!ConfirmLeave(true)) return;
  EndDialog(IDOK);
}

void CDlgFormularManager::OnCancel()
{
  // Answering no keeps the dialog open with its state unchanged.
  if (!ConfirmLeave(false)) return;
  CDialogEx::OnCancel();
}
