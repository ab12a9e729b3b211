// The undo steps of mask edits: each keeps only the bins it changed
// (TMaskChange), so a long history of brush strokes costs little.
#pragma once

#include <QUndoCommand>
#include <functional>

#include "core/filters/MaskTools.h"

class TMaskEditCommand : public QUndoCommand {
public:
    // An edit already made on `mask`: the first redo, which QUndoStack::push
    // calls, does nothing. `changed` is called after every undo and redo.
    TMaskEditCommand(const QString& text, TFilterMask* mask, TMaskChange change, std::function<void()> changed);

    void undo() override;
    void redo() override;

private:
    TFilterMask* FMask;
    TMaskChange FChange;
    std::function<void()> FChanged;
    bool FDone = true;
};
