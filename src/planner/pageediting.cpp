/*
 * Maps a page number to the object names of its controls, split into those used while browsing
 * rows and those used while one row is edited. controls() joins both lists and adds the plan
 * page's file editor. enabledControls() returns one list for the current mode and adds the file
 * editor only while a plan of the open-file type is edited. Any other page number, the calendar
 * page included, gets empty lists.
 */
#include "planner/pageediting.h"

namespace {

// Turns a list of Latin-1 literals into QStrings.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result.append(QLatin1String(name));
    return result;
}

QStringList browseControls(int page)
{
    switch (page) {
    case PageEditing::PlanPage:
        return names({ "PlanAppendButton", "PlanDeleteButton", "PlanModifyButton" });
    case PageEditing::NotePage:
        return names({ "NoteAppendButton", "NoteDeleteButton", "NoteModifyButton", "FastDelNoteButton" });
    case PageEditing::MoneyPage:
        return names({ "MoneyAppendButton", "MoneyDeleteButton", "MoneyModifyButton", "FastDelMoneyButton",
            "FastCouMoneyButton" });
    default:
        return {};
    }
}

QStringList editControls(int page)
{
    switch (page) {
    case PageEditing::PlanPage:
        return names({ "PlanDateEdit", "PlanTimeEdit", "PlanTypeCombo", "PlanLoopCombo", "PlanNameEdit",
            "PlanInfoMemo", "PlanPostButton", "PlanCancelButton" });
    case PageEditing::NotePage:
        return names({ "NoteDateEdit", "NoteTimeEdit", "NoteTitleEdit", "NoteNoteMemo", "NotePostButton",
            "NoteCancelButton" });
    case PageEditing::MoneyPage:
        return names({ "MoneyDateEdit", "MoneyTimeEdit", "MoneyTypeCombo", "MoneyMoneyEdit", "MoneyMemoMemo",
            "MoneyPostButton", "MoneyCancelButton" });
    default:
        return {};
    }
}

} // namespace

QStringList PageEditing::controls(int page)
{
    QStringList all = browseControls(page) + editControls(page);
    // The file editor is in neither list, so the mode switches it but only the plan-type test in
    // enabledControls turns it on.
    if (page == PlanPage)
        all.append(QStringLiteral("PlanFileEdit"));
    return all;
}

QStringList PageEditing::enabledControls(int page, bool editing, PlanType planType)
{
    if (!editing)
        return browseControls(page);
    QStringList enabled = editControls(page);
    if (page == PlanPage && planType == PlanType::OpenFile)
        enabled.append(QStringLiteral("PlanFileEdit"));
    return enabled;
}
