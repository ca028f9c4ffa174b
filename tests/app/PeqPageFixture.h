#pragma once
// The PEQ page in the real main window, connected to the simulated unit, in
// PEQ+Compressor mode with the PEQ link off, on tab 3 (IN-1) unless a test
// says otherwise.
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "pages/PeqPage.h"
#include "platform/Controls.h"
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

class PeqPageFixture : public testpages::PageFixture {
protected:
    void SetUp() override
    {
        testpages::PageFixture::SetUp();
        Rec().eqMode = 1;
        Rec().peqLink = 0;
        ShowTab(3);
    }

    void TearDown() override
    {
        testpages::PageFixture::TearDown();
        SetDefaultProgram();
        ResetOffButtonMemory();
    }

    // Rebuilds the page from the record on tab 3 (IN-1) or 4 (IN-2).
    void ShowTab(int tab)
    {
        main->SelectPage(tab);
        ASSERT_TRUE(Page().IsWindowCreated());
        Sent();
    }

    CPeqPage& Page() { return main->m_peqPage; }
    CPeqGraph& Graph() { return Page().m_graph; }
    static ProgramRecord& Rec() { return g_programs[0]; }
    static EqBand& Band(int b, int input) { return g_programs[0].peqBand[b][input]; }

    QAbstractButton* Button(int id) { return Page().Item<QAbstractButton>(id); }
    QLineEdit* Edit(int id) { return Page().Item<QLineEdit>(id); }
    QComboBox* Combo() { return Page().Item<QComboBox>(resources::IdcPeqType); }
    std::string Text(int id) { return Edit(id)->text().toStdString(); }

    void Click(int id)
    {
        QAbstractButton* b = Button(id);
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    void SelectBand(int b) { Click(resources::IdcPeqBand0 + b); }
    void ChooseType(int type)
    {
        Combo()->setCurrentIndex(type);
        emit Combo()->activated(type);
    }
    // One press of the upper (+1) or lower (-1) arrow.
    void Spin(int id, int delta)
    {
        auto* spin = Page().Item<platform::UpDownControl>(id);
        ASSERT_NE(spin, nullptr) << id;
        testinput::ClickArrow(spin, delta);
    }
    // Types text into the edit and moves the focus away, which commits it.
    void TypeAndLeave(int id, const std::string& text)
    {
        testinput::TypeText(Edit(id), text);
        main->setFocus(Qt::OtherFocusReason);
    }
    static std::string Frame(const std::string& codeAndValue) { return "(01$" + codeAndValue + "(01ME"; }
};
