#include "ui/NoticeTemplate.h"

#include <cstring>
#include <cwchar>

#include "common/Language.h"
#include "common/PathTable.h"
#include "common/ShippedFiles.h"
#include "controls/OleRichEditCtrl.h"
#include "platform/gui/Desktop.h"

namespace {

CString NoticeLineBreaks(const CString& text)
{
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r') {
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

const char kBuiltInNoticeTemplate[] = "title\r\ncontext";

}  // namespace

CString GetNotifyTemplatePathFor(int languageId)
{
  return GetSysConfigPath() + (languageId == CLanguage::LANGUAGE_TRADITIONAL_CHINESE ? L"notifyfiletemp_zh.rtf"
                                                                                   : L"notifyfiletemp_ch.rtf");
}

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
  // The first "context" becomes the text, then the first "title" of what is shown then becomes the title: a text
  // holding the word ahead of the template's place takes the title there.
  auto replaceFirst = [&edit](const wchar_t* placeholder, long placeholderLength, const CString& value,
                              long& at) -> bool {
    CString shown;
    edit.GetWindowText(shown);
    const int found = shown.Find(placeholder);
    if (found < 0) {
      at = -1;
      return false;
    }
    at = NoticeRichLength(shown.Left(found));
    edit.SetSel(at, at + placeholderLength);
    edit.ReplaceSel(value.GetString());
    return true;
  };
  const CString titleValue = NoticeLineBreaks(title);
  long contextPos = -1, titlePos = -1;
  fill.m_bContextReplaced = replaceFirst(L"context", 7, NoticeLineBreaks(text), contextPos);
  if (replaceFirst(L"title", 5, titleValue, titlePos)) fill.m_TitleRange = {titlePos, titlePos + NoticeRichLength(titleValue)};
  fill.m_bTitleReplaced = titlePos >= 0;

  if (fill.m_bTitleReplaced && fill.m_TitleRange.cpMin >= 0 && fill.m_TitleRange.cpMin < fill.m_TitleRange.cpMax) {
    NONCLIENTMETRICS metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR | CFM_SIZE | CFM_FACE | CFM_CHARSET;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = RGB(0, 0, 0);
    cf.yHeight = 320;
    cf.bCharSet = metrics.lfMessageFont.lfCharSet;
    wcsncpy(cf.szFaceName, metrics.lfMessageFont.lfFaceName, LF_FACESIZE - 1);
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
  if (!header || header->idFrom != controlId || header->code != EN_LINK) return false;
  const auto* link = reinterpret_cast<const ENLINK*>(lParam);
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
  // With no template at all the notice would show none of the server's message, and closing it with 今日不再提示
  // ticked (as it opens) would record it as read for the day (lost data): the plain title-over-text layout.
  if (!fromFile) edit.StreamInBytes(std::string_view(kBuiltInNoticeTemplate, std::strlen(kBuiltInNoticeTemplate)));
  const T_NoticeFill done = FillNoticePlaceholders(edit, title, text);
  if (fill) *fill = done;
  return fromFile;
}
