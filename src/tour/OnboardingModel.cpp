// OnboardingModel.cpp: page moves and insertions of the tour, and its observable flags.
#include "tour/OnboardingModel.h"

// current() and isLast() read m_steps at m_index, so the list is never left empty. The index stays
// 0 when startAt is absent or not in the list, and no signal is sent during construction.
OnboardingModel::OnboardingModel(QList<Step> steps, std::optional<Step> startAt, QObject *parent)
    : QObject(parent)
    , m_steps(steps.isEmpty() ? QList<Step> {Step::TryIt} : std::move(steps))
{
    if (startAt) {
        const qsizetype at = m_steps.indexOf(*startAt);
        if (at >= 0)
            m_index = int(at);
    }
}

QString OnboardingModel::rawValue(Step step)
{
    switch (step) {
    case Step::Welcome:
        return QStringLiteral("welcome");
    case Step::Permission:
        return QStringLiteral("permission");
    case Step::TryIt:
        return QStringLiteral("tryIt");
    case Step::Finish:
        return QStringLiteral("finish");
    }
    return {};
}

std::optional<OnboardingModel::Step> OnboardingModel::stepFromRawValue(const QString &raw)
{
    for (const Step step : {Step::Welcome, Step::Permission, Step::TryIt, Step::Finish})
        if (rawValue(step) == raw)
            return step;
    return std::nullopt;
}

void OnboardingModel::move(int target)
{
    // Returning here also leaves movingForward as it was, so a refused move sends no indexChanged
    // and does not flip the direction a view reads.
    if (target == m_index || target < 0 || target >= m_steps.size())
        return;
    // The direction is taken before the index changes: going from index 2 to 1 sets it false.
    m_movingForward = m_index < target;
    m_index = target;
    Q_EMIT indexChanged(true);
}

void OnboardingModel::back()
{
    if (m_index != 0)
        move(m_index - 1);
}

void OnboardingModel::advance()
{
    // On the last page the index stays put, and call() does nothing while finish is unset.
    if (isLast())
        call(finish);
    else
        move(m_index + 1);
}

void OnboardingModel::go(Step step)
{
    if (const qsizetype present = m_steps.indexOf(step); present >= 0) {
        move(int(present));
        return;
    }
    // With no try-it page the step is appended; otherwise it takes the try-it page's position and
    // pushes that page one later.
    const qsizetype tryIt = m_steps.indexOf(Step::TryIt);
    const int at = int(tryIt >= 0 ? tryIt : m_steps.size());
    m_steps.insert(at, step);
    Q_EMIT stepsChanged();
    // Example: with [Welcome, TryIt, Finish] showing Finish at 2, go(Permission) inserts at 1, the
    // index becomes 3 (still Finish) without animation, and move(1) then slides back to
    // Permission. Showing Welcome at 0 instead, nothing shifts and move(1) goes forward.
    if (at <= m_index) {
        // The page shown before the insertion stays current: nothing leaves, nothing moves.
        ++m_index;
        Q_EMIT indexChanged(false);
    }
    move(at);
}

void OnboardingModel::setPermissionPhase(PermissionPhase phase)
{
    if (phase == m_permissionPhase)
        return;
    m_permissionPhase = phase;
    Q_EMIT permissionPhaseChanged();
}

void OnboardingModel::setIconFrame(std::optional<QRect> frame)
{
    if (frame == m_iconFrame)
        return;
    m_iconFrame = frame;
    Q_EMIT iconFrameChanged();
}

void OnboardingModel::setMissedClick(bool missed)
{
    if (missed == m_missedClick)
        return;
    m_missedClick = missed;
    Q_EMIT missedClickChanged();
}

void OnboardingModel::setLaunchAtLogin(bool on)
{
    if (on == m_launchAtLogin)
        return;
    m_launchAtLogin = on;
    Q_EMIT launchAtLoginChanged();
}
