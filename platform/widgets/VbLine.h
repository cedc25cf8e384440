#pragma once

#include <QWidget>

// A line drawn between two points given in twips inside its parent, as the
// screens' separator lines are placed (X1, Y1 to X2, Y2). It is drawn as a
// thin etched line (a dark stroke with a light one beside it) and takes no
// mouse input. Negative coordinates are fine; the line simply lies partly
// outside the parent.
class VbLine : public QWidget {
    Q_OBJECT
public:
    explicit VbLine(QWidget* parent = nullptr);

    int X1() const { return m_x1; }
    int Y1() const { return m_y1; }
    int X2() const { return m_x2; }
    int Y2() const { return m_y2; }
    void setX1(int twips);
    void setY1(int twips);
    void setX2(int twips);
    void setY2(int twips);
    void setPoints(int x1, int y1, int x2, int y2);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    int m_x1 = 0;
    int m_y1 = 0;
    int m_x2 = 0;
    int m_y2 = 0;
};
