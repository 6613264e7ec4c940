// SPDX-License-Identifier: MIT
#pragma once
// Window places and sizes are designed in 1/1440 inch (twips); the screen's logical resolution
// turns them into pixels (15 twips per pixel at 96 dpi).

#include <QRect>

class QWidget;

namespace ruskel {

// Logical dots per inch of the screen the widget is on (of the primary screen without one).
double logical_dpi(const QWidget* widget = nullptr);
int twips_to_pixels(int twips, double dpi);
int pixels_to_twips(int pixels, double dpi);
// left, top, width, height in twips to a pixel rectangle.
QRect twips_rect(int left, int top, int width, int height, double dpi);
// Places a control at left, top with width, height in twips, by its screen's resolution.
void place_twips(QWidget* control, int left, int top, int width, int height);

} // namespace ruskel
