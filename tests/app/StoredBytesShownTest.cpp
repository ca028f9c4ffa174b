// Record bytes past their tables (from a file or a unit): each shows one way
// on every page and drawing that shows its field, as the in-range value it
// stands for, and stays stored as it came; the first edit of the field sends
// an in-range value, and the page then shows what the unit has.
#include "tests/app/OutputPageFixture.h"

#include "pages/DelayPage.h"
#include "pages/DisplayPage.h"
#include "pages/InputPage.h"

#include <QCryptographicHash>

#include <functional>
#include <utility>

namespace {

// Each Reader returned below rebuilds or reselects its page when called, so reading it twice shows
// the record as it is at that moment, not at the time the Reader was made.
class StoredBytesShownTest : public OutputPageFixture {
protected:
    using Reader = std::function<std::string()>;

    void Select(int tab)
    {
        main->SelectPage(tab);
        // Fails the test at once if the page switch did not take, since every later read assumes
        // that page.
        ASSERT_EQ(g_currentPage, tab);
    }
    static std::string Of(QLineEdit* e) { return e ? e->text().toStdString() : "<none>"; }
    // An MD5 hex digest of the raw pixel bytes; only equality is used, to check that a stored byte
    // and its twin draw the same picture.
    static std::string Digest(const QImage& image)
    {
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
    }

    // Where the fields show, each read from its page built afresh.
    Reader OutputSource(int k)
    {
        return [this, k] {
            Show(k);
            return Page().Item<QComboBox>(IdcSourceCombo)->currentText().toStdString();
        };
    }
    Reader OutputFilter(int k, int f)
    {
        return [this, k, f] {
            Show(k);
            // Clicking filter button f selects that filter, so the type combo then shows its type;
            // the result joins it with the OFF button's text by '|'.
            Click(IdcFilterButton0 + f);
            return Page().Item<QComboBox>(IdcFilterTypeCombo)->currentText().toStdString() + "|"
                   + Button(IdcFilterOff0 + f)->text().toStdString();
        };
    }
    Reader OutputGraph(int k)
    {
        return [this, k] {
            Show(k);
            return Digest(Page().m_graph.RenderPicture());
        };
    }
    Reader OutputDelay(int k)
    {
        return [this, k] {
            Show(k);
            return Text(IdcMsecEdit) + "|" + Text(IdcMetersEdit);
        };
    }
    Reader DelayMaster(int i)
    {
        return [this, i] {
            Select(6);
            CDelayPage& p = main->m_delayPage;
            return Of(p.MasterEdit(DelayMsec, i)) + "|" + Of(p.MasterEdit(DelayMeters, i));
        };
    }
    Reader DelayChannel(int k)
    {
        return [this, k] {
            Select(6);
            CDelayPage& p = main->m_delayPage;
            return Of(p.ChannelEdit(DelayMsec, k)) + "|" + Of(p.ChannelEdit(DelayMeters, k));
        };
    }
    Reader DelaySourceAndTotal(int k)
    {
        return [this, k] {
            Select(6);
            CDelayPage& p = main->m_delayPage;
            // Reads the item three ids past the channel's msec edit, which the expected values
            // show as the source name, then the channel's total delay in ms.
            return p.GetDlgItemText(DelayChannelMsecIds[k] + 3) + "|" + Of(p.TotalEdit(DelayMsec, k));
        };
    }
    Reader DisplaySourceAndLeds(int k)
    {
        return [this, k] {
            Select(13);
            CDisplayPage& p = main->m_displayPage;
            std::string leds;
            for (int led = 0; led < 6; ++led)
                leds += p.m_ledPicture[k][led] && p.m_ledPicture[k][led]->isVisible() ? '1' : '0';
            return p.GetDlgItemText(IdcTableEditFirst + 3 * k) + "|" + leds;
        };
    }
    Reader BlockDiagram()
    {
        return [this] {
            Select(14);
            return Digest(main->m_blockPage.m_blockDiagram.RenderPicture());
        };
    }
    Reader InputEdit(int id)
    {
        return [this, id] {
            Select(0);
            return Of(main->m_inputPage.Item<QLineEdit>(id));
        };
    }
};

using Store = std::function<void(ProgramRecord&)>;

// A source byte on output D, with master delays the total shows.
Store SourceOfD(std::uint8_t source)
{
    // The test's own comment shows 96 samples per ms: output D's 96 is 1 ms of its own and master
    // delay 960 is IN-1's 10 ms, which the total adds up to 11.0000. 1920 would be 20 ms.
    return [source](ProgramRecord& r) {
        r.masterDelay[0] = 960;
        r.masterDelay[1] = 1920;
        r.output[3].delay = 96;
        r.output[3].source = source;
    };
}

TEST_F(StoredBytesShownTest, EveryViewShowsTheByteAsItsInRangeTwinAndKeepsIt)
{
    // Expected text of a view; "" where the view is a picture (then only
    // the twin's picture is compared).
    struct View {
        const char* where;
        Reader read;
        std::string want;
    };
    struct Case {
        const char* name;
        Store stored;  // the byte past its table
        Store twin;    // the in-range value it stands for
        std::vector<View> views;
    };
    // 131071 samples / 96 per ms gives 1365.3229 ms; the meters column matches that ms value times
    // 0.344 (469.6711).
    const std::string in1Total = "IN-1|  11.0000";  // 1 ms of its own and IN-1's 10 ms
    const std::string topDelay = "1365.3229| 469.6711";
    const std::vector<Case> cases = {
        {"source 7 is IN-1",
         SourceOfD(7),
         SourceOfD(1),
         {{"Output Source", OutputSource(3), "IN-1"},
          {"Delay source and total", DelaySourceAndTotal(3), in1Total},
          {"Display source and LEDs", DisplaySourceAndLeds(3), "IN-1|100001"}}},
        {"source 255 is IN-1",
         SourceOfD(255),
         SourceOfD(1),
         {{"Output Source", OutputSource(3), "IN-1"},
          {"Delay source and total", DelaySourceAndTotal(3), in1Total},
          {"Display source and LEDs", DisplaySourceAndLeds(3), "IN-1|100001"}}},
        {"HPF type 0x20 is the last type",
         [](ProgramRecord& r) { r.output[0].hpfType = 0x20, r.output[0].hpfFrequency = 29; },
         [](ProgramRecord& r) { r.output[0].hpfType = 11, r.output[0].hpfFrequency = 29; },
         {{"Output HPF", OutputFilter(0, 0), "-24dB Linkwitz-Riley|ON"}, {"Output graph", OutputGraph(0), ""}}},
        {"LPF type 12 is the last type",
         [](ProgramRecord& r) { r.output[1].lpfType = 12; },
         [](ProgramRecord& r) { r.output[1].lpfType = 11; },
         {{"Output LPF", OutputFilter(1, 1), "-24dB Linkwitz-Riley|ON"}, {"Output graph", OutputGraph(1), ""}}},
        {"sine level 255 is 0.0 dBFS",
         [](ProgramRecord& r) { r.sineLevel = 255; },
         [](ProgramRecord& r) { r.sineLevel = 181; },
         {{"Input sine level", InputEdit(IdcSineLevelEdit), "  0.0dBFS"}}},
        {"sine level 182 is 0.0 dBFS",
         [](ProgramRecord& r) { r.sineLevel = 182; },
         [](ProgramRecord& r) { r.sineLevel = 181; },
         {{"Input sine level", InputEdit(IdcSineLevelEdit), "  0.0dBFS"}}},
        {"pink noise level 240 is +12.0 dB",
         [](ProgramRecord& r) { r.pinkNoiseLevel = 240; },
         [](ProgramRecord& r) { r.pinkNoiseLevel = 205; },
         {{"Input pink noise level", InputEdit(IdcPinkLevelEdit), " 12.0dB"}}},
        {"channel delay 0xFFFFFFFF is 131071",
         [](ProgramRecord& r) { r.output[3].delay = 0xFFFFFFFFu; },
         [](ProgramRecord& r) { r.output[3].delay = MaxDelaySamples; },
         {{"Output delay", OutputDelay(3), topDelay},
          {"Delay channel", DelayChannel(3), topDelay},
          {"Delay source and total", DelaySourceAndTotal(3), "IN-2|1365.3229"},
          {"Block diagram", BlockDiagram(), ""}}},
        {"master delay 131072 is 131071",
         [](ProgramRecord& r) { r.masterDelay[1] = MaxDelaySamples + 1; },
         [](ProgramRecord& r) { r.masterDelay[1] = MaxDelaySamples; },
         {{"Delay master", DelayMaster(1), "1365.3229|469.6711"},
          {"Delay source and total", DelaySourceAndTotal(3), "IN-2|1365.3229"},
          {"Block diagram", BlockDiagram(), ""}}},
    };
    // For each case: apply the stored byte to a default record, read every view and check its
    // text, confirm the record and the unit are untouched, then apply the in-range twin and
    // require every view, pictures included, to read the same.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefaultProgram();
        c.stored(Rec());
        // A snapshot taken before any view is read, for the round-trip check below.
        const ProgramRecord stored = Rec();
        std::vector<std::string> shown;
        for (const View& v : c.views) {
            shown.push_back(v.read());
            if (!v.want.empty())
                EXPECT_EQ(shown.back(), v.want) << v.where;
        }
        // Shown, not written: the record round-trips, the unit gets nothing.
        ProgramRecord after = Rec();
        // ledState is taken from the snapshot, so any change to it while the views are shown is
        // left out of the comparison.
        std::copy(std::begin(stored.ledState), std::end(stored.ledState), std::begin(after.ledState));
        EXPECT_EQ(after, stored);
        // Showing a byte must never send a parameter to the unit.
        EXPECT_TRUE(Params().empty());

        SetDefaultProgram();
        c.twin(Rec());
        for (std::size_t i = 0; i < c.views.size(); ++i)
            EXPECT_EQ(c.views[i].read(), shown[i]) << c.views[i].where << " as the twin";
    }
}

TEST_F(StoredBytesShownTest, FirstEditSendsInRangeValuesAndShowsWhatTheUnitHas)
{
    using Field = std::function<std::uint32_t(const ProgramRecord&)>;
    struct Case {
        const char* name;
        Store stored;
        std::function<void()> edit;
        std::vector<std::string> sent;
        std::vector<std::pair<Field, std::uint32_t>> fields;  // as the unit and the record hold them
        Reader view;
        std::string shown;
    };
    const Field hpfType = [](const ProgramRecord& r) { return r.output[0].hpfType; };
    const Field hpfFrequency = [](const ProgramRecord& r) { return r.output[0].hpfFrequency; };
    const Field lpfType = [](const ProgramRecord& r) { return r.output[1].lpfType; };
    const Field lpfFrequency = [](const ProgramRecord& r) { return r.output[1].lpfFrequency; };
    const Store hpf20 = [](ProgramRecord& r) { r.output[0].hpfType = 0x20, r.output[0].hpfFrequency = 29; };
    // Shows output A and selects its HPF button, the start shared by the three HPF cases.
    const auto selectHpf = [this] {
        Show(0);
        Click(IdcFilterButton0);
    };
    const std::vector<Case> cases = {
        {"HPF frequency step over type 0x20", hpf20,
         [&] {
             selectHpf();
             Spin(IdcOutFrequencySpin, +1);
         },
         {"0410011", "0420030"},
         {{hpfType, 11}, {hpfFrequency, 30}},
         OutputFilter(0, 0),
         "-24dB Linkwitz-Riley|ON"},
        {"HPF frequency dragged on the graph over type 0x20", hpf20,
         [&] {
             selectHpf();
             Page().ApplyGraphFrequency(40);
         },
         {"0410011", "0420040"},
         {{hpfType, 11}, {hpfFrequency, 40}},
         OutputFilter(0, 0),
         "-24dB Linkwitz-Riley|ON"},
        {"HPF switched off over type 0x20", hpf20,
         [&] {
             selectHpf();
             Click(IdcFilterOff0);
         },
         {"0410011", "0420000"},
         {{hpfType, 11}, {hpfFrequency, 0}},
         // Not selected again: that would switch the kept frequency back on.
         [this] {
             Show(0);
             return Button(IdcFilterOff0)->text().toStdString();
         },
         "OFF"},
        {"HPF frequency step with a linked output's type at 0x20",
         [](ProgramRecord& r) {
             // With outputs A and B linked and B's type past its table, the step sends type 1
             // instead of 11, and both outputs end with type 1, shown as the Butterworth type.
             r.output[0].linkMask = r.output[1].linkMask = 0x30;
             r.output[1].hpfType = 0x20;
             r.output[0].hpfFrequency = r.output[1].hpfFrequency = 29;
         },
         [&] {
             selectHpf();
             Spin(IdcOutFrequencySpin, +1);
         },
         {"0410001", "0420030"},
         {{hpfType, 1}, {[](const ProgramRecord& r) { return r.output[1].hpfType; }, 1}, {hpfFrequency, 30}},
         OutputFilter(0, 0),
         "-18dB Butterworth   |ON"},
        {"LPF frequency typed over type 200", [](ProgramRecord& r) { r.output[1].lpfType = 200; },
         [this] {
             Show(1);
             Click(IdcFilterButton0 + 1);
             // Types "2k" into the frequency edit, which sends type 11 and frequency 81 for the
             // LPF.
             Type(IdcOutFrequencyEdit, "2k");
         },
         {"0431011", "0441081"},
         {{lpfType, 11}, {lpfFrequency, 81}},
         OutputFilter(1, 1),
         "-24dB Linkwitz-Riley|ON"},
        {"IN-1 chosen for source 7", SourceOfD(7),
         [this] {
             Show(3);
             Choose(IdcSourceCombo, 0);
         },
         {"0403001"},
         {{[](const ProgramRecord& r) { return r.output[3].source; }, 1}},
         DelaySourceAndTotal(3),
         "IN-1|  11.0000"},
        {"sine level 255 stepped down", [](ProgramRecord& r) { r.sineLevel = 255; },
         [this] {
             Select(0);
             // One arrow step down from 255, which is shown as 181, stores 180 and shows -0.5dBFS;
             // the next case shows a step up staying at 181.
             testinput::ClickArrow(main->m_inputPage.Item<platform::UpDownControl>(IdcSineLevelSpin), -1);
         },
         {"005180"},
         {{[](const ProgramRecord& r) { return r.sineLevel; }, 180}},
         InputEdit(IdcSineLevelEdit),
         " -0.5dBFS"},
        {"sine level 255 stepped up stays at the top", [](ProgramRecord& r) { r.sineLevel = 255; },
         [this] {
             Select(0);
             testinput::ClickArrow(main->m_inputPage.Item<platform::UpDownControl>(IdcSineLevelSpin), +1);
         },
         {"005181"},
         {{[](const ProgramRecord& r) { return r.sineLevel; }, 181}},
         InputEdit(IdcSineLevelEdit),
         "  0.0dBFS"},
        {"pink noise level 240 typed 0 dB", [](ProgramRecord& r) { r.pinkNoiseLevel = 240; },
         [this] {
             Select(0);
             testpages::TypeInto(main->m_inputPage.Item<QLineEdit>(IdcPinkLevelEdit), "0");
             // Moving focus away from the edit commits the typed "0", which stores 181.
             main->setFocus(Qt::OtherFocusReason);
         },
         {"003181"},
         {{[](const ProgramRecord& r) { return r.pinkNoiseLevel; }, 181}},
         InputEdit(IdcPinkLevelEdit),
         "  0.0dB"},
        {"channel delay 0xFFFFFFFF one arrow step down", [](ProgramRecord& r) { r.output[0].delay = 0xFFFFFFFFu; },
         [this] {
             Show(0);
             // An arrow-key press and release on the page steps the delay down from the 131071 it
             // is shown as to 131070, shown as 1365.3125 ms.
             PressPage(ArrowDown());
             ReleasePage(ArrowDown());
         },
         {"0510131070"},
         {{[](const ProgramRecord& r) { return r.output[0].delay; }, 131070}},
         OutputDelay(0),
         "1365.3125| 469.6675"},
        {"master delay 0xFFFFFFFF one arrow step up", [](ProgramRecord& r) { r.masterDelay[0] = 0xFFFFFFFFu; },
         [this] {
             Select(6);
             QWidget* icon = main->m_delayPage.GetDlgItem(IdcMasterArrow1);
             // The point (8, 5) inside the arrow icon is mapped into page coordinates so the press
             // and release go to the page at the icon's "up" point.
             const QPoint up = icon->mapTo(&main->m_delayPage, QPoint(8, 5));
             testinput::Press(&main->m_delayPage, up);
             testinput::Release(&main->m_delayPage, up);
         },
         {"0381131071"},
         {{[](const ProgramRecord& r) { return r.masterDelay[0]; }, MaxDelaySamples}},
         DelayMaster(0),
         "1365.3229|469.6711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefaultProgram();
        // The unit's current program is set before the stored byte goes into the local record, and
        // the fields are checked on both afterwards.
        device->SetCurrentProgram(Rec());
        c.stored(Rec());
        c.edit();
        // The sent parameters must match exactly and in order, so an extra or reordered parameter
        // fails the case.
        EXPECT_EQ(Params(), c.sent);
        for (const auto& [field, want] : c.fields) {
            EXPECT_EQ(field(device->CurrentProgram()), want);
            EXPECT_EQ(field(Rec()), want);
        }
        EXPECT_EQ(c.view(), c.shown);
    }
}

} // namespace
