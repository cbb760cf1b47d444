#pragma once

#include <QComboBox>

/// The installed font faces. Each entry shows the face's name and, in that face, the sample "3:12:090".
class FontBox : public QComboBox
{
    Q_OBJECT
public:
    static inline const QString SampleText = QStringLiteral("3:12:090");

    explicit FontBox(QWidget *parent = nullptr);

    /// The chosen face, empty when none is chosen.
    QString face() const;
    /// Chooses the installed face of that name (compared without regard to case) without reporting a
    /// change. A name that is not installed leaves the choice as it was (a box without a choice shows the
    /// name greyed); returns whether it was found.
    bool setFace(const QString &name);
};
