/*
 * Drives one sync with a CalDAV server. run() loads the sync state and finds the calendar, by
 * discovery when none is kept. list() gets the server's events by a sync-collection report, or by
 * an ETag listing when the server cannot report. decide() asks SyncDecisions for steps and fetches
 * until it is asked for no more, and act() performs the steps one after another through done
 * callbacks. A refused conditional write sets m_again, and the list, decide and act round then
 * repeats, three rounds at most. Any failure calls finish(), which emits the error with the events
 * not imported and the plans not sent.
 */
#include "planner/sync/syncengine.h"

#include "planner/exchange/planexchange.h"
#include "planner/sync/synctokens.h"

namespace {

// A server that sends its changes in parts is asked this many times in one sync at most.
const int MaxReportPages = 100;

} // namespace

SyncEngine::SyncEngine(
    PlannerStore &store, CalDavClient &client, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_client(client)
    , m_now(std::move(now))
    , m_state(store)
{ }

void SyncEngine::run()
{
    // A run while one is under way is ignored; only finish() clears m_running.
    if (m_running)
        return;
    m_running = true;
    m_rounds = 0;
    m_notImported.clear();
    m_notSent.clear();
    m_counts = Counts();
    if (!m_state.load())
        return finish(m_state.lastError());
    const QUrl calendar = m_state.calendarFor(m_client.address());
    // When no calendar is kept for this server address, discovery finds one and keeps it, with its
    // path as the href prefix.
    if (calendar.isEmpty())
        return findCalendar();
    m_client.setCollection(calendar);
    list();
}

void SyncEngine::findCalendar()
{
    m_client.discover([this](const CalDavClient::Answer &answer, const QUrl &calendar) {
        if (calendar.isEmpty())
            return finish(CalDavClient::describe(answer));
        m_client.setCollection(calendar);
        const QString prefix = CalDavClient::canonicalHref(m_client.collection().path(QUrl::FullyEncoded));
        if (!m_state.setCalendar(m_client.address(), m_client.collection(), prefix))
            return finish(m_state.lastError());
        list();
    });
}

void SyncEngine::finish(const QString &error)
{
    m_running = false;
    emit finished(error, m_notImported, m_notSent);
}

void SyncEngine::list()
{
    ++m_rounds;
    m_again = false;
    m_fetched.clear();
    m_fetchedData.clear();
    // Once a server has refused reports, this engine lists ETags for every later round without
    // asking again.
    if (m_noReports)
        return listEtags();
    report(m_state.token(), 0);
}

void SyncEngine::report(const QString &token, int pages)
{
    m_client.syncCollection(token,
        [this, token, pages](const CalDavClient::Answer &answer, const CalDavClient::Changes &changes) {
            switch (SyncTokens::next(answer, !token.isEmpty())) {
            case SyncTokens::Next::Apply:
                if (!m_state.applyChanges(changes.changed, changes.removed, changes.token, token.isEmpty()))
                    return finish(m_state.lastError());
                // More pages are asked for with each answer's token while pages is below
                // MaxReportPages. After that, the listing stored so far is decided on.
                if (changes.more && pages < MaxReportPages)
                    return report(changes.token, pages + 1);
                // The listing comes from the stored state, which holds every page applied so far
                // together with earlier syncs.
                m_server = m_state.listing();
                return decide();
            case SyncTokens::Next::StartOver:
                // The token the server no longer accepts is dropped, and the report is asked again
                // with no token.
                if (!m_state.dropToken())
                    return finish(m_state.lastError());
                return report(QString(), pages + 1);
            case SyncTokens::Next::ListEtags:
                m_noReports = true;
                return listEtags();
            case SyncTokens::Next::Fail:
                // The calendar is gone or moved: the next sync looks for it again.
                if (answer.status == 404)
                    m_state.forgetCalendar();
                return finish(CalDavClient::describe(answer));
            }
        });
}

void SyncEngine::listEtags()
{
    m_client.listEvents([this](const CalDavClient::Answer &answer, const QVector<ServerEvent> &events) {
        if (!answer.ok())
            return finish(CalDavClient::describe(answer));
        m_server = events;
        decide();
    });
}

bool SyncEngine::loadLocal()
{
    m_local.clear();
    const std::optional<QVector<CalendarPlan>> plans = PlanExchange(m_store).plansWithUids();
    if (!plans)
        return false;
    for (const CalendarPlan &plan : *plans)
        m_local.insert(plan.uid, plan.plan);
    return true;
}

void SyncEngine::decide()
{
    // State and plans are read again on every call, since the steps of an earlier round write to
    // both.
    if (!m_state.load())
        return finish(m_state.lastError());
    if (!loadLocal())
        return finish(QStringLiteral("不能读取计划"));
    SyncDecisions::Input input;
    for (auto plan = m_local.cbegin(); plan != m_local.cend(); ++plan)
        input.local.append({ plan.key(), SyncDecisions::digest(plan.value()) });
    input.records = m_state.records();
    input.server = m_server;
    input.fetched = m_fetched;
    input.listedForeign = m_state.listedForeign();
    const QVector<SyncAction> actions = SyncDecisions::decide(input);
    QStringList fetches;
    for (const SyncAction &action : actions) {
        if (action.kind == SyncAction::Kind::Fetch)
            fetches.append(action.href);
    }
    if (fetches.isEmpty())
        return act(actions, 0);
    m_client.fetch(fetches,
        [this, fetches](
            const CalDavClient::Answer &answer, const QHash<QString, CalDavClient::Event> &events) {
            if (!answer.ok())
                return finish(CalDavClient::describe(answer));
            for (const QString &href : fetches) {
                const CalDavClient::Event event = events.value(href);
                // An event maps onto a plan only when it reads as exactly one plan with nothing
                // skipped. Otherwise its digest stays empty and it is listed as foreign, with the
                // first skip's line or a fixed text as the reason.
                const CalendarRead read = PlanCalendar::read(event.data);
                FetchedEvent fetched { event.etag, QString(), QByteArray(), QString() };
                if (read.plans.size() == 1 && read.skipped.isEmpty()) {
                    fetched.uid = read.plans.first().uid;
                    fetched.digest = SyncDecisions::digest(read.plans.first().plan);
                } else {
                    fetched.uid = read.skipped.isEmpty() ? QString() : read.skipped.first().uid;
                    fetched.reason = read.skipped.isEmpty() ? QStringLiteral("不是一个日程")
                                                            : read.skipped.first().line();
                }
                // The listing's ETag: an event gone or changed again meanwhile is fetched at the next sync.
                m_fetched.insert(href, fetched);
                m_fetchedData.insert(href, event.data);
            }
            // What the server did not send cannot be decided on now.
            for (auto event = m_server.begin(); event != m_server.end();) {
                if (fetches.contains(event->href) && m_fetched.value(event->href).etag != event->etag)
                    event = m_server.erase(event);
                else
                    ++event;
            }
            decide();
        });
}

void SyncEngine::act(const QVector<SyncAction> &actions, int next)
{
    if (next >= actions.size()) {
        // A refused write calls for another round with a fresh listing. m_rounds counts list()
        // calls, so after the third round the sync ends even with m_again set.
        if (m_again && m_rounds < 3)
            return list();
        return finish(QString());
    }
    // Each step calls done once its answer is handled. A step that ends the sync through finish()
    // never calls it, so the remaining steps are skipped.
    step(actions[next], [this, actions, next] { act(actions, next + 1); });
}

bool SyncEngine::takeRemote(const SyncAction &action)
{
    const QByteArray data = m_fetchedData.value(action.href);
    PlanExchange exchange(m_store);
    const ImportSummary summary = exchange.importPlans(data, m_allowActions, m_now());
    if (!summary.ok)
        return false;
    // Only this plan changed: the others are not read again, so taking many events stays linear.
    const std::optional<QVector<CalendarPlan>> taken = exchange.planWithUid(action.uid);
    if (!taken)
        return false;
    // m_local follows the store, so later steps of this round see the plan as taken.
    m_local.remove(action.uid);
    if (!taken->isEmpty())
        m_local.insert(action.uid, taken->constFirst().plan);
    // A one-shot plan already past is not taken: recorded as it is, the next sync deletes it there too.
    const PlanRecord local = m_local.contains(action.uid) ? m_local.value(action.uid)
                                                          : PlanCalendar::read(data).plans.value(0).plan;
    return m_state.save({ action.uid, action.href, action.etag, SyncDecisions::digest(local) }, data);
}

std::optional<QByteArray> SyncEngine::eventOf(const SyncAction &action, const PlanRecord &plan)
{
    // A calendar without the event would replace the server's copy with nothing.
    QVector<CalendarSkip> skipped;
    const QByteArray data = PlanCalendar::write({ { action.uid, plan } }, m_now(), &skipped);
    if (skipped.isEmpty())
        return data;
    if (!m_notSent.contains(skipped.constFirst().line()))
        m_notSent.append(skipped.constFirst().line());
    return std::nullopt;
}

void SyncEngine::step(const SyncAction &action, std::function<void()> done)
{
    using Kind = SyncAction::Kind;
    // An action whose UID has no plan here, such as Forget or DeleteRemote, reads a
    // default-constructed plan.
    const PlanRecord plan = m_local.value(action.uid);
    bool ok = true;
    switch (action.kind) {
    case Kind::Fetch:
        break;
    case Kind::Create: {
        const std::optional<QByteArray> data = eventOf(action, plan);
        // A plan the calendar writer skips is left out with ok still true: it is reported in
        // m_notSent and the next step runs.
        if (!data)
            break;
        const QString href = m_client.hrefFor(action.uid);
        m_client.put(href, *data, QString(),
            [=](const CalDavClient::Answer &answer) { written(action, href, plan, *data, answer, done); });
        return;
    }
    case Kind::Upload: {
        const std::optional<QByteArray> fresh = eventOf(action, plan);
        if (!fresh)
            break;
        const QByteArray before = m_state.data(action.uid);
        // When the last server copy is kept, the plan is written into it. With no kept copy, or an
        // empty result, the freshly written event is sent instead.
        QByteArray data
            = before.isEmpty() ? QByteArray() : PlanCalendar::updated(before, { action.uid, plan }, m_now());
        if (data.isEmpty())
            data = *fresh;
        m_client.put(action.href, data, action.etag, [=](const CalDavClient::Answer &answer) {
            written(action, action.href, plan, data, answer, done);
        });
        return;
    }
    case Kind::DeleteRemote:
        m_client.remove(action.href, action.etag, [=](const CalDavClient::Answer &answer) {
            // A 412 keeps the record and asks for another round. A 404 counts as already deleted,
            // so the record is forgotten just as on success. Any other failure ends the sync
            // without calling done.
            if (answer.status == 412)
                m_again = true;
            else if (!answer.ok() && answer.status != 404)
                return finish(CalDavClient::describe(answer));
            else if (!m_state.forget(action.uid))
                return finish(m_state.lastError());
            else
                ++m_counts.deletedThere;
            done();
        });
        return;
    case Kind::TakeRemote:
        ok = takeRemote(action);
        m_counts.fetched += ok ? 1 : 0;
        break;
    case Kind::DeleteLocal: {
        PlanExchange exchange(m_store);
        ok = exchange.removePlan(action.uid);
        m_counts.deletedHere += ok ? 1 : 0;
        break;
    }
    case Kind::Record:
        ok = m_state.save({ action.uid, action.href, action.etag, SyncDecisions::digest(plan) },
            m_fetchedData.value(action.href));
        break;
    case Kind::Forget:
        ok = m_state.forget(action.uid);
        break;
    case Kind::ListForeign:
        ok = m_state.listForeign(action.href, action.etag);
        // The reason is added each time the step runs, and SyncDecisions gives this step only once
        // per href and ETag.
        m_notImported.append(m_fetched.value(action.href).reason);
        break;
    }
    // When the state has no error to give, as after a failed import or plan removal, a general
    // write error is shown.
    if (!ok)
        return finish(m_state.lastError().isEmpty() ? QStringLiteral("不能写入计划") : m_state.lastError());
    done();
}

void SyncEngine::written(const SyncAction &action, const QString &href, const PlanRecord &plan,
    const QByteArray &data, const CalDavClient::Answer &answer, std::function<void()> done)
{
    if (answer.status == 412) {
        // Changed on the server meanwhile: its copy is fetched and wins in the next round.
        m_again = true;
        return done();
    }
    if (!answer.ok())
        return finish(CalDavClient::describe(answer));
    // Without an ETag in the answer the next listing gives it; the digest then shows nothing changed.
    if (!m_state.save({ action.uid, href, answer.etag, SyncDecisions::digest(plan) }, data))
        return finish(m_state.lastError());
    // Counted only once the server took the write and its record was saved.
    ++m_counts.sent;
    done();
}
