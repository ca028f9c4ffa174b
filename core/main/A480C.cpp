#include "core/ControllerApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The command line is not read beyond what the toolkit takes.
    CControllerApp controller;
    controller.InitInstance();
    return controller.ExitInstance();
}
