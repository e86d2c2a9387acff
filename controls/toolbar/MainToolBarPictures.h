#pragma once
// The pictures of the main tool bar's feature buttons: one 16 x 16 picture per button (and a greyed one for
// the buttons that show one when disabled), drawn by the program and registered as PNG resources under the
// numbers the bar loads.
//
// UI thread.

class QColor;
class QPainter;

namespace controls {

// Registers every picture once per run; calling it again is harmless.
void RegisterMainToolBarPictures();

// A left or right arrow filling a 16 x 16 picture, in one ink (the back/forward buttons and the view tools'
// left and right moves).
void DrawToolPictureArrow(QPainter& p, bool left, const QColor& ink);

}  // namespace controls
