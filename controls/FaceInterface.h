#pragma once
// IControlFace: the colours and fonts a window offers the controls inside it. Controls and grids ask their
// parent window for it and draw with its face; without it they use the face-scheme store. Business views
// offer their own face (the view base implements it).
//
// UI thread only.

#include "controls/SysFace.h"
#include "platform/gui/Font.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/Wnd.h"

class IControlFace
{
public:
  virtual ~IControlFace() = default;
  // A colour by its E_SysColor key; a key outside 0..72 gives the store's out-of-range colour.
  virtual COLORREF GetFaceColor(int iSysColorKey) const = 0;
  // A font by its E_SysFont index; an index outside 0..3 gives font 0. A copy: drawing code builds its
  // CFont from it.
  virtual LOGFONT GetFaceFont(int iSysFontIndex) const = 0;
  // The background of bars drawn outside the views (the splitters' bar): the system's button face unless the
  // face says otherwise.
  virtual COLORREF GetFaceBkColor() const { return GetSysColor(COLOR_BTNFACE); }
};

// The face of a control's parent window, or null when the parent offers none.
inline IControlFace* GetParentFace(const CWnd* pControl)
{
  CWnd* parent = pControl ? pControl->GetParent() : nullptr;
  return dynamic_cast<IControlFace*>(parent);
}

// The face of the face-scheme store while it exists (null before and after): what controls outside a view
// draw with. The store registers it; controls only read it.
IControlFace* GetStoreFace();
void SetStoreFace(IControlFace* pFace);

// The font a face-scheme font record stands for, as the store builds every font it hands out: the record's
// height, weight and face name, ANSI_CHARSET for "System" and DEFAULT_CHARSET for any other face, antialiased;
// the record's other fields (italic, width, ...) are not used.
LOGFONT FaceFontFromRecord(const LOGFONT& record);
// The store's font iSysFontIndex built into font (what font held goes), the same font the store itself builds;
// FALSE without a store.
BOOL CreateStoreFaceFont(int iSysFontIndex, CFont& font);
