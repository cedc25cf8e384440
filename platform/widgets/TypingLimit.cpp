#include "platform/widgets/TypingLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>

namespace {

const char* const kLimitProperty = "typingLimit";

// How much of an edit to take out so that the text ends no longer than
// `room`. The edit's inserted text ends at `end`; its tail goes, and a
// character pair is never split. Returns {position, count}; count 0 when the
// text fits.
struct Cut {
    int from = 0;
    int count = 0;
};

Cut ExcessOf(const QString& text, int end, int room) {
    const int excess = int(text.size()) - room;
    if (excess <= 0)
        return {};
    int from = std::clamp(end - excess, 0, int(text.size()) - excess);
    int count = excess;
    if (from > 0 && text.at(from - 1).isHighSurrogate() && text.at(from).isLowSurrogate()) {
        --from;
        ++count;
    }
    return {from, count};
}

// Only an edit the user has just made is limited. Setting the text from
// code clears the undo history, and undo and redo leave a step to redo, so
// "a step to undo and none to redo" marks a fresh edit.
template <class Box> bool IsFreshEdit(const Box& box) {
    return box.isUndoAvailable() && !box.isRedoAvailable();
}

// The line box's limit. A validator sees every edit whatever its source
// (keys, input methods, paste, drop) before it is taken, and may shorten it.
class LineLimit : public QValidator {
public:
    LineLimit(QLineEdit* box, int limit)
        : QValidator(box)
        , m_box(box)
        , m_limit(limit)
        , m_before(box->text()) {
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_before = text; });
    }

    State validate(QString& input, int& pos) const override {
        if (!IsFreshEdit(*m_box))
            return Acceptable;
        const Cut cut = ExcessOf(input, int(pos), std::max(m_limit, int(m_before.size())));
        if (cut.count == 0)
            return Acceptable;
        QString kept = input;
        kept.remove(cut.from, cut.count);
        // Nothing of what was typed fits: refuse the key, so the box keeps its
        // text and its undo history.
        if (kept == m_before)
            return Invalid;
        input = kept;
        pos = cut.from;
        return Acceptable;
    }

private:
    QLineEdit* m_box;
    int m_limit;
    QString m_before; // the text before the edit being validated
};

// The multi-line box's limit: a plain-text box has no validator, so the part
// of an edit that does not fit is taken out again at once, in the same undo
// step.
class TextLimit : public QObject {
public:
    TextLimit(QPlainTextEdit* box, int limit)
        : QObject(box)
        , m_box(box)
        , m_limit(limit)
        , m_beforeLength(int(box->toPlainText().size())) {
        connect(box->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { m_editEnd = position + added; });
        connect(box, &QPlainTextEdit::textChanged, this, [this] { holdToLimit(); });
    }

private:
    void holdToLimit() {
        if (m_cutting)
            return;
        const QString text = m_box->toPlainText();
        const Cut cut = IsFreshEdit(*m_box->document())
                            ? ExcessOf(text, m_editEnd, std::max(m_limit, m_beforeLength))
                            : Cut{};
        if (cut.count > 0) {
            m_cutting = true;
            QTextCursor cursor(m_box->document());
            cursor.joinPreviousEditBlock();
            cursor.setPosition(cut.from);
            cursor.setPosition(cut.from + cut.count, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.endEditBlock();
            m_cutting = false;
        }
        m_beforeLength = int(m_box->toPlainText().size());
    }

    QPlainTextEdit* m_box;
    int m_limit;
    int m_beforeLength;
    int m_editEnd = 0;
    bool m_cutting = false;
};

template <class Limit> void Replace(QWidget* box, int limit) {
    for (QObject* child : box->children())
        if (dynamic_cast<Limit*>(child))
            delete child;
    box->setProperty(kLimitProperty, limit);
}

} // namespace

void SetTypingLimit(QLineEdit* box, int limit) {
    Replace<LineLimit>(box, limit);
    box->setValidator(new LineLimit(box, limit));
}

void SetTypingLimit(QPlainTextEdit* box, int limit) {
    Replace<TextLimit>(box, limit);
    new TextLimit(box, limit);
}

int TypingLimit(const QWidget* box) {
    return box->property(kLimitProperty).toInt();
}
