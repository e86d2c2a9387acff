#pragma once
// A small RTF form of formatted text, written and read by the program's rich edits (GetRtfText,
// SetRtfText) and by any later loader of RTF files.
//
// What it holds: paragraphs with their alignment, and runs of text with bold, italic, underline, a
// colour (from the colour table), a font (from the font table) and a size. The writer produces plain
// 7-bit RTF: characters outside ASCII as \uN with a "?" fallback, characters above U+FFFF as two
// surrogate \uN. The reader understands what the writer produces and the common forms of other
// writers (\'hh bytes in the document's ANSI code page, \ucN, \line, \tab, \plain, \pard); it skips
// every group it does not know (\* destinations, objects, style sheets, document information, headers
// and footers, field instructions). PNG and JPEG pictures (\pngblip, \jpegblip, in hex or \binN) become
// picture runs, other pictures are skipped. Without \ansicpg the document's code page is 936 (GBK). It
// never creates embedded objects and never follows links: a field yields only its shown result text.
//
// Plain values; any thread.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace rtf {

// The automatic (default) text colour.
const COLORREF kAutoColor = 0xFF000000;

struct CharFormat
{
  bool bold = false;
  bool italic = false;
  bool underline = false;
  COLORREF color = kAutoColor;
  CString face;        // empty: the document's default font
  int halfPoints = 0;  // the size in half points; 0: the default size

  bool operator==(const CharFormat& o) const
  {
    return bold == o.bold && italic == o.italic && underline == o.underline && color == o.color && face == o.face &&
           halfPoints == o.halfPoints;
  }
  bool operator!=(const CharFormat& o) const { return !(*this == o); }
};

enum class Align
{
  Left,
  Center,
  Right,
  Justify,
};

// The kind of an embedded picture: only PNG and JPEG pictures are kept, others are skipped.
enum class PictureType
{
  None,
  Png,
  Jpeg,
};

// A run holds text, or (with a picture type) one embedded picture's encoded bytes and no text.
struct Run
{
  CString text;
  CharFormat format;
  PictureType pictureType = PictureType::None;
  std::string picture;
};

struct Paragraph
{
  Align align = Align::Left;
  std::vector<Run> runs;
  CString Text() const;
};

struct Document
{
  std::vector<Paragraph> paragraphs;
  CString Text() const;  // the paragraphs joined with "\n"
};

// The document as RTF text (ASCII only).
std::string Write(const Document& doc);
// Reads RTF text; false (doc emptied) when the text does not start with a "{\rtf" group.
bool Read(std::string_view text, Document* doc);

}  // namespace rtf
