#pragma once
// Runs an action on a Qt dialog of type T once it is up as the active modal
// window: the way tests answer the real file and print dialogs, whose exec
// spins an event loop of its own.
#include <QApplication>
#include <QTimer>

#include <functional>

namespace testsupport {

template <class T>
void WhenShown(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start(10);
}

} // namespace testsupport
