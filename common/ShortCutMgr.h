#pragma once
// Keyboard shortcuts. The function keys F2 to F11 are the program's global shortcuts, each with a two-digit code
// (02 to 11) that the keyboard wizard lists: F7 maximises or restores the active view, F8 switches the K-line
// period, and the other eight open the page the user assigned to the key. CShortCutMgr keeps the assignments of
// the logged-in user in "ShortcutInfo.xml" (UTF-8, no declaration):
//
//   <ShortCurRoot Description="用户快捷键的定义文件" CopyRight="...">
//     <ShortCutItem ShortCutKey="113" ShortCutWsp="page name" ShortCutVa="1"/> ...
//   </ShortCurRoot>
//
// A definition is a CMultiString: first text the page name, second "1" (page assigned) or "0", third the
// virtual-key code in decimal. The actions reach the main frame through the frame it registers.
// Everything on the UI thread; no lock.

#include <vector>

#include "common/MultiString.h"
#include "platform/core/String.h"

// What the shortcuts need of the main frame.
class IShortCutFrame
{
public:
  virtual ~IShortCutFrame() = default;
  // Activates an open page of that name unless reload is asked, else loads and shows it.
  virtual void OpenPage(const CString& pageName, BOOL reload) = 0;
  // Zooms the active view of the active page, or restores it.
  virtual void ToggleMaximizeView() = 0;
  // Switches the K-line view of the active page to its next period (the table passes -1).
  virtual void SwitchKLinePeriod(int period) = 0;
};

// The main frame registers itself when it is created and removes itself (null) when it goes.
void SetShortCutFrame(IShortCutFrame* frame);

struct T_ShortCutEntry
{
  CString m_StrCode;          // what the keyboard wizard takes ("02" .. "11")
  void (*m_pfnAction)();      // what the shortcut does
  CString m_StrName;          // what the keyboard wizard shows
  int m_nVirtualKey;          // VK_F2 (113) .. VK_F11 (122)
};

const T_ShortCutEntry* FindShortCutByCode(const CString& code);
// The row of a pressed key; null (key not handled) for an unassigned page key. F7 and F8 always have a row.
const T_ShortCutEntry* FindShortCutByVirtualKey(int virtualKey);
const T_ShortCutEntry* GetShortCutEntry(int index);
int GetShortCutEntryCount();

class CShortCutMgr
{
public:
  static CShortCutMgr* Instance();

  CShortCutMgr() = default;
  virtual ~CShortCutMgr() = default;

  // Reads the user's file; FALSE (list empty) without a path, an unreadable file or no "ShortCurRoot".
  BOOL Load();
  // Writes the list over the file; FALSE without a path, with an empty list (the file is left alone) or when
  // the write fails.
  BOOL Save();

  int GetCount() const { return (int)m_aShortCuts.size(); }
  CMultiString GetAt(int index) const;
  void SetAt(int index, const CMultiString& def);
  // Replaces the first definition of the same key (without regard to case), else appends; returns its index.
  int SetByKey(const CMultiString& def);
  // A copy of the first definition of the key (loading the file first while the list is empty); empty if none.
  CMultiString GetByKey(const CString& key);
  CMultiString GetByVirtualKey(int virtualKey);

private:
  std::vector<CMultiString> m_aShortCuts;
};
