#pragma once
// Runs an action on a Qt dialog of type T once it is up as the active modal
// window: the way tests answer the real file and print dialogs, whose exec
// spins an event loop of its own. One that never comes up fails the test
// after deadlineMs of real time; whatever modal dialog runs instead is then
// cancelled, so the test goes on instead of hanging.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace testsupport {

template <class T>
void WhenShown(std::function<void(T*)> action, int deadlineMs = 5000)
{
    auto* timer = new QTimer;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, waited, deadlineMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<T*>(modal)) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
            return;
        }
        if (!waited.hasExpired(deadlineMs))
            return;
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << "no " << T::staticMetaObject.className() << " became the active modal window within "
                      << deadlineMs << " ms";
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    });
    timer->start(10);
}

} // namespace testsupport
