// The quote report's right-button menu: the first popup of menu 285 with its placeholders removed, filled
// with the page commands, the list commands of the block (every block but a configured one), the groups,
// the column schemes, the font commands and the block commands (choose a block, block settings). The main
// frame owns the menu, so its commands reach the active view through the frame.

#include "common/Language.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/report/IoViewReport.h"

void RegisterMenuResource285();

namespace {

struct T_MenuEntry
{
  const wchar_t* key;  // language key, null: the text as it stands
  const wchar_t* text;
  UINT id;             // 0: a separator
};

CString EntryText(const T_MenuEntry& e) { return e.key ? GetLanguageText(e.key, e.text) : CString(e.text); }

// "默认组合" and "默認組合" name the same default group in either script.
CString GroupDisplayName(const CString& name)
{
  CLanguage* language = CLanguage::Instance();
  const bool traditional = language && language->IsTraditionalChinese();
  if (traditional && name == L"默认组合") return L"默認組合";
  if (!traditional && name == L"默認組合") return L"默认组合";
  return name;
}

}  // namespace

void CIoViewReport::GetSchemeMenuNames(CStringArray& aNames) const
{
  aNames.RemoveAll();
  CReportScheme* scheme = CReportScheme::Instance();
  if (!scheme) return;
  CStringArray all;
  scheme->GetSchemeNames(all);
  CStringArray system, others;
  CString custom;
  bool hasCustom = false;
  for (int i = 0; i < all.GetSize(); ++i) {
    T_HeadInfoGroup group;
    scheme->GetScheme(all[i], group);
    if (!group.m_iShow) continue;
    (scheme->IsSystemScheme(all[i]) ? system : others).Add(all[i]);
  }
  CStringArray ordered;
  ordered.Append(system);
  ordered.Append(others);
  for (int i = 0; i < ordered.GetSize(); ++i) {
    const CString& name = ordered[i];
    if (name == L"默认栏目" || name == L"默認欄目") {
      aNames.InsertAt(0, name);
    } else if (name == L"自定义" || name == L"自定義") {
      custom = name;
      hasCustom = true;
    } else {
      aNames.Add(name);
    }
  }
  if (hasCustom) aNames.Add(custom);
}

void CIoViewReport::BuildReportMenu(CNewMenu& menu)
{
  RegisterMenuResource285();
  if (!menu.LoadMenu(L"285")) return;
  auto* popup = dynamic_cast<CNewMenu*>(menu.GetSubMenuAt(0));
  if (!popup) return;
  while (popup->GetMenuItemCount() > 0) popup->RemoveMenu(0, MF_BYPOSITION);
  auto add = [&](CNewMenu* target, const T_MenuEntry& e, UINT flags = 0) {
    if (e.id == 0)
      target->AppendODMenu(L"", MF_SEPARATOR);
    else
      target->AppendODMenu(EntryText(e), MF_STRING | flags, e.id);
  };
  auto addPopup = [&](const wchar_t* key, const wchar_t* text) { return popup->AppendODPopupMenu(GetLanguageText(key, text)); };
  const T_MenuEntry sep{nullptr, L"", 0};

  if (CNewMenu* split = addPopup(L"IoViewReport_1880_0", L"切割(&S)")) {
    add(split, {L"IoViewReport_1881_0", L"水平(上)", 34008});
    add(split, {L"IoViewReport_1882_0", L"水平(下)", 34009});
    add(split, {L"IoViewReport_1883_0", L"垂直(左)", 34010});
    add(split, {L"IoViewReport_1884_0", L"垂直(右)", 34011});
  }
  add(popup, {L"IoViewReport_1886_0", L"删除(&D)", 34013});
  add(popup, sep);
  add(popup, {nullptr, L"复制(&C)\tCtrl+C", 46969});
  add(popup, {nullptr, L"贴上(&P)\tCtrl+V", 46988});
  add(popup, sep);
  // The zoom's key reads F7, its key: Ctrl+Z is the frame's 加入自选板块, so a label naming Ctrl+Z would have the
  // user press the key that puts the stock into a group (a change of the user's data nobody asked for).
  add(popup, {L"IoViewReport_1889_0", L"放大(&Z)\tF7", 34005});
  add(popup, sep);
  add(popup, {L"IoViewReport_1900_0", L"寻找(&F)\tCtrl+F", 34015});
  add(popup, sep);
  add(popup, {L"IoViewReport_1538_0", L"导出到Excel", 33491});
  add(popup, {L"IoViewReport_1539_0", L"同步到Excel", 33492});
  add(popup, sep);
  if (m_BlockDesc.m_eType != EBTLogicBlock) {
    add(popup, {L"IoViewReport_1892_0", L"加入商品(&Ins)\tCtrl+Insert", 46901});
    add(popup, {L"IoViewReport_1893_0", L"删除商品(&Del)\tCtrl+Delete", 33538});
    add(popup, {L"IoViewReport_1895_0", L"上移商品(&↑)\tShift+↑", 33539});
    add(popup, {L"IoViewReport_1896_0", L"下移商品(&↓)\tShift+↓", 33540});
    add(popup, sep);
    add(popup, {L"IoViewReport_1903_0", L"风格设置(&O)\tAlt+O", 32780});
    add(popup, sep);
    CArray<CString> groups;
    if (IReportUserBlocks* blocks = GetUserBlocks()) blocks->GetBlockNames(groups);
    const CString shown = GroupDisplayName(m_BlockDesc.m_StrBlockName);
    auto fillGroups = [&](CNewMenu* sub, UINT first) {
      if (!sub) return;
      for (int i = 0; i < groups.GetSize(); ++i) {
        const CString name = GroupDisplayName(groups[i]);
        const bool mine = m_BlockDesc.m_eType == EBTUserBlock && name == shown;
        sub->AppendODMenu(name, MF_STRING | (mine ? MF_CHECKED : 0), first + (UINT)i);
      }
    };
    fillGroups(addPopup(L"IoViewReport_1741_0", L"组合选择"), KReportCmdChooseGroupFirst);
    add(popup, {L"IoViewReport_1740_0", L"组合设置(&G)\tAlt+G", 47011});
    fillGroups(addPopup(L"IoViewReport_1742_0", L"保存到组合"), KReportCmdSaveToGroupFirst);
    add(popup, {L"IoViewReport_1765_0", L"上传组合(&U)", 33542});
    add(popup, {L"IoViewReport_1766_0", L"下载组合(&D)", 33541});
    add(popup, sep);
    add(popup, {L"IoViewReport_1901_0", L"选项 ALT+ENTER", 32881});
    if (CNewMenu* schemes = addPopup(L"IoViewReport_1902_0", L"栏目选择")) {
      CStringArray names;
      GetSchemeMenuNames(names);
      const CString current = GetLanguageText(m_HeadInfo.m_StrName, m_HeadInfo.m_StrName);
      for (int i = 0; i < names.GetSize(); ++i) {
        const CString text = GetLanguageText(names[i], names[i]);
        const bool isCustom = i == names.GetSize() - 1 && (names[i] == L"自定义" || names[i] == L"自定義");
        const bool checked = isCustom ? text == m_HeadInfo.m_StrName : text == current;
        schemes->AppendODMenu(text, MF_STRING | (checked ? MF_CHECKED : 0), KReportCmdSchemeFirst + (UINT)i);
      }
    }
    add(popup, sep);
  }
  add(popup, m_bShowGridLine ? T_MenuEntry{L"IoViewReport_1909_0", L"隐藏网格线", 33537}
                             : T_MenuEntry{L"IoViewReport_1913_0", L"显示网格线", 33537});
  add(popup, sep);
  add(popup, {L"IoViewReport_1929_0", L"字体放大(&↑)\tCtrl+↑", 34006});
  add(popup, {L"IoViewReport_1932_0", L"字体缩小(&↓)\tCtrl+↓", 34007});
}

void CIoViewReport::ShowBoardMenu(CPoint ptScreen)
{
  CNewMenu menu;
  BuildReportMenu(menu);
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenuAt(0);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (popup && owner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, owner);
  menu.DestroyMenu();
}
