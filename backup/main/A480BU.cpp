#include "backup/BackupToolApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The command line is not read beyond what the toolkit takes.
    CBackupToolApp tool;
    tool.InitInstance();
    return tool.ExitInstance();
}
