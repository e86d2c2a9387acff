#include "controls/toolbar/ViewToolPictures.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include "controls/ProgramPictures.h"
#include "controls/toolbar/MainToolBarPictures.h"

namespace {

constexpr int kSize = 16;

const QColor kInk(0x1E, 0x3C, 0x78);
const QColor kGrey(0xA8, 0xA8, 0xA8);

// One tool: its picture, its greyed picture (0: none) and what both show.
struct T_ViewToolPicture
{
  unsigned image;
  unsigned disabled;
  const wchar_t* mark;  // the view's or period's sign; "<" and ">" are arrows
};

const T_ViewToolPicture kPictures[] = {
    // The business views.
    {590, 0, L"个"}, {593, 0, L"券"}, {591, 0, L"基"}, {603, 0, L"报"}, {587, 0, L"K"},
    {604, 0, L"闪"}, {589, 0, L"价"}, {592, 0, L"量"}, {596, 0, L"新"},
    // The K-line periods and the continuous contracts.
    {581, 608, L"1"}, {583, 610, L"5"}, {584, 611, L"10"}, {585, 612, L"15"}, {586, 613, L"30"},
    {582, 609, L"60"}, {588, 614, L"多"}, {597, 619, L"日"}, {599, 622, L"周"}, {598, 620, L"月"},
    {628, 629, L"D"}, {634, 635, L"WK"}, {630, 631, L"MT"},
    // The K-line tools.
    {595, 618, L"格"}, {605, 621, L"标"}, {600, 624, L"大"}, {601, 617, L"小"}, {673, 674, L"<"},
    {675, 676, L">"}, {602, 615, L"画"},
};

QImage Picture(const QString& mark, const QColor& ink)
{
  QImage picture(kSize, kSize, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  if (mark == QStringLiteral("<") || mark == QStringLiteral(">")) {
    controls::DrawToolPictureArrow(p, mark == QStringLiteral("<"), ink);
  } else {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    // Two signs share the width; one sign takes the whole picture.
    font.setPixelSize(mark.size() > 1 ? 10 : 13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, mark);
  }
  p.end();
  return picture;
}

}  // namespace

namespace controls {

void RegisterViewToolPictures()
{
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const T_ViewToolPicture& tool : kPictures) {
    const QString mark = QString::fromWCharArray(tool.mark);
    RegisterProgramPicture(tool.image, L"PNG", Picture(mark, kInk));
    if (tool.disabled) RegisterProgramPicture(tool.disabled, L"PNG", Picture(mark, kGrey));
  }
}

}  // namespace controls
