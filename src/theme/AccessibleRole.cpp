// AccessibleRole.cpp: one accessibility factory answers for every registered class.
#include "theme/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace {

// Registers widget classes by name in one static table and, with the first registration, installs
// a single accessibility factory that wraps every widget whose class name is in the table in a
// RoleWidget reporting the registered role. A merged class offers no children to assistive
// technology. The dynamic properties that setHidden and setSelected put on one widget override its
// class's hidden default and add a selected state, and they are read again each time the state is
// asked for.
constexpr const char *kHiddenProperty = "zinnetAccessibleHidden";
constexpr const char *kSelectedProperty = "zinnetAccessibleSelected";

struct Entry
{
    QAccessible::Role role;
    bool hidden;
    // Defaults to false, so the two-value initialiser in set leaves it off; only setMerged turns
    // it on.
    bool merged = false;
};

QHash<QString, Entry> &entries()
{
    static QHash<QString, Entry> s_entries;
    return s_entries;
}

class RoleWidget : public QAccessibleWidget
{
public:
    RoleWidget(QWidget *widget, Entry entry)
        : QAccessibleWidget(widget, entry.role)
        , m_hidden(entry.hidden)
        , m_merged(entry.merged)
    {
    }

    int childCount() const override { return m_merged ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        return m_merged ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_merged ? -1 : QAccessibleWidget::indexOfChild(child);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QVariant own = widget()->property(kHiddenProperty);
        // A widget's own hidden property, when set, wins over its class's default; either way a
        // widget Qt already reports invisible stays invisible.
        state.invisible = state.invisible || (own.isValid() ? own.toBool() : m_hidden);
        const QVariant selected = widget()->property(kSelectedProperty);
        if (selected.isValid()) {
            state.selectable = true;
            state.selected = selected.toBool();
        }
        return state;
    }

private:
    bool m_hidden;
    bool m_merged;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    const auto found = entries().constFind(className);
    // Unregistered class names and non-widget objects get null, so Qt falls back to its other
    // factories.
    if (found == entries().constEnd() || !object || !object->isWidgetType())
        return nullptr;
    return new RoleWidget(static_cast<QWidget *>(object), *found);
}

} // namespace

namespace AccessibleRole {

void set(const char *className, QAccessible::Role role, bool hidden)
{
    // An empty table means the factory is not installed yet; entries are never removed, so it is
    // installed once.
    if (entries().isEmpty())
        QAccessible::installFactory(factory);
    // A second registration of the same class name replaces the first.
    entries().insert(QString::fromLatin1(className), {role, hidden});
}

void setMerged(const char *className, QAccessible::Role role)
{
    if (entries().isEmpty())
        QAccessible::installFactory(factory);
    entries().insert(QString::fromLatin1(className), {role, false, true});
}

} // namespace AccessibleRole

void AccessibleRole::setHidden(QWidget *widget, bool hidden)
{
    widget->setProperty(kHiddenProperty, hidden);
}

void AccessibleRole::setSelected(QWidget *widget, bool selected)
{
    widget->setProperty(kSelectedProperty, selected);
}
