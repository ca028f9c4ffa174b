#pragma once
// What the Output graph and the PEQ graph share of their mouse handling: a
// left press on a handle of the selected band or filter starts that
// handle's drag, each move runs the drag steps, a release ends it. A drag
// whose release never came ends at the next press that grabs nothing, when
// the graph leaves the screen (its page is rebuilt) and when a box or
// dialog opens, so a stale drag never lets a later move write and send.
#include "controls/DrawnStatic.h"
#include "controls/kvd/GraphDrag.h"
#include "platform/HeldPress.h"

#include <QPoint>
#include <QSize>

class CResponseGraph : public CDrawnStatic {
public:
    explicit CResponseGraph(QWidget* parent = nullptr);

    int m_dragHandle = 0;   // 1 while the diamond is dragged
    int m_dragLeftQ = 0;    // 1 while the left Q handle is dragged
    int m_dragRightQ = 0;   // 1 while the right Q handle is dragged
    QPoint m_mousePoint;    // the last pointer position
    QSize m_grabOffset;     // the handle's point minus the pointer at the press

    // All three drag flags 0, as after a release.
    void EndDrag();
    bool IsDragging() const { return m_dragHandle == 1 || m_dragLeftQ == 1 || m_dragRightQ == 1; }

protected:
    // The handles a press can grab now; not shown when none can (no
    // selection, an Off band, a mode without handles).
    virtual GraphHandles PressableHandles() = 0;
    // The steps of a move: the diamond runs frequency then gain, a Q handle Q.
    virtual void DragFrequency() = 0;
    virtual void DragGain() = 0;
    virtual void DragQ() = 0;
    // After the steps of a move the graph shows the new curves.
    virtual void ShowDragStep() { update(); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    platform::HeldPress m_press{[this] { EndDrag(); }};
};
