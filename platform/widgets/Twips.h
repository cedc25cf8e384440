#pragma once

class QWidget;

// Sizes and positions of the screens are written in twips (1/1440 inch); at
// the 96 dpi the layouts were designed for that is 15 twips per pixel.
constexpr int TwipsPerPixel = 15;

int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

// A widget's position and size in twips. A value that was set through these
// functions reads back unchanged for as long as the widget's pixel geometry
// is still what it produced, so layout arithmetic on twips does not drift by
// rounding; otherwise the pixels are converted. For a top-level window Left
// and Top are its frame position and Width and Height its client area.
int Left(const QWidget* w);
int Top(const QWidget* w);
int Width(const QWidget* w);
int Height(const QWidget* w);

// Negative widths and heights are refused (std::invalid_argument) before
// anything changes, as the old controls refused them with an error; negative
// positions are fine.
void SetLeft(QWidget* w, int twips);
void SetTop(QWidget* w, int twips);
void SetWidth(QWidget* w, int twips);
void SetHeight(QWidget* w, int twips);
void Move(QWidget* w, int left, int top);
void Move(QWidget* w, int left, int top, int width, int height);
