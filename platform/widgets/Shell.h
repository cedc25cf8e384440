#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Opening things outside the program: web pages and e-mail through the
// desktop, the help file, the system information tool, a text file in the
// user's editor. As with the old shell, nothing here reports a failure to
// open; the results are there for callers that care.

// A web address, a "mailto:" address or a file, with the program the desktop
// has for it.
bool ShellOpen(const QString& target);

// "mailto:" + address, then "?subject=..." and "&body=..." when given, with
// every character but letters, digits and "-._~" percent-encoded as UTF-8
// (spaces as %20) and line breaks in the body sent as %0D%0A. The address also
// keeps "@" and the separators of an address list ("!$'()*+,;").
QString BuildMailto(const QString& address, const QString& subject = QString(),
                    const QString& body = QString());

// The old help viewer's commands, which return at once. There is no viewer
// for the old help file here: the help file "<folder>/qhelp.hlp" stands for
// the pages of the folder "<folder>/qhelp" beside it, opened with the
// desktop's browser (see HelpPageFor). When none of them exists the box
// "The help file <path> could not be found." says so, and one the desktop
// cannot open "The help page <page> could not be opened.".
enum class HelpCommand { Contents, Index, Search };
void ShowHelp(const QString& helpFile, int topicNumber);
void ShowHelpCommand(const QString& helpFile, HelpCommand command);
QString HelpMissingMessage(const QString& helpFile);
QString HelpUnopenedMessage(const QString& page);

// The file a help request opens: topic n (or "contents", topic 1) is
// "qhelp/<n>.html", "index" is "qhelp/index.html" and "search"
// "qhelp/search.html". A missing page gives way to "qhelp/index.html", and
// that to the help file itself, for a desktop that has a viewer for it.
// Empty when none of them exists.
QString HelpPageFor(const QString& helpFile, const QString& detail);

// The path of a system information program, empty when none is installed.
// searchPaths: where to look instead of PATH (tests).
QString FindSystemInfoTool(const QStringList& searchPaths = QStringList());
// Starts a program on its own, without waiting; false when it cannot start.
bool StartProgram(const QString& program);
// Opens a text file in the user's editor.
bool OpenTextFile(const QString& path);

// One request made to the outside world.
struct ShellRequest {
    enum class Kind { Open, Help, Start, Edit };
    Kind kind = Kind::Open;
    QString target; // address, help file, program or text file
    QString detail; // help: the topic number, or "contents", "index", "search"
    bool operator==(const ShellRequest& other) const = default;
};

// Replaces what carries out the requests (tests); returns the handler that
// was in place. The handler's answer is the request's result.
using ShellHandler = std::function<bool(const ShellRequest&)>;
ShellHandler SetShellHandler(ShellHandler handler);

// Records every shell request while a test runs instead of opening anything.
class ShellScript {
public:
    ShellScript();
    ~ShellScript();
    ShellScript(const ShellScript&) = delete;
    ShellScript& operator=(const ShellScript&) = delete;

    // What the requests answer (default: success).
    void SetResult(bool succeeded) { m_result = succeeded; }
    const QList<ShellRequest>& Requests() const { return m_requests; }

private:
    QList<ShellRequest> m_requests;
    bool m_result = true;
    ShellHandler m_previous;
};
