/*
 * Builds a menu bar from nested MenuItemTemplate tables, with Build and AddItem recursing so that
 * each popup's items go into its own QMenu. Each item with a nonzero id is recorded in m_entries
 * with its action, its text and the program's checked state. m_holderOf links each action to the
 * popup item that holds it, so Trigger can refuse an item under a disabled popup. A choice, by the
 * user or by Trigger, runs OnTriggered, which restores the recorded check state and then passes
 * the id to the command handler.
 */
#include "platform/Menu.h"

#include "platform/Latin1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace platform {

MenuBar::MenuBar(const std::vector<MenuItemTemplate>& items)
    : m_bar(new QMenuBar), m_actionOwner(std::make_unique<QObject>())
{
    // The bar stays inside its window on every desktop.
    m_bar->setNativeMenuBar(false);
    Build(nullptr, items, nullptr);
}

// m_bar is a guarded pointer: if a window that took ownership has already destroyed the bar,
// data() is null and the delete does nothing.
MenuBar::~MenuBar()
{
    // The bar goes first (it refers to the popups' actions), then the
    // popups, then the item actions.
    delete m_bar.data();
    m_popups.clear();
    m_actionOwner.reset();
}

void MenuBar::Build(QMenu* into, const std::vector<MenuItemTemplate>& items, QAction* holder)
{
    for (const MenuItemTemplate& item : items)
        AddItem(into, item, holder);
}

QAction* MenuBar::AddItem(QMenu* into, const MenuItemTemplate& item, QAction* holder)
{
    // A separator is never recorded, even when it has a nonzero id.
    if (!item.text) {
        if (into)
            into->addSeparator();
        else
            m_bar->addSeparator();
        return nullptr;
    }
    const QString text = FromLatin1(item.text);
    QAction* action = nullptr;
    if (!item.items.empty()) {
        // The popup is owned by m_popups, not by the bar. Its menuAction becomes the holder of
        // every item built inside it.
        auto popup = std::make_unique<QMenu>(text);
        action = popup->menuAction();
        m_holderOf[action] = holder;
        if (into)
            into->addMenu(popup.get());
        else
            m_bar->addMenu(popup.get());
        QMenu* raw = popup.get();
        m_popups.push_back(std::move(popup));
        Build(raw, item.items, action);
    } else {
        // Parented to m_actionOwner, so item actions live until the destructor resets it.
        action = new QAction(text, m_actionOwner.get());
        m_holderOf[action] = holder;
        if (into)
            into->addAction(action);
        else
            m_bar->addAction(action);
        const int id = item.id;
        QObject::connect(action, &QAction::triggered, m_actionOwner.get(), [this, id] { OnTriggered(id); });
    }
    action->setEnabled(!(item.flags & MfGrayed));
    // Items with id 0 cannot be reached by id. A repeated id overwrites the earlier entry, so
    // later calls act on the last item built with that id.
    if (item.id != 0) {
        Entry entry{action, item.text, (item.flags & MfChecked) != 0};
        ApplyCheck(entry);
        m_entries[item.id] = entry;
    }
    return action;
}

void MenuBar::ApplyCheck(const Entry& entry)
{
    // Only a checked item is checkable, so an unchecked one shows no box
    // and choosing an item never flips its state behind the program's back.
    entry.action->setCheckable(entry.checked);
    entry.action->setChecked(entry.checked);
}

void MenuBar::SetCommandHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }

void MenuBar::EnableItem(int id, bool enable)
{
    auto it = m_entries.find(id);
    if (it != m_entries.end())
        it->second.action->setEnabled(enable);
}

void MenuBar::CheckItem(int id, bool check)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    it->second.checked = check;
    ApplyCheck(it->second);
}

bool MenuBar::IsItemEnabled(int id) const
{
    auto it = m_entries.find(id);
    return it != m_entries.end() && it->second.action->isEnabled();
}

bool MenuBar::IsItemChecked(int id) const
{
    auto it = m_entries.find(id);
    return it != m_entries.end() && it->second.checked;
}

std::string MenuBar::ItemText(int id) const
{
    auto it = m_entries.find(id);
    return it == m_entries.end() ? std::string() : it->second.text;
}

bool MenuBar::ReachableAndEnabled(QAction* action) const
{
    // Walks up through the holders until a top-level item, which has null as its holder. An item
    // inside a disabled popup therefore counts as disabled even when the item itself is enabled.
    for (QAction* a = action; a;) {
        if (!a->isEnabled())
            return false;
        auto holder = m_holderOf.find(a);
        a = holder == m_holderOf.end() ? nullptr : holder->second;
    }
    return true;
}

bool MenuBar::Trigger(int id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end() || !ReachableAndEnabled(it->second.action))
        return false;
    // A popup item is not a command.
    if (it->second.action->menu())
        return false;
    it->second.action->trigger();
    return true;
}

void MenuBar::OnTriggered(int id)
{
    // Qt flips a checkable action as it triggers; the program decides.
    auto it = m_entries.find(id);
    // Undoes Qt's flip by reapplying the recorded state.
    if (it != m_entries.end())
        ApplyCheck(it->second);
    if (m_handler) {
        // Called through a copy, so the handler may replace m_handler while it runs.
        auto handler = m_handler;
        handler(id);
    }
}

} // namespace platform
