#pragma once

/// What a power-off plan sets going when it falls due: a last warning before the machine is turned off,
/// which the user may cut short or cancel.
class PowerOffWarning
{
public:
    virtual ~PowerOffWarning() = default;
    /// Starts the warning; one already running goes on as it was.
    virtual void start() = 0;
    /// The machine woke from sleep: nobody saw the warning meanwhile, so it starts again.
    virtual void machineWoke() = 0;
};
