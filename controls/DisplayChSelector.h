#pragma once
// The Display Ch boxes A-F of the Output page: which other outputs' totals
// the graph draws with the shown one (the shown output's displayMask). A
// click on another output's box switches it; the own box stays lit.
#include "controls/DrawnStatic.h"

class CDisplayChSelector : public CDrawnStatic {
public:
    explicit CDisplayChSelector(QWidget* parent = nullptr);

    // The box at (x, y), -1 between boxes (right and bottom edges outside).
    static int BoxAt(int x, int y);

protected:
    void DrawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void DrawLinkBox(QPainter& painter, int k);
};
