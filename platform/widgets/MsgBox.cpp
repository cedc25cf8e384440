/*
 * Turns a style code into a MsgBoxRequest holding buttons, icon, default and escape answers. The
 * request goes to an installed handler, or else to a real QMessageBox whose buttons carry their
 * answer codes. MsgBoxScript installs itself as that handler while alive: it matches boxes in
 * order against its expectations, logs every box, and reports leftovers and mismatches from its
 * destructor. Reports go through ReportScriptFailure, which aborts when no reporter is set.
 */
#include "platform/widgets/MsgBox.h"

#include "platform/core/AppInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

namespace {
MsgBoxHandler g_handler;
ScriptFailureReporter g_reporter;

// Each real button stores its answer under this property, so the clicked button maps back to an
// answer without comparing captions.
const char kAnswerProperty[] = "vbAnswer";

// Answers are listed left to right. Any other set gives OK alone, like the clamp in
// MakeMsgBoxRequest.
QList<int> ButtonAnswers(int buttons) {
    switch (buttons) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

// Esc answers Cancel where the box has one and OK on an OK-only box; a
// Yes/No or Abort/Retry/Ignore box cannot be dismissed without a choice.
int EscapeAnswer(int buttons) {
    switch (buttons) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbAbortRetryIgnore:
    case vbYesNo:
        return 0;
    default:
        return vbOK;
    }
}

// Cancel and Abort take the reject role; OK, Retry and Ignore fall to the accept role.
QMessageBox::ButtonRole RoleOf(int answer) {
    switch (answer) {
    case vbCancel:
    case vbAbort:
        return QMessageBox::RejectRole;
    case vbYes:
        return QMessageBox::YesRole;
    case vbNo:
        return QMessageBox::NoRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

// Any other masked value, 0 included, shows no icon.
QMessageBox::Icon IconOf(int icon) {
    switch (icon) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// QMessageBox would let Esc and the close box pick a No or Reject button on
// its own; a box without an escape answer must refuse both.
class VbMessageBox : public QMessageBox {
public:
    VbMessageBox(bool escapable, QWidget* parent)
        : QMessageBox(parent)
        , m_escapable(escapable) {
        // Without an escape answer, the title bar's close button is removed here as well as
        // refused in closeEvent.
        if (!escapable)
            setWindowFlag(Qt::WindowCloseButtonHint, false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Swallowing the Cancel key sequence keeps QMessageBox from picking an escape button of
        // its own.
        if (!m_escapable && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!m_escapable) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool m_escapable;
};

int ShowRealBox(const MsgBoxRequest& request) {
    // The active modal widget is preferred as parent, so the box sits over an open dialog rather
    // than over the window beneath it.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    VbMessageBox box(request.escapeAnswer != 0, parent);
    box.setWindowTitle(request.title);
    box.setTextFormat(Qt::PlainText);
    QString text = request.prompt;
    // CRLF is replaced first so it becomes one line break, not two; a lone CR then becomes LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    box.setText(text);
    box.setIcon(IconOf(request.icon));
    for (int answer : request.answers) {
        QPushButton* button = box.addButton(MsgBoxButtonText(answer), RoleOf(answer));
        button->setProperty(kAnswerProperty, answer);
        if (answer == request.defaultAnswer)
            box.setDefaultButton(button);
        if (answer == request.escapeAnswer)
            box.setEscapeButton(button);
    }
    box.exec();
    if (QAbstractButton* clicked = box.clickedButton())
        return clicked->property(kAnswerProperty).toInt();
    // With no button clicked, the escape answer is returned, or the default answer when the box
    // has no escape answer.
    return request.escapeAnswer != 0 ? request.escapeAnswer : request.defaultAnswer;
}

QString AnswerName(int answer) {
    const QString text = MsgBoxButtonText(answer);
    // Answers without a caption fall back to their number. The mnemonic ampersand is stripped, so
    // "&Yes" becomes "Yes".
    return text.isEmpty() ? QString::number(answer) : QString(text).remove(u'&');
}
} // namespace

QString MsgBoxButtonText(int answer) {
    switch (answer) {
    case vbOK:
        return QStringLiteral("OK");
    case vbCancel:
        return QStringLiteral("Cancel");
    case vbAbort:
        return QStringLiteral("&Abort");
    case vbRetry:
        return QStringLiteral("&Retry");
    case vbIgnore:
        return QStringLiteral("&Ignore");
    case vbYes:
        return QStringLiteral("&Yes");
    case vbNo:
        return QStringLiteral("&No");
    default:
        return QString();
    }
}

MsgBoxRequest MakeMsgBoxRequest(const QString& prompt, int style, const QString& title) {
    MsgBoxRequest request;
    request.prompt = prompt;
    request.title = title.isEmpty() ? QString::fromUtf8(kAppTitle) : title;
    // For example, style 4 + 32 + 256 = 292 gives buttons 4 (Yes, No), icon 32 and default index
    // 1. So defaultAnswer is vbNo and escapeAnswer is 0.
    request.buttons = style & 0xF;
    // Set codes 6 to 15 have no meaning here and become OK only.
    if (request.buttons > vbRetryCancel)
        request.buttons = vbOKOnly;
    request.icon = style & 0xF0;
    request.answers = ButtonAnswers(request.buttons);
    int defaultIndex = (style >> 8) & 0xF;
    // A default index past the last button, such as vbDefaultButton3 on a two-button box, falls
    // back to the first button.
    if (defaultIndex >= request.answers.size())
        defaultIndex = 0;
    request.defaultAnswer = request.answers.at(defaultIndex);
    request.escapeAnswer = EscapeAnswer(request.buttons);
    return request;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    const MsgBoxRequest request = MakeMsgBoxRequest(prompt, buttons, title);
    if (g_handler) {
        // Copied: the handler may replace itself while it answers.
        MsgBoxHandler handler = g_handler;
        return handler(request);
    }
    return ShowRealBox(request);
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
    MsgBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

void SetScriptFailureReporter(ScriptFailureReporter reporter) {
    g_reporter = std::move(reporter);
}

void ReportScriptFailure(const QString& message) {
    if (g_reporter) {
        g_reporter(message);
        return;
    }
    std::fprintf(stderr, "Test script failure: %s\n", qPrintable(message));
    std::abort();
}

MsgBoxScript::MsgBoxScript() {
    // The lambda captures this. Nesting works when scripts end in reverse order, since each
    // destructor puts back the handler it replaced.
    m_previous = SetMsgBoxHandler([this](const MsgBoxRequest& request) { return Answer(request); });
}

MsgBoxScript::~MsgBoxScript() {
    // The previous handler is restored before the checks, so anything reported here runs with the
    // outer script or the real boxes in place.
    SetMsgBoxHandler(std::move(m_previous));
    QStringList problems = m_problems;
    // AnswerAllWith silences only unexpected boxes; pending expectations and missing-button
    // answers still fail.
    if (!m_answerAll) {
        for (const QString& prompt : Unexpected())
            problems << QStringLiteral("Unexpected message box: \"%1\"").arg(prompt);
    }
    for (const QString& prompt : Pending())
        problems << QStringLiteral("Expected message box never shown: \"%1\"").arg(prompt);
    if (!problems.isEmpty())
        ReportScriptFailure(problems.join(u'\n'));
}

void MsgBoxScript::Expect(const QString& prompt, int answer) {
    m_expected.append({prompt, answer});
}

void MsgBoxScript::AnswerAllWith(int answer) {
    m_answerAll = true;
    m_fixedAnswer = answer;
}

QStringList MsgBoxScript::Prompts() const {
    QStringList prompts;
    for (const MsgBoxShown& shown : m_log)
        prompts << shown.prompt;
    return prompts;
}

QStringList MsgBoxScript::Unexpected() const {
    QStringList prompts;
    for (const MsgBoxShown& shown : m_log) {
        if (!shown.expected)
            prompts << shown.prompt;
    }
    return prompts;
}

QStringList MsgBoxScript::Pending() const {
    QStringList prompts;
    for (const Expectation& expectation : m_expected)
        prompts << expectation.prompt;
    return prompts;
}

int MsgBoxScript::Answer(const MsgBoxRequest& request) {
    MsgBoxShown shown;
    shown.prompt = request.prompt;
    shown.title = request.title;
    shown.buttons = request.buttons;
    shown.icon = request.icon;
    shown.defaultAnswer = request.defaultAnswer;
    shown.answer = request.defaultAnswer;
    // Only the head of the queue is compared, by exact prompt. A box that skips ahead is logged as
    // unexpected and leaves every later expectation pending.
    if (!m_expected.isEmpty() && m_expected.first().prompt == request.prompt) {
        const Expectation expectation = m_expected.takeFirst();
        shown.expected = true;
        // An expected answer the box has no button for is recorded as a problem. The box then gets
        // its default answer but still counts as expected.
        if (request.answers.contains(expectation.answer)) {
            shown.answer = expectation.answer;
        } else {
            m_problems << QStringLiteral("Message box \"%1\" has no %2 button")
                              .arg(request.prompt, AnswerName(expectation.answer));
        }
    } else if (m_answerAll && request.answers.contains(m_fixedAnswer)) {
        // A fixed answer the box lacks, 0 among them, leaves the default answer in place.
        shown.answer = m_fixedAnswer;
    }
    m_log.append(shown);
    return shown.answer;
}
