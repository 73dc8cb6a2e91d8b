// AccessibleRole.cpp: one accessibility factory answers for every registered class.
#include "settings-ui/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace {

struct Entry
{
    QAccessible::Role role;
    bool hidden;
};

// The registry is a function-local static, made on first use, so registering at start-up doesn't
// depend on the order statics are built in.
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
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // A widget Qt already treats as invisible stays invisible; a class registered as hidden is
        // reported invisible as well.
        state.invisible = state.invisible || m_hidden;
        return state;
    }

private:
    bool m_hidden;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    const auto found = entries().constFind(className);
    // Unregistered classes, a null object and non-widgets get no interface here, so Qt goes on to
    // its other factories.
    if (found == entries().constEnd() || !object || !object->isWidgetType())
        return nullptr;
    return new RoleWidget(static_cast<QWidget *>(object), *found);
}

} // namespace

namespace AccessibleRole {

void set(const char *className, QAccessible::Role role, bool hidden)
{
    // The factory is installed once, with the first class registered; registering a class again
    // replaces its role and hidden flag.
    if (entries().isEmpty())
        QAccessible::installFactory(factory);
    entries().insert(QString::fromLatin1(className), {role, hidden});
}

} // namespace AccessibleRole
