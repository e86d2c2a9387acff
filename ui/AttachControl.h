#pragma once
// AttachControl: makes a Qt widget a control window of a dialog (GetDlgItem finds it by its id), places it in
// the dialog's client area and keeps its window object in the dialog's list, which the dialog owns.
//
// UI thread.

#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/gui/Wnd.h"

template <class W>
W* AttachControl(std::vector<std::unique_ptr<CWnd>>& controls, W* widget, UINT id, const QRect& rect)
{
  widget->setGeometry(rect);
  auto wnd = std::make_unique<CWnd>();
  wnd->AttachWidget(widget, id);
  controls.push_back(std::move(wnd));
  return widget;
}
