#include "planner/sync/synctokens.h"

#include "planner/sync/davmultistatus.h"

SyncTokens::Next SyncTokens::next(const CalDavClient::Answer &answer, bool hadToken)
{
    if (!answer.error.isEmpty() || answer.status == 0)
        return Next::Fail;
    if (answer.ok())
        return Next::Apply;
    if ((answer.status == 403 || answer.status == 409)
        && DavMultistatus::errorConditions(answer.body).contains(QLatin1String("valid-sync-token")))
        return hadToken ? Next::StartOver : Next::Fail;
    // Refusals of the report itself; a login refused, a calendar missing or a server failing is no
    // reason to ask in another way.
    switch (answer.status) {
    case 400:
    case 403:
    case 405:
    case 415:
    case 422:
    case 501:
        return Next::ListEtags;
    default:
        break;
    }
    return Next::Fail;
}
