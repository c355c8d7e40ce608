#pragma once

#include <QTimer>
#include <functional>
#include <memory>

// Runs `action` once, as soon as `ready` holds, from whatever event loop the code under test
// runs meanwhile (a modal dialog, a wait for workers): a test acts on a state, never after a
// guessed delay. Stops when the returned timer goes.
inline std::unique_ptr<QTimer> whenReady(std::function<bool()> ready, std::function<void()> action)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, t,
                     [t, ready = std::move(ready), action = std::move(action)] {
                         if (ready()) {
                             t->stop();
                             action();
                         }
                     });
    timer->start();
    return timer;
}
