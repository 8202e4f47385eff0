#include "app/germanlocale.h"

#include <QByteArray>
#include <QLocale>
#include <QtGlobal>

namespace kp {

void UseGermanLocale() {
    // LC_ALL would overrule every category: what it said goes to the categories that stay
    // the user's.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char* kept : {"LC_CTYPE", "LC_COLLATE", "LC_MESSAGES"})
            if (qEnvironmentVariableIsEmpty(kept)) qputenv(kept, all);
        qunsetenv("LC_ALL");
    }
    for (const char* german : {"LC_NUMERIC", "LC_TIME", "LC_MEASUREMENT", "LC_MONETARY"})
        qputenv(german, QByteArrayLiteral("de_DE.UTF-8"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

}  // namespace kp
