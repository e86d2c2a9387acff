/*
 * Holds one diary store that the chart's note marks and the note pad share. Installing hands out
 * raw pointers to it, and removing withdraws them before the store is destroyed.
 */
#include "app/KLineFrameServices.h"

#include <memory>
#include <vector>

#include "features/userdata/UserNoteMap.h"
#include "ui/DlgNotePad.h"
#include "ioview/KLineFormulaChooser.h"
#include "ioview/KLineNotes.h"
#include "ui/DlgColorKLine.h"

namespace {

// The diary store read through the chart's narrow door: the notes of one merchandise, their texts left to the
// note pad.
class CDiaryNoteSource : public IKLineNoteSource
{
public:
  void GetNotes(int iMarketId, const CString& StrCode, std::vector<T_KLineNote>& out) override
  {
    std::vector<T_UserNoteInfo> notes;
    m_Diary.LoadNotes(CMerchKey(iMarketId, StrCode), notes);
    // The marks are added behind what out already holds.
    out.reserve(out.size() + notes.size());
    for (const T_UserNoteInfo& note : notes)
    {
      T_KLineNote mark;
      mark.iId = (int)note.m_uiId;
      mark.Time = note.m_Time;
      mark.StrText = note.m_StrTitle;
      out.push_back(mark);
    }
  }

  CUserNoteMap& Diary() { return m_Diary; }

private:
  CUserNoteMap m_Diary;
};

std::unique_ptr<CDiaryNoteSource>& DiaryNoteSource()
{
  static std::unique_ptr<CDiaryNoteSource> source;
  return source;
}

}  // namespace

void InstallKLineFrameServices()
{
  // A repeated call keeps the existing source, so pointers handed out earlier stay valid.
  if (!DiaryNoteSource()) DiaryNoteSource() = std::make_unique<CDiaryNoteSource>();
  SetKLineNoteSource(DiaryNoteSource().get());
  SetNotePadDiary(&DiaryNoteSource()->Diary());
  SetKLineFormulaChooser(&ChooseFormulaInColorKLineDialog);
}

void RemoveKLineFrameServices()
{
  // The dialog closes while its diary still exists. The pointers are cleared before the reset, or
  // they would be left dangling.
  CloseNotePadDialog();
  SetKLineFormulaChooser(nullptr);
  SetKLineNoteSource(nullptr);
  SetNotePadDiary(nullptr);
  DiaryNoteSource().reset();
}
