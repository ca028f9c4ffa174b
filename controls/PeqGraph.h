#pragma once
// The PEQ page's response graph: the eleven bands of the shown input summed
// in green, the selected band in red with its cyan marker, band labels on
// the strip under the plot, and in PEQ+Compressor mode the selected band's
// handles: the diamond drags frequency and gain, the two Q handles drag Q.
//
// Each band's response is kept with the band values it was computed from;
// a paint recomputes only the bands whose values changed since (and then
// the total), so a drag step costs one band and one sum.
#include "controls/ResponseGraph.h"
#include "controls/kvd/EqResponse.h"
#include "controls/kvd/GraphDrag.h"
#include "core/kvd/ProgramRecord.h"

class CPeqPage;

class CPeqGraph : public CResponseGraph {
public:
    static constexpr int Width = 435;
    static constexpr int Height = 241;
    static constexpr int BandCount = 11;

    explicit CPeqGraph(QWidget* parent = nullptr);

    // The selected band's handles in graph coordinates; not shown when no
    // band is selected or it is Off.
    GraphHandles SelectedHandles();

    // Height of a value in dB (PeqGraphMapping); a value that is not a
    // number draws at the lower edge.
    static int HeightOf(double db);

    // Responses in dB on GraphFrequencyAxis: bands 0-10 of the shown input,
    // [11] their total. Brought up to date from the record by Refresh.
    double m_response[BandCount + 1][GraphPointCount] = {};
    void Refresh();

    // The drag steps; each writes its field, shows it on the page and sends,
    // at every move even when the value stays.
    void DragFrequency() override;
    void DragGain() override;
    void DragQ() override;

    // How many band responses Refresh has computed since construction.
    long long ComputedSections() const { return m_computed; }

protected:
    void DrawContent(QPainter& painter) override;
    // The selected band's handles, in PEQ+Compressor mode only.
    GraphHandles PressableHandles() override;
    // Each drag step shows at once.
    void ShowDragStep() override { repaint(); }

private:
    CPeqPage* Owner() const;
    // The band of the shown input as it is drawn: values a table cannot
    // hold are drawn as the nearest they can.
    EqBand ShownBand(int b) const;
    void DrawLabels(QPainter& painter);
    void DrawCurve(QPainter& painter, int s);
    void DrawBandHandles(QPainter& painter);

    EqBand m_computedFor[BandCount] = {};
    int m_computedInput = -1;
    bool m_valid[BandCount] = {};
    long long m_computed = 0;
};
