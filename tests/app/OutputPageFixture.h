#pragma once
// The Output page in the real main window, driven as a user would, with the
// simulated unit behind the port and time on the manual clock.
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "pages/OutputPage.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Drawing.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "resources/PageTemplates.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/app/PageTestHelpers.h"
#include "tests/platform/WidgetEvents.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

using namespace resources;

// Unlike the other pages' fixtures: the default program, the global
// main-window pointer set, and every message box answered OK.
class OutputPageFixture : public testpages::PageFixture {
public:
    void SetUp() override
    {
        g_delayUnit = 0;
        SetDefaultProgram();
        boxes.AnswerAllWith(platform::IdOk);
        testpages::PageFixture::SetUp();
        Show(0);
    }

    void TearDown() override
    {
        platform::SetModalHandler(nullptr);
        g_delayUnit = 0;
        testpages::PageFixture::TearDown();
        g_pMainDlg = nullptr;
    }

    void MainCreated() override { g_pMainDlg = main.get(); }

    // Left press and release on the page at p (page coordinates).
    void PressPage(QPoint p) { testinput::Press(&Page(), p); }
    void ReleasePage(QPoint p) { testinput::Release(&Page(), p); }
    // Frames of the parameter command only, as "code+value" (between "$" and "(").
    std::vector<std::string> Params()
    {
        std::vector<std::string> out;
        for (const std::string& f : Sent())
            out.push_back(f.substr(4, f.find('(', 1) - 4));
        return out;
    }

    // Shows output k's tab (rebuilding the page from the record).
    void Show(int k)
    {
        main->SelectPage(0);
        main->SelectPage(7 + k);
        ASSERT_TRUE(Page().IsWindowCreated());
        Sent();
    }

    COutputPage& Page() { return main->m_outputPage; }
    static ProgramRecord& Rec() { return g_programs[0]; }
    static OutputRecord& Out(int k) { return g_programs[0].output[k]; }

    QAbstractButton* Button(int id) { return Page().Item<QAbstractButton>(id); }
    QLineEdit* Edit(int id) { return Page().Item<QLineEdit>(id); }
    std::string Text(int id) { return Page().GetDlgItemText(id); }

    void Click(int id)
    {
        QAbstractButton* b = Button(id);
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    void Spin(int id, int delta)
    {
        auto* spin = Page().Item<platform::UpDownControl>(id);
        ASSERT_NE(spin, nullptr) << id;
        const QPoint at(spin->width() / 2, delta > 0 ? 2 : spin->height() - 3);
        testinput::Press(spin, at);
        testinput::Release(spin, at);
    }
    // Types text into the edit and moves the focus away (the commit).
    void Type(int id, const std::string& text)
    {
        QLineEdit* e = Edit(id);
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        testinput::Key(e, Qt::Key_Backspace);
        for (char c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(e, &press);
        }
        main->setFocus(Qt::OtherFocusReason);
    }
    void Choose(int comboId, int index)
    {
        auto* box = Page().Item<QComboBox>(comboId);
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The centres of the delay arrows' up and down halves (page coordinates).
    QPoint ArrowUp() { return Page().GetDlgItem(IdcArrowIcon)->geometry().topLeft() + QPoint(7, 5); }
    QPoint ArrowDown() { return ArrowUp() + QPoint(0, 11); }

    using testpages::PageFixture::Sent;
    using testpages::PageFixture::clock;
    using testpages::PageFixture::device;
    using testpages::PageFixture::boxes;
    using testpages::PageFixture::main;
};
