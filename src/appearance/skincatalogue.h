#pragma once

#include <QObject>
#include <QStringList>

/// The skins the clock menu offers, most recently used first.
///
/// Names are compared as file names are on the program's home platform, without regard to case. The list
/// lives only in memory: it is built from the skin folder at every start and its order is never saved.
class SkinCatalogue : public QObject
{
    Q_OBJECT

public:
    /// Most names the list keeps; adding beyond it drops the least recently used.
    static constexpr int MaxItems = 100;
    /// The skin the program writes at exit and reads at start; the catalogue does not offer it.
    static QString defaultSkinName() { return QStringLiteral("Default"); }
    /// The file of the skin `name` in `skinFolder`: the name with ".csk".
    static QString skinFile(const QString &skinFolder, const QString &name);

    explicit SkinCatalogue(QObject *parent = nullptr);

    /// Names (without ".csk") of the skin files in `skinFolder`, hidden ones included, in the order the
    /// folder listing gives them. Folders and anything that is not a file are left out; the suffix is
    /// matched without regard to case. A missing folder gives an empty list.
    static QStringList enumerateSkinFiles(const QString &skinFolder);
    /// The names of every folder in turn, as enumerateSkinFiles() gives them. Built in this order, the
    /// names of a later folder end above those of an earlier one, and a name found twice ends where the
    /// later folder has it.
    static QStringList enumerateSkinFolders(const QStringList &skinFolders);

    /// Empties the list, adds each name on top in turn (so the last one ends first) and removes "Default".
    void build(const QStringList &namesInEnumerationOrder);
    /// Puts `name` first, moving it there when the list already holds it, then keeps at most MaxItems.
    void addOnTop(const QString &name);
    /// Removes `name` when the list holds it.
    void remove(const QString &name);

    QStringList names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    /// Menu captions in list order: "&1 name" to "&9 name", "&A name" to "&Z name", then the bare name.
    /// An '&' in a name is doubled so that it shows as itself.
    QStringList captions() const;
    /// Caption of the entry at `index` (0-based), as in captions().
    static QString caption(int index, const QString &name);

signals:
    /// The names or their order changed.
    void changed();

private:
    int indexOf(const QString &name) const;
    bool insertOnTop(const QString &name);
    bool removeName(const QString &name);

    QStringList m_names;
};
