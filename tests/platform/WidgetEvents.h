#pragma once
// Synthetic user input for widget tests (offscreen, no test library).
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <string>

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

// One press and release of an up-down control's upper (+1) or lower (-1) arrow.
inline void ClickArrow(QWidget* spin, int delta)
{
    const QPoint at(spin->width() / 2, delta > 0 ? 2 : spin->height() - 3);
    Press(spin, at);
    Release(spin, at);
}
// Focus into the edit and replace its text by typing.
inline void TypeText(QWidget* edit, const std::string& text)
{
    edit->setFocus(Qt::MouseFocusReason);
    Key(edit, Qt::Key_A, Qt::ControlModifier);
    Key(edit, Qt::Key_Backspace);
    for (char c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(edit, &press);
    }
}

} // namespace testinput
