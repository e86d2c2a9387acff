#pragma once
// CGdiObject: base of the drawing objects (pens, brushes, fonts, bitmaps, regions). An object holds its
// own description (a LOGPEN, LOGBRUSH, LOGFONT, picture or region); m_hObject is its handle once it has
// been created and nullptr before. A device context copies what it needs when an object is selected, so
// changing or destroying an object does not affect a DC that still has it selected (only the pointer
// that SelectObject hands back would then be stale, as in any program that does this).
//
// Threads: an object is used by one thread at a time; the stock objects are created once and never change.

#include "platform/core/WinTypes.h"

struct HGDIOBJ__;
typedef HGDIOBJ__* HGDIOBJ;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBITMAP;
typedef HGDIOBJ HRGN;

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Object kinds (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8

class CGdiObject
{
public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  virtual ~CGdiObject() = default;

  HGDIOBJ m_hObject = nullptr;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  // The object behind a handle handed out by this layer (handles are the objects' addresses).
  static CGdiObject* FromHandle(HGDIOBJ h) { return reinterpret_cast<CGdiObject*>(h); }

  // Forgets the description; the handle becomes nullptr. FALSE when nothing was created.
  virtual BOOL DeleteObject();
  // Copies the description into lpObject (LOGPEN, LOGBRUSH, LOGFONT, BITMAP); returns the bytes copied.
  virtual int GetObject(int nCount, LPVOID lpObject) const { return 0; }
  virtual UINT GetObjectType() const { return 0; }
  // Makes this object a copy of a stock object of the same kind.
  BOOL CreateStockObject(int nIndex);

  // Objects that the layer made on the heap for a function returning a bare handle (CreateDIBSection,
  // CBitmap::Detach): ::DeleteObject deletes them.
  bool IsHeapHandle() const { return m_heapHandle; }

protected:
  void MarkCreated() { m_hObject = reinterpret_cast<HGDIOBJ>(this); }
  void MarkHeapHandle() { m_heapHandle = true; }
  virtual BOOL CopyFrom(const CGdiObject& other) { return FALSE; }

private:
  bool m_heapHandle = false;
};

// The process-wide stock objects; nullptr for an unknown index.
HGDIOBJ GetStockObject(int nIndex);
BOOL DeleteObject(HGDIOBJ hObject);
DWORD GetObjectType(HGDIOBJ hObject);
