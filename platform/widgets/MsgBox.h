#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Message boxes as the program's code asks for them: a prompt, a style made of
// a button set, an icon and a default button, and a title ("Inventory" when
// none is given). The answer is the code of the button pressed.

// Button sets (the low four bits of the style).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// Default button (the first one unless one of these is given).
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
// Answers.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Shows a modal message box and returns the answer.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// One box as it is about to be shown.
struct MsgBoxRequest {
    QString prompt;
    QString title;         // "Inventory" when the caller gave none
    int buttons = 0;       // vbOKOnly .. vbRetryCancel
    int icon = 0;          // 0, vbCritical, vbQuestion, vbExclamation or vbInformation
    int defaultAnswer = 0; // the answer of the default button
    int escapeAnswer = 0;  // the answer Esc gives, 0 when Esc does nothing
    QList<int> answers;    // the answers of the buttons, left to right
};
MsgBoxRequest MakeMsgBoxRequest(const QString& prompt, int style, const QString& title);
// The caption of the button that gives this answer ("OK", "&Yes", ...).
QString MsgBoxButtonText(int answer);

// Replaces how boxes are shown (tests); returns the handler that was in place.
// An empty handler shows real boxes.
using MsgBoxHandler = std::function<int(const MsgBoxRequest&)>;
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// Where the test scripts of the platform services (message boxes, modal
// windows, file dialogs, shell requests) report a surprise. The test program
// installs a reporter that fails the running test; without one a surprise is
// printed and the program stops, so it can never pass unnoticed.
using ScriptFailureReporter = std::function<void(const QString&)>;
void SetScriptFailureReporter(ScriptFailureReporter reporter);
void ReportScriptFailure(const QString& message);

// A box shown while a MsgBoxScript was in charge.
struct MsgBoxShown {
    QString prompt;
    QString title;
    int buttons = 0;
    int icon = 0;
    int defaultAnswer = 0;
    int answer = 0;
    bool expected = false;
};

// Answers message boxes for a test while it is alive. Boxes are expected in
// the order given by Expect; one that matches the next expectation gets its
// answer. Any other box is logged as unexpected and answered with the fixed
// answer of AnswerAllWith, or else with its default button. The destructor
// fails the test for unexpected boxes, expectations never met and answers
// that are not a button of their box, unless AnswerAllWith made surprises
// welcome. Scripts nest: the newest one answers.
class MsgBoxScript {
public:
    MsgBoxScript();
    ~MsgBoxScript();
    MsgBoxScript(const MsgBoxScript&) = delete;
    MsgBoxScript& operator=(const MsgBoxScript&) = delete;

    void Expect(const QString& prompt, int answer);
    // Boxes that are not expected get this answer (0: the default button;
    // an answer the box has no button for also falls back to it).
    void AnswerAllWith(int answer);

    const QList<MsgBoxShown>& Log() const { return m_log; }
    QStringList Prompts() const;    // every prompt shown, in order
    QStringList Unexpected() const; // prompts of the boxes nobody expected
    QStringList Pending() const;    // expected prompts not shown yet

private:
    int Answer(const MsgBoxRequest& request);

    struct Expectation {
        QString prompt;
        int answer;
    };
    QList<Expectation> m_expected;
    QList<MsgBoxShown> m_log;
    QStringList m_problems;
    bool m_answerAll = false;
    int m_fixedAnswer = 0;
    MsgBoxHandler m_previous;
};
