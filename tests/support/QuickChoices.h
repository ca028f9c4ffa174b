#pragma once
// Quick key presses in a store dialog's target list while the unit answers
// previews late, the first preview being the one of line 05. Both
// programs' store dialogs run the same cases.
#include "core/kvd/ProgramRecord.h"
#include "platform/Dialog.h"
#include "platform/Timers.h"
#include "tests/platform/WidgetEvents.h"
#include "tests/support/Scripted.h"

#include <QListWidget>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct QuickChoiceCase {
    const char* name;
    // Keys pressed at once; each later burst once the preview of the
    // previous one has gone out.
    std::vector<std::vector<int>> bursts;
    int line;                   // the line they end on (0 New)
    std::vector<int> previews;  // the numbers previewed, in order
};

inline const std::vector<QuickChoiceCase>& QuickChoiceCases()
{
    static const std::vector<QuickChoiceCase> cases{
        {"FiveDowns", {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}}, 10, {5, 10}},
        {"HomeThenDown", {{Qt::Key_Home, Qt::Key_Down}}, 1, {5, 1}},
        {"BackToTheLineAsked", {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}}, 5, {5}},
        {"OnToNew", {{Qt::Key_Down, Qt::Key_Home}}, 0, {5}},
        {"AgainWhileTheNextIsOut", {{Qt::Key_Down}, {Qt::Key_Down, Qt::Key_Down}}, 8, {5, 6, 8}},
        {"End", {{Qt::Key_End}}, 50, {5, 50}},
    };
    return cases;
}

inline void PressKeys(QListWidget* list, const std::vector<int>& keys)
{
    for (int key : keys)
        testinput::Key(list, key);
}

// The line the list highlights: its current line, and the only one selected.
inline int HighlightedLine(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.size() != 1 || list->row(selected.front()) != list->currentRow())
        return -1;
    return list->currentRow();
}

// How a run of c left the dialog before its last Store Exec.
struct QuickChoiceEnd {
    bool openWhileOut = true;  // every Store Exec while a preview was out ignored
    int highlighted = -1;
    std::string shownName;
};

// Presses c's bursts into the list listId of d, each once previewsSent()
// has counted the preview of the burst before, and Store Exec
// (pressStoreExec) after each and once more when the last preview is out;
// lets that preview answer, notes what d shows, then presses Store Exec
// and lets the store answer.
inline QuickChoiceEnd RunQuickChoices(const QuickChoiceCase& c, platform::Dialog& d, int listId, int targetNameId,
                                      platform::ManualClock& clock, const std::function<std::size_t()>& previewsSent,
                                      const std::function<void()>& pressStoreExec)
{
    QuickChoiceEnd end;
    auto* list = d.Item<QListWidget>(listId);
    const auto storeExec = [&] {
        pressStoreExec();
        end.openWhileOut = end.openWhileOut && d.isVisible();
    };
    for (std::size_t b = 0; b < c.bursts.size(); ++b) {
        RunClockUntil(clock, [&] { return previewsSent() == b + 1; }, 3000, 10);
        PressKeys(list, c.bursts[b]);
        storeExec();
    }
    RunClockUntil(clock, [&] { return previewsSent() == c.previews.size(); }, 3000, 10);
    storeExec();
    clock.advance(1000);
    end.highlighted = HighlightedLine(list);
    end.shownName = d.GetDlgItemText(targetNameId);
    pressStoreExec();
    clock.advance(500);
    return end;
}

// Unit 7's preview frames of c, in order.
inline std::vector<std::string> PreviewFrames(const QuickChoiceCase& c)
{
    std::vector<std::string> frames;
    char frame[16];
    for (int n : c.previews) {
        std::snprintf(frame, sizeof frame, "(07I%03d", n);
        frames.push_back(frame);
    }
    return frames;
}

// What the target's name edit shows for line once previewed; target is
// the unit's program there.
inline std::string ShownTargetName(int line, const std::optional<ProgramRecord>& target)
{
    if (line == 0)
        return "..........";
    return target ? std::string(target->name, sizeof target->name) : "Not Used";
}

} // namespace testsupport
