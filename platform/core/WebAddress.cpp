/*
 * Accepts an address only if strict URL parsing succeeds, its scheme is http or https, and it
 * names a host.
 */
#include "platform/core/WebAddress.h"

#include <QUrl>

bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}
