#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QList>
#include <QProxyStyle>
#include <QRect>
#include <QString>
#include <QStyleOption>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

// The style of the application, noting each drop-down box's chosen text and
// each list cell's text as it is handed over to be drawn, with the room the
// style draws it in: set it on a box or a grid (setStyle) and paint it.
class DrawnTexts : public QProxyStyle {
public:
    struct Drawn {
        QString text;
        QRect rect;              // the box's, or the cell's
        int room = 0;            // pixels the style gives the text
        int width = 0;           // pixels the text takes in its font
        bool cutByStyle = false; // left to the style to cut, which names nothing whole
    };

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ComboBoxLabel) {
            if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
                // The label is drawn in the edit field less a pixel either side.
                const int room =
                    subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget).width() - 2;
                m_drawn << Drawn{box->currentText, box->rect, room,
                                 box->fontMetrics.horizontalAdvance(box->currentText), false};
            }
        } else if (element == CE_ItemViewItem) {
            if (const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
                const QRect text = subElementRect(SE_ItemViewItemText, cell, widget);
                const int margin = pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
                m_drawn << Drawn{cell->text, cell->rect, text.width() - 2 * margin,
                                 cell->fontMetrics.horizontalAdvance(cell->text),
                                 cell->textElideMode != Qt::ElideNone};
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // What painting `surface` (a box, or a grid's viewport) draws.
    QList<Drawn> Paint(QWidget* surface) {
        m_drawn.clear();
        surface->grab();
        return m_drawn;
    }

private:
    mutable QList<Drawn> m_drawn;
};

// Drawn whole, or its start followed by "...", in the room it has.
inline void ExpectDrawnWholeOrCut(const DrawnTexts::Drawn& drawn, const QString& whole) {
    SCOPED_TRACE(whole.toStdString());
    EXPECT_LE(drawn.width, drawn.room) << drawn.text.toStdString();
    EXPECT_FALSE(drawn.cutByStyle);
    if (drawn.text != whole) {
        EXPECT_TRUE(drawn.text.endsWith(QStringLiteral("...")) &&
                    whole.startsWith(drawn.text.chopped(3)))
            << drawn.text.toStdString();
        EXPECT_GT(drawn.text.size(), 3) << "nothing of it shown";
    }
}

// The tooltip the user gets hovering over `at` in `surface`, none when it
// shows none (a tooltip going keeps its text until it has gone).
inline std::string HoverTip(QWidget* surface, const QPoint& at) {
    const QString before = QStringLiteral("(no tooltip)");
    QToolTip::showText(surface->mapToGlobal(at), before, surface);
    QHelpEvent hover(QEvent::ToolTip, at, surface->mapToGlobal(at));
    QApplication::sendEvent(surface, &hover);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return (tip == before ? QString() : tip).toStdString();
}
