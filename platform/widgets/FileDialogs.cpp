#include "platform/widgets/FileDialogs.h"

#include "platform/widgets/MsgBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QRegularExpression>

namespace {
FileDialogHandler g_handler;

// Icons and types of the listed entries from what the system says of each
// name (its kind and its extension), never from the file's content: Qt's own
// guess reads the first bytes of every file without a known extension, here
// in the program's process, and closing that descriptor drops every lock the
// process holds on the same file, the live database reached through a link
// among them. A name like /proc/kmsg would even stop the program in the read.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        // Folders, links that lead nowhere and other entries Qt names by kind alone.
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime =
            QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

// Qt's own dialog, never the platform's (whose code guesses types in this
// process too, out of our reach), listing by name only. It opens where Qt's
// static dialogs open for `dir`: that folder, or the folder of the file it
// names with that name chosen. It is made without either and sent there once
// the provider is set, since a dialog made with a name looks the file up at
// once with Qt's own provider.
QString RunFileDialog(QWidget* parent, const QString& title, const QString& dir,
                      const QString& filter, QFileDialog::FileMode mode,
                      QFileDialog::AcceptMode acceptMode, QFileDialog::Options options) {
    QString folder;
    QString name;
    if (!dir.isEmpty()) {
        const QFileInfo start(dir);
        if (start.isDir()) {
            folder = start.absoluteFilePath();
        } else {
            if (QFileInfo(start.absolutePath()).isDir())
                folder = start.absolutePath();
            name = start.fileName();
        }
    }
    NameOnlyIconProvider icons;
    QFileDialog dialog(parent, title, QString(), QtFileFilter(filter));
    dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(acceptMode);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// The print dialog's "..." beside the file to print to opens Qt's static save
// dialog, which guesses types from content; it opens ours instead, as Qt's
// does: starting at the name in the box, which takes the chosen name and
// turns the printer to the file.
void BrowseForPrintFileByName(QPrintDialog& dialog) {
    auto* browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    if (!browse || !name)
        return;
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, &dialog, [&dialog, name, printers] {
        const QString chosen = RunFileDialog(
            &dialog, QPrintDialog::tr("Print To File ..."), name->text(), QString(),
            QFileDialog::AnyFile, QFileDialog::AcceptSave, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty())
            return;
        name->setText(chosen);
        if (printers)
            printers->setCurrentIndex(printers->count() - 1);
    });
}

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
    return RunFileDialog(parent, title, dir, filter, QFileDialog::ExistingFile,
                         QFileDialog::AcceptOpen, {});
}

QString GetSaveFileName(QWidget* parent, const QString& title, const QString& dir,
                        const QString& filter, const SaveRefusal& refusal) {
    if (!refusal) {
        if (g_handler)
            return Ask(FileDialogRequest::Kind::Save, title, dir, filter);
        return RunFileDialog(parent, title, dir, filter, QFileDialog::AnyFile,
                             QFileDialog::AcceptSave, {});
    }
    QString start = dir;
    for (;;) {
        // A scripted answer stands for the dialog with its own question.
        const QString path =
            g_handler ? Ask(FileDialogRequest::Kind::Save, title, start, filter)
                      : RunFileDialog(parent, title, start, filter, QFileDialog::AnyFile,
                                      QFileDialog::AcceptSave, QFileDialog::DontConfirmOverwrite);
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
    BrowseForPrintFileByName(dialog);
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
