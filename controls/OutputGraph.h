#pragma once
// The Output page's response graph: the shown output's total (HPF, LPF,
// three EQ bands and level) 2 px wide in its channel colour, the totals of
// the outputs its Display Ch mask adds, 1 px wide, the labels of the active
// filters, and for the selected filter a cyan marker and the drag handles.
// A drag changes the filter's frequency, an EQ band's gain or Q; the owning
// page writes the change into the link group, shows and sends it.
#include "controls/ResponseGraph.h"
#include "controls/kvd/EqResponse.h"
#include "controls/kvd/GraphDrag.h"

#include <QRect>

#include <cstdint>

class COutputPage;

class COutputGraph : public CResponseGraph {
public:
    explicit COutputGraph(QWidget* parent = nullptr);

    // Sections of m_response: 0 HPF, 1 LPF, 2-4 EQ1-EQ3, 5 the total.
    static constexpr int TotalSection = 5;

    double m_response[6][6][GraphPointCount] = {};

    // Brings m_response up to the current program. Only the sections whose
    // settings changed since the last call are computed again.
    void UpdateResponses();
    // How many section computations UpdateResponses has run (for tests).
    int ComputeCount() const { return m_computeCount; }

    // Plot height of a value in dB: 0 dB at 54, 2 px per dB, clipped to the frame.
    static int Height(double db);

    // The handles of a filter (0-4) of the shown output, from the responses
    // as UpdateResponses left them.
    GraphHandles Handles(int filter) const;

protected:
    void DrawContent(QPainter& painter) override;
    // The selected filter's handles, while a filter is selected.
    GraphHandles PressableHandles() override;

private:
    COutputPage* Page() const;
    void DrawLabels(QPainter& painter);
    void DrawTotal(QPainter& painter, int output, int width);
    void DrawBandHandles(QPainter& painter);
    void DragFrequency() override;
    void DragGain() override;
    void DragQ() override;

    // What each section was last computed from.
    struct SectionKey {
        bool valid = false;
        std::uint8_t a = 0, b = 0, c = 0, d = 0;
        bool operator==(const SectionKey&) const = default;
    };
    SectionKey m_keys[6][6];
    int m_computeCount = 0;
};
