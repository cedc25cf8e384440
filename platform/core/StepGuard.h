#pragma once

#include <QString>
#include <exception>
#include <utility>

// Writes a warning naming the failure a skipped step swallowed, so that a
// fault there can still be found in the program's output.
void ReportSkippedStep(const QString& what);

// Runs one step that may fail and lets the caller go on either way ("skip a
// failing step"): the failure is logged, never shown. Returns whether the
// step finished.
template <class F> bool TryStep(F&& step) {
    try {
        std::forward<F>(step)();
        return true;
    } catch (const std::exception& error) {
        ReportSkippedStep(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportSkippedStep(QStringLiteral("unknown error"));
    }
    return false;
}
