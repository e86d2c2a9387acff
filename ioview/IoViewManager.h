#pragma once
// The view-type registry: the fixed table of the business-view types that are made by view command
// (menus, tool bars, keys) and re-made by type name from page and view-group files, and the four
// view-group names. Its look-ups are static operations of the view container CIoViewManager, whose source
// unit owns both tables (the container window itself is added by the container's own work).
//
// Order matters: look-ups by object, type name and index follow the table order, so the 21 original
// records come first and records added later go after them. Records stay at fixed addresses for the life
// of the process; only display names change (UpdateIoViewObjectTexts).
//
// Runs on the UI thread; the texts are rewritten there without locking.

#include "platform/core/Object.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CIoViewBase;

enum E_IoViewGroupType : int
{
  EIVGTChart = 1,
  EIVGTReport = 2,
  EIVGTBidAsk = 3,  // no type belongs to it
  EIVGTOther = 4,
};

// One record of the registry.
struct T_IoViewObject
{
  int m_iCmdId;               // view command id (the frame's range 33350..33468)
  int m_iReserved;            // 0
  int m_bActiveListView;      // 1: an active view of this type becomes the global active list view
  CString m_StrLongName;      // display name: menu entry, tab caption, page title
  CString m_StrShortName;     // one-character tab caption
  CString m_StrDescription;   // tab tip
  CString m_StrXmlName;       // the IoViewType of the view's element in page files
  E_IoViewGroupType m_eGroupType;
  CRuntimeClass* m_pIoViewClass;  // views are made with its CreateObject
  int m_iMenuMask;            // -1, or 1 for the block list and main-force monitoring types
};

// One record of the view-group name table.
struct T_IoViewGroupObject
{
  CString m_StrLongName;
  CString m_StrShortName;
  E_IoViewGroupType m_eGroupType;
};

class CIoViewManager
{
public:
  // Number of records (the 21 of the table and the records added after them).
  static int GetIoViewObjectCount();
  // The record at an index 0..count-1 (not checked).
  static T_IoViewObject* GetIoViewObjectByIndex(int index);
  // The record of an object: its own class first, then the first record whose class it derives from.
  static T_IoViewObject* GetIoViewObject(const CObject* pObject);
  // The record's type name, empty without a record.
  static CString GetIoViewString(const CObject* pObject);
  // Exact, case-sensitive match of the type name; null for none or an empty name.
  static T_IoViewObject* GetIoViewObjectByXmlName(const CString& StrXmlName);
  // The record whose class is this very class (no derivation).
  static T_IoViewObject* GetIoViewObjectByRuntimeClass(const CRuntimeClass* pClass);
  static T_IoViewObject* GetIoViewObjectByCmd(int iCmdId);
  static CString GetIoViewStringByCmd(int iCmdId);

  static int GetIoViewGroupObjectCount();
  static T_IoViewGroupObject* GetIoViewGroupObjectByIndex(int index);

  // Re-reads the display names of the groups and of the records from the language table (the records of
  // 33391 and 33392 keep theirs; short names and descriptions never change).
  static void UpdateIoViewObjectTexts();

  // ---- the container's data that views read; the container window comes with its own work ----
  // The views in tab order (not owned here).
  int GetIoViewCount() const { return m_IoViewsPtr.GetSize(); }
  CIoViewBase* GetIoViewByIndex(int index) const;
  // Index of a view, -1 when it is not in the container.
  int FindIoView(const CIoViewBase* pView) const;
  void AddIoView(CIoViewBase* pView);
  void RemoveIoView(CIoViewBase* pView);
  // Group id 0..16 (0 while the frame's lock mode is off).
  int GetGroupId() const { return m_iGroupId; }
  void SetGroupId(int iGroupId) { m_iGroupId = iGroupId; }

private:
  CArray<CIoViewBase*, CIoViewBase*> m_IoViewsPtr;
  int m_iGroupId = 0;
};
