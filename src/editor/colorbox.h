#pragma once

#include <QComboBox>
#include <functional>
#include <optional>

/// A list of colours with a custom entry. Any colour value can be set: one that is not among the entries
/// becomes the custom entry. Values are the look's 32-bit colour values (0x00BBGGRR, or a system colour).
class ColorBox : public QComboBox
{
    Q_OBJECT
public:
    /// Asks the user for a colour, starting from the current one; empty when the user cancels.
    using Picker = std::function<std::optional<qint32>(qint32 current)>;

    explicit ColorBox(QWidget *parent = nullptr);

    void setPicker(Picker picker) { m_picker = std::move(picker); }

    qint32 color() const;
    /// Selects the colour without reporting a change.
    void setColor(qint32 value);

    /// Index of the custom entry.
    static constexpr int CustomEntry = 0;

signals:
    /// The user picked a colour (from the list or through the custom entry).
    void colorPicked();

private:
    void entryActivated(int index);
    void setCustomColor(qint32 value);

    Picker m_picker;
    int m_lastIndex = -1;
};
