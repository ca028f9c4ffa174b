#pragma once
// Synthetic user input for widget tests (offscreen, no test library).
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace testinput {

inline void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint pos) { Mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton); }
inline void Release(QWidget* w, QPoint pos) { Mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton); }
inline void Click(QWidget* w, QPoint pos)
{
    Press(w, pos);
    Release(w, pos);
}
inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

} // namespace testinput
