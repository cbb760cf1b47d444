#pragma once

#include "appearance/appearanceerror.h"

#include <QString>

/// The text of the AppearanceError that `action` throws; empty when it throws none.
template <typename Action> QString appearanceErrorText(Action action)
{
    try {
        action();
    } catch (const AppearanceError &error) {
        return error.message();
    }
    return {};
}
