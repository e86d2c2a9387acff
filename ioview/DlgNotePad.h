#pragma once
// The investment-diary and information-mine window. Mode 0 lists the information mines of one minute of the
// chart that asked (titles and texts, read-only); the diary (mode 1) writes a new entry on the merchandise of the
// view that asked (else the active view) into the program's diary; without a diary or a merchandise it says so
// in the status line. At most one window is open; it is modeless, follows the latest call and deletes itself when closed.
//
// UI thread.

#include <functional>

#include "model/GmtTime.h"
#include "platform/core/String.h"

class CIoViewBase;
class CUserNoteMap;

// What a call shows: the window's title and its text; tests take it here instead of a window.
using NotePadHook = std::function<void(int iMode, const CString& StrTitle, const CString& StrText)>;
void SetNotePadHook(NotePadHook hook);

// The diary mode 1 writes into (the program's, installed with the frame); null: none.
void SetNotePadDiary(CUserNoteMap* diary);

// mode 0: the mines of the minute of time in the view (a time-sharing chart; null: the active view);
// mode 1: the diary.
void ShowNotePadDialog(int iMode, CGmtTime time, CIoViewBase* pView);
