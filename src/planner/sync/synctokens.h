#pragma once

#include "planner/sync/caldavclient.h"

/// What a sync does with the answer to a sync-collection report (RFC 6578): a pure function of the
/// answer, tested as a table.
class SyncTokens
{
public:
    enum class Next
    {
        Apply, ///< the report went through: apply its changes to the listing kept from the last sync
        StartOver, ///< the server no longer knows the token: ask again with none, for every event
        ListEtags, ///< the server offers no sync-collection: list the ETags with a PROPFIND instead
        Fail, ///< the sync stops here with the answer's reason
    };

    /// `hadToken`: whether the report carried a token (an empty one cannot be out of date).
    static Next next(const CalDavClient::Answer &answer, bool hadToken);
};
