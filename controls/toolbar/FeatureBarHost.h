#pragma once
// What the feature-button bar (CTBWndSpecial) asks of the program around it, in two parts the main frame
// answers: IFeatureBarFrame, the frame's page and view operations, and IFeatureBarPages, the page manager's
// lists and names; its screening menus read and change IStockSelectManager (the stock-select manager). The
// bar keeps no state of its own beyond its buttons; everything it shows is read here on every idle update.
//
// UI thread only.

#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CIoViewBase;

class IFeatureBarFrame
{
public:
  virtual ~IFeatureBarFrame() = default;
  // Opens the page of that name through the page manager (or activates it when open), carries the active
  // view's merchandise to its view group and records the page left behind; TRUE when a page is there.
  virtual BOOL OpenPage(const CString& StrName) = 0;
  // Brings up the page that holds the view of the command (the K-line page, opened when needed) with the
  // active merchandise; TRUE when it is there.
  virtual BOOL ShowIoViewPage(int iViewCmdId) = 0;
  // The view of the command that belongs with the active view (itself, its container, its page group);
  // none is made. Null when there is none.
  virtual CIoViewBase* FindRelatedIoView(int iViewCmdId) = 0;
  // The first view of the command in the active page (derived classes count), visible ones only with
  // bVisibleOnly; null when there is none.
  virtual CIoViewBase* FindIoViewInActivePage(int iViewCmdId, BOOL bVisibleOnly) = 0;
  // The indicator operations of a K-line view: show a formula, replace one by another, and the names the
  // view shows now.
  virtual void ShowIndexByName(CIoViewBase* pView, const CString& StrName) = 0;
  virtual void ReplaceIndexByName(CIoViewBase* pView, const CString& StrOld, const CString& StrNew) = 0;
  virtual void GetShownIndexNames(CIoViewBase* pView, std::vector<CString>& aNames) = 0;
  // A view's place in its page: visible now, made current in its page, and the first other view of its
  // container (null when it is alone).
  virtual BOOL IsViewVisible(CIoViewBase* pView) = 0;
  virtual void BringToTop(CIoViewBase* pView) = 0;
  virtual CIoViewBase* GetOtherViewOfContainer(CIoViewBase* pView) = 0;
};

// A page as the page manager lists it: the first text of its record and its name.
struct T_FeaturePage
{
  CString StrTarget;
  CString StrName;
};

class IFeatureBarPages
{
public:
  virtual ~IFeatureBarPages() = default;
  // Whether a page file of that name is known (the user's or the system's).
  virtual BOOL HasPage(const CString& StrName) = 0;
  // Closes every open page of the name (ignoring case), each saved first with bSave; how many were closed.
  virtual int ClosePage(const CString& StrName, BOOL bSave) = 0;
  // The active page's name; empty when there is no active page or it has no name.
  virtual CString GetActivePageName() = 0;
  // System pages, then the user's (a user page replaces a system page of its name).
  virtual void GetPageList(std::vector<T_FeaturePage>& aPages) = 0;
  // The name of system page 0..7; empty for another index.
  virtual CString GetSystemPageName(int iIndex) = 0;
};

// What the feature bar's screening menus read and change of the stock-select manager: the type bits of the
// two screening kinds (0: the dynamic screening, 1: the strong-stock lists) and the kind that is current.
class IStockSelectManager
{
public:
  virtual ~IStockSelectManager() = default;
  // The type bits of kind 0 and of kind 1.
  virtual int GetSelectType() = 0;
  virtual int GetSelectType2() = 0;
  // Kind 0: bits of 512 and above keep their low byte and gain 0x100. Listeners hear of a change, or of
  // every call with bForce. TRUE.
  virtual BOOL SetSelectType(int iBits, BOOL bWarn, BOOL bForce) = 0;
  // Kind 1, the same without the 512 rule.
  virtual BOOL SetSelectType2(int iBits, BOOL bWarn, BOOL bForce) = 0;
  // A kind other than 0 or 1 becomes 0; listeners hear of a change, or of every call with bForce.
  virtual void SetCurrentKind(int iKind, BOOL bWarn, BOOL bForce) = 0;
};
