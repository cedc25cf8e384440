#include "platform/widgets/FileDialogs.h"

#include "platform/widgets/MsgBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QRegularExpression>

namespace {
FileDialogHandler g_handler;

QString KindName(FileDialogRequest::Kind kind) {
    switch (kind) {
    case FileDialogRequest::Kind::Open:
        return QStringLiteral("Open");
    case FileDialogRequest::Kind::Save:
        return QStringLiteral("Save");
    case FileDialogRequest::Kind::Print:
        return QStringLiteral("Print");
    }
    return QString();
}

QString Ask(FileDialogRequest::Kind kind, const QString& title, const QString& dir,
            const QString& filter) {
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.dir = dir;
    request.filter = filter;
    FileDialogHandler handler = g_handler;
    return handler(request);
}
} // namespace

QString QtFileFilter(const QString& filter) {
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        const QString patternText = patterns.join(u' ');
        // Qt takes the patterns from the description's closing brackets; keep a
        // description that already names exactly these patterns as it is.
        static const QRegularExpression trailing(QStringLiteral("\\(([^()]*)\\)$"));
        const QRegularExpressionMatch match = trailing.match(description);
        if (match.hasMatch() && match.captured(1).split(QRegularExpression(QStringLiteral("[ ;]+")),
                                                        Qt::SkipEmptyParts) == patterns)
            entries << description;
        else
            entries << QStringLiteral("%1 (%2)").arg(description, patternText);
    }
    return entries.join(QStringLiteral(";;"));
}

QString GetOpenFileName(QWidget* parent, const QString& title, const QString& dir,
                        const QString& filter) {
    if (g_handler)
        return Ask(FileDialogRequest::Kind::Open, title, dir, filter);
    return QFileDialog::getOpenFileName(parent, title, dir, QtFileFilter(filter));
}

QString GetSaveFileName(QWidget* parent, const QString& title, const QString& dir,
                        const QString& filter, const SaveRefusal& refusal) {
    if (!refusal) {
        if (g_handler)
            return Ask(FileDialogRequest::Kind::Save, title, dir, filter);
        return QFileDialog::getSaveFileName(parent, title, dir, QtFileFilter(filter));
    }
    QString start = dir;
    for (;;) {
        // A scripted answer stands for the dialog with its own question.
        const QString path =
            g_handler ? Ask(FileDialogRequest::Kind::Save, title, start, filter)
                      : QFileDialog::getSaveFileName(parent, title, start, QtFileFilter(filter),
                                                     nullptr, QFileDialog::DontConfirmOverwrite);
        if (path.isEmpty())
            return path;
        start = path;
        if (const QString refused = refusal(path); !refused.isEmpty()) {
            MsgBox(refused, vbCritical);
            continue;
        }
        // The dialog's question, asked here so that it follows the refusal.
        const QFileInfo chosen(path);
        if (!g_handler && chosen.exists() &&
            MsgBox(chosen.fileName() +
                       QStringLiteral(" already exists.\nDo you want to replace it?"),
                   vbYesNo + vbExclamation + vbDefaultButton2) != vbYes)
            continue;
        return path;
    }
}

bool ShowPrintDialog(QPrinter* printer, QWidget* parent) {
    if (g_handler)
        return !Ask(FileDialogRequest::Kind::Print, QString(), QString(), QString()).isEmpty();
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    FileDialogHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

FileDialogScript::FileDialogScript() {
    m_previous =
        SetFileDialogHandler([this](const FileDialogRequest& request) { return Answer(request); });
}

FileDialogScript::~FileDialogScript() {
    SetFileDialogHandler(std::move(m_previous));
    if (!m_answers.isEmpty()) {
        QStringList unused;
        for (const Scripted& scripted : m_answers)
            unused << QStringLiteral("%1 \"%2\"").arg(KindName(scripted.kind), scripted.answer);
        ReportScriptFailure(QStringLiteral("File dialog answers never asked for: ") +
                            unused.join(QStringLiteral(", ")));
    }
}

void FileDialogScript::AnswerOpen(const QString& path) {
    m_answers.append({FileDialogRequest::Kind::Open, path});
}

void FileDialogScript::AnswerSave(const QString& path) {
    m_answers.append({FileDialogRequest::Kind::Save, path});
}

void FileDialogScript::AnswerPrint(bool confirmed) {
    m_answers.append(
        {FileDialogRequest::Kind::Print, confirmed ? QStringLiteral("OK") : QString()});
}

QString FileDialogScript::Answer(const FileDialogRequest& request) {
    m_log.append(request);
    if (m_answers.isEmpty()) {
        if (!m_cancelUnscripted)
            ReportScriptFailure(QStringLiteral("Unexpected %1 dialog \"%2\"")
                                    .arg(KindName(request.kind), request.title));
        return QString();
    }
    if (m_answers.first().kind != request.kind) {
        ReportScriptFailure(
            QStringLiteral("%1 dialog \"%2\" asked for while a %3 answer is next")
                .arg(KindName(request.kind), request.title, KindName(m_answers.first().kind)));
        return QString();
    }
    return m_answers.takeFirst().answer;
}
