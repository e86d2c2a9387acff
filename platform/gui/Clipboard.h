#pragma once
// The clipboard (text) and drag and drop of text, as the program exchanges them: CF_TEXT in the ANSI code
// page (GBK) and CF_UNICODETEXT as wide characters, each a NUL-terminated block of global memory. On the
// desktop the text travels as Unicode (UTF-8 text), so other programs read and give it as usual.
//
// Clipboard: OpenClipboard, then EmptyClipboard / SetClipboardData (the clipboard takes the block) or
// GetClipboardData (the block belongs to the clipboard, valid until it changes or is closed), then
// CloseClipboard. COleDataSource caches blocks by format and puts them on the clipboard (SetClipboard, the
// clipboard then owns the source) or drags them (DoDragDrop); COleDataObject reads the clipboard or what
// is being dropped; a COleDropTarget registered for a window hears drags over it.
//
// Runs on the UI thread.

#include <map>
#include <memory>

#include "platform/core/GlobalMemory.h"
#include "platform/core/Geometry.h"
#include "platform/gui/Wnd.h"

class QMimeData;

typedef WORD CLIPFORMAT;
#define CF_TEXT 1
#define CF_UNICODETEXT 13

typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000u

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Puts a text block on the clipboard; the clipboard owns the block from then on (also when it fails).
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);

class COleDataSource
{
public:
  COleDataSource() = default;
  virtual ~COleDataSource();
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  // Takes the block.
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
  void Empty();
  // Puts the cached text on the clipboard and deletes this source (the clipboard owns it).
  void SetClipboard();
  // Drags the cached text; returns the effect the drop took (DROPEFFECT_NONE when cancelled).
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);

  // Layer internals: the cached text as Qt data.
  QMimeData* MakeMimeData() const;

private:
  std::map<CLIPFORMAT, HGLOBAL> m_cache;
};

class COleDataObject
{
public:
  COleDataObject();
  ~COleDataObject();
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  BOOL AttachClipboard();
  void Release();
  BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
  // A new block with the text in that format; the caller frees it (GlobalFree). nullptr without text.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;

  // Layer internals: reads Qt data (not owned; it must outlive the object's use).
  void AttachMimeData(const QMimeData* data);

private:
  const QMimeData* m_data = nullptr;
  std::unique_ptr<QMimeData> m_own;
};

class COleDropTarget
{
public:
  COleDropTarget() = default;
  virtual ~COleDropTarget();
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // Drops on the window reach the virtual functions below; FALSE when the window does not exist.
  BOOL Register(CWnd* pWnd);
  virtual void Revoke();

  // dwKeyState holds MK_CONTROL, MK_SHIFT and the MK_ buttons; points are in the window's client area.
  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

  CWnd* GetWindow() const { return m_pWnd; }

private:
  CWnd* m_pWnd = nullptr;
  class Filter;
  Filter* m_filter = nullptr;  // owned by the window's widget
};
