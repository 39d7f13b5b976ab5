#include "app_context.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto context = startApplication(app);
    return QApplication::exec();
}
