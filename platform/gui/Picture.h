#pragma once
// Internal to the GUI layer (includes Qt): the pictures windows draw into, at the device pixel ratio of
// the screen they are on. Sizes and regions are logical (GDI) units.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include "platform/core/WinTypes.h"

typedef void* HICON;

namespace platform {

// A new picture of the size in pixels, its contents undefined. A large one lies in memory the system may map in
// large pages: a repaint that touches a strip of rows through the whole height reaches every row's page.
QImage NewPicture(int width, int height, QImage::Format format);
// Makes the picture size x ratio pixels with that ratio, keeping what it showed at the top left and
// filling the rest; false when it already was so.
bool FitPicture(QImage* picture, const QSize& size, double ratio, const QColor& fill);
// Draws the region of the picture at the same place of the painter's device.
void ShowPicture(QPainter& painter, const QRegion& region, const QImage& picture);
// The picture with one pixel per GDI pixel (the top-left pixel of each at a higher ratio).
QImage GdiPixels(const QImage& picture);
// Icons (Icon.cpp): a new icon of a picture (nullptr for a null picture), and an icon's picture.
HICON MakeIcon(const QImage& picture);
const QImage* IconPicture(HICON icon);
// A picture resource decoded (a null image when missing or not decodable); alpha is kept.
QImage LoadResourceImage(UINT id, const wchar_t* type);

}  // namespace platform
