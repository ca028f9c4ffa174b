#pragma once
// A window's menu bar built from a table. Item states (enabled, checked)
// are set by the program, never changed by the user's choice itself;
// choosing an enabled item delivers its id to the command handler.
#include <QMenuBar>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace platform {

enum : unsigned {
    MfGrayed = 0x1,   // starts disabled
    MfChecked = 0x2,  // starts checked
    MfRadio = 0x4,    // one of a set of choices; the program keeps them exclusive
};

// A separator has a null text; a popup has items (its id may be 0). Texts
// carry '&' mnemonics ("&File") and may show accelerator text after "\t".
struct MenuItemTemplate {
    int id;
    const char* text;
    std::vector<MenuItemTemplate> items;
    unsigned flags = 0;
};

class MenuBar {
public:
    explicit MenuBar(const std::vector<MenuItemTemplate>& items);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    void SetCommandHandler(std::function<void(int id)> handler);

    // Unknown ids are ignored (queries answer false / empty).
    void EnableItem(int id, bool enable);
    void CheckItem(int id, bool check);
    bool IsItemEnabled(int id) const;
    bool IsItemChecked(int id) const;
    std::string ItemText(int id) const;
    // As the user choosing the item: delivered only when it and the popups
    // holding it are enabled. Returns whether it was delivered.
    bool Trigger(int id);

    // The bar widget a window shows; the window that shows it may own it.
    QMenuBar* Widget() const { return m_bar; }

private:
    struct Entry {
        QAction* action;
        std::string text;
        bool checked;
    };
    void Build(QMenu* into, const std::vector<MenuItemTemplate>& items, QAction* holder);
    QAction* AddItem(QMenu* into, const MenuItemTemplate& item, QAction* holder);
    void OnTriggered(int id);
    static void ApplyCheck(const Entry& entry);
    bool ReachableAndEnabled(QAction* action) const;

    QPointer<QMenuBar> m_bar;
    std::unique_ptr<QObject> m_actionOwner;          // parent of the item actions
    std::vector<std::unique_ptr<QMenu>> m_popups;
    std::map<QAction*, QAction*> m_holderOf;         // action -> popup item holding it
    std::map<int, Entry> m_entries;
    std::function<void(int)> m_handler;
};

} // namespace platform
