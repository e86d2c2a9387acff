#include "platform/gui/Accelerator.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <set>

#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Wnd.h"

namespace {

struct AccelTable
{
  std::vector<ACCEL> entries;
};

// The live tables, to tell a handle from a stale one (UI thread).
std::set<const AccelTable*>& LiveTables()
{
  static auto* tables = new std::set<const AccelTable*>;
  return *tables;
}

const AccelTable* TableOf(HACCEL h)
{
  auto* table = static_cast<const AccelTable*>(h);
  return LiveTables().count(table) ? table : nullptr;
}

std::wstring Upper(std::wstring s)
{
  for (wchar_t& c : s) c = (wchar_t)std::towupper(c);
  return s;
}

// The virtual key of a key name, 0 when the name is no key. *printable tells a key that types or edits.
UINT KeyOfName(const std::wstring& name, bool* printable)
{
  *printable = false;
  if (name.size() == 1) {
    const wchar_t c = name[0];
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) {
      *printable = true;
      return (UINT)c;
    }
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == L'F' && std::all_of(name.begin() + 1, name.end(), iswdigit)) {
    const int n = std::stoi(name.substr(1));
    return n >= 1 && n <= 24 ? (UINT)(VK_F1 + n - 1) : 0;
  }
  struct Named
  {
    const wchar_t* name;
    UINT vk;
  };
  static const Named kNames[] = {
      {L"PGUP", VK_PRIOR},  {L"PAGEUP", VK_PRIOR}, {L"PGDN", VK_NEXT},   {L"PAGEDOWN", VK_NEXT},
      {L"HOME", VK_HOME},   {L"END", VK_END},      {L"INS", VK_INSERT},  {L"INSERT", VK_INSERT},
      {L"DEL", VK_DELETE},  {L"DELETE", VK_DELETE}, {L"UP", VK_UP},      {L"DOWN", VK_DOWN},
      {L"LEFT", VK_LEFT},   {L"RIGHT", VK_RIGHT},  {L"ESC", VK_ESCAPE},  {L"TAB", VK_TAB},
      {L"↑", VK_UP},        {L"↓", VK_DOWN},       {L"←", VK_LEFT},      {L"→", VK_RIGHT},
      {L"SPACE", VK_SPACE}, {L"ENTER", VK_RETURN}, {L"BACKSPACE", VK_BACK},
  };
  for (const Named& n : kNames)
    if (name == n.name) {
      *printable = true;  // editing and moving keys belong to the edit fields unless Ctrl or Alt is held
      return n.vk;
    }
  return 0;
}

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The first entry of the key with exactly these modifiers.
const ACCEL* FindEntry(const AccelTable& table, UINT vk, bool shift, bool ctrl, bool alt)
{
  for (const ACCEL& a : table.entries) {
    if (!(a.fVirt & FVIRTKEY) || a.key != (WORD)vk) continue;
    if (((a.fVirt & FSHIFT) != 0) == shift && ((a.fVirt & FCONTROL) != 0) == ctrl && ((a.fVirt & FALT) != 0) == alt)
      return &a;
  }
  return nullptr;
}

void CollectMenu(const CMenu& menu, std::vector<ACCEL>& out)
{
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const UINT id = menu.GetMenuItemID(i);
    if (id == (UINT)-1) {
      if (CMenu* sub = menu.GetSubMenu(i)) CollectMenu(*sub, out);
      continue;
    }
    if (id == 0 || id > 0xFFFF) continue;
    CString text;
    menu.GetMenuString((UINT)i, text, MF_BYPOSITION);
    const int tab = text.ReverseFind(L'\t');
    if (tab < 0) continue;
    ACCEL accel;
    if (platform::ParseAcceleratorText(text.Mid(tab + 1), (WORD)id, accel)) out.push_back(accel);
  }
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* paccel, int cAccel)
{
  if (!paccel || cAccel <= 0) return nullptr;
  auto* table = new AccelTable{std::vector<ACCEL>(paccel, paccel + cAccel)};
  LiveTables().insert(table);
  return table;
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
  const AccelTable* table = TableOf(hAccel);
  if (!table) return FALSE;
  LiveTables().erase(table);
  delete table;
  return TRUE;
}

int CopyAcceleratorTable(HACCEL hAccelSrc, ACCEL* lpAccelDst, int cAccelEntries)
{
  const AccelTable* table = TableOf(hAccelSrc);
  if (!table) return 0;
  const int count = (int)table->entries.size();
  if (!lpAccelDst) return count;
  const int n = std::min(count, std::max(cAccelEntries, 0));
  std::copy_n(table->entries.begin(), n, lpAccelDst);
  return n;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg)
{
  const AccelTable* table = TableOf(hAccTable);
  if (!table || !lpMsg || !IsWindow(hWnd)) return 0;
  if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return 0;
  const bool alt = (lpMsg->lParam & (1 << 29)) != 0 || Down(VK_MENU);
  const ACCEL* found = FindEntry(*table, (UINT)lpMsg->wParam, Down(VK_SHIFT), Down(VK_CONTROL), alt);
  if (!found) return 0;
  ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(found->cmd, 1), 0);
  return 1;
}

namespace platform {

bool ParseAcceleratorText(const CString& keyText, WORD cmd, ACCEL& out)
{
  std::wstring text = Upper(std::wstring(keyText.GetString()));
  text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return c == L' '; }), text.end());
  if (text.empty()) return false;
  BYTE mods = 0;
  size_t start = 0;
  while (true) {
    const size_t plus = text.find(L'+', start);
    if (plus == std::wstring::npos || plus == text.size() - 1) break;
    const std::wstring part = text.substr(start, plus - start);
    if (part == L"CTRL" || part == L"CONTROL")
      mods |= FCONTROL;
    else if (part == L"SHIFT")
      mods |= FSHIFT;
    else if (part == L"ALT")
      mods |= FALT;
    else
      return false;
    start = plus + 1;
  }
  bool printable = false;
  const UINT vk = KeyOfName(text.substr(start), &printable);
  if (!vk) return false;
  if (printable && !(mods & (FCONTROL | FALT))) return false;
  out.fVirt = (BYTE)(FVIRTKEY | mods);
  out.key = (WORD)vk;
  out.cmd = cmd;
  return true;
}

bool AcceleratorMatches(HACCEL hAccel, UINT vk, bool shift, bool ctrl, bool alt)
{
  const AccelTable* table = TableOf(hAccel);
  return table && FindEntry(*table, vk, shift, ctrl, alt);
}

std::vector<ACCEL> AcceleratorsFromMenu(const CMenu& menu)
{
  std::vector<ACCEL> out;
  CollectMenu(menu, out);
  return out;
}

}  // namespace platform
