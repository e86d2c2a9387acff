#pragma once
// The investment-diary notes the K-line chart marks under its bars, read through a narrow door: the diary store
// installs itself as the source; without one there are no notes to mark.
//
// UI thread.

#include <vector>

#include "model/GmtTime.h"
#include "platform/core/String.h"

class CMerch;

struct T_KLineNote
{
  int iId = 0;        // the store's identifier of the note
  CGmtTime Time{0};   // when the note was written
  CString StrText;
};

class IKLineNoteSource
{
public:
  virtual ~IKLineNoteSource() = default;
  // The notes of a merchandise (by its market id and code), in any order.
  virtual void GetNotes(int iMarketId, const CString& StrCode, std::vector<T_KLineNote>& out) = 0;
};

// Null: no diary store.
IKLineNoteSource* GetKLineNoteSource();
// The caller keeps ownership; null takes it away.
void SetKLineNoteSource(IKLineNoteSource* pSource);
