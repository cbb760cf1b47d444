#include "platform/canberrasoundplayer.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>

#include <canberra.h>
#include <memory>

// The few calls of the library, resolved when the first sound is played.
struct CanberraSoundPlayer::Library
{
    QLibrary library;
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play_full) playFull = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
    decltype(&ca_proplist_create) proplistCreate = nullptr;
    decltype(&ca_proplist_destroy) proplistDestroy = nullptr;
    decltype(&ca_proplist_sets) proplistSets = nullptr;

    template <typename Function> bool resolve(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(library.resolve(name));
        return function != nullptr;
    }
};

CanberraSoundPlayer::CanberraSoundPlayer(std::function<void()> beep, QString library, QObject *parent)
    : QObject(parent)
    , m_beep(beep ? std::move(beep) : std::function<void()>(&QApplication::beep))
    , m_libraryName(std::move(library))
{
    using namespace std::chrono_literals;
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setTimerType(Qt::VeryCoarseTimer);
    m_releaseTimer.setInterval(1min);
    connect(&m_releaseTimer, &QTimer::timeout, this, &CanberraSoundPlayer::release);
}

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    unload();
}

void CanberraSoundPlayer::setReleaseDelay(std::chrono::milliseconds delay)
{
    m_releaseTimer.setInterval(delay);
}

void CanberraSoundPlayer::release()
{
    // A sound that started since is let go of once it ends.
    if (!m_playing)
        unload();
}

void CanberraSoundPlayer::unload()
{
    if (!m_library)
        return;
    // Destroying the context stops the sound and runs the outstanding callbacks before it returns.
    m_library->destroy(m_context);
    m_context = nullptr;
    m_library->library.unload();
    delete m_library;
    m_library = nullptr;
}

bool CanberraSoundPlayer::open()
{
    if (m_context)
        return true;
    if (m_openFailed)
        return false;
    m_openFailed = true;
    auto library = std::make_unique<Library>();
    library->library.setFileName(m_libraryName);
    if (!library->library.load()) {
        qWarning("No sounds: %ls", qUtf16Printable(library->library.errorString()));
        return false;
    }
    const bool resolved = library->resolve(library->create, "ca_context_create")
        && library->resolve(library->destroy, "ca_context_destroy")
        && library->resolve(library->changeProps, "ca_context_change_props")
        && library->resolve(library->playFull, "ca_context_play_full")
        && library->resolve(library->cancel, "ca_context_cancel")
        && library->resolve(library->proplistCreate, "ca_proplist_create")
        && library->resolve(library->proplistDestroy, "ca_proplist_destroy")
        && library->resolve(library->proplistSets, "ca_proplist_sets");
    if (!resolved || library->create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return false;
    }
    library->changeProps(m_context, CA_PROP_APPLICATION_NAME, "Tarrowin", nullptr);
    m_library = library.release();
    m_openFailed = false;
    return true;
}

void CanberraSoundPlayer::play(const QString &wavFile)
{
    if (m_context && m_playing)
        m_library->cancel(m_context, m_playing);
    if (wavFile.isEmpty() || !QFileInfo(wavFile).isFile() || !open()) {
        m_beep();
        return;
    }

    ca_proplist *properties = nullptr;
    if (m_library->proplistCreate(&properties) != CA_SUCCESS) {
        m_beep();
        return;
    }
    const QByteArray path = QFileInfo(wavFile).absoluteFilePath().toLocal8Bit();
    m_library->proplistSets(properties, CA_PROP_MEDIA_FILENAME, path.constData());
    // The file may have changed since it last played: never play a copy kept by the sound server.
    m_library->proplistSets(properties, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
    if (++m_lastId == 0)
        ++m_lastId;
    m_playing = m_lastId;
    const int result = m_library->playFull(m_context, m_playing, properties, &onFinished, this);
    m_library->proplistDestroy(properties);
    if (result != CA_SUCCESS)
        finished(m_playing, result);
}

void CanberraSoundPlayer::onFinished(ca_context *, quint32 id, int error, void *player)
{
    // Runs on the library's thread; the player is only touched on its own. A destroyed context is the
    // player's own doing, from its thread.
    if (error == CA_ERROR_DESTROYED)
        return;
    auto *self = static_cast<CanberraSoundPlayer *>(player);
    QMetaObject::invokeMethod(
        self, [self, id, error] { self->finished(id, error); }, Qt::QueuedConnection);
}

void CanberraSoundPlayer::finished(quint32 id, int error)
{
    // Only the sound playing now beeps when it fails; a sound cut off since has had its turn.
    if (id != m_playing)
        return;
    m_playing = 0;
    m_releaseTimer.start();
    if (error != CA_SUCCESS && error != CA_ERROR_CANCELED && error != CA_ERROR_DESTROYED)
        m_beep();
}
