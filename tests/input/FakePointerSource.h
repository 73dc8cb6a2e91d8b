// FakePointerSource.h: a pointer source a test drives by hand, and a factory that makes them (or fails
// to) and remembers each one it made.
#pragma once

#include "input/EventTap.h"
#include "platform/PointerSource.h"

#include <QList>
#include <QPointer>

#include <deque>

// A pointer source the test drives by hand: each counter records how often the code under test
// made the matching call. Events reach onEvent only while a selection other than Nothing is set,
// as send shows.
class FakePointerSource final : public PointerSource
{
public:
    unsigned selection() const override { return m_selection; }
    void select(unsigned selection) override
    {
        m_selection = selection;
        ++selects;
    }
    QPointF pointer() override
    {
        ++pointerAsked;
        return position;
    }
    unsigned buttonsDown() override { return down; }
    void poll() override { ++polls; }
    // With no scripted answers check reports Fine. Otherwise answers are taken front to back and
    // the last one is kept, so a deque holding {A, B} gives A, then B on every later call.
    Health check() override
    {
        ++checks;
        if (health.empty())
            return Health::Fine;
        const Health h = health.front();
        if (health.size() > 1)
            health.pop_front();
        return h;
    }

    // Delivers an event as the real source does: only while something is selected.
    void send(const Event &event)
    {
        if (m_selection != Nothing && onEvent)
            onEvent(event);
    }
    // Presses and releases carry the raw button code and time. Motion and wheel notches carry
    // zeros, and only a smooth scroll fills the fourth field with its increments.
    void press(int raw, quint32 time = 0) { send({Event::Kind::Press, raw, time, 0}); }
    void release(int raw, quint32 time = 0) { send({Event::Kind::Release, raw, time, 0}); }
    void move() { send({Event::Kind::Motion, 0, 0, 0}); }
    void wheel() { send({Event::Kind::WheelNotch, 0, 0, 0}); }
    void smooth(double increments) { send({Event::Kind::SmoothScroll, 0, 0, increments}); }
    // Stands for the connection dropping: it calls onBroken if one was set, and leaves the
    // selection and the scripted health as they are.
    void breakConnection()
    {
        if (onBroken)
            onBroken();
    }

    QPointF position {10, 20};
    unsigned down = 0;
    std::deque<Health> health; // answers of check(), the last one repeated
    int selects = 0;
    int pointerAsked = 0;
    int polls = 0;
    int checks = 0;

private:
    unsigned m_selection = Nothing;
};

// made holds QPointers, so an entry turns null once its source is destroyed, and last() then
// returns null too.
struct FakeSources {
    QList<QPointer<FakePointerSource>> made;
    bool fail = false;
    int attempts = 0;

    EventTap::SourceFactory factory()
    {
        return [this]() -> Expected<std::unique_ptr<PointerSource>> {
            // Every call counts an attempt, even a failing one. With fail set it returns an Error
            // and adds nothing to made.
            ++attempts;
            if (fail)
                return Error {QStringLiteral("Clicks can't be heard in this session: no display in this test.")};
            auto source = std::make_unique<FakePointerSource>();
            // The raw pointer is recorded before ownership moves into the result, so the test
            // keeps a view of a source it does not own.
            made.append(source.get());
            return std::unique_ptr<PointerSource>(std::move(source));
        };
    }
    FakePointerSource *last() const { return made.isEmpty() ? nullptr : made.last().data(); }
};
