#include "platform/widgets/DesignControls.h"

#include "platform/widgets/ControlArray.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "platform/widgets/VbLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace {

template <class T>
T* place(T* control, const QString& name, int left, int top, int width, int height) {
    control->setObjectName(name);
    Move(control, left, top, width, height);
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

} // namespace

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
    auto* label = place(new QLabel(caption, parent), name, left, top, width, height);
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
    return place(new QLineEdit(parent), name, left, top, width, height);
}

VbComboBox* NewComboBox(QWidget* parent, const QString& name, int left, int top, int width,
                        int height) {
    return place(new VbComboBox(parent), name, left, top, width, height);
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height) {
    auto* button = place(new QPushButton(caption, parent), name, left, top, width, height);
    // Enter goes to the window's default button, never to a button of its own.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* NewCheckBox(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height) {
    return place(new QCheckBox(caption, parent), name, left, top, width, height);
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
