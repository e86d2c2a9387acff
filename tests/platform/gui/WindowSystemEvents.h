#pragma once
// Qt's own entries for events from the window system (what its test library uses): the event goes the whole way a
// desktop key or click takes, shortcut handling included, and is delivered before the call returns. Declared once
// here: a second declaration with the default arguments in one translation unit (a unity batch) does not compile.

#include <QEvent>
#include <QPointF>
#include <QString>

class QWindow;

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
