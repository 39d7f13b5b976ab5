/*
 * Sets Qt's platform variable, which takes effect only if QApplication comes later.
 */
#include "platform/font_engine.h"

#include <QByteArray>
#include <QtGlobal>

void chooseFontEngine() {
#ifdef Q_OS_WIN
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
#endif
}
