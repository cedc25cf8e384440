/*
 * Every public entry point here builds a ShellRequest and passes it to Perform, which hands it to
 * the handler set by SetShellHandler when there is one, and otherwise opens URLs and files through
 * QDesktopServices or starts a detached process. Help requests first resolve a file through
 * HelpPageFor and show a message box when none exists or the desktop cannot open it. ShellScript
 * installs a recording handler for its lifetime and puts back the previous one when destroyed, so
 * scripts nest only if they end in reverse order of creation.
 */
#include "platform/widgets/Shell.h"

#include "platform/widgets/MsgBox.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Empty until SetShellHandler installs one; while empty, requests are carried out for real.
ShellHandler g_handler;

// For example, "mailto:a@b" keeps its scheme "mailto", while "C:\x.txt" parses with the one-letter
// scheme "c" and becomes a local file URL.
QUrl UrlFor(const QString& target) {
    const QUrl url(target, QUrl::TolerantMode);
    // A bare path or a drive letter ("C:\...") is a file, not a scheme.
    if (url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(target);
}

// Every character but the unreserved ones and those in `keep` becomes %XX of its UTF-8 bytes, so
// the result is plain ASCII and the Latin-1 decoding loses nothing.
QString Encoded(const QString& text, const QByteArray& keep = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

bool Perform(const ShellRequest& request) {
    if (g_handler) {
        // The handler is copied before the call, so a handler that replaces g_handler (a
        // ShellScript ending) does not destroy the function object while it runs.
        ShellHandler handler = g_handler;
        return handler(request);
    }
    switch (request.kind) {
    case ShellRequest::Kind::Open:
        return QDesktopServices::openUrl(UrlFor(request.target));
    case ShellRequest::Kind::Help: {
        // ShowHelp passes the topic as a number, so topic 0 gives "0", which names no page and
        // falls back to index.html.
        const QString page = HelpPageFor(request.target, request.detail);
        if (page.isEmpty()) {
            MsgBox(HelpMissingMessage(request.target), vbExclamation);
            return false;
        }
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page))) {
            MsgBox(HelpUnopenedMessage(page), vbExclamation);
            return false;
        }
        return true;
    }
    case ShellRequest::Kind::Start:
        // The whole target is the program path; it is not split into arguments.
        return QProcess::startDetached(request.target, QStringList());
    case ShellRequest::Kind::Edit:
        return QDesktopServices::openUrl(QUrl::fromLocalFile(request.target));
    }
    // Reached only for a kind value outside the enum.
    return false;
}
} // namespace

bool ShellOpen(const QString& target) {
    return Perform({ShellRequest::Kind::Open, target, {}});
}

QString BuildMailto(const QString& address, const QString& subject, const QString& body) {
    // The address keeps "@" and the separators an address list uses; anything
    // that would end it early or change the link ("?", "#", "%", blanks) is encoded.
    QString url = QStringLiteral("mailto:") + Encoded(address.trimmed(), "@!$'()*+,;");
    QStringList fields;
    if (!subject.isEmpty())
        fields << QStringLiteral("subject=") + Encoded(subject);
    if (!body.isEmpty()) {
        // Mail wants CR LF line ends; a lone LF or CR becomes one.
        QString lines = body;
        // The order matters: CR LF is first collapsed to LF so it is not doubled, then lone CRs
        // become LF, then every LF becomes CR LF; "a\r\nb\rc\nd" ends as "a\r\nb\r\nc\r\nd".
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines.replace(u'\r', u'\n');
        lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        fields << QStringLiteral("body=") + Encoded(lines);
    }
    if (!fields.isEmpty())
        url += u'?' + fields.join(u'&');
    return url;
}

QString HelpMissingMessage(const QString& helpFile) {
    return QStringLiteral("The help file ") + helpFile + QStringLiteral(" could not be found.");
}

QString HelpUnopenedMessage(const QString& page) {
    return QStringLiteral("The help page ") + page + QStringLiteral(" could not be opened.");
}

QString HelpPageFor(const QString& helpFile, const QString& detail) {
    if (helpFile.isEmpty())
        return QString();
    const QFileInfo file(helpFile);
    // For "/x/qhelp.hlp" this is "/x/qhelp/"; completeBaseName drops only the last suffix.
    const QString folder = file.absolutePath() + u'/' + file.completeBaseName() + u'/';
    bool isTopic = false;
    // "12" gives topic 12 and the page "12.html"; "0", "-3" or a word give no topic.
    const int topic = detail.toInt(&isTopic);
    QString page;
    if (detail == QLatin1String("contents"))
        page = QStringLiteral("1.html");
    else if (isTopic && topic > 0)
        page = QString::number(topic) + QStringLiteral(".html");
    else if (detail == QLatin1String("index") || detail == QLatin1String("search"))
        page = detail + QStringLiteral(".html");
    // Tried in order, and the first that exists as a file wins; an empty page is skipped, so an
    // unknown detail goes straight to index.html.
    for (const QString& candidate : {page.isEmpty() ? QString() : folder + page,
                                     folder + QStringLiteral("index.html"), helpFile}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

void ShowHelp(const QString& helpFile, int topicNumber) {
    Perform({ShellRequest::Kind::Help, helpFile, QString::number(topicNumber)});
}

void ShowHelpCommand(const QString& helpFile, HelpCommand command) {
    QString detail;
    switch (command) {
    case HelpCommand::Contents:
        detail = QStringLiteral("contents");
        break;
    case HelpCommand::Index:
        detail = QStringLiteral("index");
        break;
    case HelpCommand::Search:
        detail = QStringLiteral("search");
        break;
    }
    Perform({ShellRequest::Kind::Help, helpFile, detail});
}

QString FindSystemInfoTool(const QStringList& searchPaths) {
    static const char* const kTools[] = {
        "hardinfo2", "hardinfo",   "gnome-system-monitor", "plasma-systemmonitor",
        "ksysguard", "kinfocenter"};
    // The first tool found in the order of kTools is returned.
    for (const char* tool : kTools) {
        const QString found =
            QStandardPaths::findExecutable(QString::fromLatin1(tool), searchPaths);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool StartProgram(const QString& program) {
    return Perform({ShellRequest::Kind::Start, program, {}});
}

bool OpenTextFile(const QString& path) {
    return Perform({ShellRequest::Kind::Edit, path, {}});
}

ShellHandler SetShellHandler(ShellHandler handler) {
    ShellHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

ShellScript::ShellScript() {
    // The lambda captures this, so the script must stay alive while its handler is installed; the
    // destructor puts the previous handler back.
    m_previous = SetShellHandler([this](const ShellRequest& request) {
        m_requests.append(request);
        return m_result;
    });
}

ShellScript::~ShellScript() {
    SetShellHandler(std::move(m_previous));
}
