/*
 * Turns a template held in a rich edit into a finished notice, and reads clicks on the links in
 * it. FillNoticeFromTemplate loads a template, from the file or else from the built-in bytes, and
 * hands the edit to FillNoticePlaceholders, which swaps the two words for the values and formats
 * the title. The edit counts positions differently from a CString, so indexes found in the text
 * pass through NoticeRichLength before they are used for a selection. NoticeLineBreaks gives
 * inserted and measured text the same line breaks, which keeps the two in step.
 */
#include "ui/NoticeTemplate.h"

#include <cstring>
#include <cwchar>

#include "common/Language.h"
#include "common/PathTable.h"
#include "common/ShippedFiles.h"
#include "controls/OleRichEditCtrl.h"
#include "platform/gui/Desktop.h"

namespace {

// Makes every line break CR LF, whichever form it came in: "a\rb\nc\r\nd" becomes
// "a\r\nb\r\nc\r\nd".
CString NoticeLineBreaks(const CString& text)
{
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r') {
      // Skips the LF of an existing CR LF; otherwise the LF would add a second break on the next
      // pass.
      if (i + 1 < text.GetLength() && text[i + 1] == L'\n') ++i;
      out += L"\r\n";
    } else if (c == L'\n') {
      out += L"\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Holds both placeholders, "title" at position 0 and "context" at 7, so a notice filled from it
// has a place for both values.
const char kBuiltInNoticeTemplate[] = "title\r\ncontext";

}  // namespace

CString GetNotifyTemplatePathFor(int languageId)
{
  // The file name is appended directly, so the folder path has to end with its separator.
  return GetSysConfigPath() + (languageId == CLanguage::LANGUAGE_TRADITIONAL_CHINESE ? L"notifyfiletemp_zh.rtf"
                                                                                   : L"notifyfiletemp_ch.rtf");
}

// For example, "a\nb" counts 1 + 2 + 1 = 4. A surrogate pair counts 2 in all, taken at its first
// half.
long NoticeRichLength(const CString& text)
{
  const CString normal = NoticeLineBreaks(text);
  long length = 0;
  for (int i = 0; i < normal.GetLength(); ++i) {
    const wchar_t c = normal[i];
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // the second half of a pair counts with the first
    length += c >= 0x80 ? 2 : 1;
  }
  return length;
}

T_NoticeFill FillNoticePlaceholders(CRichEditCtrl& edit, const CString& title, const CString& text)
{
  T_NoticeFill fill;
  CString shown;
  edit.GetWindowText(shown);
  const int titleAt = shown.Find(L"title");
  const int contextAt = shown.Find(L"context");
  // The position is the measured length of the text in front: after one Chinese character and a
  // line break, "title" has index 3 in the string but position 2 + 2 = 4 in the edit.
  const long titlePos = titleAt >= 0 ? NoticeRichLength(shown.Left(titleAt)) : -1;
  const long contextPos = contextAt >= 0 ? NoticeRichLength(shown.Left(contextAt)) : -1;
  const CString titleValue = NoticeLineBreaks(title);
  const CString textValue = NoticeLineBreaks(text);
  const long titleLength = NoticeRichLength(titleValue);
  const long textLength = NoticeRichLength(textValue);

  auto replace = [&edit](long at, long length, const CString& value) {
    edit.SetSel(at, at + length);
    edit.ReplaceSel(value.GetString());
  };
  // The later placeholder first: the earlier one keeps its position.
  const bool titleFirst = titlePos >= 0 && (contextPos < 0 || titlePos < contextPos);
  if (titleFirst) {
    // 7 and 5 are the lengths of the words "context" and "title".
    if (contextPos >= 0) replace(contextPos, 7, textValue);
    replace(titlePos, 5, titleValue);
    fill.m_TitleRange = {titlePos, titlePos + titleLength};
  } else {
    if (titlePos >= 0) replace(titlePos, 5, titleValue);
    if (contextPos >= 0) replace(contextPos, 7, textValue);
    if (titlePos >= 0) {
      // The text went in ahead of the title, so the title moved by the difference in length. With
      // "context" at 0, "title" at 9 and a text of length 20, it now starts at 9 + 20 - 7 = 22.
      const long start = titlePos + (contextPos >= 0 ? textLength - 7 : 0);
      fill.m_TitleRange = {start, start + titleLength};
    }
  }
  fill.m_bTitleReplaced = titlePos >= 0;
  fill.m_bContextReplaced = contextPos >= 0;

  // An empty title yields an empty range, and formatting is skipped.
  if (fill.m_bTitleReplaced && fill.m_TitleRange.cpMin >= 0 && fill.m_TitleRange.cpMin < fill.m_TitleRange.cpMax) {
    NONCLIENTMETRICS metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR | CFM_SIZE | CFM_FACE | CFM_CHARSET;
    // The mask also names italic, underline and strikeout; as their effect bits are not set, the
    // template's own use of them on the title is cleared.
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = RGB(0, 0, 0);
    // In twips, a twentieth of a point: 320 / 20 = 16 points.
    cf.yHeight = 320;
    cf.bCharSet = metrics.lfMessageFont.lfCharSet;
    wcsncpy(cf.szFaceName, metrics.lfMessageFont.lfFaceName, LF_FACESIZE - 1);
    // wcsncpy writes no terminator when the name fills the space it was given.
    cf.szFaceName[LF_FACESIZE - 1] = 0;
    edit.SetSel(fill.m_TitleRange.cpMin, fill.m_TitleRange.cpMax);
    edit.SetSelectionCharFormat(cf);
  }
  edit.SetSel(0, 0);
  return fill;
}

bool ReadNoticeLink(CRichEditCtrl& edit, UINT_PTR controlId, LPARAM lParam, CString& url)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // NMHDR is the leading part of ENLINK, so the code is checked before the larger structure is
  // read.
  if (!header || header->idFrom != controlId || header->code != EN_LINK) return false;
  const auto* link = reinterpret_cast<const ENLINK*>(lParam);
  // EN_LINK also reports other mouse messages over a link, such as moves; `url` is left untouched
  // for them.
  if (link->msg != WM_LBUTTONDOWN) return false;
  url = edit.GetTextRange(link->chrg.cpMin, link->chrg.cpMax);
  url.Trim();
  // A "www." name is a web address.
  if (url.GetLength() > 4 && url.Left(4).CompareNoCase(L"www.") == 0) url = L"http://" + url;
  return true;
}

BOOL FillNoticeFromTemplate(COleRichEditCtrl& edit, const CString& templatePath, const CString& title,
                            const CString& text, T_NoticeFill* fill)
{
  // Loads the file into the edit and accepts it only if "context" is found there. A template
  // without "title" still passes; the notice then has no title and its range stays at -1, -1.
  auto streamTemplate = [&edit, &templatePath]() -> BOOL {
    if (templatePath.IsEmpty() || !edit.StreamInFile(templatePath)) return FALSE;
    CString shown;
    edit.GetWindowText(shown);
    return shown.Find(L"context") >= 0 ? TRUE : FALSE;
  };
  BOOL fromFile = streamTemplate();
  // The templates are the installation's: one that does not read, or has lost its text's place, is kept
  // aside and the shipped one read instead.
  if (!fromFile && RestoreShippedFileAndTell(templatePath)) fromFile = streamTemplate();
  // Without any template the notice would keep the last one's text, or show nothing: its body would be lost.
  if (!fromFile) edit.StreamInBytes(std::string_view(kBuiltInNoticeTemplate, std::strlen(kBuiltInNoticeTemplate)));
  const T_NoticeFill done = FillNoticePlaceholders(edit, title, text);
  if (fill) *fill = done;
  // TRUE also covers a template that was restored and then read on the second try.
  return fromFile;
}
