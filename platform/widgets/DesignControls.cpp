#include "platform/widgets/DesignControls.h"

#include "platform/widgets/ControlArray.h"
#include "platform/widgets/CutText.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "platform/widgets/VbLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {

template <class T>
T* place(T* control, const QString& name, int left, int top, int width, int height) {
    control->setObjectName(name);
    Move(control, left, top, width, height);
    return control;
}

// The text as a button draws it: "&&" is an ampersand, a single "&" marks
// the access key and is not drawn.
QString DrawnText(const QString& text) {
    QString drawn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        drawn += text[i];
    }
    return drawn;
}

// A label's caption as its text is drawn, before any cut.
QString WholeCaption(const QLabel* label) {
    return label->buddy() ? DrawnText(label->text()) : label->text();
}

int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// How many pixels a caption's text lacks in its box (0 when it fits), and
// which way its text is aligned.
struct Shortfall {
    int pixels = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool measured = false; // false: not a one-line caption, its box is left as placed
};

Shortfall ShortfallOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Wrapped text and pictures are sized by their windows.
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return {};
        const QString text = WholeCaption(label);
        const int room = label->contentsRect().width() - 2 * label->margin();
        const Qt::Alignment alignment = QStyle::visualAlignment(
            label->layoutDirection(), label->alignment() & Qt::AlignHorizontal_Mask);
        return {WidestLine(label->fontMetrics(), text) - room, alignment, true};
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button == nullptr || button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    Qt::Alignment alignment = Qt::AlignHCenter;
    if (qobject_cast<QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
        alignment = Qt::AlignLeft;
    } else if (qobject_cast<QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
        alignment = Qt::AlignLeft;
    }
    int needed = WidestLine(button->fontMetrics(), DrawnText(button->text()));
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    const int room = button->style()->subElementRect(contents, &option, button).width();
    return {needed - room, alignment, true};
}

// Lets a caption show its whole text where the design's box is too narrow
// for the program's fonts: the box grows the way its text is aligned (a
// left-aligned caption to the right, a right-aligned one to the left, a
// centred one both ways), as far as the edge of its parent or to
// kCaptionGap short of the next control on its row, so that a caption never
// touches the box it names; what that side cannot give, the other side gives.
// Where that gap would cut a caption that fits closer, the caption comes as
// close as kLeastCaptionGap: a whole caption is worth more than a pixel of gap.
// A control that starts inside the design box limits it the same way where it
// stands beside the caption's text. A label whose text still lacks room is
// drawn cut at its end with "..." and named whole. The box
// the window placed stays the caption's design: a later move or resize by
// the window is taken as the new design and fitted again.
class CaptionFit : public QObject {
public:
    explicit CaptionFit(QWidget* control)
        : QObject(control)
        , m_control(control) {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_control)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            Fit();
            // Fitted again once the window has placed the rest: a neighbour
            // shown or moved after this caption takes its room back.
            QueueFit();
            break;
        case QEvent::ToolTip:
            // A caption changed since it was last fitted is never named by
            // its tooltip as it was.
            if (m_cut && CaptionNow() != m_cutCaption)
                Fit();
            break;
        case QEvent::Paint:
            // A caption changed while shown: fitted once this paint is over.
            if (m_cut ? CaptionNow() != m_cutCaption : ShortfallOf(m_control).pixels > 0)
                QueueFit();
            if (m_cut) {
                PaintCut(static_cast<QLabel*>(m_control));
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void QueueFit() {
        if (m_fitQueued)
            return;
        m_fitQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_fitQueued = false;
            Fit();
        });
    }

    void Fit() {
        if (m_fitting || m_control->isWindow() || m_control->parentWidget() == nullptr)
            return;
        const QRect now = m_control->geometry();
        if (now != m_applied) {
            // Placed by its window since: that is its design now.
            if (!m_applied.isValid() ||
                (now.size() != m_applied.size() && now.topLeft() != m_applied.topLeft()))
                m_design = now;
            else if (now.size() == m_applied.size())
                m_design.moveTo(now.topLeft());
            else
                m_design.setSize(now.size());
        }
        if (!m_control->isVisibleTo(m_control->parentWidget())) {
            m_applied = now;
            return;
        }
        // Measured as now, then at its design width.
        Shortfall shortfall = ShortfallOf(m_control);
        shortfall.pixels += now.width() - m_design.width();
        const int needed = m_design.width() + shortfall.pixels;
        const QRect fitted = shortfall.measured ? Fitted(needed, shortfall.alignment) : m_design;
        m_applied = fitted;
        if (fitted != now) {
            m_fitting = true;
            m_control->setGeometry(fitted);
            m_fitting = false;
        }
        ShowCut(needed > fitted.width());
    }

    QString CaptionNow() const {
        auto* label = qobject_cast<QLabel*>(m_control);
        return label ? WholeCaption(label) : QString();
    }

    // A label with no room left for its whole caption shows it cut at its
    // end, and names it whole in its tooltip and to assistive tools.
    void ShowCut(bool cut) {
        auto* label = qobject_cast<QLabel*>(m_control);
        if (label == nullptr || (!cut && !m_cut))
            return;
        m_cutCaption = cut ? WholeCaption(label) : QString();
        m_tip.Update(label, cut, m_cutCaption);
        m_name.Update(label, cut, m_cutCaption);
        m_cut = cut;
        label->update();
    }

    static void PaintCut(QLabel* label) {
        QPainter painter(label);
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        label->style()->drawItemText(
            &painter, room,
            int(QStyle::visualAlignment(label->layoutDirection(), label->alignment())),
            label->palette(), label->isEnabled(), ShownCaption(label), label->foregroundRole());
    }

    // The box the caption is shown in: its design where its text fits there
    // clear of its neighbours; else the `needed` pixels its text takes,
    // placed as its text is aligned in the design box and shifted, as far as
    // its neighbours allow, to clear them; what is still missing is cut.
    QRect Fitted(int needed, Qt::Alignment alignment) const {
        std::pair<int, int> limits = Limits(alignment, kCaptionGap);
        if (needed > limits.second - limits.first + 1) {
            const std::pair<int, int> closer = Limits(alignment, kLeastCaptionGap);
            if (needed <= closer.second - closer.first + 1)
                limits = closer;
        }
        const auto [leftLimit, rightLimit] = limits;
        const int excess = needed - m_design.width();
        QRect box = m_design;
        if (excess > 0) {
            if (alignment & Qt::AlignRight)
                box.setLeft(m_design.left() - excess);
            else if (alignment & Qt::AlignHCenter)
                box.adjust(-(excess + 1) / 2, 0, excess - (excess + 1) / 2, 0);
            else
                box.setRight(m_design.right() + excess);
        }
        // Where the text lies: the grown box, or its part of the design box.
        QRect text = box;
        if (excess < 0)
            text = QStyle::alignedRect(Qt::LeftToRight, alignment & Qt::AlignHorizontal_Mask,
                                       QSize(needed, m_design.height()), m_design);
        if (text.left() >= leftLimit && text.right() <= rightLimit)
            return box;
        if (needed > rightLimit - leftLimit + 1) {
            // Cut whatever way it is moved: it keeps its column, its text's
            // edge where the design puts it, and takes the room its
            // neighbours leave on the other side.
            box = m_design;
            if (alignment & Qt::AlignRight) {
                box.setLeft(leftLimit);
            } else if (alignment & Qt::AlignHCenter) {
                box.setLeft(leftLimit);
                box.setRight(rightLimit);
            } else {
                box.setRight(rightLimit);
            }
        }
        if (box.right() > rightLimit)
            box.translate(-std::max(0, std::min(box.right() - rightLimit, box.left() - leftLimit)),
                          0);
        if (box.left() < leftLimit)
            box.translate(std::max(0, std::min(leftLimit - box.left(), rightLimit - box.right())),
                          0);
        box.setLeft(std::max(box.left(), leftLimit));
        box.setRight(std::min(box.right(), rightLimit));
        return box;
    }

    // The rows of the design box the caption's text is drawn in.
    QRect TextBand() const {
        auto* label = qobject_cast<QLabel*>(m_control);
        if (label == nullptr)
            return m_design;
        const int lines = int(label->text().count(u'\n')) + 1;
        const QSize text(m_design.width(), lines * label->fontMetrics().height());
        return QStyle::alignedRect(Qt::LeftToRight, label->alignment() & Qt::AlignVertical_Mask,
                                   text, m_design);
    }

    // How far, in the parent's pixels, the caption may reach either way: to
    // `gap` short of the nearest control on its row, or to the
    // parent's edge. A control inside the design box limits the side of the
    // text it stands on: the text starts at the design's left edge (left
    // aligned), ends at its right edge (right aligned) or is centred on its
    // middle. A control behind the whole design box (a frame) does not limit
    // it, nor a caption it overlaps.
    std::pair<int, int> Limits(Qt::Alignment alignment, int gap) const {
        QWidget* parent = m_control->parentWidget();
        int leftLimit = 0;
        int rightLimit = parent->width() - 1;
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == m_control || !other->isVisibleTo(parent) || other->isWindow())
                continue;
            const QRect box = other->geometry();
            const bool sameRow = box.top() < m_design.bottom() && box.bottom() > m_design.top();
            if (!sameRow)
                continue;
            if (box.intersects(m_design)) {
                // Beside its text: covering at least half the text's height.
                const QRect text = TextBand();
                const int shared =
                    std::min(box.bottom(), text.bottom()) - std::max(box.top(), text.top()) + 1;
                if (qobject_cast<QLabel*>(other) != nullptr || 2 * shared < text.height())
                    continue;
                if (box.left() <= m_design.left() && box.right() >= m_design.right())
                    continue;
                bool right = false;
                if (alignment & Qt::AlignRight)
                    right = box.right() >= m_design.right();
                else if (alignment & Qt::AlignHCenter)
                    right = box.center().x() >= m_design.center().x();
                else
                    right = box.left() > m_design.left();
                if (right)
                    rightLimit = std::min(rightLimit, box.left() - 1 - gap);
                else
                    leftLimit = std::max(leftLimit, box.right() + 1 + gap);
            } else if (box.left() >= m_design.right()) {
                rightLimit = std::min(rightLimit, box.left() - 1 - gap);
            } else if (box.right() <= m_design.left()) {
                leftLimit = std::max(leftLimit, box.right() + 1 + gap);
            }
        }
        return {leftLimit, rightLimit};
    }

    QWidget* m_control;
    QRect m_design;
    QRect m_applied;
    bool m_fitting = false;
    bool m_fitQueued = false;
    bool m_cut = false;
    QString m_cutCaption;
    CutTextName m_tip{&QWidget::toolTip, &QWidget::setToolTip};
    CutTextName m_name{&QWidget::accessibleName, &QWidget::setAccessibleName};
};

template <class T> T* fitted(T* control) {
    FitCaption(control);
    return control;
}

// Turns a left-button release over its label into the label's click.
class LinkClickFilter : public QObject {
public:
    LinkClickFilter(QLabel* label, std::function<void()> clicked)
        : QObject(label)
        , m_label(label)
        , m_clicked(std::move(clicked)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_label && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                m_label->rect().contains(mouse->position().toPoint())) {
                RunHandler(m_clicked);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* m_label;
    std::function<void()> m_clicked;
};

// setText leaves the cursor at the end, so a value wider than its box would
// show only its end ("9,999,999.99" of $99,999,999.99). A value the program
// puts into a box the user is not in shows from its start instead. The
// user's own edits (typing, pasting, dropping, undo) come with textEdited,
// which Qt sends before textChanged, and keep their cursor.
//
// A value wider than its box is named whole by the box's tooltip and
// accessible description, so that the part shown is never taken for all of it.
class ValueFromStart : public QObject {
public:
    explicit ValueFromStart(QLineEdit* box)
        : QObject(box)
        , m_box(box) {
        connect(box, &QLineEdit::textEdited, this, [this] { m_userEdit = true; });
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            const bool edited = std::exchange(m_userEdit, false);
            if (!edited && !box->hasFocus())
                box->setCursorPosition(0);
            NameWhole();
        });
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Named again before a tooltip shows: a text set with the box's
        // signals blocked gives no textChanged.
        if (watched == m_box &&
            (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
             event->type() == QEvent::ToolTip))
            NameWhole();
        return false;
    }

private:
    void NameWhole() {
        const QString text = m_box->echoMode() == QLineEdit::Normal ? m_box->text() : QString();
        const bool cut = m_box->fontMetrics().horizontalAdvance(text) > TextRoom();
        m_tip.Update(m_box, cut, text);
        m_description.Update(m_box, cut, text);
    }

    // The width the box draws its text in, as QLineEdit works it out.
    int TextRoom() const {
        QStyleOptionFrame option;
        option.initFrom(m_box);
        option.rect = m_box->contentsRect();
        option.lineWidth =
            m_box->hasFrame()
                ? m_box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_box)
                : 0;
        const QRect contents =
            m_box->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_box);
        constexpr int kLineEditMargin = 2; // QLineEdit's own, either side of its text
        return contents.marginsRemoved(m_box->textMargins()).width() - 2 * kLineEditMargin;
    }

    QLineEdit* m_box;
    bool m_userEdit = false;
    CutTextName m_tip{&QWidget::toolTip, &QWidget::setToolTip};
    CutTextName m_description{&QWidget::accessibleDescription, &QWidget::setAccessibleDescription};
};

} // namespace

QString ShownCaption(const QLabel* label) {
    const QString whole = WholeCaption(label);
    const int margin = label->margin();
    const int room = label->contentsRect().width() - 2 * margin;
    const QFontMetrics metrics = label->fontMetrics();
    if (label->wordWrap() || whole.contains(u'\n'))
        return whole;
    return CutToFit(metrics, whole, room);
}

void FitCaption(QWidget* control) {
    if (control->findChild<CaptionFit*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        new CaptionFit(control);
}

void SetPanelLook(QWidget* panel) {
    panel->setFont(DesignFont());
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
}

void SetUpPanel(QWidget* panel, const QString& name, int left, int top, int width, int height) {
    panel->setObjectName(name);
    SetPanelLook(panel);
    Move(panel, left, top, width, height);
}

QFont DesignFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

QFont TitleFont() {
    QFont font = DesignFont();
    font.setBold(true);
    return font;
}

void SetArrayIndex(QWidget* control, int index) {
    control->setProperty("Index", index);
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                 int width, int height, QWidget* buddy) {
    auto* label = fitted(place(new QLabel(caption, parent), name, left, top, width, height));
    label->setTextFormat(Qt::PlainText);
    if (buddy != nullptr)
        label->setBuddy(buddy);
    return label;
}

void MakeLink(QLabel* label, const QColor& colour, bool underlined, std::function<void()> clicked) {
    QPalette linkColours = label->palette();
    linkColours.setColor(QPalette::WindowText, colour);
    label->setPalette(linkColours);
    if (underlined) {
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
    }
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(new LinkClickFilter(label, std::move(clicked)));
}

QLabel* NewArrayLabel(QWidget* parent, ControlArray<QLabel>& array, const QString& arrayName,
                      int index, const QString& caption, int left, int top, int width, int height,
                      QWidget* buddy) {
    QLabel* label = NewLabel(parent, arrayName, caption, left, top, width, height, buddy);
    SetArrayIndex(label, index);
    array.Add(index, label);
    return label;
}

QLabel* NewPanelTitle(QWidget* parent, ControlArray<QLabel>& label1, int index,
                      const QString& caption, int width) {
    QLabel* title =
        NewArrayLabel(parent, label1, QStringLiteral("Label1"), index, caption, 0, 120, width, 375);
    title->setFont(TitleFont());
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return title;
}

QLabel* NewInstructions(QWidget* parent, const QString& name, const QString& caption, int left,
                        int top, int width, int height) {
    QLabel* label = NewLabel(parent, name, caption, left, top, width, height);
    label->setWordWrap(true);
    return label;
}

QLineEdit* NewTextBox(QWidget* parent, const QString& name, int left, int top, int width,
                      int height) {
    auto* box = place(new QLineEdit(parent), name, left, top, width, height);
    new ValueFromStart(box);
    return box;
}

VbComboBox* NewComboBox(QWidget* parent, const QString& name, int left, int top, int width,
                        int height) {
    return place(new VbComboBox(parent), name, left, top, width, height);
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height) {
    auto* button = fitted(place(new QPushButton(caption, parent), name, left, top, width, height));
    // Enter goes to the window's default button, never to a button of its own.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* NewCheckBox(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height) {
    return fitted(place(new QCheckBox(caption, parent), name, left, top, width, height));
}

QWidget* NewBox(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    return place(new QWidget(parent), name, left, top, width, height);
}

FlexGrid* NewGrid(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    return place(new FlexGrid(parent), name, left, top, width, height);
}

QFrame* NewGuideShape(QWidget* parent, ControlArray<QFrame>& shape1, int index, int left, int top,
                      int width, int height) {
    auto* shape = place(new QFrame(parent), QStringLiteral("Shape1"), left, top, width, height);
    shape->setFrameShape(QFrame::Box);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->hide();
    SetArrayIndex(shape, index);
    shape1.Add(index, shape);
    return shape;
}

VbLine* NewLine(QWidget* parent, const QString& name, int x1, int y1, int x2, int y2) {
    auto* line = new VbLine(parent);
    line->setObjectName(name);
    line->setPoints(x1, y1, x2, y2);
    return line;
}

QWidget* NewButtonBar(QWidget* parent, const QString& name, int left, int top, int width,
                      int height, std::initializer_list<BarButton> buttons) {
    QWidget* bar = NewBox(parent, name, left, top, width, height);
    const int count = static_cast<int>(buttons.size());
    const int gap = count > 1 ? (width - count * kBarButtonWidth) / (count - 1) : 0;
    const int buttonTop = (height - kBarButtonHeight) / 2;
    int x = 0;
    for (const BarButton& b : buttons) {
        b.button = NewButton(bar, QString::fromUtf8(b.name), QString::fromUtf8(b.caption), x,
                             buttonTop, kBarButtonWidth, kBarButtonHeight);
        x += kBarButtonWidth + gap;
    }
    return bar;
}
