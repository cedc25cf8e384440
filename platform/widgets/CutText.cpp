#include "platform/widgets/CutText.h"

#include <QFontMetrics>
#include <QWidget>

QString CutToFit(const QFontMetrics& metrics, const QString& text, int room) {
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const QString dots = QStringLiteral("...");
    // The longest start that fits before the dots, found by halving: a list
    // cell is cut on every paint.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + dots) <= room)
            fits = middle;
        else
            tooLong = middle;
    }
    // A character outside the first plane is kept whole or left out whole.
    if (fits > 0 && text[fits - 1].isHighSurrogate())
        --fits;
    return text.left(fits) + dots;
}

void CutTextName::Update(QWidget* control, bool cut, const QString& whole) {
    const QString now = (control->*m_get)();
    // Given by code since it was named: code's own from now on.
    if (!m_named || now != m_namedText)
        m_given = now;
    if (cut) {
        m_namedText = whole;
        if (now != whole)
            (control->*m_set)(whole);
    } else if (m_named) {
        (control->*m_set)(m_given);
    }
    m_named = cut;
}
