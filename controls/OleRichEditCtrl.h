#pragma once
// COleRichEditCtrl: a rich edit that shows RTF files and RTF resources of the program, read by the
// program's RTF reader (controls/RtfText.h): text with its formats and paragraphs, PNG and JPEG pictures;
// other pictures and every embedded object are left out, links are never followed. A file is read up
// to 16 MB; a damaged file shows what was read before the damage. A text that is not RTF is shown as
// plain text in the ANSI code page (GBK).
//
// No object is ever embedded, so the control keeps no storage for objects.
//
// Runs on the UI thread.

#include <string_view>

#include "controls/RtfText.h"
#include "platform/gui/RichEditCtrl.h"

class QTextEdit;

class COleRichEditCtrl : public CRichEditCtrl
{
public:
  // The largest file StreamInFile reads.
  static const size_t kMaxFileBytes = 16u << 20;

  COleRichEditCtrl() = default;
  ~COleRichEditCtrl() override;

  // Replaces the text with the file's. FALSE when the file cannot be opened (the text stays) or when
  // nothing was read; TRUE when at least one character was.
  BOOL StreamInFile(const CString& strPath);
  // Replaces the text with the program's resource of that id and type name; the number of characters
  // read (0 when the resource is missing: the text stays).
  long StreamInResource(UINT nID, LPCTSTR lpszType);
  // Replaces the text with RTF (or plain) text; the number of characters shown.
  long StreamInBytes(std::string_view bytes);
  // Keeps the text that many pixels further from the left and the right edge (the formatting rectangle narrowed),
  // for the text there now and every text streamed in later.
  void SetTextSideMargins(int iLeft, int iRight);

private:
  void ApplyTextSideMargins();

  int m_iSideLeft = 0;
  int m_iSideRight = 0;
};

namespace richedit {

// Fills a rich edit's document with a read RTF document (pictures that do not decode are left out);
// the number of characters shown (paragraph breaks and pictures count one each).
long ShowRtfDocument(QTextEdit* edit, const rtf::Document& doc);

}  // namespace richedit
