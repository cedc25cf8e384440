/*
 * Logs what a skipped step's failure was, as a Qt warning.
 */
#include "StepGuard.h"

#include <QDebug>

void ReportSkippedStep(const QString& what) {
    qWarning().noquote() << "Skipped a step that failed:" << what;
}
