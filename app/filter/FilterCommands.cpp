/*
 * Plays one recorded mask change backward or forward on the shared mask, and calls the callback
 * last so that it sees the mask already changed.
 */
#include "filter/FilterCommands.h"

TMaskEditCommand::TMaskEditCommand(const QString& text, TFilterMask* mask, TMaskChange change,
                                   std::function<void()> changed)
    : QUndoCommand(text), FMask(mask), FChange(std::move(change)), FChanged(std::move(changed))
{
}

void TMaskEditCommand::undo()
{
    UndoChange(*FMask, FChange);
    FDone = false;
    FChanged();
}

void TMaskEditCommand::redo()
{
    if (FDone) return;  // made before it was pushed
    RedoChange(*FMask, FChange);
    FDone = true;
    FChanged();
}
