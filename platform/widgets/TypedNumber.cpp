/*
 * Refuses text whose separators are misplaced for the locale, shows the refusal critically, and
 * reselects the text.
 */
#include "TypedNumber.h"

#include "platform/core/VbConv.h"
#include "platform/widgets/MsgBox.h"

#include <QLineEdit>

bool RefuseMisplacedNumber(QLineEdit& box, const QString& name) {
    const std::optional<QString> refusal = MisplacedSeparatorRefusal(name, box.text());
    if (!refusal)
        return false;
    MsgBox(*refusal, vbOKOnly + vbCritical);
    box.setFocus();
    box.selectAll();
    return true;
}
