/*
 * Converts between twips and pixels at a fixed 15 twips per pixel and stores each twips value set
 * here as a dynamic property of the widget. The getters return that stored value exactly while the
 * widget's pixel geometry still matches it, and convert the pixels otherwise. Setters check sizes
 * first, then store the property, then move or resize.
 */
#include "platform/widgets/Twips.h"

#include <QVariant>
#include <QWidget>
#include <cmath>
#include <stdexcept>

namespace {

const char* const kLeft = "_twipsLeft";
const char* const kTop = "_twipsTop";
const char* const kWidth = "_twipsWidth";
const char* const kHeight = "_twipsHeight";

// For example, SetWidth(w, 100) gives 7 pixels and Width reads back 100; once the widget is
// resized to 8 pixels it reads 120.
int readTwips(const QWidget* w, const char* name, int pixels) {
    const QVariant stored = w->property(name);
    if (stored.isValid()) {
        const int twips = stored.toInt();
        if (TwipsToPixels(twips) == pixels)
            return twips;
    }
    return PixelsToTwips(pixels);
}

void checkSize(int twips) {
    if (twips < 0)
        throw std::invalid_argument("Invalid property value: negative size");
}

// A window whose size is fixed (a dialog's fixed border) keeps being fixed at
// the new size; anything else is simply resized.
void applySize(QWidget* w, int width, int height) {
    // A window with equal minimum and maximum sizes is treated as fixed; resize alone would be
    // held to the old limits.
    if (w->isWindow() && w->minimumSize() == w->maximumSize())
        w->setFixedSize(width, height);
    else
        w->resize(width, height);
}

} // namespace

int TwipsToPixels(int twips) {
    // lround rounds halves away from zero: 7 twips gives 0 pixels, 8 gives 1, and -8 gives -1.
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

int PixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

int Left(const QWidget* w) {
    return readTwips(w, kLeft, w->pos().x());
}
int Top(const QWidget* w) {
    return readTwips(w, kTop, w->pos().y());
}
int Width(const QWidget* w) {
    return readTwips(w, kWidth, w->width());
}
int Height(const QWidget* w) {
    return readTwips(w, kHeight, w->height());
}

void SetLeft(QWidget* w, int twips) {
    w->setProperty(kLeft, twips);
    w->move(TwipsToPixels(twips), w->pos().y());
}

void SetTop(QWidget* w, int twips) {
    w->setProperty(kTop, twips);
    w->move(w->pos().x(), TwipsToPixels(twips));
}

void SetWidth(QWidget* w, int twips) {
    checkSize(twips);
    w->setProperty(kWidth, twips);
    applySize(w, TwipsToPixels(twips), w->height());
}

void SetHeight(QWidget* w, int twips) {
    checkSize(twips);
    w->setProperty(kHeight, twips);
    applySize(w, w->width(), TwipsToPixels(twips));
}

void Move(QWidget* w, int left, int top) {
    w->setProperty(kLeft, left);
    w->setProperty(kTop, top);
    w->move(TwipsToPixels(left), TwipsToPixels(top));
}

void Move(QWidget* w, int left, int top, int width, int height) {
    checkSize(width);
    checkSize(height);
    Move(w, left, top);
    w->setProperty(kWidth, width);
    w->setProperty(kHeight, height);
    applySize(w, TwipsToPixels(width), TwipsToPixels(height));
}
