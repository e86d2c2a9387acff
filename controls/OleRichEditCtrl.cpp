/*
 * Turns RTF or plain bytes into an rtf::Document and builds the edit's Qt document from it.
 * StreamInFile and StreamInResource only gather bytes; both end in StreamInBytes, which falls back
 * to splitting GBK text into paragraphs, so either kind of text is shown by ShowRtfDocument. The
 * side margins are kept in the control, because they have to be applied again after each load.
 */
#include "controls/OleRichEditCtrl.h"

#include <QByteArray>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextEdit>
#include <QUrl>

#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/Resources.h"

namespace richedit {

long ShowRtfDocument(QTextEdit* edit, const rtf::Document& doc)
{
  if (!edit) return 0;
  QTextDocument* document = edit->document();
  // This also drops the picture resources of the former text, so the picture names can start at 1
  // again.
  document->clear();
  QTextCursor cursor(document);
  long shown = 0;
  int pictures = 0;
  for (size_t i = 0; i < doc.paragraphs.size(); ++i) {
    const rtf::Paragraph& p = doc.paragraphs[i];
    QTextBlockFormat block;
    block.setAlignment(p.align == rtf::Align::Center    ? Qt::AlignHCenter
                       : p.align == rtf::Align::Right   ? Qt::AlignRight
                       : p.align == rtf::Align::Justify ? Qt::AlignJustify
                                                        : Qt::AlignLeft);
    // A cleared document still has one empty block. The first paragraph takes it over, so three
    // paragraphs count two breaks.
    if (i == 0) {
      cursor.setBlockFormat(block);
    } else {
      cursor.insertBlock(block);
      ++shown;
    }
    for (const rtf::Run& run : p.runs) {
      if (run.pictureType != rtf::PictureType::None) {
        const QByteArray bytes(run.picture.data(), (qsizetype)run.picture.size());
        const QImage image = QImage::fromData(bytes, run.pictureType == rtf::PictureType::Png ? "PNG" : "JPEG");
        if (image.isNull()) continue;
        const QString name = QStringLiteral("rtfpicture:%1").arg(++pictures);
        document->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(image.width());
        format.setHeight(image.height());
        cursor.insertImage(format);
        ++shown;
        continue;
      }
      QTextCharFormat f;
      f.setFontWeight(run.format.bold ? QFont::Bold : QFont::Normal);
      f.setFontItalic(run.format.italic);
      f.setFontUnderline(run.format.underline);
      // Colour, face and size are set only when the run has them; otherwise the document's
      // defaults show through.
      if (run.format.color != rtf::kAutoColor) f.setForeground(platform::ToQColor(run.format.color));
      if (!run.format.face.IsEmpty()) f.setFontFamilies({platform::ToQString(run.format.face)});
      // Sizes come in half points: 21 becomes 10.5 points.
      if (run.format.halfPoints > 0) f.setFontPointSize(run.format.halfPoints / 2.0);
      cursor.insertText(platform::ToQString(run.text), f);
      shown += run.text.GetLength();
    }
  }
  return shown;
}

}  // namespace richedit

COleRichEditCtrl::~COleRichEditCtrl()
{
  if (m_hWnd) DestroyWindow();
}

long COleRichEditCtrl::StreamInBytes(std::string_view bytes)
{
  QTextEdit* edit = qobject_cast<QTextEdit*>(GetWidget());
  if (!edit) return 0;
  rtf::Document doc;
  if (!rtf::Read(bytes, &doc)) {
    // Not RTF: the bytes as text of the ANSI code page.
    const CString text(platform::BytesToWide(bytes, CP_GBK));
    rtf::Paragraph paragraph;
    // Drops whatever the failed read may have left, so that it does not mix with the plain text.
    doc.paragraphs.clear();
    CString line;
    for (int i = 0; i <= text.GetLength(); ++i) {
      // One step past the end acts as a line break and flushes the last line: "a\r\nb" gives the
      // paragraphs "a" and "b".
      const wchar_t c = i < text.GetLength() ? text[i] : L'\n';
      if (c == L'\r') continue;
      if (c != L'\n') {
        line += c;
        continue;
      }
      rtf::Paragraph p;
      if (!line.IsEmpty()) p.runs.push_back(rtf::Run{line, rtf::CharFormat()});
      doc.paragraphs.push_back(p);
      line.Empty();
    }
    // For an empty text that extra step has made one empty paragraph, which is taken out again.
    if (text.IsEmpty()) doc.paragraphs.clear();
  }
  const long shown = richedit::ShowRtfDocument(edit, doc);
  ApplyTextSideMargins();  // a new document starts with the default margins
  // Has to follow the margins, since changing the frame format counts as an edit of the document.
  edit->document()->setModified(false);
  // The window's text changed: notifications and the positions follow the new document.
  SetSel(0, 0);
  return shown;
}

void COleRichEditCtrl::SetTextSideMargins(int iLeft, int iRight)
{
  m_iSideLeft = iLeft > 0 ? iLeft : 0;
  m_iSideRight = iRight > 0 ? iRight : 0;
  ApplyTextSideMargins();
}

void COleRichEditCtrl::ApplyTextSideMargins()
{
  QTextEdit* edit = qobject_cast<QTextEdit*>(GetWidget());
  if (!edit) return;
  QTextDocument* document = edit->document();
  QTextFrame* root = document->rootFrame();
  QTextFrameFormat format = root->frameFormat();
  // Computed from the document's own margin each time, so repeated calls do not add up: a margin
  // of 4 and a side of 10 give 14, however often this runs.
  const qreal left = document->documentMargin() + m_iSideLeft;
  const qreal right = document->documentMargin() + m_iSideRight;
  if (format.leftMargin() == left && format.rightMargin() == right) return;
  format.setLeftMargin(left);
  format.setRightMargin(right);
  root->setFrameFormat(format);
}

BOOL COleRichEditCtrl::StreamInFile(const CString& strPath)
{
  CFile file;
  if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
  std::string bytes;
  char buffer[65536];
  while (bytes.size() < kMaxFileBytes) {
    // The last request shrinks to the room left, so the buffer never grows past kMaxFileBytes; the
    // rest of a larger file is not read.
    const UINT want = (UINT)std::min(sizeof(buffer), kMaxFileBytes - bytes.size());
    const UINT got = file.Read(buffer, want);
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  file.Close();
  // The count decides the result, not the opening: a file that shows nothing gives FALSE, although
  // the former text has been replaced by then.
  return StreamInBytes(bytes) > 0 ? TRUE : FALSE;
}

long COleRichEditCtrl::StreamInResource(UINT nID, LPCTSTR lpszType)
{
  std::vector<unsigned char> bytes;
  if (!lpszType || !platform::FindResourceBytes(nID, lpszType, &bytes)) return 0;
  return StreamInBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
