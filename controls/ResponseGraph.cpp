#include "controls/ResponseGraph.h"

#include <QMouseEvent>

CResponseGraph::CResponseGraph(QWidget* parent) : CDrawnStatic(parent) {}

void CResponseGraph::EndDrag()
{
    m_press.End();
    m_dragHandle = 0;
    m_dragLeftQ = 0;
    m_dragRightQ = 0;
}

void CResponseGraph::mousePressEvent(QMouseEvent* event)
{
    // The press is the graph's own: it never reaches the page beneath.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    EndDrag();
    const QPoint point = event->position().toPoint();
    const GraphHandles handles = PressableHandles();
    const GraphHandle hit = handles.HitTest({point.x(), point.y()});
    if (hit == GraphHandle::None)
        return;
    (hit == GraphHandle::Diamond ? m_dragHandle : hit == GraphHandle::LeftQ ? m_dragLeftQ : m_dragRightQ) = 1;
    m_press.Begin(this);
    m_mousePoint = point;
    const GraphPoint at = handles.Point(hit);
    m_grabOffset = QSize(at.x - point.x(), at.y - point.y());
}

void CResponseGraph::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    m_mousePoint = event->position().toPoint();
    if (!m_pOwner)
        return;
    if (m_dragHandle == 1) {
        DragFrequency();
        // A box the frequency's send opened (a failed write) has ended the
        // drag: the gain is left alone.
        if (IsDragging())
            DragGain();
        ShowDragStep();
    } else if (m_dragLeftQ == 1 || m_dragRightQ == 1) {
        DragQ();
        ShowDragStep();
    }
}

void CResponseGraph::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    EndDrag();
}

void CResponseGraph::hideEvent(QHideEvent* event)
{
    EndDrag();
    CDrawnStatic::hideEvent(event);
}
