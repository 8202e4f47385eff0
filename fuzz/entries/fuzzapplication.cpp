#include <QApplication>

#include "entries/entrypoints.h"

namespace kp::fuzz {

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // As the tests run: no display, the fonts of the machine, nothing from the user's home.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype");
    static int argc = 1;
    static char name[] = "kastenplaner-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
}

}  // namespace kp::fuzz
