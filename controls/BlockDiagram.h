#pragma once
// The signal-flow picture of the Block tab: bitmap 453 with every block
// unlit, and regions of bitmap 454 (same layout, labels lit, routing on the
// PEQ path) copied over it for the blocks active in the current program.
// A click on a block selects the tab that edits it.
#include "controls/DrawnStatic.h"

class CBlockDiagram : public CDrawnStatic {
public:
    // Left, top, right, bottom in picture coordinates; right and bottom
    // are outside.
    struct Rect {
        int left, top, right, bottom;
        bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };

    explicit CBlockDiagram(QWidget* parent = nullptr);

    // The tab a click at (x, y) selects, -1 for none.
    int TabAt(int x, int y) const;

    Rect m_inputRect;
    Rect m_generatorRect;
    Rect m_geqRect[2];
    Rect m_peqRect[2];
    Rect m_compRect[2];
    Rect m_outputRect[6];
    Rect m_delayRect[2];

protected:
    void DrawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The overlays of the current program.
    void DrawBlockStates(QPainter& painter);
};
