#include "platform/widgets/VbLine.h"

#include "platform/widgets/Twips.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstdlib>

namespace {

// The etched look needs two pixels across the line: the dark stroke and the
// light one beside it.
constexpr int kThickness = 2;

} // namespace

VbLine::VbLine(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    place();
}

void VbLine::setX1(int twips) {
    m_x1 = twips;
    place();
}

void VbLine::setY1(int twips) {
    m_y1 = twips;
    place();
}

void VbLine::setX2(int twips) {
    m_x2 = twips;
    place();
}

void VbLine::setY2(int twips) {
    m_y2 = twips;
    place();
}

void VbLine::setPoints(int x1, int y1, int x2, int y2) {
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    place();
}

// The widget covers the box between the two ends, widened so that the
// two strokes fit across a horizontal or vertical line.
void VbLine::place() {
    const int left = TwipsToPixels(std::min(m_x1, m_x2));
    const int top = TwipsToPixels(std::min(m_y1, m_y2));
    const int width = std::abs(TwipsToPixels(m_x2) - TwipsToPixels(m_x1)) + kThickness;
    const int height = std::abs(TwipsToPixels(m_y2) - TwipsToPixels(m_y1)) + kThickness;
    setGeometry(left, top, width, height);
    update();
}

void VbLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPoint from(TwipsToPixels(m_x1) - x(), TwipsToPixels(m_y1) - y());
    const QPoint to(TwipsToPixels(m_x2) - x(), TwipsToPixels(m_y2) - y());
    // A mostly horizontal line gets its light stroke below, any other to its right.
    const bool horizontal = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    const QPoint shift = horizontal ? QPoint(0, 1) : QPoint(1, 0);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(from, to);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(from + shift, to + shift);
}
