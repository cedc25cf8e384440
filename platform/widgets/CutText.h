#pragma once

#include <QString>

class QFontMetrics;

// A one-line text as a box `room` pixels wide shows it: whole where it fits,
// else the whole characters that fit followed by "..." (never half a letter).
// Captions, drop-down boxes and list cells cut their texts this way, and name
// a cut text whole in their tooltips.
QString CutToFit(const QFontMetrics& metrics, const QString& text, int room);

class QWidget;

// While a control shows its text cut, names the text whole through one of
// the control's texts for the user (its tooltip, accessible name or
// description); whenever it shows it whole, that text is the one code last
// gave it, never a name of a text shown before.
class CutTextName {
public:
    using Get = QString (QWidget::*)() const;
    using Set = void (QWidget::*)(const QString&);
    CutTextName(Get get, Set set)
        : m_get(get)
        , m_set(set) {}

    void Update(QWidget* control, bool cut, const QString& whole);

private:
    Get m_get;
    Set m_set;
    bool m_named = false;
    QString m_given; // code's own, while the control names its text
    QString m_namedText;
};
