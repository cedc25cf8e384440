#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the warnings written while it lives (a skipped step's failure
// among them); Lines() starts empty for each log.
class WarningLog {
public:
    WarningLog() {
        Lines().clear();
        m_previous = qInstallMessageHandler(&WarningLog::Collect);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }
    // The skipped steps' failures among them, one a line (the platform adds
    // warnings of its own).
    static QString SkippedSteps() {
        return Lines().filter(QStringLiteral("Skipped a step")).join(u'\n');
    }

private:
    static void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            Lines() << text;
    }
    QtMessageHandler m_previous = nullptr;
};
