#pragma once

#include <QList>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The common dialogs. Filters may be written the old way, pairs of a
// description and patterns joined by "|" ("CSV (*.csv)|*.csv|All (*.*)|*.*"),
// or in Qt's own form. An empty file name means the user cancelled.
QString GetOpenFileName(QWidget* parent, const QString& title, const QString& dir,
                        const QString& filter);
// Why a chosen file may not be written, shown as it stands; empty when it may.
using SaveRefusal = std::function<QString(const QString& path)>;
// Asks before overwriting an existing file. A name that `refusal` refuses is
// refused in the dialog's step, before that question: its message is shown
// and the dialog asked again.
QString GetSaveFileName(QWidget* parent, const QString& title, const QString& dir,
                        const QString& filter, const SaveRefusal& refusal = {});
// True when the user confirmed the print dialog; its choices go to printer.
bool ShowPrintDialog(QPrinter* printer, QWidget* parent);

// "BMP Image (*.bmp)|*.bmp|All|*.*" -> "BMP Image (*.bmp);;All (*.*)".
QString QtFileFilter(const QString& filter);

// One dialog asked for.
struct FileDialogRequest {
    enum class Kind { Open, Save, Print };
    Kind kind = Kind::Open;
    QString title;
    QString dir;
    QString filter; // as the caller gave it
};

// Replaces the dialogs (tests): the handler answers a file name ("" =
// cancelled) or, for Print, a non-empty text when confirmed.
using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// Answers the file and print dialogs for a test while it is alive, in the
// order given, and logs every request. A request of another kind than the next
// answer, or one with no answer left, fails the test at once and is answered
// as cancelled; the destructor fails the test for answers never asked for.
class FileDialogScript {
public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void AnswerOpen(const QString& path); // "" = the user cancels
    void AnswerSave(const QString& path);
    void AnswerPrint(bool confirmed);
    // Requests without an answer are cancelled without failing.
    void CancelUnscripted() { m_cancelUnscripted = true; }

    const QList<FileDialogRequest>& Log() const { return m_log; }

private:
    QString Answer(const FileDialogRequest& request);

    struct Scripted {
        FileDialogRequest::Kind kind;
        QString answer;
    };
    QList<Scripted> m_answers;
    QList<FileDialogRequest> m_log;
    bool m_cancelUnscripted = false;
    FileDialogHandler m_previous;
};
