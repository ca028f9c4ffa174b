#include "platform/HeldPress.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Never destroyed: a press owned by an object that outlives the statics may
// still end itself at exit.
std::vector<HeldPress*>& InProgressList()
{
    static auto* presses = new std::vector<HeldPress*>;
    return *presses;
}

// What takes the release from under a press without a box: a popup
// showing (its grab gets the button's release), the press's window
// deactivated, the application leaving the foreground. Idle while no press
// is in progress, so it costs every other event one test.
class PressWatcher : public QObject {
public:
    explicit PressWatcher(QApplication* app) : QObject(app)
    {
        app->installEventFilter(this);
        connect(app, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                EndAllPresses();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (InProgressList().empty() || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        if (event->type() == QEvent::Show && widget->windowType() == Qt::Popup)
            EndAllPresses();
        else if (event->type() == QEvent::WindowDeactivate && widget->isWindow())
            EndPressesIn(widget);
        return false;
    }
};

void WatchForLostReleases()
{
    static QPointer<PressWatcher> watcher;
    if (!watcher)
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            watcher = new PressWatcher(app);
}

} // namespace

HeldPress::HeldPress(std::function<void()> release) : m_release(std::move(release)) {}

HeldPress::~HeldPress() { End(); }

void HeldPress::Begin(const QWidget* where)
{
    WatchForLostReleases();
    m_window = where ? where->window() : nullptr;
    if (!InProgress())
        InProgressList().push_back(this);
}

void HeldPress::End()
{
    std::vector<HeldPress*>& list = InProgressList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool HeldPress::InProgress() const
{
    const std::vector<HeldPress*>& list = InProgressList();
    return std::find(list.begin(), list.end(), this) != list.end();
}

void HeldPress::EndWhere(const std::function<bool(const HeldPress&)>& ends)
{
    std::vector<HeldPress*>& list = InProgressList();
    for (;;) {
        // Searched afresh each time: a release may end or destroy others.
        const auto next = std::find_if(list.begin(), list.end(), [&](HeldPress* p) { return ends(*p); });
        if (next == list.end())
            return;
        HeldPress* press = *next;
        list.erase(next);
        // A copy: the release may destroy the press's owner.
        const std::function<void()> release = press->m_release;
        if (release)
            release();
    }
}

void EndAllPresses()
{
    HeldPress::EndWhere([](const HeldPress&) { return true; });
}

void EndPressesIn(const QWidget* window)
{
    HeldPress::EndWhere([window](const HeldPress& p) { return p.m_window && p.m_window.data() == window; });
}

QWidget* EndAllPressesUnder(QWidget* owner)
{
    const QPointer<QWidget> over(owner ? owner->window() : nullptr);
    EndAllPresses();
    return over.data();
}

} // namespace platform
