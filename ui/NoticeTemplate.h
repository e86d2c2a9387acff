#pragma once
// Fills a rich-text notice template: the template's first "title" is replaced by the title and its first
// "context" by the text; the title's range is then set bold, black, 16 points in the desktop's message font, and
// the selection goes to the start. Both words are found in the template before either is replaced (the later one
// is replaced first), so a text that contains the word "title" stays as it is.
//
// Positions are those of the layer's rich edit (a character of code 0x80 or above counts two, a line break two).
//
// UI thread.

#include "platform/core/String.h"
#include "platform/gui/RichEditCtrl.h"

class COleRichEditCtrl;

struct T_NoticeFill
{
  BOOL m_bTitleReplaced = FALSE;
  BOOL m_bContextReplaced = FALSE;
  CHARRANGE m_TitleRange{-1, -1};  // where the title went (-1, -1 without)
};

// The notice template of a UI language in the shared configuration folder: "notifyfiletemp_zh.rtf" for 3076
// (traditional Chinese), else "notifyfiletemp_ch.rtf".
CString GetNotifyTemplatePathFor(int languageId);
// The rich edit's length of a text (line breaks counted as CR LF).
long NoticeRichLength(const CString& text);
// Replaces the placeholders of the edit's text and formats the title (see above).
T_NoticeFill FillNoticePlaceholders(CRichEditCtrl& edit, const CString& title, const CString& text);
// An EN_LINK notification of the edit on a left press: its link text (a "www." name made an http address).
// False for any other notification or mouse message.
bool ReadNoticeLink(CRichEditCtrl& edit, UINT_PTR controlId, LPARAM lParam, CString& url);
// Loads the template file into the edit; when it is missing, empty or holds no "context", the built-in layout
// (a line "title", then "context") instead. Then fills it. TRUE when the file's template was used.
BOOL FillNoticeFromTemplate(COleRichEditCtrl& edit, const CString& templatePath, const CString& title,
                            const CString& text, T_NoticeFill* fill = nullptr);
