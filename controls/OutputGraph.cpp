/*
 * Draws the Output page's response graph and turns drags on its handles into frequency, gain and Q
 * indices that it hands to the owning COutputPage. UpdateResponses keeps, for each of the six
 * outputs and each section (HPF, LPF, three EQ bands), the response last computed and the settings
 * it came from. It computes again only the sections whose settings changed, then the total with
 * the output level added. DrawContent calls it before drawing, and PressableHandles calls it
 * before Handles, because Handles reads m_response exactly as it was last left. The page's
 * m_shownOutput and m_selectedFilter pick the output and filter everywhere, and the program always
 * comes through Rec.
 */
#include "controls/OutputGraph.h"

#include "core/kvd/EqBandRules.h"

#include "core/kvd/ProgramRecord.h"
#include "core/kvd/ShownValues.h"
#include "pages/OutputPage.h"
#include "platform/Drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int HandleBitmap = 448;
constexpr int RightQBitmap = 449;
constexpr int LeftQBitmap = 450;
constexpr QRgb Cyan = qRgb(0, 255, 255);

// Filter labels, selected and not: HPF, LPF, EQ1-EQ3.
constexpr int SelectedLabel[5] = {235, 234, 198, 201, 202};
constexpr int PlainLabel[5] = {232, 233, 187, 190, 191};

// A slot of 51 or more reads slot 0's program instead of indexing past it.
const ProgramRecord& Rec() { return g_programs[g_currentSlot < 51 ? g_currentSlot : 0]; }

// Out-of-range shown outputs are pinned to 0-5, the rows of m_response and output[]; for example,
// 7 reads output 5.
int ClampOutput(int s) { return std::clamp(s, 0, 5); }

// Converts the level through LevelShown into the vertical offset the level gives the curve.
// Handles and GainIndexAt both use it, so a handle sits on the shifted curve and a drag maps back
// to the band's own gain.
int LevelShift(std::uint8_t level)
{
    return GraphLevelShift(OutputGraphMapping, std::uint8_t(LevelShown(level)));
}

} // namespace

COutputGraph::COutputGraph(QWidget* parent) : CResponseGraph(parent)
{
    m_bitmapId = 142;
    m_imageWidth = 433;
    m_maskColour = 0xC0C0C0;
    m_width = 433;
    m_height = 217;
}

COutputPage* COutputGraph::Page() const { return static_cast<COutputPage*>(m_pOwner); }

int COutputGraph::Height(double db) { return GraphHeightOfDb(OutputGraphMapping, db); }

void COutputGraph::UpdateResponses()
{
    const ProgramRecord& rec = Rec();
    for (int c = 0; c < 6; ++c) {
        const OutputRecord& o = rec.output[c];
        bool changed = false;
        // The new key always has valid set, so a slot that has never been computed (valid false)
        // always mismatches on its first call. A match skips the work; otherwise the section is
        // computed in place, its key is stored, and the output's total is flagged for a new sum.
        auto refresh = [&](int section, SectionKey key, auto compute) {
            key.valid = true;
            if (m_keys[c][section] == key)
                return;
            compute(m_response[c][section]);
            m_keys[c][section] = key;
            ++m_computeCount;
            changed = true;
        };
        // Filter keys fill only a and b (type and frequency); c and d stay 0.
        refresh(0, {true, o.hpfType, o.hpfFrequency}, [&](GraphResponse& out) { ComputeHpfResponse(o, out); });
        refresh(1, {true, o.lpfType, o.lpfFrequency}, [&](GraphResponse& out) { ComputeLpfResponse(o, out); });
        for (int e = 0; e < 3; ++e) {
            const EqBand& band = o.eq[e];
            // The key holds the stored band bytes, and ComputeEqSection applies EqBandForDisplay
            // itself. Any change to a stored byte therefore recomputes the band, even when the
            // displayed band would be the same.
            refresh(2 + e, {true, band.type, band.frequency, band.gain, band.q},
                    [&](GraphResponse& out) { ComputeEqSection(band, out); });
        }
        // The total is keyed on the level as shown, so two stored levels that show the same do not
        // cause a new sum.
        const auto level = std::uint8_t(LevelShown(o.level));
        // When only the level moved, all five sections are skipped and only this sum runs again.
        if (changed || !(m_keys[c][TotalSection] == SectionKey{true, level})) {
            const double db = OutputLevelDb(level);
            double* total = m_response[c][TotalSection];
            for (int p = 0; p < GraphPointCount; ++p) {
                // Each point starts from the level in dB. A level of 0 gives -1000, which drops
                // the whole curve far below the plot.
                double sum = db;
                for (int s = 0; s < TotalSection; ++s)
                    sum += m_response[c][s][p];
                total[p] = sum;
            }
            m_keys[c][TotalSection] = SectionKey{true, level};
        }
    }
}

GraphHandles COutputGraph::Handles(int filter) const
{
    const COutputPage* page = Page();
    // Returns no handles without a page or for a filter outside 0-4.
    if (!page || filter < 0 || filter > 4)
        return {};
    const int s = ClampOutput(page->m_shownOutput);
    const OutputRecord& o = Rec().output[s];
    const int column = page->FrequencyToGraphColumn(filter);
    // The column is clamped only to read m_response; the unclamped column still positions the
    // handles.
    const double db = m_response[s][filter][std::clamp(column, 0, GraphPointCount - 1)];
    // The PEQ graph passes a shift of 0 here.
    const int shift = LevelShift(o.level);
    if (filter < 2)
        return FilterHandles(OutputGraphMapping, column, db, shift);
    return EqBandHandles(OutputGraphMapping, o.eq[filter - 2], column, db, shift);
}

void COutputGraph::DrawContent(QPainter& painter)
{
    COutputPage* page = Page();
    if (!page)
        return;
    const int s = ClampOutput(page->m_shownOutput);
    const int selected = page->m_selectedFilter;

    DrawLabels(painter);
    // Runs before any curve is drawn, so every total drawn below matches the current program.
    UpdateResponses();

    // Others first, F to A, so A ends on top of them.
    const std::uint8_t mask = Rec().output[s].displayMask;
    // Bit 0x20 stands for output A (c = 0) down to bit 0x01 for F. For example, c = 2 tests 0x08.
    // The shown output is skipped here and drawn last, 2 px wide.
    for (int c = 5; c >= 0; --c)
        if (c != s && (mask & (0x20 >> c)))
            DrawTotal(painter, c, 1);

    if (selected >= 0 && selected <= 4) {
        // A 1 px marker at the selected filter's column, from y 6 through 173.
        const int x = page->FrequencyToGraphColumn(selected) + OutputGraphMapping.originX;
        painter.fillRect(x, 6, 1, 168, QColor(Cyan));
    }
    DrawTotal(painter, s, 2);

    // The frame over the curves, so values past the range run along it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    const QPoint grey[] = {{39, 174}, {421, 174}, {421, 6}, {39, 6}, {39, 174}};
    painter.drawPolyline(grey, 5);
    painter.setPen(QPen(Qt::black, 1));
    const QPoint black[] = {{38, 175}, {422, 175}, {422, 5}, {38, 5}, {38, 173}};
    painter.drawPolyline(black, 5);

    // The handles come after the frame, so they lie over it.
    if (selected >= 0 && selected <= 4)
        DrawBandHandles(painter);
}

// Page is not checked here; DrawContent calls this only after its own check.
void COutputGraph::DrawLabels(QPainter& painter)
{
    COutputPage* page = Page();
    const OutputRecord& o = Rec().output[ClampOutput(page->m_shownOutput)];
    const int selected = page->m_selectedFilter;
    auto draw = [&](int f, int bitmap) {
        const QImage image = platform::LoadImageResource(bitmap);
        if (!image.isNull())
            platform::DrawMasked(painter, page->FrequencyToGraphColumn(f) + 33, 201, image.copy(0, 0, 13, image.height()),
                                 qRgb(255, 255, 255));
    };
    for (int f = 0; f < 5; ++f) {
        const bool inUse = f == 0   ? FilterFrequencyInUse(o.hpfFrequency)
                           : f == 1 ? FilterFrequencyInUse(o.lpfFrequency)
                                    : EqBandInUse(o.eq[f - 2]);
        // The selected filter is labelled even when it is not in use; other filters are labelled
        // only when in use.
        if (f == selected)
            draw(f, SelectedLabel[f]);
        else if (inUse)
            draw(f, PlainLabel[f]);
    }
    // Drawn a second time so later filters' labels in the loop cannot cover it.
    if (selected >= 0 && selected <= 4)
        draw(selected, SelectedLabel[selected]);
}

void COutputGraph::DrawTotal(QPainter& painter, int output, int width)
{
    const double* v = m_response[output][TotalSection];
    QPoint points[GraphPointCount];
    for (int p = 0; p < GraphPointCount; ++p)
        points[p] = QPoint(p + OutputGraphMapping.originX, Height(v[p]));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(platform::PaletteColor(output), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(points, GraphPointCount);
}

void COutputGraph::DrawBandHandles(QPainter& painter)
{
    const GraphHandles handles = Handles(Page()->m_selectedFilter);
    if (!handles.shown)
        return;
    painter.save();
    // Keeps handle pictures inside the area just around the frame.
    painter.setClipRect(QRect(QPoint(36, 3), QPoint(422, 176)));
    const GraphPoint h = handles.h;
    if (handles.hasQ) {
        const GraphRect l = handles.LeftQRect();
        const GraphRect r = handles.RightQRect();
        // The cyan Q line runs at the handle's height, between the inner edges of the two Q
        // pictures; the diamond is drawn after them, on top.
        painter.fillRect(QRect(QPoint(l.right, h.y), QPoint(r.left - 1, h.y)), QColor(Cyan));
        platform::DrawMasked(painter, l.left, l.top, platform::LoadImageResource(LeftQBitmap), qRgb(0, 0, 0));
        platform::DrawMasked(painter, r.left, r.top, platform::LoadImageResource(RightQBitmap), qRgb(0, 0, 0));
    }
    const GraphRect d = handles.DiamondRect();
    platform::DrawMasked(painter, d.left, d.top, platform::LoadImageResource(HandleBitmap), qRgb(0, 0, 0));
    painter.restore();
}

GraphHandles COutputGraph::PressableHandles()
{
    const COutputPage* page = Page();
    if (!page || page->m_selectedFilter < 0 || page->m_selectedFilter > 4)
        return {};
    // A press can arrive before any paint has brought m_response up to date, so the handles are
    // computed from fresh responses.
    UpdateResponses();
    return Handles(page->m_selectedFilter);
}

void COutputGraph::DragFrequency()
{
    COutputPage* page = Page();
    const int f = page->m_selectedFilter;
    const OutputRecord& o = Rec().output[ClampOutput(page->m_shownOutput)];
    // HPF (0) and LPF (1) each have a fixed range. For an EQ band, the range depends on its
    // displayed type, and an Off band does not move.
    IndexRange limits = f == 0 ? HpfFrequencyRange : LpfFrequencyRange;
    if (f >= 2) {
        const int type = EqBandForDisplay(o.eq[f - 2]).type;
        if (type == EqTypeOff)
            return;
        limits = EqFrequencyRange(type);
    }
    // Adding the grab offset keeps the handle at the same distance from the pointer as at the
    // press, instead of jumping to it.
    const int column = GraphColumnAt(OutputGraphMapping, m_mousePoint.x() + m_grabOffset.width());
    page->ApplyGraphFrequency(FrequencyIndexAtColumn(column, limits));
}

void COutputGraph::DragGain()
{
    COutputPage* page = Page();
    const int f = page->m_selectedFilter;
    // The HPF and LPF have no gain to drag.
    if (f < 2)
        return;
    const OutputRecord& o = Rec().output[ClampOutput(page->m_shownOutput)];
    if (!EqTypeUsesField(EqBandForDisplay(o.eq[f - 2]).type, EqField::Gain))
        return;
    // The output level's shift is taken off, so the index is the band's own gain.
    page->ApplyGraphGain(GainIndexAt(OutputGraphMapping, m_mousePoint.y() + m_grabOffset.height(), LevelShift(o.level)));
}

void COutputGraph::DragQ()
{
    COutputPage* page = Page();
    const int f = page->m_selectedFilter;
    if (f < 2)
        return;
    const GraphHandles handles = Handles(f);
    if (!handles.shown || !handles.hasQ)
        return;
    // QIndexAt measures from the handle's x and is told which Q handle is being dragged.
    page->ApplyGraphQ(QIndexAt(handles.h.x, m_mousePoint.x() + m_grabOffset.width(), m_dragLeftQ == 1));
}
