#pragma once
// The tool as BackupToolRig runs it, for gtest: a set-up that fails the
// test, and the checks the tests share.
#include "backup/kvd/BackupFile.h"
#include "backup/kvd/BackupTables.h"
#include "platform/Latin1.h"
#include "tests/backup/BackupToolRig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>

#include <fstream>
#include <ostream>
#include <sstream>

// A unit that fails one program's request, and the box the tool shows then.
struct ProgramFaultCase {
    const char* name;
    sim::Fault fault;
    int parameter;
    int program;
    const char* message;
};

inline void PrintTo(const ProgramFaultCase& c, std::ostream* os) { *os << c.name; }

class BackupToolFixture : public ::testing::Test, public BackupToolRig {
protected:
    void SetUp() override { ASSERT_TRUE(Install()); }
    void TearDown() override { Uninstall(); }

    static void Click(platform::Dialog& d, int id) { ASSERT_TRUE(Press(d, id)) << id; }

    void Disconnect(CBackupToolDlg& main)
    {
        dialogs[butool::IddDisconnect] = [](platform::Dialog& d) { Click(d, platform::IdOk); };
        Click(main, butool::IdcDisconnect);
    }

    static std::vector<std::string> Lines(QListWidget* list)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(platform::ToLatin1(list->item(i)->text()));
        return lines;
    }

    void RememberUnit7() { ASSERT_TRUE(BackupToolRig::RememberUnit7()); }

    // A click into w, as far as the window's focus handlers see it.
    static void Focus(QWidget* w)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(w, &in);
    }

    static bool Enabled(CBackupToolDlg& main, int id) { return main.GetDlgItem(id)->isEnabled(); }

public:
    static std::string Name21(const std::string& name)
    {
        std::string padded = name;
        padded.resize(21, ' ');
        return padded;
    }

protected:
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    void Unexpected(const std::string& what) override { ADD_FAILURE() << what; }
};
