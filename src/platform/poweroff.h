#pragma once

/// Asks the system to power the machine off.
class PowerOff
{
public:
    virtual ~PowerOff() = default;
    /// Returns at once. Not forced: the system's policy and the programs that hold off a shutdown still
    /// have their say. Nothing is reported when the system refuses.
    virtual void powerOff() = 0;
};
