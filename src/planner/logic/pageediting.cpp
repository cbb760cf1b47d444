/*
 * Maps each tab page to the object names of its controls, in two groups: those used while browsing
 * rows and those used while a row is edited. controls() joins both groups, and enabledControls()
 * picks one group for the current mode. A caller can therefore disable every name from controls()
 * and then enable the returned ones.
 */
#include "planner/logic/pageediting.h"

namespace {

QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result.append(QLatin1String(name));
    return result;
}

QStringList browseControls(PlannerPage page)
{
    switch (page) {
    case PlannerPage::Plans:
        return names({ "PlanAppendButton", "PlanDeleteButton", "PlanModifyButton" });
    case PlannerPage::Notes:
        return names({ "NoteAppendButton", "NoteDeleteButton", "NoteModifyButton", "FastDelNoteButton" });
    case PlannerPage::Ledger:
        return names({ "MoneyAppendButton", "MoneyDeleteButton", "MoneyModifyButton", "FastDelMoneyButton",
            "FastCouMoneyButton" });
    // The calendar page switches nothing and gets empty lists.
    case PlannerPage::Calendar:
        break;
    }
    return {};
}

QStringList editControls(PlannerPage page)
{
    switch (page) {
    case PlannerPage::Plans:
        return names({ "PlanDateEdit", "PlanTimeEdit", "PlanTypeCombo", "PlanLoopCombo", "PlanNameEdit",
            "PlanInfoMemo", "PlanPostButton", "PlanCancelButton" });
    case PlannerPage::Notes:
        return names({ "NoteDateEdit", "NoteTimeEdit", "NoteTitleEdit", "NoteNoteMemo", "NotePostButton",
            "NoteCancelButton" });
    case PlannerPage::Ledger:
        return names({ "MoneyDateEdit", "MoneyTimeEdit", "MoneyTypeCombo", "MoneyMoneyEdit", "MoneyMemoMemo",
            "MoneyPostButton", "MoneyCancelButton" });
    case PlannerPage::Calendar:
        break;
    }
    return {};
}

} // namespace

QStringList PageEditing::controls(PlannerPage page)
{
    QStringList all = browseControls(page) + editControls(page);
    // The plan's file editor is in neither group, because enabling it also depends on the plan
    // type.
    if (page == PlannerPage::Plans)
        all.append(QStringLiteral("PlanFileEdit"));
    return all;
}

QStringList PageEditing::enabledControls(PlannerPage page, bool editing, PlanType planType)
{
    // Browsing enables only the browse group, so the editors and the post and cancel buttons are
    // not among the names returned.
    if (!editing)
        return browseControls(page);
    QStringList enabled = editControls(page);
    if (page == PlannerPage::Plans && planType == PlanType::OpenFile)
        enabled.append(QStringLiteral("PlanFileEdit"));
    return enabled;
}
